/*
 * Checks the preset display pieces. These are the kPresetTags tag lines, the name and tag line
 * PresetNameButton shows, how it reacts to presses and hover, the geometry of
 * PresetDotsComponent's dots, and which dot is lit. Mouse handlers are called directly with events
 * made by pressOn, with no window involved. Dots are painted into a software image by paintDots
 * and then read pixel by pixel.
 */
#include <gtest/gtest.h>

#include "presets/FactoryPresets.h"
#include "presets/PresetDisplay.h"

namespace
{
// Builds an event at (5, 5) on the main mouse source with one click. The same kind of event serves
// for down, up, enter and exit.
juce::MouseEvent pressOn (juce::Component& c, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, mods, 1.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &c, &c, now, { 5.0f, 5.0f }, now, 1, false);
}

// The size is set before painting because paint lays out the dots from it.
juce::Image paintDots (PresetDotsComponent& dots, int w, int h)
{
    dots.setSize (w, h);
    juce::Image img (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    juce::Graphics g (img);
    dots.paint (g);
    return img;
}

bool looksLit (juce::Colour c)
{
    return c.getRed() > c.getBlue() + 80; // orange rather than the idle grey
}
} // namespace

TEST (PresetDisplay, TagLinesAreThreeWordsSeparatedByMiddleDots)
{
    const juce::String separator = juce::String::fromUTF8 ("  \xC2\xB7  ");
    EXPECT_EQ (separator.length(), 5);
    EXPECT_EQ (separator[2], (juce::juce_wchar) 0x00B7);

    for (int i = 0; i < kNumFactoryPresets; ++i)
    {
        const auto line = juce::String::fromUTF8 (kPresetTags[i]);
        juce::StringArray words;
        // Each separator becomes "|" before splitting, so a tag line passes only as three
        // non-empty words with no spaces in them.
        words.addTokens (line.replace (separator, "|"), "|", {});
        EXPECT_EQ (words.size(), 3) << i;
        for (const auto& w : words)
            EXPECT_TRUE (w.isNotEmpty() && ! w.containsChar (' ')) << i;
    }
    EXPECT_EQ (juce::String::fromUTF8 (kPresetTags[0]), juce::String::fromUTF8 ("DEEP  \xC2\xB7  WARM  \xC2\xB7  WIDE"));
    EXPECT_EQ (juce::String::fromUTF8 (kPresetTags[8]), juce::String::fromUTF8 ("BRASSY  \xC2\xB7  POLY  \xC2\xB7  80s"));
    EXPECT_EQ (juce::String::fromUTF8 (kPresetTags[10]),
               juce::String::fromUTF8 ("ACID  \xC2\xB7  SQUELCH  \xC2\xB7  RESONANT"));
}

TEST (PresetDisplay, NameButtonShowsFactoryOrUserPreset)
{
    PresetNameButton b;
    EXPECT_EQ (b.factoryIndex, 0);
    EXPECT_FALSE (b.hovered);
    // With no user preset name, the factory entry at factoryIndex supplies both the name and the
    // tag line.
    EXPECT_EQ (b.getShownName(), "WORSHIP SUB");
    EXPECT_EQ (b.getShownTagLine(), juce::String::fromUTF8 (kPresetTags[0]));

    b.factoryIndex = 7;
    EXPECT_EQ (b.getShownName(), "REESE");
    EXPECT_EQ (b.getShownTagLine(), juce::String::fromUTF8 (kPresetTags[7]));

    // A user preset name takes over and has no tag line. Clearing it brings back the factory
    // entry.
    b.currentUserPresetName = "My Growl";
    EXPECT_EQ (b.getShownName(), "My Growl");
    EXPECT_TRUE (b.getShownTagLine().isEmpty());

    b.currentUserPresetName = {};
    EXPECT_EQ (b.getShownName(), "REESE");
}

TEST (PresetDisplay, NameButtonNeverReadsPastTheTables)
{
    PresetNameButton b;
    struct Case { int index; const char* name; };
    // Indices are clamped into the table: 11 and 1000 give the last entry, and -1 gives the first.
    for (const auto& c : { Case { 11, "ACID" }, Case { 1000, "ACID" }, Case { -1, "WORSHIP SUB" } })
    {
        b.factoryIndex = c.index;
        EXPECT_EQ (b.getShownName(), c.name) << c.index;
    }
}

TEST (PresetDisplay, EveryPressCallsOnClickOnceWhateverTheButton)
{
    PresetNameButton b;
    b.setSize (299, 78);
    EXPECT_EQ (b.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    int clicks = 0;
    b.mouseDown (pressOn (b, juce::ModifierKeys::leftButtonModifier)); // no callback yet: nothing happens
    b.onClick = [&clicks] { ++clicks; };

    // Three down-and-up pairs with left, right and middle buttons must give exactly three calls.
    for (auto mods : { juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::rightButtonModifier,
                       juce::ModifierKeys::middleButtonModifier })
    {
        b.mouseDown (pressOn (b, mods));
        b.mouseUp (pressOn (b, mods));
    }
    EXPECT_EQ (clicks, 3);

    b.mouseEnter (pressOn (b, {}));
    EXPECT_TRUE (b.hovered);
    b.mouseExit (pressOn (b, {}));
    EXPECT_FALSE (b.hovered);
}

TEST (PresetDisplay, DotStepAndCentres)
{
    struct Case { float width, step, firstX; };
    // The step is (width - 12) / 10, capped at 16. For 100 that is 88 / 10 = 8.8, and 172 reaches
    // the cap. At 400 the 160-wide row is centred, so (400 - 160) / 2 = 120. The last centre
    // mirrors the first, and every centre sits at half the height: 26 / 2 = 13.
    const Case cases[] {
        { 100.0f, 8.8f, 6.0f },
        { 171.0f, 15.9f, 6.0f },
        { 172.0f, 16.0f, 6.0f },
        { 400.0f, 16.0f, 120.0f },
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (PresetDotsComponent::dotStep (c.width), c.step, 1e-5f) << c.width;
        EXPECT_NEAR (PresetDotsComponent::dotCentre (0, c.width, 26.0f).x, c.firstX, 1e-4f) << c.width;
        EXPECT_NEAR (PresetDotsComponent::dotCentre (10, c.width, 26.0f).x, c.width - c.firstX, 1e-4f) << c.width;
        EXPECT_FLOAT_EQ (PresetDotsComponent::dotCentre (5, c.width, 26.0f).y, 13.0f);
    }
}

TEST (PresetDisplay, OnlyTheSelectedDotIsLit)
{
    PresetDotsComponent dots;
    EXPECT_EQ (dots.selectedIndex, 0);
    EXPECT_EQ (dots.accent.getARGB(), 0xFFC27016u);

    // Samples one pixel in each dot's centre column, one row below the centre, for every factory
    // preset.
    auto litDots = [&]
    {
        const auto img = paintDots (dots, 100, 26);
        std::vector<int> lit;
        for (int i = 0; i < kNumFactoryPresets; ++i)
        {
            const auto c = PresetDotsComponent::dotCentre (i, 100.0f, 26.0f);
            if (looksLit (img.getPixelAt ((int) c.x, (int) c.y + 1)))
                lit.push_back (i);
        }
        return lit;
    };

    dots.selectedIndex = 3;
    EXPECT_EQ (litDots(), std::vector<int> { 3 });
    dots.selectedIndex = 11; // outside the row: no dot lit, nothing read out of range
    EXPECT_TRUE (litDots().empty());
}
