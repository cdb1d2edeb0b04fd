/*
 * Tests TARNLAF and the TARNLAFGeometry free functions in two ways. Pure geometry helpers such as
 * stateStyle, buttonShape, vectorKnob and nineSlice are checked against tables of exact numbers.
 * Drawing methods are checked by rendering into transparent software images and probing single
 * pixels, or by comparing whole images. Each test builds its own TARNLAF and fills entries of its
 * images array to switch a method between image-based drawing and its vector fallback, since every
 * entry starts invalid.
 */
#include <gtest/gtest.h>

#include "LookAndFeel.h"

using namespace TARNLAFGeometry;

namespace
{
// The true argument clears the image to fully transparent, so any pixel with nonzero alpha was
// painted by the code under test; the software image type keeps pixels in memory for getPixelAt to
// read.
juce::Image blankImage (int w, int h)
{
    return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
}

juce::Image solidImage (int w, int h, juce::Colour c)
{
    auto img = blankImage (w, h);
    img.clear (img.getBounds(), c);
    return img;
}

// Returns true when every pixel has zero alpha; a zero-sized image also counts as blank.
bool isBlank (const juce::Image& img)
{
    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x)
            if (img.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

// Walks only a's dimensions, so callers pass two images of the same size.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Together these give a sweep of 1.6 pi for drawRotarySlider; only the rotary test uses them.
constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f;
constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;
} // namespace

// Checks each colour id against its expected ARGB value, including the accent-tinted entries with
// reduced alpha.
TEST (LookAndFeel, ColourTableComesFromThePaletteAndAccent)
{
    TARNLAF laf;
    struct Entry { int id; juce::uint32 argb; };
    const Entry table[] {
        { juce::ToggleButton::textColourId, 0xFF7A6E5A },
        { juce::ToggleButton::tickColourId, 0xFFC27016 },
        { juce::PopupMenu::backgroundColourId, 0xFFEEE4D0 },
        { juce::PopupMenu::textColourId, 0xFF7A6E5A },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x26C27016 },
        { juce::PopupMenu::highlightedTextColourId, 0xFF241C14 },
        { juce::PopupMenu::headerTextColourId, 0x99C27016 },
        { juce::AlertWindow::backgroundColourId, 0xFFF0E8D4 },
        { juce::AlertWindow::textColourId, 0xFF241C14 },
        { juce::AlertWindow::outlineColourId, 0x4CC27016 },
        { juce::ComboBox::backgroundColourId, 0xFFE8DECA },
        { juce::ComboBox::textColourId, 0xFF7A6E5A },
        { juce::ComboBox::outlineColourId, 0xFFCEC0A0 },
        { juce::ComboBox::arrowColourId, 0x99C27016 },
        { juce::TextEditor::backgroundColourId, 0xFFE8DECA },
        { juce::TextEditor::textColourId, 0xFF241C14 },
        { juce::TextEditor::highlightColourId, 0x33C27016 },
        { juce::TextEditor::outlineColourId, 0xFFCEC0A0 },
        { juce::TextEditor::focusedOutlineColourId, 0x66C27016 },
        { juce::CaretComponent::caretColourId, 0xFFC27016 },
        { juce::Label::textColourId, 0xFF7A6E5A },
        { juce::Label::backgroundColourId, 0x00000000 },
        { juce::TooltipWindow::backgroundColourId, 0xFFE8DECA },
        { juce::TooltipWindow::textColourId, 0xFF241C14 },
        { juce::TooltipWindow::outlineColourId, 0xFFCEC0A0 },
        { juce::Slider::textBoxTextColourId, 0xFF241C14 },
        { juce::Slider::textBoxBackgroundColourId, 0xFFE8DECA },
        { juce::Slider::textBoxOutlineColourId, 0xFFCEC0A0 },
        { juce::Slider::textBoxHighlightColourId, 0x40C27016 },
    };
    // std::hex makes a failure message print the colour id in hex.
    for (const auto& e : table)
        EXPECT_EQ (laf.findColour (e.id).getARGB(), e.argb) << std::hex << e.id;

