/*
 * Checks the menu-row widgets from MenuItems.h: font sizes, text colours, panel borders, the
 * divider line, an invisible button and the delete zone of a user preset row. Some tests paint a
 * widget directly with paintRow or snapshot and read pixels back through brightest, sameImage and
 * expectNear. Others put the widget in a real window with OnDesktop and send mouse events through
 * its peer. An OnDesktop must be declared after its component, so that it is destroyed first and
 * the component leaves the desktop before it goes away.
 */
#include <gtest/gtest.h>

#include "MenuItems.h"

namespace
{
// Puts a component in its own window and feeds it mouse events through the window, as the
// system would.
class OnDesktop
{
public:
    // The component becomes its own top-level window at (50, 50). addToDesktop creates the peer
    // that send needs, so no event can be sent before this runs.
    OnDesktop (juce::Component& c, int width, int height) : comp (c)
    {
        comp.setBounds (50, 50, width, height);
        comp.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        comp.setVisible (true);
    }

    ~OnDesktop() { comp.removeFromDesktop(); }

    // Moves and releases send the same button-less event. The peer treats one as a release only
    // when it follows an event that had a button down.
    void move (juce::Point<int> p) { send (p, {}); }
    void press (juce::Point<int> p, int button = juce::ModifierKeys::leftButtonModifier) { send (p, juce::ModifierKeys (button)); }
    void drag (juce::Point<int> p) { send (p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)); }
    void release (juce::Point<int> p) { send (p, {}); }

    // Moving first lets the component see the pointer arrive before the press, as with a real
    // pointer. This sets hover state, such as deleteHovered, before the press is judged.
    void click (juce::Point<int> p, int button = juce::ModifierKeys::leftButtonModifier)
    {
        move (p);
        press (p, button);
        release (p);
    }

private:
    void send (juce::Point<int> p, juce::ModifierKeys mods)
    {
        // ASSERT_NE here returns from send only, not from the test, so the event is dropped and
        // later expectations fail instead.
        ASSERT_NE (comp.getPeer(), nullptr);
        // The window is the component itself, so p is in the component's own coordinates.
        comp.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), mods,
                                          juce::MouseInputSource::defaultPressure,
                                          juce::MouseInputSource::defaultOrientation,
                                          juce::Time::currentTimeMillis());
    }

    juce::Component& comp;
};

juce::Image snapshot (juce::Component& c)
{
    // The snapshot includes children and is taken at scale 1, so one image pixel is one component
    // pixel.
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

// The button is painted straight onto an opaque black image, so translucent text colours come out
// blended over black. This is why the colour test overlays its expected colours on black.
template <typename ButtonType>
juce::Image paintRow (ButtonType& b, bool highlighted, bool down)
{
    juce::Image image (juce::Image::ARGB, b.getWidth(), b.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    b.paintButton (g, highlighted, down);
    return image;
}

// Returns the first pixel with the highest R+G+B sum. Ties keep the earlier pixel and alpha is
// ignored. An empty area, or one with nothing brighter than black, returns Colours::black.
juce::Colour brightest (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Colour best = juce::Colours::black;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getRed() + c.getGreen() + c.getBlue() > best.getRed() + best.getGreen() + best.getBlue())
                best = c;
        }
    return best;
}

// Only a's size is walked, so b must be at least as large as a.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Allows 3 per channel for blending and antialiasing rounding; alpha is not compared.
void expectNear (juce::Colour actual, juce::Colour expected, const char* what)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), 3) << what;
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 3) << what;
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 3) << what;
}
} // namespace

TEST (SettingsItemButton, FontFollowsTheRowUpToItsCap)
{
    struct Case { int rowHeight; bool header; float expected; };
    // A 24-pixel row gives 16 and a 28-pixel header gives 20. At 46 both stay at 16 and 20, which
    // are the caps. At 15, header and ordinary rows both come down to 9.
    for (const auto& c : { Case { 24, false, 16.0f }, Case { 28, true, 20.0f }, Case { 46, false, 16.0f },
                           Case { 46, true, 20.0f }, Case { 15, false, 9.0f }, Case { 15, true, 9.0f } })
        EXPECT_EQ (SettingsItemButton::fontHeightFor (c.rowHeight, c.header), c.expected) << c.rowHeight;
}

