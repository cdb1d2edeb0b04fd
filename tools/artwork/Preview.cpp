/*
 * Builds preview images for checking the generated artwork against the editor layout. The window
 * helper stretches the background over a window of the requested width, and the public functions
 * draw on top of it. Each of those computes one scale factor, s = windowWidth / DL::width, and
 * maps every design rectangle through DL::scaled with it. The outlines function marks each
 * control's rectangle and the overlay panels. The mockup function draws the controls at fixed
 * sample values, using the image helpers below. The controlSheet function lays the images out at
 * native and in-window sizes, plus a nine-sliced popup.
 */
#include "Preview.h"
#include "ArtworkStyle.h"
#include "ControlGeometry.h"

#include <utility>

namespace DL = DesignLayout;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

juce::Image window (const Preview::Images& images, int windowWidth)
{
    // Height follows the design aspect ratio, rounded to the nearest pixel, so any width gives the
    // same proportions the editor uses.
    const auto height = juce::roundToInt ((float) windowWidth * DL::height / DL::width);
    juce::Image img (juce::Image::RGB, windowWidth, height, true, juce::SoftwareImageType());
    juce::Graphics g (img);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // drawImage takes its opacity from the current colour, so an opaque colour is set first to
    // make the background cover the cleared image fully.
    g.setColour (juce::Colours::white);
    g.drawImage (images.background, img.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    return img;
}

void imageKnob (juce::Graphics& g, const Preview::Images& images, juce::Rectangle<int> b, float proportion)
{
    // The knob sweeps 1.6 pi radians. Proportion 0 gives 1.2 pi, 0.5 gives 2 pi and 1 gives 2.8
    // pi.
    const auto start = 1.2f * pi, end = 2.8f * pi;
    const auto v = start + proportion * (end - start);
    const auto cx = (float) b.getX() + (float) b.getWidth() / 2.0f, cy = (float) b.getY() + (float) b.getHeight() / 2.0f;
    // The knob image's width is fitted to the smaller side of the box. For example, a 55 x 60 box
    // and a 275-pixel-wide image give s = 0.2. The pointer uses the same s so it keeps its size
    // relative to the body.
    const auto s = (float) juce::jmin (b.getWidth(), b.getHeight()) / (float) images.knob.getWidth();

    const auto& body = images.knob;
    g.drawImageTransformed (body, juce::AffineTransform::scale (s).translated (cx - (float) body.getWidth() * s / 2.0f,
                                                                               cy - (float) body.getHeight() * s / 2.0f));
    const auto& ptr = images.pointer;
    // The order matters: scale, then centre on (cx, cy), then rotate about that same centre, so
    // the pointer turns in place over the body.
    g.drawImageTransformed (ptr, juce::AffineTransform::scale (s)
                                     .translated (cx - (float) ptr.getWidth() * s / 2.0f, cy - (float) ptr.getHeight() * s / 2.0f)
                                     .rotated (v, cx, cy));
}

void thumb (juce::Graphics& g, const Preview::Images& images, juce::Rectangle<int> b, bool horizontal, float proportion)
{
    // The travel is inset at each end by half the box's cross size, capped at 12. For example, a
    // horizontal box at x 100, 200 wide and 30 high gives indent 12, start 112 and size 176, so
    // proportion 0.5 lands at 200.
    const auto indent = juce::jmin (12, horizontal ? (int) ((float) b.getHeight() * 0.5f) : (int) ((float) b.getWidth() * 0.5f));
    if (horizontal)
    {
        const auto start = b.getX() + indent, size = b.getWidth() - 2 * indent;
        const auto pos = (float) start + proportion * (float) size;
        const auto cy = (float) b.getY() + (float) b.getHeight() / 2.0f;
        const auto s = 24.0f / (float) images.thumb.getWidth();
        // The horizontal thumb is scaled to 24 pixels wide and offset by half of that, centring it
        // on pos.
        g.drawImageTransformed (images.thumb, juce::AffineTransform::scale (s).translated (pos - 12.0f, cy - 12.0f));
    }
    else
    {
        const auto start = b.getY() + indent, size = b.getHeight() - 2 * indent;
        // Vertical travel is inverted so proportion 1 sits at the top; this one is drawn 28 pixels
        // wide and offset by 14.
        const auto pos = (float) start + (1.0f - proportion) * (float) size;
        const auto cx = (float) b.getX() + (float) b.getWidth() / 2.0f;
        const auto s = 28.0f / (float) images.thumb.getWidth();
        g.drawImageTransformed (images.thumb, juce::AffineTransform::scale (s).translated (cx - 14.0f, pos - 14.0f));
    }
}

void litPill (juce::Graphics& g, juce::Rectangle<int> b, bool segment)
{
    const auto accent = ArtworkStyle::accent;
    const auto r = b.toFloat().reduced (1.5f);
    // A segment gets a fixed 5.5 corner; otherwise the radius is half the height, giving a full
    // pill.
    const auto corner = segment ? 5.5f : r.getHeight() / 2.0f;
    g.setColour (accent.withAlpha (0.14f));
    g.fillRoundedRectangle (r, corner);
    g.setColour (accent.withAlpha (0.85f));
    g.drawRoundedRectangle (r, corner, 1.5f);
}

void lamp (juce::Graphics& g, const Preview::Images& images, juce::Rectangle<int> b, bool on)
{
    const auto r = b.toFloat().reduced (1.5f);
    const auto& img = on ? images.lampOn : images.lampOff;
    // The lamp height is the inset box height less 10, capped at 14. It sits 10 pixels in from the
    // left and is centred vertically, scaled by image height.
    const auto size = juce::jmin (r.getHeight() - 10.0f, 14.0f);
    g.drawImageTransformed (img, juce::AffineTransform::scale (size / (float) img.getHeight())
                                     .translated (r.getX() + 10.0f, r.getY() + r.getHeight() / 2.0f - size / 2.0f));
}

juce::Font uiFont (float size, float scale, const char* style)
{
    // Sizes are given in design units and multiplied by the window scale, so text grows with the
    // window.
    return ArtworkStyle::font (size * scale, style);
}
} // namespace

