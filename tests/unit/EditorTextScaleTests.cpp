#include <gtest/gtest.h>

#include "PluginEditor.h"
#include "PluginProcessor.h"

#include "HostedEditor.h"
#include "OnDesktop.h"
#include "ProcessorForWrapper.h"

using zivo::test::makeProcessor;
using zivo::test::OnDesktop;
using zivo::test::openEditor;

namespace
{
juce::Image painted (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Bounds of the pixels that pass `isInk`.
template <typename Predicate>
juce::Rectangle<int> inkBounds (const juce::Image& img, Predicate isInk)
{
    juce::Rectangle<int> ink;
    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x)
            if (isInk (img.getPixelAt (x, y)))
                ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });
    return ink;
}

// The preset name's letters: its dark main copy, not the light copy or the tag line.
juce::Rectangle<int> nameLetters (const juce::Image& img)
{
    return inkBounds (img, [] (juce::Colour c) { return c.getAlpha() > 200 && c.getRed() < 0x40; });
}

// A popup-menu row drawn by the look-and-feel of an editor.
juce::Image menuRow (TARNLAF& laf)
{
    juce::Image img (juce::Image::ARGB, 600, 120, true, juce::SoftwareImageType());
    juce::Graphics g (img);
    laf.drawPopupMenuItem (g, img.getBounds(), false, true, false, false, false, "Worship Sub", {}, nullptr, nullptr);
    return img;
}

int inkHeight (const juce::Image& img)
{
    return inkBounds (img, [] (juce::Colour c) { return c.getAlpha() > 0; }).getHeight();
}
} // namespace

// Two instances with their windows open side by side, as a host shows them: each window's texts
// follow its own size, whichever window was laid out last.
TEST (EditorTextScale, EachWindowPaintsItsTextsAtItsOwnSize)
{
    auto processorA = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    auto processorB = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    auto a = openEditor (*processorA);
    auto b = openEditor (*processorB);
    OnDesktop windowA (*a), windowB (*b);

    const auto nameA = painted (a->presetNameButton);
    const auto menuA = menuRow (a->laf);
    ASSERT_FALSE (nameLetters (nameA).isEmpty());
    ASSERT_GT (inkHeight (menuA), 0);

    b->setSize (1766, 1178);
    const auto nameB = painted (b->presetNameButton);
    EXPECT_TRUE (samePixels (painted (a->presetNameButton), nameA)) << "the larger window changed the smaller one's texts";
    EXPECT_TRUE (samePixels (menuRow (a->laf), menuA)) << "the larger window changed the smaller one's menus";
    EXPECT_GT (inkHeight (menuRow (b->laf)), 3 * inkHeight (menuA) / 2) << "the larger window's menus kept the design size";

    a->setSize (530, 353);
    EXPECT_TRUE (samePixels (painted (b->presetNameButton), nameB)) << "the smaller window changed the larger one's texts";
}

// One window alone: its painted texts follow its width; the fonts made once stay at design size.
TEST (EditorTextScale, OneWindowsTextsFollowItsWidth)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    auto editor = openEditor (*processor);
    OnDesktop window (*editor);

    const auto designHeight = nameLetters (painted (editor->presetNameButton)).getHeight();
    ASSERT_GT (designHeight, 10);

    for (int width : { 530, 1766, 883 })
    {
        SCOPED_TRACE (width);
        editor->setSize (width, juce::roundToInt (width * 589.0 / 883.0));

        const auto name = nameLetters (painted (editor->presetNameButton));
        EXPECT_NEAR (name.getHeight(), designHeight * width / 883.0, 2.0);
        EXPECT_FLOAT_EQ (editor->bpmBox.getFont().getHeight(), 15.0f);
        EXPECT_FLOAT_EQ (editor->widthValueLabel->getFont().getHeight(), 10.0f);
    }
}