    // Besides the colour table, the accent field, the empty image slots and the popup border size
    // of 6 are fixed at construction.
    EXPECT_EQ (laf.accent.getARGB(), 0xFFC27016u);
    for (const auto& img : laf.images)
        EXPECT_FALSE (img.isValid());
    EXPECT_EQ (laf.getPopupMenuBorderSize(), 6);
}

// Rows are ordered so the first matching state wins: on outranks pressed, which outranks
// highlighted.
TEST (LookAndFeel, StateColoursFirstMatchingRowWins)
{
    // onOutline only shows up in on rows: 0.82 of 255 is 209.1, giving outline alpha 0xD1, while
    // 0.85 gives 216.75, rounded to 0xD9.
    struct Case { bool on, down, highlighted; float onOutline; bool visible; juce::uint32 fill, outline; float thickness; };
    const Case cases[] {
        { true, true, true, 0.82f, true, 0x24C27016, 0xD1C27016, 1.5f },  // on beats pressed
        { true, false, false, 0.85f, true, 0x24C27016, 0xD9C27016, 1.5f }, // toggles outline brighter
        { false, true, true, 0.82f, true, 0x1E241C14, 0x8CAA9E8E, 1.0f },
        { false, false, true, 0.82f, true, 0x0E241C14, 0x61AA9E8E, 1.0f },
        { false, false, false, 0.82f, false, 0, 0, 0.0f },
    };
    for (const auto& c : cases)
    {
        const auto s = stateStyle (c.on, c.down, c.highlighted, kAccent, c.onOutline);
        EXPECT_EQ (s.visible, c.visible);
        // A hidden style carries no meaningful fill, outline or thickness, so those fields are not
        // compared.
        if (! c.visible)
            continue;
        EXPECT_EQ (s.fill.getARGB(), c.fill);
        EXPECT_EQ (s.outline.getARGB(), c.outline);
        EXPECT_FLOAT_EQ (s.thickness, c.thickness);
    }
}

// An 86 x 40 box is inset by 1.5 on each side, giving a 83 x 37 area. Pills get a corner of half
// the inner height, and segments get 5.5.
TEST (LookAndFeel, ButtonShapeFollowsSegmentPosition)
{
    struct Case { const char* seg; bool isSegment, roundLeft, roundRight; float corner; };
    const Case cases[] {
        { "", false, true, true, 18.5f }, // a pill: corner is half the 37-pixel inner height
        { "left", true, true, false, 5.5f },
        { "middle", true, false, false, 5.5f },
        { "right", true, false, true, 5.5f },
        { "Left", true, true, true, 5.5f }, // case-sensitive: unknown text rounds everything
    };
    for (const auto& c : cases)
    {
        const auto s = buttonShape ({ 0, 0, 86, 40 }, c.seg);
        EXPECT_EQ (s.area, juce::Rectangle<float> (1.5f, 1.5f, 83.0f, 37.0f)) << c.seg;
        EXPECT_EQ (s.isSegment, c.isSegment) << c.seg;
        EXPECT_EQ (s.roundLeft, c.roundLeft) << c.seg;
        EXPECT_EQ (s.roundRight, c.roundRight) << c.seg;
        EXPECT_FLOAT_EQ (s.corner, c.corner) << c.seg;
    }
    // Insetting a 2 x 1 box by 1.5 would give a negative size; the area is clamped to zero width
    // and height at (1.5, 1.5).
    EXPECT_EQ (buttonShape ({ 0, 0, 2, 1 }, "").area, juce::Rectangle<float> (1.5f, 1.5f, 0.0f, 0.0f));
}

