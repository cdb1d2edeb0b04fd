/*
 * Paints the instrument's faceplate in the editor's 883 × 589 design coordinates, so each printed
 * slot, seat, pill and legend sits under the control the editor places in the same DesignLayout
 * area. paintPanel draws back to front: the frame and face, the header, the display bezel and
 * vents, then one function per module. The modules share a few primitives: recess for sunken
 * shapes, printText for silkscreened type, and polar for anything laid out on the knob arc.
 * background makes an opaque image of any size, scales the design space onto it and paints, then
 * adds a fixed-seed grain pixel by pixel. Form only decides whether the settings glyph is baked
 * into the image.
 */
#include "PanelArtwork.h"
#include "ArtworkStyle.h"
#include "ControlGeometry.h"

using namespace ArtworkStyle;
namespace DL = DesignLayout;

namespace
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

constexpr float pi = juce::MathConstants<float>::pi;

// The knobs turn over the framework's default arc, clockwise from lower left to lower right.
constexpr float knobStartAngle = 1.2f * pi;
// The arc spans 1.6π, or 288°. With polar's convention, 1.2π points down and to the left and 2.8π,
// which equals 0.8π, points down and to the right.
constexpr float knobEndAngle = 2.8f * pi;

// Angle 0 points straight up and grows clockwise on screen, because y grows downwards. For
// example, angle π/2 at radius 10 gives c + (10, 0). This matches the angles Path::addCentredArc
// uses below.
Point polar (Point c, float radius, float angle)
{
    return { c.x + radius * std::sin (angle), c.y - radius * std::cos (angle) };
}

// The bounding box of a circle, as fillEllipse and drawEllipse expect it.
Rect circle (Point c, float r)
{
    return { c.x - r, c.y - r, 2.0f * r, 2.0f * r };
}

// Silkscreened text with a faint light edge below, as printed on a slightly glossy panel.
void printText (juce::Graphics& g, const juce::String& text, Rect area, const juce::Font& font,
                juce::Colour colour, juce::Justification just = juce::Justification::centred)
{
    // The white copy is drawn first, 0.6 px lower, and the real text covers all of it except a
    // sliver along the lower edges of the glyphs.
    g.setFont (font);
    g.setColour (juce::Colours::white.withAlpha (0.55f));
    g.drawText (text, area.translated (0.0f, 0.6f), just, false);
    g.setColour (colour);
    g.drawText (text, area, just, false);
}

// Both fonts share a height; headings differ only in a heavier weight and wider tracking.
juce::Font labelFont()   { return font (9.2f, "SemiBold", 0.12f); }
juce::Font headingFont() { return font (9.2f, "Bold", 0.3f); }

// A shallow recess with a shaded upper lip and a lit lower lip.
void recess (juce::Graphics& g, Rect r, float corner, juce::Colour top, juce::Colour bottom, float depth = 1.0f)
{
    // The white outline is drawn before the fill and shifted 0.8 px down, so the fill hides all of
    // it except the strip below the bottom edge, which forms the lit lower lip.
    g.setColour (juce::Colours::white.withAlpha (0.75f));
    g.drawRoundedRectangle (r.translated (0.0f, 0.8f), corner, 1.1f);

    g.setGradientFill (juce::ColourGradient (top, r.getX(), r.getY(), bottom, r.getX(), r.getBottom(), false));
    g.fillRoundedRectangle (r, corner);

    // The saved state lasts to the end of the function, so the border at the end is also clipped
    // to the rounded shape. Callers get the graphics context back unclipped.
    juce::Graphics::ScopedSaveState save (g);
    juce::Path clip;
    clip.addRoundedRectangle (r, corner);
    g.reduceClipRegion (clip);
    // This is a 5 px dark band under the upper lip, scaled by depth. Modules pass depth 0.8,
    // giving alpha 0.104 at the top edge fading to none.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.13f * depth), r.getX(), r.getY(),
                                             juce::Colours::transparentBlack, r.getX(), r.getY() + 5.0f, false));
    g.fillRect (r.withHeight (5.0f));

    g.setColour (borderDark.withAlpha (0.85f));
    g.drawRoundedRectangle (r.reduced (0.35f), corner, 0.9f);
}

