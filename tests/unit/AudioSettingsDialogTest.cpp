#include <gtest/gtest.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <functional>

#include "AudioSettingsDialog.h"

namespace
{
using R = juce::Rectangle<int>;

// A device manager as the standalone app has one on a machine without a sound card.
struct NoDeviceManager
{
    NoDeviceManager() { manager.initialise (0, 0, nullptr, false); }
    ~NoDeviceManager() { manager.closeAudioDevice(); }
    juce::AudioDeviceManager manager;
};

int countSelectors (const juce::Component& parent)
{
    int n = 0;
    for (auto* child : parent.getChildren())
        n += (dynamic_cast<juce::AudioDeviceSelectorComponent*> (child) != nullptr ? 1 : 0) + countSelectors (*child);
    return n;
}

void pressAt (juce::Component& c, juce::Point<int> p)
{
    const auto pos = p.toFloat();
    const auto now = juce::Time::getCurrentTime();
    c.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, {}, 1.0f, 0.0f, 0.0f,
                                   0.0f, 0.0f, &c, &c, now, pos, now, 1, false));
}
} // namespace

struct DialogLayoutCase
{
    int w, h;
    R card, topDivider, selectorArea, bottomDivider, closeButton;
};

class AudioSettingsDialogLayout : public ::testing::TestWithParam<DialogLayoutCase> {};

TEST_P (AudioSettingsDialogLayout, CardAndChildrenSitWhereExpected)
{
    const auto& c = GetParam();
    NoDeviceManager dm;
    AudioSettingsDialog dialog;
    dialog.setBounds (0, 0, c.w, c.h);
    dialog.setDeviceManager (dm.manager);

    EXPECT_EQ (dialog.getCardBounds(), c.card);
    EXPECT_EQ (dialog.topDivider.getBounds(), c.topDivider);
    EXPECT_EQ (dialog.bottomDivider.getBounds(), c.bottomDivider);
    // The selector scrolls in the area between the dividers' gaps; it fits its own height to its
    // rows, which here, without devices, fit in the area.
    EXPECT_EQ (dialog.selectorViewport.getBounds(), c.selectorArea);
    ASSERT_NE (dialog.deviceSelector, nullptr);
    EXPECT_EQ (dialog.selectorViewport.getViewedComponent(), dialog.deviceSelector.get());
    EXPECT_EQ (dialog.deviceSelector->getBounds().withHeight (c.selectorArea.getHeight()), c.selectorArea.withZeroOrigin());
    EXPECT_LE (dialog.deviceSelector->getHeight(), c.selectorArea.getHeight());
    EXPECT_EQ (dialog.closeButton.getBounds(), c.closeButton);
}

INSTANTIATE_TEST_SUITE_P (Sizes, AudioSettingsDialogLayout, ::testing::Values (
    // design size
    DialogLayoutCase { 883, 589, { 221, 104, 440, 380 }, { 243, 156, 396, 4 }, { 243, 170, 396, 240 },
                       { 243, 420, 396, 4 }, { 381, 432, 120, 34 } },
    // smallest window: the card and the selector shrink, the rest keeps its size
    DialogLayoutCase { 530, 353, { 45, 20, 440, 313 }, { 67, 72, 396, 4 }, { 67, 86, 396, 173 },
                       { 67, 269, 396, 4 }, { 205, 281, 120, 34 } },
    // largest window: the card stops growing at 440 x 380
    DialogLayoutCase { 1766, 1178, { 663, 399, 440, 380 }, { 685, 451, 396, 4 }, { 685, 465, 396, 240 },
                       { 685, 715, 396, 4 }, { 823, 727, 120, 34 } }));

