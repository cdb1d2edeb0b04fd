/*
 * Draws the editor's knobs, linear sliders, buttons, toggles and popup menus. The layout
 * arithmetic lives in TARNLAFGeometry: knob and thumb boxes, button shapes, state colours and
 * nine-slice pieces. It works only on numbers, and the TARNLAF draw overrides call into it. Each
 * override draws a cached entry of `images` when that image is valid and otherwise falls back to
 * vector drawing. Components opt into particular looks by carrying named properties. Text sizes
 * follow the uiScale member, which other code reads through uiScaleOf.
 */
#include "LookAndFeel.h"

#include <cmath>

namespace
{
// A point at angle `angle` (clockwise from straight up) and `radius` around a centre.
juce::Point<float> onCircle (float cx, float cy, float radius, float angle)
{
    // Angle 0 points straight up and grows clockwise because screen y grows downward; for example,
    // angle π/2 gives (cx + radius, cy).
    return { cx + radius * std::sin (angle), cy - radius * std::cos (angle) };
}

bool hasProperty (const juce::Component& c, const juce::Identifier& key)
{
    // Only the key's presence counts, not its value, so a property set to false still switches the
    // style on.
    return c.getProperties().contains (key);
}

const juce::Colour menuItemHighlightText { 0xFFE0892C };
} // namespace