// A raised round button cap printed onto the panel (the preset arrows and the settings glyph).
void raisedPlate (juce::Graphics& g, Point c, float r)
{
    // Four discs, each 1.2 px low, with radii r + 2.8, 2.1, 1.4 and 0.7, each at alpha 0.05. They
    // overlap, so the shadow is darkest close to the cap and fades outward without a blur.
    for (int i = 4; i > 0; --i)
    {
        g.setColour (juce::Colours::black.withAlpha (0.05f));
        g.fillEllipse (circle (c.translated (0.0f, 1.2f), r + (float) i * 0.7f));
    }

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFFAF5EA), c.x, c.y - r,
                                             juce::Colour (0xFFDCD0B8), c.x, c.y + r, false));
    g.fillEllipse (circle (c, r));
    g.setColour (borderDark);
    g.drawEllipse (circle (c, r), 0.9f);
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    juce::Path lip;
    // The highlight arc runs from −1.9 to 1.9 radians about twelve o'clock, which lights only the
    // upper rim.
    lip.addCentredArc (c.x, c.y, r - 1.2f, r - 1.2f, 0.0f, -1.9f, 1.9f, true);
    g.strokePath (lip, juce::PathStrokeType (0.9f));
}

// angle turns the screw's slot, so each corner screw can sit at a different rotation.
void screw (juce::Graphics& g, Point c, float angle)
{
    const float r = 4.6f;
    g.setColour (juce::Colours::black.withAlpha (0.22f));
    g.fillEllipse (circle (c.translated (0.0f, 0.8f), r + 0.8f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFD8CCB4), c.x - 2.0f, c.y - r,
                                             juce::Colour (0xFF8A7C66), c.x + 2.0f, c.y + r, false));
    g.fillEllipse (circle (c, r));
    g.setColour (juce::Colour (0xFF5A4C3C));
    g.drawEllipse (circle (c, r), 0.7f);

    // The slot's two ends lie on opposite sides of the head, at 0.7 of its radius.
    const auto a = polar (c, r * 0.7f, angle), b = polar (c, r * 0.7f, angle + pi);
    g.setColour (juce::Colour (0xFF4A3E30));
    g.drawLine ({ a, b }, 1.3f);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.drawLine ({ a.translated (0.0f, 0.7f), b.translated (0.0f, 0.7f) }, 0.5f);
}

// A recessed module with its heading: an orange key, the title, and a rule to the right edge.
void module (juce::Graphics& g, Rect r, const juce::String& heading)
{
    // Every module uses the same recess colours and a depth of 0.8, which masterSection copies for
    // its own strip.
    recess (g, r, 9.0f, juce::Colour (0xFFE5DAC3), juce::Colour (0xFFEBE2CF), 0.8f);

    // An empty heading leaves just the recess, with no key, title or rule.
    if (heading.isEmpty())
        return;

    const auto f = headingFont();
    const auto textX = r.getX() + 19.0f;
    const auto y = r.getY() + 6.0f;
    // The heading's drawn width is measured so the rule can start just after the text, whatever
    // its length.
    const auto textW = juce::GlyphArrangement::getStringWidth (f, heading) + 2.0f;

    g.setColour (accent);
    g.fillRoundedRectangle ({ r.getX() + 11.0f, y + 2.2f, 4.5f, 4.5f }, 1.0f);
    printText (g, heading, { textX, y, textW + 4.0f, 9.0f }, f, accent.darker (0.1f), juce::Justification::centredLeft);

    // The rule runs from 8 px after the title to 11 px short of the module's right edge. It is
    // skipped entirely when the title leaves no room. A dark line with a white line under it reads
    // as engraved.
    const auto ruleX = textX + textW + 8.0f;
    const auto ruleEnd = r.getRight() - 11.0f;
    if (ruleEnd > ruleX)
    {
        g.setColour (border);
        g.fillRect (Rect (ruleX, y + 4.2f, ruleEnd - ruleX, 0.8f));
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.fillRect (Rect (ruleX, y + 5.0f, ruleEnd - ruleX, 0.6f));
    }
}