juce::Image Preview::outlines (const Images& images, PanelArtwork::Form form, int windowWidth)
{
    auto img = window (images, windowWidth);
    juce::Graphics g (img);
    const auto s = (float) windowWidth / DL::width;

    for (const auto& control : DL::shownControls)
    {
        const auto r = DL::scaled (control.area, s).toFloat();
        g.setColour (juce::Colour (0xC0FF0040));
        g.drawRect (r, 1.0f);
        g.setColour (juce::Colour (0xA00030FF));
        g.setFont (juce::FontOptions (8.0f));
        // Each name is drawn in a 9-pixel band at the rectangle's top-left, nudged 1 pixel right
        // so it clears the outline.
        g.drawText (control.area.name, r.translated (1.0f, 0.0f).withHeight (9.0f), juce::Justification::topLeft, false);
    }

    // Which settings panel is outlined depends on the form; the preset menu panel is outlined in
    // both forms.
    const auto& panel = form == PanelArtwork::Form::standalone ? DL::settingsPanelStandalone : DL::settingsPanelPlugin;
    for (const auto* overlay : { &panel, &DL::presetMenuPanel })
    {
        g.setColour (juce::Colour (0x6000A060));
        g.drawRect (DL::scaled (*overlay, s).toFloat(), 1.0f);
    }

    return img;
}