TEST (SettingsItemButton, TextColourFollowsHeaderAndPointer)
{
    SettingsItemButton row ("HELLO WORLD");
    row.setSize (197, 24);

    struct Case { const char* what; bool header; bool highlighted; bool down; juce::Colour expected; };
    // Hovered and pressed rows share one colour. A header keeps its own colour even when
    // highlighted and down.
    const Case cases[] = {
        { "idle row", false, false, false, juce::Colours::white.withAlpha (0.8f) },
        { "hovered row", false, true, false, juce::Colour (0xFFE0892C) },
        { "pressed row", false, false, true, juce::Colour (0xFFE0892C) },
        { "header under the pointer", true, true, true, juce::Colours::white.withAlpha (0.95f) },
    };

    for (const auto& c : cases)
    {
        row.isHeader = c.header;
        // The expected colour may be translucent, so it is blended over black as paintRow's
        // background would blend it.
        const auto expected = juce::Colours::black.overlaidWith (c.expected);
        // The brightest pixel of the whole row stands for the text colour, because the text is the
        // brightest thing painted.
        expectNear (brightest (paintRow (row, c.highlighted, c.down), row.getLocalBounds()), expected, c.what);
    }

    // The toggle state is not drawn.
    row.isHeader = false;
    // Both images are painted with highlight on and down off, so the only difference between them
    // is the toggle state.
    const auto off = paintRow (row, true, false);
    row.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (sameImage (off, paintRow (row, true, false)));
}

TEST (RoundedPanel, BorderLiesInsideTheBounds)
{
    // The border is inset by half the thickness: 1.0 moves each edge in by 0.5, so 100x50 becomes
    // 99x49. A 4.0 border on a 2x2 area collapses to an empty rectangle at the centre (2, 2)
    // rather than a negative size.
    EXPECT_EQ (RoundedPanel::borderArea ({ 0.0f, 0.0f, 100.0f, 50.0f }, 1.0f),
               juce::Rectangle<float> (0.5f, 0.5f, 99.0f, 49.0f));
    EXPECT_EQ (RoundedPanel::borderArea ({ 0.0f, 0.0f, 2.0f, 2.0f }, 4.0f),
               juce::Rectangle<float> (2.0f, 2.0f, 0.0f, 0.0f));

    RoundedPanel panel;
    panel.setSize (100, 50);
    const auto fill = juce::Colour (0xFF2A2A2A);

    // The initial 1-pixel border covers the outermost column, the next one is body.
    auto image = snapshot (panel);
    // The edge column must be more than 30 red units brighter than the body fill.
    EXPECT_GT (image.getPixelAt (0, 25).getRed(), fill.getRed() + 30);
    EXPECT_EQ (image.getPixelAt (1, 25), fill);
    EXPECT_EQ (image.getPixelAt (50, 25), fill);

    // With no border the outermost column shows the fill.
    panel.borderThickness = 0.0f;
    image = snapshot (panel);
    EXPECT_EQ (image.getPixelAt (0, 25), fill);
}

TEST (DividerLine, OnePixelLineAtTheCentreFadingAtTheEnds)
{
    DividerLine divider;

    divider.setSize (100, 5);
    auto image = snapshot (divider);
    // At 5 high the line covers only row 2, at about alpha 77; rows 1 and 3 stay clear. The ends
    // are below 5 and column 9 is still below 45, which shows the fade toward the ends.
    EXPECT_NEAR (image.getPixelAt (50, 2).getAlpha(), 77, 2);
    EXPECT_EQ (image.getPixelAt (50, 1).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, 3).getAlpha(), 0);
    EXPECT_LT (image.getPixelAt (0, 2).getAlpha(), 5);
    EXPECT_LT (image.getPixelAt (99, 2).getAlpha(), 5);
    EXPECT_LT (image.getPixelAt (9, 2).getAlpha(), 45);

    // 4 high: the line runs from 1.5 to 2.5, half over each of the two middle rows.
    divider.setSize (100, 4);
    image = snapshot (divider);
    // Each of the two middle rows gets about half of the 77 seen on a single row.
    EXPECT_NEAR (image.getPixelAt (50, 1).getAlpha(), 38, 3);
    EXPECT_NEAR (image.getPixelAt (50, 2).getAlpha(), 38, 3);
    EXPECT_EQ (image.getPixelAt (50, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, 3).getAlpha(), 0);
}

TEST (InvisibleButton, DrawsNothingButStillClicks)
{
    InvisibleButton button;
    button.setSize (40, 30);

    // All four highlight and down combinations are checked.
    for (const bool highlighted : { false, true })
        for (const bool down : { false, true })
        {
            juce::Image image (juce::Image::ARGB, 40, 30, true);
            juce::Graphics g (image);
            button.paintButton (g, highlighted, down);
            // The image starts fully transparent, so brightest stays at its initial black unless
            // some colour was painted. The centre alpha check catches black painted at any
            // opacity.
            EXPECT_EQ (brightest (image, image.getBounds()).getARGB(), juce::Colours::black.getARGB());
            EXPECT_EQ (image.getPixelAt (20, 15).getAlpha(), 0);
        }

    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    // The handler is set before the window opens, and one click must fire it exactly once.
    OnDesktop window (button, 40, 30);
    window.click ({ 20, 15 });
    EXPECT_EQ (clicks, 1);
}