// The knob's seat: a shallow well and a printed scale of eleven ticks over the knob's arc.
void knobSeat (juce::Graphics& g, const DL::Area& area)
{
    // The well is 1.8 px wider than the knob body and darker at the top, so it reads as sunk into
    // the face.
    const auto c = area.centre();
    const auto r = DL::knobRadius (area);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFCFC2A6), c.x, c.y - r, juce::Colour (0xFFEDE5D3), c.x, c.y + r, false));
    g.fillEllipse (circle (c, r + 1.8f));

    // There are eleven ticks, each 0.16π apart. Ticks 0, 5 and 10 are major, marking the two ends
    // and the middle. For harmonicsKnob, r is 27.5, so the ticks start at 31.1 and reach 35.5
    // (major) or 33.7 (minor).
    for (int i = 0; i <= 10; ++i)
    {
        const auto angle = knobStartAngle + (float) i / 10.0f * (knobEndAngle - knobStartAngle);
        const bool major = (i % 5 == 0);
        const auto inner = r + 3.6f;
        const auto outer = r + (major ? 8.0f : 6.2f);
        g.setColour (textDark.withAlpha (major ? 0.75f : 0.45f));
        g.drawLine ({ polar (c, inner, angle), polar (c, outer, angle) }, major ? 1.3f : 0.9f);
    }
}

void knobLabel (juce::Graphics& g, const DL::Area& area, const juce::String& text, float top)
{
    const auto c = area.centre();
    // The label box is 100 px wide and centred on the knob horizontally. The caller chooses its
    // top, just below the knob's area.
    printText (g, text, { c.x - 50.0f, top, 100.0f, 10.0f }, labelFont(), textDark.withAlpha (0.85f));
}

// The slot a fader thumb runs in, a little longer than the thumb's travel.
void faderSlot (juce::Graphics& g, juce::Line<float> travel, bool horizontal)
{
    // The slot is 4.8 px thick and runs 4 px past each end of the thumb's travel. For warmthSlider
    // (148–247, 23 high), the indent is 11, the travel runs from x 159 to 236 at y 199.5, and the
    // slot spans 155–240 by 197.1–201.9.
    const float half = 2.4f, overhang = 4.0f;
    Rect slot = horizontal
        ? Rect::leftTopRightBottom (travel.getStartX() - overhang, travel.getStartY() - half, travel.getEndX() + overhang, travel.getStartY() + half)
        : Rect::leftTopRightBottom (travel.getStartX() - half, travel.getStartY() - overhang, travel.getStartX() + half, travel.getEndY() + overhang);

    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.fillRoundedRectangle (slot.translated (0.0f, 0.9f), half);
    g.setColour (brownDark);
    g.fillRoundedRectangle (slot, half);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // A 1.6 px dark band along the slot's top edge, or its left edge for a vertical slot, gives
    // the slot an inner shadow.
    g.fillRoundedRectangle (horizontal ? slot.withHeight (1.6f) : slot.withWidth (1.6f), 0.8f);
}

void faderLabelLeft (juce::Graphics& g, const DL::Area& fader, const juce::String& text, float rightEdge)
{
    const auto cy = fader.centre().y;
    // The label is right-aligned in a 40 px box that ends at rightEdge and is centred vertically
    // on the fader. The gap to the slot is set by the caller's choice of rightEdge.
    printText (g, text, { rightEdge - 40.0f, cy - 5.0f, 40.0f, 10.0f }, labelFont(), textDark.withAlpha (0.85f),
               juce::Justification::centredRight);
}

void faderLabelAbove (juce::Graphics& g, const DL::Area& fader, const juce::String& text)
{
    const auto travel = DL::horizontalTravel (fader);
    // The label starts 4 px left of where the thumb's travel begins and sits 12.5 px above the
    // fader's area.
    printText (g, text, { travel.getStartX() - 4.0f, (float) fader.top - 12.5f, 120.0f, 10.0f }, labelFont(),
               textDark.withAlpha (0.85f), juce::Justification::centredLeft);
}