//==============================================================================
namespace TARNLAFGeometry
{
StateStyle stateStyle (bool on, bool down, bool highlighted, juce::Colour accent, float onOutlineAlpha)
{
    // The first match wins: on beats pressed and pressed beats hover; with none, a default-built
    // style is returned, and callers check its visible flag.
    if (on)
        return { true, accent.withAlpha (0.14f), accent.withAlpha (onOutlineAlpha), 1.5f };
    if (down)
        return { true, juce::Colour (0x1E241C14), TARNColours::textDim.withAlpha (0.55f), 1.0f };
    if (highlighted)
        return { true, juce::Colour (0x0E241C14), TARNColours::textDim.withAlpha (0.38f), 1.0f };
    return {};
}

ButtonShape buttonShape (juce::Rectangle<int> localBounds, const juce::String& segmentPos)
{
    ButtonShape shape;
    // The 1.5 inset keeps the stroked outline, at most 1.5 wide, inside the component.
    shape.area = localBounds.toFloat().reduced (1.5f);

    if (segmentPos.isEmpty())
    {
        // Half the height makes both ends full semicircles; for example, a height of 24 gives an
        // area 21 high with corner 10.5.
        shape.corner = shape.area.getHeight() / 2.0f;
        return shape;
    }

    shape.isSegment = true;
    shape.corner = 5.5f;
    // Only the outer ends of the segment row are rounded; an unknown position rounds both.
    if (segmentPos == "left")
        shape.roundRight = false;
    else if (segmentPos == "middle")
        shape.roundLeft = shape.roundRight = false;
    else if (segmentPos == "right")
        shape.roundLeft = false;
    return shape;
}

IndicatorPlacement indicatorPlacement (juce::Rectangle<float> pill)
{
    // Capped at 14: a pill 24 high gives 14 and one 20 high gives 10, while one 10 high or lower
    // gives a non-positive size, which the caller skips.
    const auto size = juce::jmin (pill.getHeight() - 10.0f, 14.0f);
    return { size, { pill.getX() + 10.0f, pill.getY() + pill.getHeight() / 2.0f - size / 2.0f } };
}

VectorKnob vectorKnob (int x, int y, int width, int height)
{
    // Four pixels of margin on every side, clamped at zero so a tiny component yields a zero
    // radius rather than a negative one.
    const auto w = (float) juce::jmax (width - 8, 0);
    const auto h = (float) juce::jmax (height - 8, 0);

    VectorKnob k;
    // The knob fits the smaller side: bounds 60×48 give w 52, h 40, radius 20, centre (x + 30, y +
    // 24) and arc radius 18.
    k.radius = juce::jmin (w, h) / 2.0f;
    k.cx = (float) x + 4.0f + w / 2.0f;
    k.cy = (float) y + 4.0f + h / 2.0f;
    k.arcRadius = 0.9f * k.radius;
    // Ticks appear only when the radius exceeds 14; smaller knobs are too cramped for them.
    k.showTicks = k.radius > 14.0f;
    return k;
}

bool showsValueArc (float sliderPos)
{
    // Near-zero positions draw no value arc, so a knob at its start shows only the track.
    return sliderPos > 0.004f;
}

ImageKnob imageKnob (int x, int y, int width, int height, int bodyW, int bodyH, int pointerW, int pointerH, float angle)
{
    const auto cx = (float) x + (float) width / 2.0f;
    const auto cy = (float) y + (float) height / 2.0f;
    // The body's width is fitted to the smaller side of the bounds; for example, 80×60 bounds with
    // a 120-wide body give s = 0.5. The pointer uses the same s so both images stay matched.
    const auto s = (float) juce::jmin (width, height) / (float) bodyW;

    ImageKnob k;
    k.body = juce::AffineTransform::scale (s).translated (cx - (float) bodyW * s / 2.0f, cy - (float) bodyH * s / 2.0f);
    // The pointer is scaled and centred first and then rotated about the centre, so it turns in
    // place over the body.
    k.pointer = juce::AffineTransform::scale (s)
                    .translated (cx - (float) pointerW * s / 2.0f, cy - (float) pointerH * s / 2.0f)
                    .rotated (angle, cx, cy);
    return k;
}

juce::Rectangle<float> linearThumb (bool horizontal, int x, int y, int width, int height, float sliderPos,
                                    int thumbImageWidth)
{
    // Fixed pixel sizes: the thumbs do not follow the window scale.
    if (horizontal)
    {
        const auto cy = (float) y + (float) height / 2.0f;
        // When a thumb image exists, the box is a fixed square that drawLinearSlider fills by
        // scaling the image to its width; otherwise a small bar is drawn.
        if (thumbImageWidth > 0)
            return { sliderPos - 12.0f, cy - 12.0f, 24.0f, 24.0f };
        return { sliderPos - 2.75f, cy - 6.0f, 5.5f, 12.0f };
    }

    const auto cx = (float) x + (float) width / 2.0f;
    if (thumbImageWidth > 0)
        return { cx - 14.0f, sliderPos - 14.0f, 28.0f, 28.0f };
    return { cx - 9.0f, sliderPos - 4.0f, 18.0f, 8.0f };
}

float linearThumbFallbackCorner (bool horizontal)
{
    return horizontal ? 2.0f : 2.5f;
}

int nineSliceCorner (int width, int height, int iw, int ih)
{
    // The corner is the least of 36, a quarter of each image side and a third of the smaller
    // target side (but at least 8). For example, target 200×90 and image 160×120 give min(36, 40,
    // 30, 30) = 30.
    return juce::jmin (36, iw / 4, ih / 4, juce::jmax (juce::jmin (width, height) / 3, 8));
}

std::vector<SlicePiece> nineSlice (int width, int height, int iw, int ih)
{
    const int c = nineSliceCorner (width, height, iw, ih);
    const int mw = juce::jmax (width - 2 * c, 0);
    const int mh = juce::jmax (height - 2 * c, 0);
    // Source middles keep at least one pixel, so even an image with no middle band can stretch
    // across the target.
    const int smw = juce::jmax (iw - 2 * c, 1);
    const int smh = juce::jmax (ih - 2 * c, 1);

    std::vector<SlicePiece> pieces;
    auto add = [&pieces] (bool drawn, juce::Rectangle<int> dest, juce::Rectangle<int> source)
    {
        if (drawn)
            pieces.push_back ({ dest, source });
    };

    // A zero corner happens when an image side is under 4 pixels. In that case no corners or edges
    // are drawn, and the centre piece covers the whole target.
    const bool corners = c >= 1;
    add (corners, { 0, 0, c, c }, { 0, 0, c, c });
    add (corners, { width - c, 0, c, c }, { iw - c, 0, c, c });
    add (corners, { 0, height - c, c, c }, { 0, ih - c, c, c });
    add (corners, { width - c, height - c, c, c }, { iw - c, ih - c, c, c });
    // Edge strips exist only where the target has room between its corners.
    add (corners && mw >= 1, { c, 0, mw, c }, { c, 0, smw, c });
    add (corners && mw >= 1, { c, height - c, mw, c }, { c, ih - c, smw, c });
    add (corners && mh >= 1, { 0, c, c, mh }, { 0, c, c, smh });
    add (corners && mh >= 1, { width - c, c, c, mh }, { iw - c, c, c, smh });
    // The centre needs both middle spans; for example, a 60-wide target with corner 30 has none.
    add (mw >= 1 && mh >= 1, { c, c, mw, mh }, { c, c, smw, smh });
    return pieces;
}

juce::Rectangle<int> separatorLine (juce::Rectangle<int> area)
{
    // The line is inset 10 pixels from each side and is one pixel high at mid-height.
    return { area.getX() + 10, area.getY() + area.getHeight() / 2, area.getWidth() - 20, 1 };
}

juce::Rectangle<float> tickBar (juce::Rectangle<int> area)
{
    const auto h = (float) area.getHeight();
    const auto middle = (float) (area.getY() + area.getHeight() / 2);
    // The bar is 2.5 wide, 8 pixels in from the left, half the row high and centred vertically.
    return { (float) area.getX() + 8.0f, middle - h / 4.0f, 2.5f, h / 2.0f };
}
} // namespace TARNLAFGeometry

