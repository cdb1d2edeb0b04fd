/*
 * Checks SavePresetDialog and ConfirmDialog: where the card and its children go at the design size
 * of 883x589 and at other sizes, how presses inside and outside the card act, and how Return,
 * Escape and the buttons drive the callbacks. Real events are sent through zivo::test::OnDesktop,
 * and a Calls instance counts what each dialog reports.
 */
#include <gtest/gtest.h>

#include "OnDesktop.h"
#include "presets/PresetDialogs.h"

using zivo::test::OnDesktop;

namespace
{
// Counts the callbacks a dialog makes.
struct Calls
{
    int cancels = 0;
    int confirms = 0;
    juce::StringArray saved;

    // saved keeps every name handed over, in order, so repeated saves can be checked as a list.
    void watch (SavePresetDialog& d)
    {
        d.onSave = [this] (const juce::String& name) { saved.add (name); };
        d.onCancel = [this] { ++cancels; };
    }

    void watch (ConfirmDialog& d)
    {
        d.onConfirm = [this] { ++confirms; };
        d.onCancel = [this] { ++cancels; };
    }
};

// Runs the same backdrop checks on either dialog type. The type needs a default constructor,
// getCardBounds and a matching Calls::watch overload.
template <typename Dialog>
void expectBackdropCancelsAndCardDoesNot()
{
    Dialog dialog;
    Calls calls;
    calls.watch (dialog);
    OnDesktop window (dialog);

    const auto card = dialog.getCardBounds();
    struct Case { const char* what; juce::Point<int> at; bool cancels; };
    // getRight and getBottom are the first pixels outside the card, so those points and
    // card.getX() - 1 lie just outside it, while the card's position is its first pixel inside.
    const Case cases[] = {
        { "window corner", { 0, 0 }, true },
        { "one pixel left of the card", { card.getX() - 1, card.getY() + 10 }, true },
        { "just past the card's right edge", { card.getRight(), card.getY() + 10 }, true },
        { "just below the card", { card.getX() + 10, card.getBottom() }, true },
        { "card's top-left corner", card.getPosition(), false },
        { "blank part of the card", { card.getX() + 5, card.getY() + 100 }, false },
    };

    for (const auto& c : cases)
    {
        const auto before = calls.cancels;
        window.click (c.at);
        // The change per click is compared, so each case is judged on its own.
        EXPECT_EQ (calls.cancels - before, c.cancels ? 1 : 0) << c.what;
    }

    // Presses must never confirm or save, wherever they land.
    EXPECT_EQ (calls.confirms, 0);
    EXPECT_TRUE (calls.saved.isEmpty());
}
} // namespace

TEST (PresetDialogs, SaveCardAtTheDesignSize)
{
    SavePresetDialog dialog;
    dialog.setSize (883, 589);

    // The 420x240 card is centred: (883 - 420) / 2 = 231 and (589 - 240) / 2 = 174, rounding down.
    // Children are inset 24 from the card, giving x 255 and width 372. The two 182-wide buttons
    // have an 8-pixel gap: 255 + 182 + 8 = 445, and 445 + 182 = 627, the inset right edge.
    EXPECT_EQ (dialog.getCardBounds(), juce::Rectangle<int> (231, 174, 420, 240));
    EXPECT_EQ (dialog.topDivider.getBounds(), juce::Rectangle<int> (255, 232, 372, 4));
    EXPECT_EQ (dialog.nameEditor.getBounds(), juce::Rectangle<int> (255, 276, 372, 32));
    EXPECT_EQ (dialog.bottomDivider.getBounds(), juce::Rectangle<int> (255, 312, 372, 4));
    EXPECT_EQ (dialog.saveButton.getBounds(), juce::Rectangle<int> (255, 330, 182, 40));
    EXPECT_EQ (dialog.cancelButton.getBounds(), juce::Rectangle<int> (445, 330, 182, 40));
}

TEST (PresetDialogs, ConfirmCardAtTheDesignSize)
{
    ConfirmDialog dialog;
    dialog.setSize (883, 589);

    // The card is 220 high, so (589 - 220) / 2 = 184. The buttons still sit at y 330.
    EXPECT_EQ (dialog.getCardBounds(), juce::Rectangle<int> (231, 184, 420, 220));
    EXPECT_EQ (dialog.divider.getBounds(), juce::Rectangle<int> (255, 242, 372, 4));
    EXPECT_EQ (dialog.confirmButton.getBounds(), juce::Rectangle<int> (255, 330, 182, 40));
    EXPECT_EQ (dialog.cancelButton.getBounds(), juce::Rectangle<int> (445, 330, 182, 40));
}