// A pill switch's resting shape; the look-and-feel lights it and draws its lamp on top.
void pillSwitch (juce::Graphics& g, const DL::Area& area, const juce::String& legend)
{
    const auto r = DL::pillRect (area);
    // A corner of half the height makes the ends fully round.
    recess (g, r, r.getHeight() * 0.5f, juce::Colour (0xFFDDD1B8), juce::Colour (0xFFE9E0CC));

    const auto lamp = DL::indicatorRect (area);
    // The legend starts 4 px right of the lamp square and stops 8 px short of the pill's end. For
    // mellowToggle, the lamp is 14 px square at x 51.5–65.5, so the legend spans x 69.5 to 142.
    // The lamp itself is left for the look-and-feel to draw.
    const auto textArea = Rect::leftTopRightBottom (lamp.getRight() + 4.0f, r.getY(), r.getRight() - 8.0f, r.getBottom());
    printText (g, legend, textArea, font (10.0f, "SemiBold", 0.16f), textDark.withAlpha (0.82f));
}

void frameAndFace (juce::Graphics& g)
{
    const Rect all { 0.0f, 0.0f, DL::width, DL::height };

    // The dark frame fills the whole design area first. The cream face, inset 6 px, then covers
    // all of it except a border.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF3A2E24), 0.0f, 0.0f, juce::Colour (0xFF1C1610), 0.0f, DL::height, false));
    g.fillRect (all);

    const auto face = all.reduced (6.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFF3ECDB), 0.0f, face.getY(), juce::Colour (0xFFE9DFCA), 0.0f, face.getBottom(), false));
    g.fillRoundedRectangle (face, 10.0f);

    // Lit top edge and shaded bottom edge of the face.
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    g.drawRoundedRectangle (face.reduced (0.8f), 9.5f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawRoundedRectangle (face, 10.0f, 0.8f);

    // One screw sits 17 px in from each corner, each turned differently.
    screw (g, { 17.0f, 17.0f }, 0.6f);
    screw (g, { DL::width - 17.0f, 17.0f }, 1.9f);
    screw (g, { 17.0f, DL::height - 17.0f }, 2.5f);
    screw (g, { DL::width - 17.0f, DL::height - 17.0f }, 0.2f);
}