// The indicator is centred vertically in the inset area. For height 40 the area is 37 tall, so top
// = 1.5 + (37 - 14) / 2 = 13. For height 20 the area is 17 tall and the size drops to 7, so top =
// 1.5 + 5 = 6.5. The left edge stays at 11.5.
TEST (LookAndFeel, PillIndicatorSizeAndPlace)
{
    struct Case { int height; float size, left, top; };
    const Case cases[] {
        { 40, 14.0f, 11.5f, 13.0f },
        { 20, 7.0f, 11.5f, 6.5f },
        { 60, 14.0f, 11.5f, 23.0f },
    };
    for (const auto& c : cases)
    {
        const auto p = indicatorPlacement (buttonShape ({ 0, 0, 110, c.height }, {}).area);
        EXPECT_FLOAT_EQ (p.size, c.size) << c.height;
        EXPECT_FLOAT_EQ (p.topLeft.x, c.left) << c.height;
        EXPECT_FLOAT_EQ (p.topLeft.y, c.top) << c.height;
    }
}

// Radius is half the shorter side minus 4, clamped at zero: 36 gives 14, 37 gives 14.5, 55 x 67
// gives 23.5, and 4 x 4 gives 0. Ticks appear between radius 14 and 14.5.
TEST (LookAndFeel, VectorKnobRadiusTicksAndValueArc)
{
    struct Case { int w, h; float radius, cx, cy; bool ticks; };
    const Case cases[] {
        { 36, 36, 14.0f, 18.0f, 18.0f, false },
        { 37, 37, 14.5f, 18.5f, 18.5f, true },
        { 55, 67, 23.5f, 27.5f, 33.5f, true },
        { 4, 4, 0.0f, 4.0f, 4.0f, false },
    };
    for (const auto& c : cases)
    {
        const auto k = vectorKnob (0, 0, c.w, c.h);
        EXPECT_FLOAT_EQ (k.radius, c.radius) << c.w;
        EXPECT_FLOAT_EQ (k.arcRadius, 0.9f * c.radius) << c.w;
        EXPECT_FLOAT_EQ (k.cx, c.cx) << c.w;
        EXPECT_FLOAT_EQ (k.cy, c.cy) << c.w;
        EXPECT_EQ (k.showTicks, c.ticks) << c.w;
    }
    // The value arc is drawn only from a proportion of 0.005 upward.
    EXPECT_FALSE (showsValueArc (0.0f));
    EXPECT_FALSE (showsValueArc (0.004f));
    EXPECT_TRUE (showsValueArc (0.005f));
}

// The arguments are the knob bounds (55 x 67), then the 120 x 120 body image size, then the 170 x
// 150 pointer image size, then the angle.
TEST (LookAndFeel, ImageKnobBodyFillsTheShortSideAndPointerSharesItsScale)
{
    const auto angle = 1.0f;
    const auto k = imageKnob (0, 0, 55, 67, 120, 120, 170, 150, angle);

    // Maps an image-space point through a transform so tests can check where image corners and
    // centres land.
    auto map = [] (const juce::AffineTransform& t, float x, float y) { return juce::Point<float> (x, y).transformedBy (t); };

    // Body: a 55 x 55 square centred on (27.5, 33.5).
    EXPECT_NEAR (map (k.body, 0, 0).x, 0.0f, 1e-4f);
    // The body is scaled by 55 / 120 to fill the short side, then moved down by (67 - 55) / 2 = 6.
    EXPECT_NEAR (map (k.body, 0, 0).y, 6.0f, 1e-4f);
    EXPECT_NEAR (map (k.body, 120, 120).x, 55.0f, 1e-4f);
    EXPECT_NEAR (map (k.body, 120, 120).y, 61.0f, 1e-4f);

    // Pointer: its centre stays on the knob centre, and it is scaled by 55/120 (77.9 x 68.75), turned by the angle.
    EXPECT_NEAR (map (k.pointer, 85, 75).x, 27.5f, 1e-4f);
    // The pointer image's centre (85, 75) lands on the knob centre.
    EXPECT_NEAR (map (k.pointer, 85, 75).y, 33.5f, 1e-4f);
    const auto topMid = map (k.pointer, 85, 0) - juce::Point<float> (27.5f, 33.5f);
    EXPECT_NEAR (topMid.getDistanceFromOrigin(), 68.75f / 2.0f, 1e-3f);
    // Screen y grows downward, so atan2 (x, -y) measures the angle clockwise from straight up.
    EXPECT_NEAR (std::atan2 (topMid.x, -topMid.y), angle, 1e-4f); // clockwise from straight up
}