juce::Image Preview::mockup (const Images& images, PanelArtwork::Form form, int windowWidth)
{
    auto img = window (images, windowWidth);
    juce::Graphics g (img);
    // This Graphics is a new context on the returned image, so the high resampling quality set
    // inside window does not carry over and is set again.
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    const auto s = (float) windowWidth / DL::width;

    imageKnob (g, images, DL::scaled (DL::harmonicsKnob, s), 0.35f);
    imageKnob (g, images, DL::scaled (DL::widthKnob, s), 0.0f);
    imageKnob (g, images, DL::scaled (DL::saturationKnob, s), 1.0f);
    imageKnob (g, images, DL::scaled (DL::movementKnob, s), 0.2f);

    const std::pair<const DL::Area*, float> faders[] = {
        { &DL::warmthSlider, 1.0f }, { &DL::zivoBoostSlider, 0.5f }, { &DL::satInputSlider, 0.5f },
        { &DL::satOutputSlider, 0.5f }, { &DL::satMixSlider, 0.0f }, { &DL::ampAttackSlider, 0.1f },
        { &DL::ampDecaySlider, 0.0f }, { &DL::ampSustainSlider, 1.0f }, { &DL::ampReleaseSlider, 0.3f },
    };
    // These all draw as horizontal faders; only the master volume below is vertical.
    for (auto [area, p] : faders)
        thumb (g, images, DL::scaled (*area, s), true, p);
    thumb (g, images, DL::scaled (DL::masterVolume, s), false, 0.85f);

    litPill (g, DL::scaled (DL::mellowToggle, s), false);
    lamp (g, images, DL::scaled (DL::mellowToggle, s), true);
    lamp (g, images, DL::scaled (DL::percussToggle, s), false);
    litPill (g, DL::scaled (DL::arpOnToggle, s), false);
    lamp (g, images, DL::scaled (DL::arpOnToggle, s), true);
    litPill (g, DL::scaled (DL::rate16, s), true);

    // Tempo box text: 15 pixels, fixed when the editor is built.
    g.setColour (ArtworkStyle::textDark);
    // Unlike the preset name fonts, this size is not multiplied by s.
    g.setFont (ArtworkStyle::font (15.0f, "Bold"));
    g.drawText ("120", DL::scaled (DL::bpmBox, s), juce::Justification::centred, false);

    // Preset name and tag line as the name display draws them.
    {
        const auto b = DL::scaled (DL::presetName, s);
        const auto my = b.getY() + b.getHeight() / 2;
        const auto nameFont = uiFont (27.0f, s, "Bold").withExtraKerningFactor (0.18f);
        g.setFont (nameFont);
        g.setColour (juce::Colour (0xFFEEE4D0).withAlpha (0.55f));
        // The name is drawn twice. First comes a pale translucent copy one pixel lower, then the
        // dark copy, leaving a light edge under the letters.
        g.drawText ("WORSHIP SUB", juce::Rectangle<int> (b.getX(), my - 29, b.getWidth(), 40), juce::Justification::centred, true);
        g.setColour (juce::Colour (0xFF1F1810));
        g.drawText ("WORSHIP SUB", juce::Rectangle<int> (b.getX(), my - 30, b.getWidth(), 40), juce::Justification::centred, true);
        g.setFont (uiFont (11.0f, s, "Bold").withExtraKerningFactor (0.3f));
        g.setColour (ArtworkStyle::textMid.withAlpha (0.85f));
        g.drawText (juce::String::fromUTF8 ("DEEP  \xc2\xb7  WARM  \xc2\xb7  WIDE"), juce::Rectangle<int> (b.getX(), my + 14, b.getWidth(), 16),
                    juce::Justification::centred, true);
    }

    // Preset dots.
    {
        const auto b = DL::scaled (DL::presetDots, s).toFloat();
        // There are eleven dots, spaced by a tenth of the width less 12, capped at 16. For
        // example, a 200-wide area gives min(18.8, 16) = 16.
        const auto step = juce::jmin ((b.getWidth() - 12.0f) / 10.0f, 16.0f);
        // Starting five steps left of the centre puts the sixth dot (i = 5) on the centre line.
        const auto x0 = b.getX() + b.getWidth() / 2.0f - 5.0f * step;
        for (int i = 0; i <= 10; ++i)
        {
            g.setColour (i == 0 ? ArtworkStyle::accent : juce::Colour (0xFFA0978A));
            g.fillEllipse (x0 + (float) i * step - 4.0f, b.getCentreY() - 4.0f, 8.0f, 8.0f);
        }
    }

    // Stand-in for the oscilloscope: its dark round screen and a trace.
    {
        const auto b = DL::scaled (DL::waveformDisplay, s).toFloat();
        g.setColour (juce::Colour (0xFF2A2018));
        g.fillEllipse (b);
        g.setColour (juce::Colour (0xFF0C0A08));
        // A 7-pixel inset of the dark fill leaves a ring of the lighter colour as the screen
        // bezel.
        g.fillEllipse (b.reduced (7.0f));
        juce::Path wave;
        bool first = true;
        for (float x = b.getX() + 12.0f; x < b.getRight() - 12.0f; x += 1.0f)
        {
            // Two sine cycles span the full area width at 15% of its height. Points are taken one
            // pixel apart, 12 pixels inside each side.
            const auto y = b.getCentreY() + std::sin ((x - b.getX()) / b.getWidth() * 2.0f * pi * 2.0f) * b.getHeight() * 0.15f;
            // std::exchange makes only the first point start the subpath; every later point
            // extends it.
            if (std::exchange (first, false)) wave.startNewSubPath (x, y); else wave.lineTo (x, y);
        }
        g.setColour (ArtworkStyle::accent);
        g.strokePath (wave, juce::PathStrokeType (2.0f));
    }

    // The glyph is painted only for the plug-in form, because the standalone background already
    // carries it.
    if (form == PanelArtwork::Form::plugin)
    {
        // The glyph is painted in design coordinates, so the context is scaled by s first.
        g.addTransform (juce::AffineTransform::scale (s));
        PanelArtwork::paintSettingsGlyph (g);
    }

    return img;
}