using namespace TARNLAFGeometry;

//==============================================================================
TARNLAF::TARNLAF()
{
    // These colours cover the stock framework painting that the overrides below leave to the base
    // class.
    setColour (juce::ToggleButton::textColourId, TARNColours::textMid);
    setColour (juce::ToggleButton::tickColourId, accent);
    setColour (juce::PopupMenu::backgroundColourId, TARNColours::menuBg);
    setColour (juce::PopupMenu::textColourId, TARNColours::textMid);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accent.withAlpha (0.15f));
    setColour (juce::PopupMenu::highlightedTextColourId, TARNColours::textDark);
    setColour (juce::PopupMenu::headerTextColourId, accent.withAlpha (0.6f));
    setColour (juce::AlertWindow::backgroundColourId, TARNColours::bgCream);
    setColour (juce::AlertWindow::textColourId, TARNColours::textDark);
    setColour (juce::AlertWindow::outlineColourId, accent.withAlpha (0.3f));
    setColour (juce::ComboBox::backgroundColourId, TARNColours::bgPanel);
    setColour (juce::ComboBox::textColourId, TARNColours::textMid);
    setColour (juce::ComboBox::outlineColourId, TARNColours::panelBorder);
    setColour (juce::ComboBox::arrowColourId, accent.withAlpha (0.6f));
    setColour (juce::TextEditor::backgroundColourId, TARNColours::bgPanel);
    setColour (juce::TextEditor::textColourId, TARNColours::textDark);
    setColour (juce::TextEditor::highlightColourId, accent.withAlpha (0.2f));
    setColour (juce::TextEditor::outlineColourId, TARNColours::panelBorder);
    setColour (juce::TextEditor::focusedOutlineColourId, accent.withAlpha (0.4f));
    setColour (juce::CaretComponent::caretColourId, accent);
    setColour (juce::Label::textColourId, TARNColours::textMid);
    setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::TooltipWindow::backgroundColourId, TARNColours::bgPanel);
    setColour (juce::TooltipWindow::textColourId, TARNColours::textDark);
    setColour (juce::TooltipWindow::outlineColourId, TARNColours::panelBorder);
    setColour (juce::Slider::textBoxTextColourId, TARNColours::textDark);
    setColour (juce::Slider::textBoxBackgroundColourId, TARNColours::bgPanel);
    setColour (juce::Slider::textBoxOutlineColourId, TARNColours::panelBorder);
    setColour (juce::Slider::textBoxHighlightColourId, accent.withAlpha (0.25f));
}