// Thumb sizes do not depend on the image width. With an image, a horizontal thumb is a 24 x 24 box
// centred on (50, 11.5), giving (38, -0.5). The fallback is a 5.5 x 12 bar at 50 - 2.75 = 47.25.
// Vertical thumbs use 28 x 28, or an 18 x 8 bar, centred on x 13.
TEST (LookAndFeel, LinearThumbSizesAreFixedPixels)
{
    struct Case { bool horizontal; int imageWidth; juce::Rectangle<float> box; float corner; };
    const Case cases[] {
        { true, 100, { 38.0f, -0.5f, 24.0f, 24.0f }, 0 },
        { true, 0, { 47.25f, 5.5f, 5.5f, 12.0f }, 2.0f },
        { false, 100, { -1.0f, 36.0f, 28.0f, 28.0f }, 0 },
        { false, 0, { 4.0f, 46.0f, 18.0f, 8.0f }, 2.5f },
    };
    for (const auto& c : cases)
    {
        // Horizontal: 99 x 23 at thumb x 50; vertical: 26 x 400 at thumb y 50.
        const auto box = c.horizontal ? linearThumb (true, 0, 0, 99, 23, 50.0f, c.imageWidth)
                                      : linearThumb (false, 0, 0, 26, 400, 50.0f, c.imageWidth);
        EXPECT_EQ (box, c.box);
        if (c.imageWidth == 0)
        {
            EXPECT_FLOAT_EQ (linearThumbFallbackCorner (c.horizontal), c.corner);
        }
    }
}

// Nothing but the thumb is drawn, so pixels off the thumb stay transparent in both modes.
TEST (LookAndFeel, LinearSliderDrawsOnlyTheThumb)
{
    TARNLAF laf;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);

    auto draw = [&] (float pos)
    {
        auto img = blankImage (99, 23);
        juce::Graphics g (img);
        laf.drawLinearSlider (g, 0, 0, 99, 23, pos, 0, 99, juce::Slider::LinearHorizontal, slider);
        return img;
    };

    // Fallback bar in the knob-body colour, nothing away from it.
    auto fallback = draw (50.0f);
    // The fallback bar spans x 47.25 to 52.75, so x 50 lies inside it and x 54 lies outside.
    EXPECT_EQ (fallback.getPixelAt (50, 11).getARGB(), TARNColours::knobBody.getARGB());
    EXPECT_EQ (fallback.getPixelAt (54, 11).getAlpha(), 0);
    EXPECT_EQ (fallback.getPixelAt (10, 11).getAlpha(), 0);

    // With a thumb image: a 24 x 24 copy centred on the thumb position.
    laf.images[TARNLAF::sliderThumbImage] = solidImage (100, 100, juce::Colours::red);
    auto image = draw (50.0f);
    // The 24-pixel image copy spans x 38 to 62; pixels 39 and 60 are fully covered, and 37 and 63
    // are not.
    EXPECT_EQ (image.getPixelAt (39, 11).getARGB(), 0xFFFF0000u);
    EXPECT_EQ (image.getPixelAt (60, 11).getARGB(), 0xFFFF0000u);
    EXPECT_EQ (image.getPixelAt (37, 11).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (63, 11).getAlpha(), 0);

    // A scaled window does not change the thumbs.
    laf.uiScale = 2.0f;
    // A uiScale of 2 leaves the drawn thumb pixel for pixel unchanged.
    EXPECT_TRUE (samePixels (draw (50.0f), image));
}