TEST (UserPresetItemButton, DeleteZoneIsTheRightmost26Pixels)
{
    UserPresetItemButton row ("Bass");
    // The zone is the rightmost 26 pixels at full height: 197 - 26 = 171. A row 26 wide is all
    // zone, and a row 20 wide is clamped to its own width.
    for (const auto& [width, zone] : { std::pair { 197, juce::Rectangle<int> (171, 0, 26, 24) },
                                       std::pair { 26, juce::Rectangle<int> (0, 0, 26, 24) },
                                       std::pair { 20, juce::Rectangle<int> (0, 0, 20, 24) } })
    {
        row.setSize (width, 24);
        EXPECT_EQ (row.getDeleteZone(), zone) << width;
    }
}

TEST (UserPresetItemButton, PressInTheZoneDeletesElsewhereApplies)
{
    constexpr int w = 197;
    struct Case { const char* what; int x; int button; bool hasDelete; int deletes; int clicks; };
    // For w = 197 the zone starts at 171 and ends at 196, so 170 lies outside it. A right-button
    // press inside the zone, or a row without onDelete, falls back to an ordinary click.
    const Case cases[] = {
        { "zone's left edge", w - 26, juce::ModifierKeys::leftButtonModifier, true, 1, 0 },
        { "zone's right edge", w - 1, juce::ModifierKeys::leftButtonModifier, true, 1, 0 },
        { "just left of the zone", w - 27, juce::ModifierKeys::leftButtonModifier, true, 0, 1 },
        { "right button in the zone", w - 5, juce::ModifierKeys::rightButtonModifier, true, 0, 1 },
        { "no delete action set", w - 5, juce::ModifierKeys::leftButtonModifier, false, 0, 1 },
    };

    for (const auto& c : cases)
    {
        // A fresh row for each case keeps earlier callbacks and hover state out of later cases.
        UserPresetItemButton row ("Bass");
        int deletes = 0, clicks = 0;
        if (c.hasDelete)
            row.onDelete = [&] { ++deletes; };
        row.onClick = [&] { ++clicks; };

        OnDesktop window (row, w, 24);
        window.click ({ c.x, 12 }, c.button);
        EXPECT_EQ (deletes, c.deletes) << c.what;
        EXPECT_EQ (clicks, c.clicks) << c.what;
    }
}

TEST (UserPresetItemButton, DragAfterADeletePressAppliesNothing)
{
    UserPresetItemButton row ("Bass");
    int deletes = 0, clicks = 0;
    row.onDelete = [&] { ++deletes; };
    row.onClick = [&] { ++clicks; };

    OnDesktop window (row, 197, 24);
    window.move ({ 190, 12 });
    // The delete fires on the press inside the zone. The drag to 100 and the release there must
    // not turn it into an apply.
    window.press ({ 190, 12 });
    window.drag ({ 100, 12 });
    window.release ({ 100, 12 });
    EXPECT_EQ (deletes, 1);
    EXPECT_EQ (clicks, 0);

    // The next ordinary click still applies.
    window.click ({ 100, 12 });
    EXPECT_EQ (clicks, 1);
}

TEST (UserPresetItemButton, MarkShowsOnHoverAndBrightensInTheZone)
{
    UserPresetItemButton row ("B");
    OnDesktop window (row, 197, 24);

    // 180 and the corner (196, 23) lie inside the zone, 170 lies just left of it, and 250 lies
    // outside the row, which clears the hover flag.
    window.move ({ 100, 12 });
    EXPECT_FALSE (row.deleteHovered);
    window.move ({ 180, 12 });
    EXPECT_TRUE (row.deleteHovered);
    window.move ({ 170, 12 });
    EXPECT_FALSE (row.deleteHovered);
    window.move ({ 196, 23 });
    EXPECT_TRUE (row.deleteHovered);
    window.move ({ 250, 12 });
    EXPECT_FALSE (row.deleteHovered);

    // An 8 x 6 cross 17 pixels from the right edge and 9 from the top; its centre is at (184, 12).
    const juce::Rectangle<int> mark (180, 9, 9, 7);
    row.deleteHovered = false;
    // Without highlight the mark is not drawn at all, even though the rectangle is inside the
    // zone.
    EXPECT_EQ (brightest (paintRow (row, false, false), mark), juce::Colours::black);
    const auto dim = brightest (paintRow (row, true, false), mark);
    row.deleteHovered = true;
    const auto bright = brightest (paintRow (row, true, false), mark);
    EXPECT_GT (dim.getRed(), 90);
    EXPECT_GT (bright.getRed(), dim.getRed() + 40);
    // Columns 160 to 178 include the zone's left part, yet stay black, so nothing but the mark is
    // drawn there and the short name "B" does not reach it.
    EXPECT_EQ (brightest (paintRow (row, true, false), { 160, 0, 19, 24 }), juce::Colours::black);
}