float uiScaleOf (const juce::Component& c)
{
    // A component drawn by any other look-and-feel gets scale 1.
    if (auto* laf = dynamic_cast<const TARNLAF*> (&c.getLookAndFeel()))
        return laf->uiScale;

    return 1.0f;
}

TARNLAF::~TARNLAF()
{
    // Hand the cached pixel data back last slot first.
    for (auto i = images.size(); i-- > 0;)
        images[i] = {};
}

//==============================================================================
void TARNLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                juce::Slider& slider)
{
    // sliderPos runs from 0 to 1 across the rotary range, so 0.5 lands midway between the start
    // and end angles.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto& body = images[knobBodyImage];
    const auto& pointer = images[knobPointerImage];

    // The image knob needs the opt-in property and both images; if either image is missing, the
    // vector knob is drawn instead.
    if (hasProperty (slider, TARNPropertyKeys::useImageKnob) && body.isValid() && pointer.isValid())
    {
        const auto k = imageKnob (x, y, width, height, body.getWidth(), body.getHeight(),
                                  pointer.getWidth(), pointer.getHeight(), angle);
        // Opacity is reset so the images draw fully opaque whatever alpha the previous colour
        // left.
        g.setOpacity (1.0f);
        g.drawImageTransformed (body, k.body, false);
        g.drawImageTransformed (pointer, k.pointer, false);
        return;
    }

    const auto k = vectorKnob (x, y, width, height);
    const auto R = k.radius;

    if (k.showTicks)
    {
        // Eleven ticks at tenths of the range. The start, middle and end ticks start further in
        // and are drawn thicker.
        for (int i = 0; i <= 10; ++i)
        {
            const auto f = (float) i * 0.1f;
            const auto a = rotaryStartAngle + f * (rotaryEndAngle - rotaryStartAngle);
            const bool major = (i == 0 || i == 5 || i == 10);
            const auto from = onCircle (k.cx, k.cy, (major ? 0.72f : 0.78f) * R, a);
            const auto to = onCircle (k.cx, k.cy, 0.84f * R, a);
            g.setColour (major ? TARNColours::tickMajor : TARNColours::tickMinor);
            g.drawLine ({ from, to }, major ? 1.25f : 0.75f);
        }
    }

    juce::Path track;
    // The track covers the full rotary range; the value arc below reuses its radius but stops at
    // the current angle.
    track.addCentredArc (k.cx, k.cy, k.arcRadius, k.arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (juce::Colour (0x40241C14));
    g.strokePath (track, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    if (showsValueArc (sliderPos))
    {
        juce::Path valueArc;
        valueArc.addCentredArc (k.cx, k.cy, k.arcRadius, k.arcRadius, 0.0f, rotaryStartAngle, angle, true);
        g.setColour (accent.withAlpha (0.88f));
        g.strokePath (valueArc, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The face takes 0.6 of the radius and so sits inside the ticks, which start at 0.72.
    const auto kr = 0.6f * R;
    const juce::Rectangle<float> face (k.cx - kr, k.cy - kr, 2.0f * kr, 2.0f * kr);

    g.setColour (juce::Colour (0x48000000));
    // A shadow, offset down and slightly right, is filled before the face so the face covers most
    // of it.
    g.fillEllipse (face.translated (0.5f, 2.0f));

    // The radial gradient is centred up and left of the knob's middle, so light falls from the top
    // left.
    juce::ColourGradient faceFill (TARNColours::knobLight, k.cx - 0.35f * kr, k.cy - 0.45f * kr,
                                   TARNColours::knobBody, k.cx + 0.4f * kr, k.cy + 0.55f * kr, true);
    faceFill.addColour (0.5, juce::Colour (0xFF322820));
    g.setGradientFill (faceFill);
    g.fillEllipse (face);

    // A faint top-down sheen over the upper part of the face, fading out just above the centre.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x20FFFFFF), k.cx, k.cy - kr,
                                             juce::Colours::transparentBlack, k.cx, k.cy - 0.15f * kr, false));
    g.fillEllipse (face);

    g.setColour (juce::Colour (0x48000000));
    g.drawEllipse (face, 1.0f);

    // The pointer runs from 22% to 74% of the face radius at the current angle, with a dark copy
    // offset half a pixel drawn first as its shadow.
    const auto inner = onCircle (k.cx, k.cy, 0.22f * kr, angle);
    const auto outer = onCircle (k.cx, k.cy, 0.74f * kr, angle);
    g.setColour (juce::Colour (0x50000000));
    g.drawLine ({ inner.translated (0.5f, 0.5f), outer.translated (0.5f, 0.5f) }, 1.5f);
    g.setColour (TARNColours::knobPtr);
    g.drawLine ({ inner, outer }, 1.5f);
}

void TARNLAF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                float sliderPos, float, float,
                                juce::Slider::SliderStyle style, juce::Slider&)
{
    // Every style other than LinearHorizontal is laid out as vertical.
    const bool horizontal = style == juce::Slider::LinearHorizontal;
    const auto& thumb = images[sliderThumbImage];
    // The image width only selects the image-sized box; the real scale is worked out from the box
    // below.
    const auto box = linearThumb (horizontal, x, y, width, height, sliderPos, thumb.isValid() ? thumb.getWidth() : 0);

    if (thumb.isValid())
    {
        // The image width is fitted to the box; for example, a 48-wide thumb in the 24-wide
        // horizontal box draws at 0.5.
        const auto s = box.getWidth() / (float) thumb.getWidth();
        g.setOpacity (1.0f);
        g.drawImageTransformed (thumb, juce::AffineTransform::scale (s).translated (box.getX(), box.getY()), false);
        return;
    }

    g.setColour (TARNColours::knobBody);
    g.fillRoundedRectangle (box, linearThumbFallbackCorner (horizontal));
}

//==============================================================================
void TARNLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Preset arrows and invisible hit areas get no background at all.
    if (hasProperty (button, TARNPropertyKeys::isPresetArrow) || hasProperty (button, TARNPropertyKeys::isInvisibleHit))
        return;

    // A component without the segment property yields an empty string, which makes a standalone
    // pill.
    const auto shape = buttonShape (button.getLocalBounds(), button.getProperties()[TARNPropertyKeys::segmentPos].toString());
    // Toggled-on buttons use an outline alpha of 0.82 here, while background-styled toggles use
    // 0.85.
    const auto style = stateStyle (button.getToggleState(), shouldDrawButtonAsDown, shouldDrawButtonAsHighlighted,
                                   accent, 0.82f);
    if (! style.visible)
        return;

    if (! shape.isSegment)
    {
        g.setColour (style.fill);
        g.fillRoundedRectangle (shape.area, shape.corner);
        g.setColour (style.outline);
        g.drawRoundedRectangle (shape.area, shape.corner, style.thickness);
        return;
    }

    // The four rounding flags are top-left, top-right, bottom-left and bottom-right, so a left
    // segment rounds only its left side.
    juce::Path segment;
    segment.addRoundedRectangle (shape.area.getX(), shape.area.getY(), shape.area.getWidth(), shape.area.getHeight(),
                                 shape.corner, shape.corner,
                                 shape.roundLeft, shape.roundRight, shape.roundLeft, shape.roundRight);
    g.setColour (style.fill);
    g.fillPath (segment);
    g.setColour (style.outline);
    g.strokePath (segment, juce::PathStrokeType (style.thickness));
}

void TARNLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The background artwork carries these labels.
    if (hasProperty (button, TARNPropertyKeys::isPresetArrow) || hasProperty (button, TARNPropertyKeys::isInvisibleHit)
        || hasProperty (button, TARNPropertyKeys::useBackgroundStyle))
        return;

    g.setFont (tarnFont (10.5f, "Bold", uiScale));
    // The text is drawn in the accent colour while toggled on, and in the mid text colour
    // otherwise.
    g.setColour (button.getToggleState() ? accent : TARNColours::textMid);
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

void TARNLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const bool on = button.getToggleState();

    // Background-styled toggles are drawn as plain pills with the same state colours as text
    // buttons, rather than as a lamp with a label.
    if (hasProperty (button, TARNPropertyKeys::useBackgroundStyle))
    {
        const auto shape = buttonShape (button.getLocalBounds(), {});
        const auto style = stateStyle (on, shouldDrawButtonAsDown, shouldDrawButtonAsHighlighted, accent, 0.85f);
        if (style.visible)
        {
            g.setColour (style.fill);
            g.fillRoundedRectangle (shape.area, shape.corner);
            g.setColour (style.outline);
            g.drawRoundedRectangle (shape.area, shape.corner, style.thickness);
        }

        if (hasProperty (button, TARNPropertyKeys::showIndicator))
        {
            // The indicator image follows the toggle state, not hover or press.
            const auto& img = images[on ? indicatorOnImage : indicatorOffImage];
            const auto place = indicatorPlacement (shape.area);
            // A pill too low for an indicator gets none rather than a mirrored one.
            if (img.isValid() && place.size > 0.0f)
            {
                // At its own opacity, not at that of the outline colour set just before.
                g.setOpacity (1.0f);
                // The scale fits the image height to the placement size, so the indicator is a
                // square when its image is square.
                g.drawImageTransformed (img, juce::AffineTransform::scale (place.size / (float) img.getHeight())
                                                 .translated (place.topLeft.x, place.topLeft.y),
                                        false);
            }
        }
        return;
    }

    // Lamp: shows only the toggle state, never the pointer's.
    const auto bounds = button.getLocalBounds();
    // The lamp centre sits 9 pixels from the left edge, vertically centred; the lamp itself is 10
    // across.
    const auto bx = (float) bounds.getX() + 9.0f;
    const auto cy = (float) bounds.getY() + (float) bounds.getHeight() / 2.0f;
    const juce::Rectangle<float> lamp (bx - 5.0f, cy - 5.0f, 10.0f, 10.0f);

    if (on)
    {
        // The glow is a radial fade from the centre out to radius 25, filled in a 50-wide circle
        // around the lamp.
        g.setGradientFill (juce::ColourGradient (accent.withAlpha (0.4f), bx, cy,
                                                 juce::Colours::transparentBlack, bx + 25.0f, cy, true));
        g.fillEllipse (bx - 25.0f, cy - 25.0f, 50.0f, 50.0f);

        g.setGradientFill (juce::ColourGradient (accent.brighter (0.3f), bx - 1.5f, cy - 1.9f,
                                                 accent.darker (0.2f), bx + 1.75f, cy + 2.25f, true));
        g.fillEllipse (lamp);

        g.setColour (juce::Colours::white.withAlpha (0.45f));
        // A small white spot up and left of centre gives the lit lamp a highlight; the unlit lamp
        // gets a fainter one.
        g.fillEllipse (bx - 2.6f, cy - 3.5f, 3.75f, 2.6f);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFB8AA98), bx - 1.5f, cy - 1.75f,
                                                 juce::Colour (0xFF9A8E7E), bx + 1.75f, cy + 2.0f, true));
        g.fillEllipse (lamp);

        g.setColour (juce::Colours::white.withAlpha (0.1f));
        g.fillEllipse (bx - 2.5f, cy - 3.3f, 3.5f, 2.4f);
    }

    // The rim is lighter when lit, so the glow isn't cut by a hard edge.
    g.setColour (juce::Colour (on ? 0x28000000u : 0x40000000u));
    g.drawEllipse (lamp, 0.75f);

    g.setFont (tarnFont (10.5f, "", uiScale));
    g.setColour (on ? TARNColours::textDark : TARNColours::textMid);
    // The label starts 13 pixels past the lamp centre and takes the rest of the width.
    const juce::Rectangle<int> label ((int) (bx + 13.0f), 0,
                                      (int) ((float) bounds.getRight() - bx - 13.0f), bounds.getHeight());
    g.drawText (button.getButtonText(), label, juce::Justification::centredLeft, true);
}