// The image knob is used when the slider's properties contain useImageKnob, whatever its value,
// and both body and pointer images are valid. Otherwise the vector knob is drawn.
TEST (LookAndFeel, ImageKnobChosenByPresenceOfItsKeyWithVectorFallback)
{
    TARNLAF laf;
    laf.images[TARNLAF::knobBodyImage] = solidImage (120, 120, juce::Colours::green);
    // A transparent pointer lets the green body show through at the centre pixel.
    laf.images[TARNLAF::knobPointerImage] = blankImage (170, 150);

    auto drawKnob = [&] (juce::Slider& s)
    {
        auto img = blankImage (55, 67);
        juce::Graphics g (img);
        laf.drawRotarySlider (g, 0, 0, 55, 67, 0.5f, startAngle, endAngle, s);
        return img;
    };
    const auto green = juce::Colours::green.getARGB();

    juce::Slider flaggedFalse;
    flaggedFalse.getProperties().set (TARNPropertyKeys::useImageKnob, false); // presence alone counts
    const auto a = drawKnob (flaggedFalse);
    EXPECT_EQ (a.getPixelAt (27, 33).getARGB(), green);
    EXPECT_EQ (a.getPixelAt (27, 4).getAlpha(), 0); // body is 55 x 55, starting at y 6

    juce::Slider plain;
    const auto b = drawKnob (plain);
    // A slider without the key gets the vector knob: something is drawn, but not the green body.
    EXPECT_NE (b.getPixelAt (27, 33).getARGB(), green);
    EXPECT_FALSE (isBlank (b));

    // Clearing only the pointer image makes even the flagged slider fall back to the same vector
    // output.
    laf.images[TARNLAF::knobPointerImage] = {}; // one image missing: vector knob
    const auto c = drawKnob (flaggedFalse);
    EXPECT_TRUE (samePixels (b, c));
}

// Preset-arrow and invisible-hit buttons stay blank even when toggled, highlighted and pressed,
// for both background and text.
TEST (LookAndFeel, HiddenButtonsAndIdleSegmentsDrawNothing)
{
    TARNLAF laf;
    auto drawBackground = [&] (juce::TextButton& b, bool highlighted, bool down)
    {
        auto img = blankImage (b.getWidth(), b.getHeight());
        juce::Graphics g (img);
        laf.drawButtonBackground (g, b, juce::Colours::red, highlighted, down);
        laf.drawButtonText (g, b, highlighted, down);
        return img;
    };

    for (const auto* key : { &TARNPropertyKeys::isPresetArrow, &TARNPropertyKeys::isInvisibleHit })
    {
        juce::TextButton b ("Next");
        b.setSize (34, 34);
        b.getProperties().set (*key, true);
        b.setToggleState (true, juce::dontSendNotification);
        EXPECT_TRUE (isBlank (drawBackground (b, true, true))) << key->toString();
    }

    juce::TextButton segment ("1/8");
    segment.setSize (85, 52);
    segment.getProperties().set (TARNPropertyKeys::useBackgroundStyle, true);
    segment.getProperties().set (TARNPropertyKeys::segmentPos, "middle");
    // An unlit background-style segment draws nothing, even though red is passed as the background
    // colour.
    EXPECT_TRUE (isBlank (drawBackground (segment, false, false)));

    // Lit: the square-cornered segment reaches its inner corner; no label is drawn.
    segment.setToggleState (true, juce::dontSendNotification);
    const auto lit = drawBackground (segment, false, false);
    // The area is inset by 1.5, and a middle segment has square corners, so pixel (2, 2) is
    // covered.
    EXPECT_GT (lit.getPixelAt (2, 2).getAlpha(), 0);
    // The centre pixel, where the "1/8" text would sit, matches a plain fill pixel, which shows
    // the label is not drawn.
    EXPECT_EQ (lit.getPixelAt (42, 26).getARGB(), lit.getPixelAt (20, 26).getARGB());
}