void header (juce::Graphics& g, PanelArtwork::Form form)
{
    // Brand.
    printText (g, "TARN", { 34.0f, 26.0f, 120.0f, 12.0f }, font (10.5f, "Bold", 0.55f), textMid, juce::Justification::centredLeft);
    // The brand block is drawn at fixed design coordinates, clear of every control's area.
    printText (g, "ZIVO", { 31.0f, 37.0f, 200.0f, 44.0f }, font (40.0f, "ExtraBold", 0.04f), textDark, juce::Justification::centredLeft);
    g.setColour (accent);
    g.fillRoundedRectangle ({ 34.0f, 86.0f, 30.0f, 3.2f }, 1.6f);
    printText (g, "MONO BASS SYNTHESIZER", { 34.0f, 93.0f, 200.0f, 10.0f }, font (7.6f, "SemiBold", 0.32f), textMid, juce::Justification::centredLeft);

    // Preset window under the preset name and dots.
    const auto window = Rect::leftTopRightBottom (296.0f, 23.0f, 589.0f, 124.0f);
    recess (g, window, 10.0f, juce::Colour (0xFFE2D7C0), juce::Colour (0xFFEAE1CE), 1.3f);
    g.setColour (border.withAlpha (0.7f));
    // A two-tone rule 40 px in from each side of the window separates the preset name from the
    // dots below it.
    g.fillRect (Rect (window.getX() + 40.0f, 98.5f, window.getWidth() - 80.0f, 0.7f));
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.fillRect (Rect (window.getX() + 40.0f, 99.2f, window.getWidth() - 80.0f, 0.6f));

    // Preset arrows.
    const auto prev = DL::prevPreset.centre();
    const auto next = DL::nextPreset.centre();
    // A radius of 14.5 sits inside the 34 × 34 arrow hit areas.
    raisedPlate (g, prev, 14.5f);
    raisedPlate (g, next, 14.5f);

    const juce::PathStrokeType chevron (2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path left, right;
    // Each chevron is 14 px tall and points outward, with its tip 4 px past the plate centre.
    left.startNewSubPath (prev.translated (3.0f, -7.0f));
    left.lineTo (prev.translated (-4.0f, 0.0f));
    left.lineTo (prev.translated (3.0f, 7.0f));
    right.startNewSubPath (next.translated (-3.0f, -7.0f));
    right.lineTo (next.translated (4.0f, 0.0f));
    right.lineTo (next.translated (-3.0f, 7.0f));
    g.setColour (textMid);
    g.strokePath (left, chevron);
    g.strokePath (right, chevron);

    // Settings button cap; the plug-in form paints its glyph in code on top.
    raisedPlate (g, DL::settingsButton.centre(), 17.0f);
    // Only the standalone form bakes the glyph in. The other form leaves the plate blank for its
    // own code to draw on.
    if (form == PanelArtwork::Form::standalone)
        PanelArtwork::paintSettingsGlyph (g);
}

void displayBezel (juce::Graphics& g)
{
    const auto d = DL::waveformDisplay.toFloat();

    // Six stacked shadows, offset 2.5 px down and expanded from 10.2 to 16.2 px, build a soft drop
    // shadow under the bezel. fillEllipse inscribes each shadow in its rectangle, so they follow
    // the display's near-square shape.
    for (int i = 6; i > 0; --i)
    {
        g.setColour (juce::Colours::black.withAlpha (0.035f));
        g.fillEllipse (d.expanded (9.0f + (float) i * 1.2f).translated (0.0f, 2.5f));
    }

    const auto ring = d.expanded (9.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFFBF7EE), ring.getCentreX(), ring.getY(),
                                             juce::Colour (0xFFB9AA8C), ring.getCentreX(), ring.getBottom(), false));
    g.fillEllipse (ring);
    g.setColour (borderDark);
    g.drawEllipse (ring, 0.9f);

    // The groove's gradient runs opposite to the ring's, dark at the top and light at the bottom,
    // so the groove reads as cut into the raised ring.
    const auto groove = d.expanded (4.5f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFB0A084), groove.getCentreX(), groove.getY(),
                                             juce::Colour (0xFFF2EBDB), groove.getCentreX(), groove.getBottom(), false));
    g.fillEllipse (groove);

    // A near-black disc, 1.5 px beyond the display area, sits under the editor's waveform view.
    g.setColour (juce::Colour (0xFF120E0A));
    g.fillEllipse (d.expanded (1.5f));
}

// Cooling slots under the display.
void vents (juce::Graphics& g)
{
    const int count = 17;
    const float pitch = 11.0f, w = 3.6f, top = 421.0f, h = 20.0f;
    // The slots are centred on the display's x. With 17 slots at an 11 px pitch, the first is 88
    // px left of centre: 432.5 − 88 = 344.5, and the last is at 520.5.
    const float x0 = DL::waveformDisplay.centre().x - pitch * (float) (count - 1) * 0.5f;

    for (int i = 0; i < count; ++i)
    {
        const Rect slot { x0 + pitch * (float) i - w * 0.5f, top, w, h };
        g.setColour (juce::Colours::white.withAlpha (0.8f));
        g.fillRoundedRectangle (slot.translated (0.0f, 0.9f), w * 0.5f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF2A2018), 0.0f, top, juce::Colour (0xFF6A5A48), 0.0f, top + h, false));
        g.fillRoundedRectangle (slot, w * 0.5f);
    }
}

void toneSection (juce::Graphics& g)
{
    // Module rectangles are fixed design coordinates chosen to enclose the section's control
    // areas.
    module (g, Rect::leftTopRightBottom (26.0f, 138.0f, 262.0f, 274.0f), "TONE");

    knobSeat (g, DL::harmonicsKnob);
    knobLabel (g, DL::harmonicsKnob, "HARMONICS", 246.0f);

    faderSlot (g, DL::horizontalTravel (DL::warmthSlider), true);
    faderSlot (g, DL::horizontalTravel (DL::zivoBoostSlider), true);
    faderLabelAbove (g, DL::warmthSlider, "WARMTH");
    faderLabelAbove (g, DL::zivoBoostSlider, "ZIVO BOOST");
}