//==============================================================================
void TARNLAF::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    drawPopupBgImage (g, width, height);
}

void TARNLAF::drawPopupBgImage (juce::Graphics& g, int width, int height) const
{
    const auto& img = images[popupBackgroundImage];
    // With no popup image nothing is painted, so the menu shows no background artwork.
    if (! img.isValid())
        return;

    g.setOpacity (1.0f);
    // Corners are copied pixel for pixel, while edges and the centre are stretched from the
    // image's middle bands, so the artwork's corners keep their shape at any menu size.
    for (const auto& piece : nineSlice (width, height, img.getWidth(), img.getHeight()))
        g.drawImage (img, piece.dest.getX(), piece.dest.getY(), piece.dest.getWidth(), piece.dest.getHeight(),
                     piece.source.getX(), piece.source.getY(), piece.source.getWidth(), piece.source.getHeight(),
                     false);
}

void TARNLAF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                 bool isSeparator, bool, bool isHighlighted, bool isTicked, bool,
                                 const juce::String& text, const juce::String&,
                                 const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.fillRect (separatorLine (area));
        return;
    }

    if (isHighlighted)
    {
        // The highlight is inset 6 pixels on each side and 2 at top and bottom, and clamped at
        // zero for very small items.
        const juce::Rectangle<float> r ((float) area.getX() + 6.0f, (float) area.getY() + 2.0f,
                                        (float) juce::jmax (area.getWidth() - 12, 0),
                                        (float) juce::jmax (area.getHeight() - 4, 0));
        g.setColour (accent.withAlpha (0.22f));
        g.fillRoundedRectangle (r, 5.0f);
        g.setColour (accent.withAlpha (0.45f));
        g.drawRoundedRectangle (r, 5.0f, 0.6f);
    }

    if (isTicked)
    {
        g.setColour (accent.withAlpha (0.95f));
        // A ticked item shows a short accent bar at its left instead of a tick mark.
        g.fillRoundedRectangle (tickBar (area), 1.5f);
    }

    // Item text is upper-cased and widely kerned, and turns to the highlight colour while the item
    // is highlighted.
    g.setFont (tarnFont (14.0f, "", uiScale).withExtraKerningFactor (0.3f));
    drawOutlinedMenuText (g, text.toUpperCase(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          juce::Justification::centred,
                          isHighlighted ? menuItemHighlightText : juce::Colours::white);
}

void TARNLAF::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                          const juce::String& sectionName)
{
    g.setFont (tarnFont (9.0f, "Bold", uiScale).withExtraKerningFactor (0.3f));
    // Section headers are indented 14 pixels, past the tick bar's position, and left-aligned.
    drawOutlinedMenuText (g, sectionName, area.getX() + 14, area.getY(), area.getWidth() - 14, area.getHeight(),
                          juce::Justification::centredLeft, juce::Colours::white.withAlpha (0.85f));
}

int TARNLAF::getPopupMenuBorderSize()
{
    // The 6-pixel border keeps items clear of the background artwork's edges.
    return 6;
}

void TARNLAF::drawOutlinedMenuText (juce::Graphics& g, const juce::String& text, int x, int y, int width, int height,
                                    juce::Justification justification, juce::Colour colour)
{
    // A one-pixel dark halo keeps the text readable over any part of the menu artwork.
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    // The text is drawn four times, offset one pixel left, right, up and down, before the coloured
    // copy goes on top.
    static constexpr int offsets[4][2] { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } };
    for (const auto& o : offsets)
        g.drawText (text, x + o[0], y + o[1], width, height, justification, true);

    g.setColour (colour);
    g.drawText (text, x, y, width, height, justification, true);
}