// Hover and press leave the lamp unchanged; only the toggle state alters its pixels.
TEST (LookAndFeel, LampShowsOnlyTheToggleState)
{
    TARNLAF laf;
    juce::ToggleButton lamp ("Fast Decay");
    lamp.setSize (120, 24);

    auto draw = [&] (bool highlighted, bool down)
    {
        auto img = blankImage (120, 24);
        juce::Graphics g (img);
        laf.drawToggleButton (g, lamp, highlighted, down);
        return img;
    };

    const auto idle = draw (false, false);
    EXPECT_TRUE (samePixels (idle, draw (true, true)));

    lamp.setToggleState (true, juce::dontSendNotification);
    const auto on = draw (false, false);
    EXPECT_FALSE (samePixels (idle, on));
    const auto centre = on.getPixelAt (9, 12);
    // In the accent 0xC27016, red (194) far exceeds blue (22).
    EXPECT_GT (centre.getRed(), centre.getBlue() + 60); // lit in the accent
}

TEST (LookAndFeel, PillToggleDrawsIndicatorInEveryState)
{
    TARNLAF laf;
    laf.images[TARNLAF::indicatorOnImage] = solidImage (72, 72, juce::Colours::red);
    laf.images[TARNLAF::indicatorOffImage] = solidImage (72, 72, juce::Colours::blue);

    juce::ToggleButton pill ("Mellow");
    pill.setSize (112, 40);
    pill.getProperties().set (TARNPropertyKeys::useBackgroundStyle, true);
    pill.getProperties().set (TARNPropertyKeys::showIndicator, true);

    auto draw = [&]
    {
        auto img = blankImage (112, 40);
        juce::Graphics g (img);
        laf.drawToggleButton (g, pill, false, false);
        return img;
    };

    // Indicator: 14 x 14 from (11.5, 13).
    EXPECT_EQ (draw().getPixelAt (18, 20).getARGB(), 0xFF0000FFu);
    pill.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (draw().getPixelAt (18, 20).getARGB(), 0xFFFF0000u);

    // Without images the pill still draws, just without an indicator.
    laf.images[TARNLAF::indicatorOnImage] = {};
    // With the on image cleared, a toggled pill draws without an indicator, so the red no longer
    // appears.
    EXPECT_NE (draw().getPixelAt (18, 20).getARGB(), 0xFFFF0000u);
}

// The source image is 1310 x 1316. pieces[0] is the top-left corner, pieces[3] the bottom-right
// corner, and pieces[8] the centre when all nine pieces exist. A 16-pixel width equals two 8-pixel
// corners, which leaves no middle column and only 6 pieces.
TEST (LookAndFeel, PopupNineSliceCornersAndPieces)
{
    struct Case { int w, h, corner; size_t pieces; juce::Rectangle<int> centreDest, leftEdgeDest; };
    const Case cases[] {
        { 300, 200, 36, 9, { 36, 36, 228, 128 }, { 0, 36, 36, 128 } },
        { 60, 20, 8, 9, { 8, 8, 44, 4 }, { 0, 8, 8, 4 } },
        { 16, 40, 8, 6, {}, { 0, 8, 8, 24 } }, // no top edge, bottom edge or centre
        { 108, 108, 36, 9, { 36, 36, 36, 36 }, { 0, 36, 36, 36 } },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (nineSliceCorner (c.w, c.h, 1310, 1316), c.corner) << c.w << "x" << c.h;
        const auto pieces = nineSlice (c.w, c.h, 1310, 1316);
        ASSERT_EQ (pieces.size(), c.pieces) << c.w << "x" << c.h;

        const int k = c.corner;
        EXPECT_EQ (pieces[0].dest, juce::Rectangle<int> (0, 0, k, k));
        EXPECT_EQ (pieces[3].dest, juce::Rectangle<int> (c.w - k, c.h - k, k, k));
        EXPECT_EQ (pieces[3].source, juce::Rectangle<int> (1310 - k, 1316 - k, k, k)); // corners 1:1
        for (const auto& p : pieces)
        {
            // The left-edge piece is found by its destination position rather than a fixed index.
            if (p.dest.getX() == 0 && p.dest.getY() == k)
            {
                EXPECT_EQ (p.dest, c.leftEdgeDest);
            }
        }
        if (c.pieces == 9)
        {
            EXPECT_EQ (pieces[8].dest, c.centreDest);
            EXPECT_EQ (pieces[8].source, juce::Rectangle<int> (k, k, 1310 - 2 * k, 1316 - 2 * k));
        }
    }
    // A 40 x 40 source caps the corner at 10 even for a large target.
    EXPECT_EQ (nineSliceCorner (300, 300, 40, 40), 10); // a small image limits the corner
}