void stereoSection (juce::Graphics& g)
{
    module (g, Rect::leftTopRightBottom (26.0f, 286.0f, 262.0f, 430.0f), "STEREO");

    knobSeat (g, DL::widthKnob);
    knobLabel (g, DL::widthKnob, "WIDTH", 413.0f);

    const auto c = DL::widthKnob.centre();
    const auto r = DL::knobRadius (DL::widthKnob);
    // Both end points lie 12 px outside the knob radius at the two ends of the arc. MONO is
    // right-aligned to end 4 px left of the low end, and WIDE starts 4 px right of the high end.
    const auto lo = polar (c, r + 12.0f, knobStartAngle);
    const auto hi = polar (c, r + 12.0f, knobEndAngle);
    const auto small = font (7.6f, "SemiBold", 0.2f);
    printText (g, "MONO", { lo.x - 44.0f, lo.y - 5.0f, 40.0f, 10.0f }, small, textMid, juce::Justification::centredRight);
    printText (g, "WIDE", { hi.x + 4.0f, hi.y - 5.0f, 40.0f, 10.0f }, small, textMid, juce::Justification::centredLeft);
}

void voiceSection (juce::Graphics& g)
{
    module (g, Rect::leftTopRightBottom (26.0f, 440.0f, 214.0f, 570.0f), "VOICE");
    pillSwitch (g, DL::mellowToggle, "MELLOW");
    pillSwitch (g, DL::percussToggle, "PERCUSS");
}

void saturatorSection (juce::Graphics& g)
{
    module (g, Rect::leftTopRightBottom (578.0f, 138.0f, 798.0f, 274.0f), "SATURATOR");

    knobSeat (g, DL::saturationKnob);
    knobLabel (g, DL::saturationKnob, "DRIVE", 238.0f);

    // The labels end 11 px before the faders, which start at x 694.
    const float labelRight = 683.0f;
    for (auto [fader, text] : { std::pair { &DL::satInputSlider, "IN" }, { &DL::satOutputSlider, "OUT" }, { &DL::satMixSlider, "MIX" } })
    {
        faderSlot (g, DL::horizontalTravel (*fader), true);
        faderLabelLeft (g, *fader, text, labelRight);
    }
}

void envelopeSection (juce::Graphics& g)
{
    module (g, Rect::leftTopRightBottom (578.0f, 286.0f, 798.0f, 444.0f), "ENVELOPE");

    knobSeat (g, DL::movementKnob);
    knobLabel (g, DL::movementKnob, "MOVEMENT", 409.0f);

    // The labels end about 11 px before these faders, which start at x 692 and 693.
    const float labelRight = 681.0f;
    for (auto [fader, text] : { std::pair { &DL::ampAttackSlider, "ATK" }, { &DL::ampDecaySlider, "DEC" },
                                { &DL::ampSustainSlider, "SUS" }, { &DL::ampReleaseSlider, "REL" } })
    {
        faderSlot (g, DL::horizontalTravel (*fader), true);
        faderLabelLeft (g, *fader, text, labelRight);
    }
}