TEST (AudioSettingsDialog, ReopeningKeepsOneSelectorOnTheDarkLook)
{
    NoDeviceManager dm;
    AudioSettingsDialog dialog;
    dialog.setBounds (0, 0, 883, 589);

    dialog.setDeviceManager (dm.manager);
    juce::Component::SafePointer<juce::Component> first (dialog.deviceSelector.get());
    dialog.setDeviceManager (dm.manager);

    EXPECT_EQ (first.getComponent(), nullptr);
    EXPECT_EQ (countSelectors (dialog), 1);
    EXPECT_EQ (&dialog.deviceSelector->getLookAndFeel(), &dialog.darkLaf);
    EXPECT_EQ (dialog.selectorViewport.getViewedComponent(), dialog.deviceSelector.get());
    // the dialog's own parts keep the surrounding look
    EXPECT_NE (&dialog.closeButton.getLookAndFeel(), &dialog.darkLaf);
    // a control inside the selector draws with the dark colours
    std::function<juce::ComboBox* (juce::Component&)> findCombo = [&] (juce::Component& parent) -> juce::ComboBox*
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* cb = dynamic_cast<juce::ComboBox*> (child))
                return cb;
            if (auto* cb = findCombo (*child))
                return cb;
        }
        return nullptr;
    };
    auto* combo = findCombo (*dialog.deviceSelector);
    ASSERT_NE (combo, nullptr);
    EXPECT_EQ (combo->findColour (juce::ComboBox::backgroundColourId), juce::Colours::white.withAlpha (0.06f));
}

TEST (AudioSettingsDialog, EscapeClosesReturnDoesNot)
{
    AudioSettingsDialog dialog;
    int closes = 0;
    dialog.onClose = [&] { ++closes; };

    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (closes, 0);
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (closes, 0);
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);
}

TEST (AudioSettingsDialog, PressOnTheBackdropClosesPressOnTheCardDoesNot)
{
    AudioSettingsDialog dialog;
    int closes = 0;
    dialog.onClose = [&] { ++closes; };
    dialog.setBounds (0, 0, 883, 589);

    const struct { juce::Point<int> at; int closesAfter; } presses[] = {
        { { 221, 104 }, 0 },   // card's top-left corner
        { { 660, 483 }, 0 },   // card's last pixel
        { { 220, 300 }, 1 },   // one pixel left of the card
        { { 661, 300 }, 2 },   // just past its right edge
        { { 400, 484 }, 3 },   // just below it
    };
    for (const auto& p : presses)
    {
        pressAt (dialog, p.at);
        EXPECT_EQ (closes, p.closesAfter) << p.at.toString();
    }
}

// Before the first opening there is no selector: layout, keys, presses and the button are harmless.
TEST (AudioSettingsDialog, WithoutDeviceManagerActionsDoNothing)
{
    AudioSettingsDialog dialog;
    dialog.setBounds (0, 0, 883, 589);

    EXPECT_EQ (dialog.deviceSelector, nullptr);
    EXPECT_EQ (countSelectors (dialog), 0);
    EXPECT_EQ (dialog.selectorViewport.getBounds(), R (243, 170, 396, 240));
    EXPECT_EQ (dialog.topDivider.getBounds(), R (243, 156, 396, 4));
    EXPECT_EQ (dialog.bottomDivider.getBounds(), R (243, 420, 396, 4));
    EXPECT_EQ (dialog.closeButton.getBounds(), R (381, 432, 120, 34));

    // no close callback set: every close path is a no-op
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    pressAt (dialog, { 5, 5 });
    dialog.closeButton.onClick();
    EXPECT_EQ (dialog.deviceSelector, nullptr);
}

TEST (AudioSettingsDialog, PaintsDimmedBackdropDarkCardAndTitle)
{
    AudioSettingsDialog dialog;
    dialog.setBounds (0, 0, 883, 589);
    const auto image = dialog.createComponentSnapshot (dialog.getLocalBounds());

    const auto backdrop = image.getPixelAt (5, 5);
    EXPECT_EQ (backdrop.getAlpha(), juce::Colours::black.withAlpha (0.55f).getAlpha());
    EXPECT_EQ (backdrop.getBrightness(), 0.0f);
    EXPECT_EQ (image.getPixelAt (230, 300), juce::Colour (0xFF1F1F1F)); // card margin left of the selector

    // the title "Audio/MIDI Settings" brightens part of its row (243, 122, 396, 28)
    int bright = 0;
    for (int y = 122; y < 150; ++y)
        for (int x = 243; x < 639; ++x)
            bright += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
    EXPECT_GT (bright, 50);
}