TEST (LookAndFeel, PopupBackgroundIsTheImageOrNothing)
{
    TARNLAF laf;
    {
        auto img = blankImage (300, 200);
        juce::Graphics g (img);
        laf.drawPopupMenuBackground (g, 300, 200);
        // Without a popup image, the background draws nothing at all.
        EXPECT_TRUE (isBlank (img));
    }

    auto source = solidImage (1310, 1316, juce::Colours::blue);
    // A red 36 x 36 top-left source corner lets the test see that corners are copied 1:1 while the
    // blue centre is stretched.
    source.clear ({ 0, 0, 36, 36 }, juce::Colours::red);
    laf.images[TARNLAF::popupBackgroundImage] = source;

    auto img = blankImage (300, 200);
    juce::Graphics g (img);
    laf.drawPopupMenuBackground (g, 300, 200);
    EXPECT_EQ (img.getPixelAt (35, 35).getARGB(), 0xFFFF0000u);
    EXPECT_EQ (img.getPixelAt (37, 37).getARGB(), 0xFF0000FFu);
    EXPECT_EQ (img.getPixelAt (299, 199).getARGB(), 0xFF0000FFu);
}

TEST (LookAndFeel, PopupItemSeparatorAndTickGeometry)
{
    // The line is inset 10 pixels on each side (200 becomes 180) and sits at y 107 for both
    // heights 14 and 15.
    EXPECT_EQ (separatorLine ({ 0, 100, 200, 14 }), juce::Rectangle<int> (10, 107, 180, 1));
    EXPECT_EQ (separatorLine ({ 0, 100, 200, 15 }), juce::Rectangle<int> (10, 107, 180, 1));

    // The 2.5 x 7.5 bar starts at x 8 and is vertically centred on y 107.
    const auto bar = tickBar ({ 0, 100, 200, 15 });
    EXPECT_FLOAT_EQ (bar.getX(), 8.0f);
    EXPECT_FLOAT_EQ (bar.getY(), 107.0f - 3.75f);
    EXPECT_FLOAT_EQ (bar.getWidth(), 2.5f);
    EXPECT_FLOAT_EQ (bar.getHeight(), 7.5f);
}

TEST (LookAndFeel, DisabledPopupItemLooksLikeEnabled)
{
    TARNLAF laf;
    auto draw = [&] (bool active)
    {
        auto img = blankImage (200, 24);
        juce::Graphics g (img);
        // The arguments are: not a separator, the active flag under test, highlighted, ticked,
        // with a submenu, the label, the shortcut text, no icon and no text colour.
        laf.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, active, true, true, true, "Item", "Ctrl+S", nullptr, nullptr);
        return img;
    };
    // An inactive item renders pixel for pixel the same as an active one.
    EXPECT_TRUE (samePixels (draw (true), draw (false)));
}