void masterSection (juce::Graphics& g)
{
    const auto area = Rect::leftTopRightBottom (808.0f, 138.0f, 862.0f, 570.0f);
    recess (g, area, 9.0f, juce::Colour (0xFFE5DAC3), juce::Colour (0xFFEBE2CF), 0.8f);
    // Tighter tracking than headingFont's 0.3 helps the title fit the strip's 54 px width.
    printText (g, "MASTER", { area.getX(), area.getY() + 6.0f, area.getWidth(), 9.0f }, headingFont().withExtraKerningFactor (0.18f),
               accent.darker (0.1f));

    // masterVolume is 26 px wide, so the indent is 12. The travel runs from y 175 to 551 at x 834.
    const auto travel = DL::verticalTravel (DL::masterVolume);
    faderSlot (g, travel, false);

    // Scale on both sides of the slot; the thumb is 28 pixels wide, so the marks sit clear of it.
    const auto cx = travel.getStartX();
    for (int i = 0; i <= 20; ++i)
    {
        // i = 0 is the bottom of the travel and i = 20 the top. Every fifth of the 21 marks is
        // major.
        const auto y = travel.getEndY() + (travel.getStartY() - travel.getEndY()) * (float) i / 20.0f;
        const bool major = (i % 5 == 0);
        const auto len = major ? 6.0f : 3.5f;
        g.setColour (textDark.withAlpha (major ? 0.7f : 0.4f));
        // The marks begin 16 px either side of the slot centre, leaving a 32 px gap for the 28 px
        // thumb.
        g.fillRect (Rect (cx - 16.0f - len, y - 0.45f, len, major ? 1.1f : 0.8f));
        g.fillRect (Rect (cx + 16.0f, y - 0.45f, len, major ? 1.1f : 0.8f));
    }
}

void arpeggiatorSection (juce::Graphics& g)
{
    module (g, Rect::leftTopRightBottom (228.0f, 454.0f, 798.0f, 570.0f), "ARPEGGIATOR");

    pillSwitch (g, DL::arpOnToggle, "ON");

    // Tempo readout window with the step arrows beside it.
    const auto window = Rect::leftTopRightBottom (344.0f, 497.0f, 397.0f, 527.0f);
    recess (g, window, 5.0f, juce::Colour (0xFFEDE6D6), juce::Colour (0xFFF7F2E7), 1.2f);

    // The plate spans both arrow hit areas, bpmUp (y 505–520) and bpmDown (y 522–537). The line at
    // y 521 divides it between them.
    const auto plate = Rect::leftTopRightBottom (398.5f, 504.0f, 410.5f, 538.0f);
    g.setColour (juce::Colours::black.withAlpha (0.12f));
    g.fillRoundedRectangle (plate.translated (0.0f, 1.0f), 4.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFFAF5EA), 0.0f, plate.getY(), juce::Colour (0xFFDCD0B8), 0.0f, plate.getBottom(), false));
    g.fillRoundedRectangle (plate, 4.0f);
    g.setColour (borderDark);
    g.drawRoundedRectangle (plate, 4.0f, 0.8f);
    g.setColour (border);
    g.fillRect (Rect (plate.getX() + 2.5f, 521.0f, plate.getWidth() - 5.0f, 0.7f));

    const auto up = DL::bpmUp.centre();
    const auto down = DL::bpmDown.centre();
    juce::Path arrows;
    // The first triangle has its apex above centre and points up. The second mirrors it downward.
    arrows.addTriangle (up.x - 3.6f, up.y + 2.2f, up.x + 3.6f, up.y + 2.2f, up.x, up.y - 2.6f);
    arrows.addTriangle (down.x - 3.6f, down.y - 2.2f, down.x + 3.6f, down.y - 2.2f, down.x, down.y + 2.6f);
    g.setColour (textMid);
    g.fillPath (arrows);

    printText (g, "BPM", { window.getX(), 531.0f, window.getWidth(), 10.0f }, labelFont(), textDark.withAlpha (0.85f));

    // Rate selector: one engraved bar split into three segments.
    const auto bar = Rect::leftTopRightBottom (436.5f, 496.5f, 685.5f, 545.5f);
    recess (g, bar, 5.5f, juce::Colour (0xFFE0D5BE), juce::Colour (0xFFEAE2CF));
    // The dividers fall at x 520 and 603, the middle of each overlap. Each is a dark line with a
    // white line to its right, inset 5 px from the top and bottom.
    for (float x : { 520.0f, 603.0f })
    {
        g.setColour (borderDark.withAlpha (0.8f));
        g.fillRect (Rect (x - 0.45f, bar.getY() + 5.0f, 0.9f, bar.getHeight() - 10.0f));
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.fillRect (Rect (x + 0.45f, bar.getY() + 5.0f, 0.7f, bar.getHeight() - 10.0f));
    }

    const auto legendFont = font (13.0f, "SemiBold", 0.04f);
    // Each legend is centred in its segment's own area, so it sits under the button's hit region.
    for (auto [seg, text] : { std::pair { &DL::rate4, "1/4" }, { &DL::rate8, "1/8" }, { &DL::rate16, "1/16" } })
        printText (g, text, seg->toFloat(), legendFont, textDark.withAlpha (0.8f));

    printText (g, "RATE", { bar.getX(), 550.0f, bar.getWidth(), 10.0f }, labelFont(), textDark.withAlpha (0.85f));

    // Maker's badge in the module's free right end.
    const auto badge = Rect::leftTopRightBottom (706.0f, 505.0f, 786.0f, 537.0f);
    printText (g, "TARNaudio", badge.withHeight (14.0f), font (11.0f, "Bold", 0.06f), textMid);
    printText (g, "BASS SERIES", badge.withTrimmedTop (16.0f).withHeight (10.0f), font (6.8f, "SemiBold", 0.4f), textDim.darker (0.2f));
}
} // namespace