TEST (PresetDialogs, CardKeepsItsSizeAndNarrowsOnlyBelow460)
{
    struct Case { int width, height; juce::Rectangle<int> saveCard; int buttonWidth; };
    // At 1766x1178 the card is simply centred: (1766 - 420) / 2 = 673. At 460 wide a 20-pixel
    // margin fits exactly. At 400 wide the card shrinks to 400 - 40 = 360, and each button becomes
    // (360 - 48 - 8) / 2 = 152.
    const Case cases[] = {
        { 1766, 1178, { 673, 469, 420, 240 }, 182 },
        { 530, 353, { 55, 56, 420, 240 }, 182 },
        { 460, 300, { 20, 30, 420, 240 }, 182 },
        { 400, 300, { 20, 30, 360, 240 }, 152 },
    };

    for (const auto& c : cases)
    {
        SavePresetDialog save;
        ConfirmDialog confirm;
        save.setSize (c.width, c.height);
        confirm.setSize (c.width, c.height);

        EXPECT_EQ (save.getCardBounds(), c.saveCard) << c.width;
        // The confirm card shares the save card's x and width, and is 220 high, centred
        // vertically.
        EXPECT_EQ (confirm.getCardBounds(), c.saveCard.withHeight (220).withY ((c.height - 220) / 2)) << c.width;
        EXPECT_EQ (save.saveButton.getWidth(), c.buttonWidth) << c.width;
        EXPECT_EQ (confirm.cancelButton.getRight(), c.saveCard.getRight() - 24) << c.width;
    }
}

TEST (PresetDialogs, PressOnTheBackdropCancelsPressOnTheCardDoesNot)
{
    expectBackdropCancelsAndCardDoesNot<SavePresetDialog>();
    expectBackdropCancelsAndCardDoesNot<ConfirmDialog>();
}

TEST (PresetDialogs, SaveOffersMyPresetSelectedAndHandsOverTheTrimmedName)
{
    SavePresetDialog dialog;
    Calls calls;
    calls.watch (dialog);
    OnDesktop window (dialog);

    // show replaces leftover text with "My Preset", selects all nine characters and puts the focus
    // in the name field.
    dialog.nameEditor.setText ("left over from last time");
    dialog.show();
    EXPECT_EQ (dialog.nameEditor.getText(), "My Preset");
    EXPECT_EQ (dialog.nameEditor.getHighlightedRegion(), juce::Range<int> (0, 9));
    EXPECT_TRUE (dialog.nameEditor.hasKeyboardFocus (false));

    window.click (dialog.saveButton);
    EXPECT_EQ (calls.saved, juce::StringArray ("My Preset"));

    // Each showing starts afresh with the focus in the name field, as after the owner hid it.
    dialog.show();
    // Return saves the trimmed name, so "  Deep Bass \t" becomes "Deep Bass". A name of spaces
    // only is still handed over, as an empty string, for the owner to judge. The key reports
    // itself as used in both cases.
    dialog.nameEditor.setText ("  Deep Bass \t");
    EXPECT_TRUE (window.key (juce::KeyPress::returnKey));
    dialog.show();
    dialog.nameEditor.setText ("   ");
    EXPECT_TRUE (window.key (juce::KeyPress::returnKey));
    EXPECT_EQ (calls.saved, juce::StringArray ("My Preset", "Deep Bass", ""));
    EXPECT_EQ (calls.cancels, 0);

    dialog.show();
    // Escape in the name field and the cancel button each cancel once, and neither saves.
    EXPECT_TRUE (window.key (juce::KeyPress::escapeKey));
    window.click (dialog.cancelButton);
    EXPECT_EQ (calls.cancels, 2);
    EXPECT_EQ (calls.saved.size(), 3);

    // The dialog never hides itself.
    EXPECT_TRUE (dialog.isVisible());
}

TEST (PresetDialogs, SaveKeysActOnlyWhileTheNameFieldHasFocus)
{
    SavePresetDialog dialog;
    Calls calls;
    calls.watch (dialog);
    OnDesktop window (dialog);
    dialog.show();

    // A click on the card's blank area leaves the focus on the dialog itself.
    window.click (dialog.getCardBounds().getPosition() + juce::Point<int> (5, 100));
    ASSERT_FALSE (dialog.nameEditor.hasKeyboardFocus (false));
    window.key (juce::KeyPress::returnKey);
    window.key (juce::KeyPress::escapeKey);
    EXPECT_TRUE (calls.saved.isEmpty());
    EXPECT_EQ (calls.cancels, 0);
}

TEST (PresetDialogs, ConfirmTakesReturnAndEscapeAndPassesOtherKeysOn)
{
    ConfirmDialog dialog;
    OnDesktop window (dialog);
    // ConfirmDialog takes the keys itself, so the focus is given to it directly.
    dialog.grabKeyboardFocus();
    ASSERT_TRUE (dialog.hasKeyboardFocus (false));

    // Consumed even before a caller has set the callbacks.
    EXPECT_TRUE (window.key (juce::KeyPress::returnKey));
    EXPECT_TRUE (window.key (juce::KeyPress::escapeKey));

    Calls calls;
    calls.watch (dialog);
    EXPECT_TRUE (window.key (juce::KeyPress::returnKey));
    EXPECT_TRUE (window.key (juce::KeyPress::escapeKey));
    // Other keys report as unused, so they can go on to other handlers.
    EXPECT_FALSE (window.key ('a'));
    EXPECT_FALSE (window.key (juce::KeyPress::spaceKey));
    EXPECT_EQ (calls.confirms, 1);
    EXPECT_EQ (calls.cancels, 1);

    // The buttons reach the same callbacks as the keys.
    window.click (dialog.confirmButton);
    window.click (dialog.cancelButton);
    EXPECT_EQ (calls.confirms, 2);
    EXPECT_EQ (calls.cancels, 2);
}