juce::Image Preview::controlSheet (const Images& images)
{
    // The sheet is a fixed 900 x 420 canvas, not tied to any window width.
    juce::Image img (juce::Image::RGB, 900, 420, true, juce::SoftwareImageType());
    juce::Graphics g (img);
    g.fillAll (juce::Colour (0xFFE8DECA));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    // Native sizes.
    g.drawImageAt (images.knob, 10, 10);
    g.drawImageAt (images.pointer, 140, 10);
    g.drawImageAt (images.knob, 320, 10);
    // This overlays a rotated pointer on the second knob copy at 320, 10.
    g.drawImageTransformed (images.pointer, juce::AffineTransform::translation (320.0f - 25.0f, 10.0f - 15.0f).rotated (0.8f, 380.0f, 70.0f));
    g.drawImageAt (images.thumb, 460, 10);
    g.drawImageAt (images.lampOn, 570, 10);
    g.drawImageAt (images.lampOff, 650, 10);

    // Sizes they are drawn at in the window.
    for (int i = 0; i < 5; ++i)
    {
        const auto size = 55 + i * 3;
        // Five knobs grow from 55 to 67 pixels, with proportions 0, 0.25, 0.5, 0.75 and 1.
        imageKnob (g, images, { 10 + i * 75, 190, size, size }, (float) i / 4.0f);
    }
    g.drawImageTransformed (images.thumb, juce::AffineTransform::scale (0.24f).translated (420.0f, 200.0f));
    g.drawImageTransformed (images.thumb, juce::AffineTransform::scale (0.28f).translated (460.0f, 200.0f));
    g.drawImageTransformed (images.lampOn, juce::AffineTransform::scale (14.0f / 72.0f).translated (510.0f, 205.0f));
    g.drawImageTransformed (images.lampOff, juce::AffineTransform::scale (14.0f / 72.0f).translated (540.0f, 205.0f));

    // The popup background nine-sliced to a menu size, with menu-style text.
    {
        const auto& im = images.popup;
        const int w = 220, h = 170, iw = im.getWidth(), ih = im.getHeight();
        // The corner size is the least of 36, a quarter of each image side, and a third of the
        // smaller target side (never below 8). For 220 x 170 the last term is 56, so any image of
        // at least 144 per side gives c = 36, mw = 148 and mh = 98.
        const int c = juce::jmin (36, iw / 4, ih / 4, juce::jmax (juce::jmin (w, h) / 3, 8));
        // Source middle spans are kept at least 1 so a small image still has a stretchable centre.
        const int mw = w - 2 * c, mh = h - 2 * c, smw = juce::jmax (iw - 2 * c, 1), smh = juce::jmax (ih - 2 * c, 1);
        // The saved state restores the origin moved just below once the block ends.
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (640, 200);
        auto piece = [&] (int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh)
        { g.drawImage (im, dx, dy, dw, dh, sx, sy, sw, sh); };
        // The four corners are copied 1:1, edges stretch along one axis, and the centre stretches
        // along both.
        piece (0, 0, c, c, 0, 0, c, c);
        piece (w - c, 0, c, c, iw - c, 0, c, c);
        piece (0, h - c, c, c, 0, ih - c, c, c);
        piece (w - c, h - c, c, c, iw - c, ih - c, c, c);
        piece (c, 0, mw, c, c, 0, smw, c);
        piece (c, h - c, mw, c, c, ih - c, smw, c);
        piece (0, c, c, mh, 0, c, c, smh);
        piece (w - c, c, c, mh, iw - c, c, c, smh);
        piece (c, c, mw, mh, c, c, smw, smh);
        g.setFont (ArtworkStyle::font (14.0f, "").withExtraKerningFactor (0.3f));
        int y = 12;
        for (auto* t : { "AUDIO/MIDI SETTINGS", "SAVE CURRENT STATE", "LOAD A SAVED STATE", "RESET TO DEFAULT" })
        {
            // Rows are 38 pixels apart from y = 12, so only the first row matches and is drawn
            // highlighted.
            g.setColour (y == 12 ? juce::Colour (0xFFE0892C) : juce::Colours::white);
            g.drawText (t, 0, y, w, 30, juce::Justification::centred, true);
            y += 38;
        }
    }

    return img;
}