// These proportions must stay in step with the plug-in form's own drawing, or the two forms'
// settings icons will differ.
void PanelArtwork::paintSettingsGlyph (juce::Graphics& g)
{
    // The same three lines the plug-in form draws at its settings button.
    const auto r = DL::settingsButton.toFloat();
    const auto x = r.getX() + 3.0f, y = r.getY() + 3.0f;
    // Each size is clamped at zero, so a tiny button gives empty lines rather than negative ones.
    // For the 37 px settings area, w and h are 31, the lines span x 831.96 to 853.04 at y 38.06,
    // 45.5 and 52.94, and they are 2.48 px thick.
    const auto w = juce::jmax (r.getWidth() - 6.0f, 0.0f), h = juce::jmax (r.getHeight() - 6.0f, 0.0f);
    const auto dx = 0.16f * w, dy = 0.26f * h;
    const auto left = x + dx, right = left + juce::jmax (w - 2.0f * dx, 0.0f);
    const auto top = y + dy, ih = juce::jmax (h - 2.0f * dy, 0.0f);
    const auto thickness = juce::jmax (0.08f * w, 1.0f);

    g.setColour (textMid);
    for (auto ly : { top, top + ih * 0.5f, top + ih })
        g.drawLine (left, ly, right, ly, thickness);
}

void PanelArtwork::paintPanel (juce::Graphics& g, Form form)
{
    // Later calls paint over earlier ones, so the frame and face come first as the base for
    // everything else.
    frameAndFace (g);
    header (g, form);
    displayBezel (g);
    vents (g);
    toneSection (g);
    stereoSection (g);
    voiceSection (g);
    saturatorSection (g);
    envelopeSection (g);
    masterSection (g);
    arpeggiatorSection (g);
}

juce::Image PanelArtwork::background (Form form, int width, int height)
{
    // The panel is opaque, so the image has no alpha channel. It is cleared before painting.
    juce::Image img (juce::Image::RGB, width, height, true, juce::SoftwareImageType());

    {
        // The graphics context lives only in this block, so painting is finished before the pixels
        // are read back below.
        juce::Graphics g (img);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // This maps the 883 × 589 design space onto the requested size, with each axis scaled
        // separately. For example, 1766 × 1178 scales by exactly 2.
        g.addTransform (juce::AffineTransform::scale ((float) width / DL::width, (float) height / DL::height));
        paintPanel (g, form);
    }

    // A fixed-seed grain, so the panel reads as a painted surface and regenerates identically.
    juce::Random random (0x7A12);
    juce::Image::BitmapData data (img, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto c = data.getPixelColour (x, y);
            // The noise n lies in [−0.0175, 0.0175). Positive values brighten the pixel by n and
            // negative ones darken it by −n.
            const auto n = (random.nextFloat() - 0.5f) * 0.035f;
            data.setPixelColour (x, y, n > 0 ? c.brighter (n) : c.darker (-n));
        }
    }

    return img;
}
