/*
 * Drives the preset menu of a real editor in two ways: by calling button handlers directly and
 * checking pixel bounds, and through a desktop window with real clicks and keys. The layout cases
 * open the menu with presetNameButton.onClick and compare against fixed numbers, so a change to
 * row height, spacing or panel margins means updating them together. The window cases go through
 * OnDesktop so that hit-testing, the delete zone at the right of a user row and the full-editor
 * dialogs behave as a user meets them. Each case builds its own EditorRig, so presets saved in one
 * case never reach another.
 */
#include "PresetMenuTestRig.h"

using zivo::test::EditorRig;
using zivo::test::OnDesktop;

namespace
{
// Shorthand so expected bounds read as x, y, width, height in that order.
juce::Rectangle<int> rect (int x, int y, int w, int h) { return { x, y, w, h }; }

// Saves through the editor in the order given, which is the order the user rows are then expected
// to appear in.
void savePresets (TARNSynthZivoEditor& e, std::initializer_list<const char*> names)
{
    for (auto* n : names)
        e.doSaveUserPreset (n);
}

// Every component that belongs to the open menu; menuClosed needs all of them hidden, so a new
// menu part has to be listed here too.
std::vector<juce::Component*> menuParts (TARNSynthZivoEditor& e)
{
    return { &e.presetMenuPanel, &e.presetViewport, &e.factoryHeader, &e.userHeader,
             &e.presetListDivider, &e.presetMenuDivider, &e.saveAsItem };
}

bool menuClosed (TARNSynthZivoEditor& e)
{
    for (auto* c : menuParts (e))
        if (c->isVisible())
            return false;
    return true;
}

// Marks the user rows of the current layout, to tell whether a later layout rebuilt them.
void markRows (TARNSynthZivoEditor& e)
{
    // The property lives on the row component itself, so it survives only while the same rows are
    // reused and disappears when they are rebuilt.
    for (auto& row : e.userItems)
        row->getProperties().set ("fromEarlierLayout", true);
}

bool rowsFromEarlierLayout (TARNSynthZivoEditor& e)
{
    // An empty row list reads as false, so callers must have saved user presets before marking and
    // checking.
    return ! e.userItems.empty() && e.userItems.front()->getProperties().contains ("fromEarlierLayout");
}

// Records how many user presets the store held whenever the dialog was hidden.
struct HideWatcher : public juce::ComponentListener
{
    // Listens from construction until destruction, so it must not outlive the dialog or the editor
    // it reads.
    HideWatcher (juce::Component& c, TARNSynthZivoEditor& e) : dialog (c), editor (e) { dialog.addComponentListener (this); }
    ~HideWatcher() override { dialog.removeComponentListener (this); }

    void componentVisibilityChanged (juce::Component& c) override
    {
        // Only hide transitions are counted. The count is the editor's in-memory list at that
        // moment, so it shows whether a deletion had already happened.
        if (! c.isVisible())
            countsWhenHidden.push_back (editor.userPresets.getNumChildren());
    }

    juce::Component& dialog;
    TARNSynthZivoEditor& editor;
    std::vector<int> countsWhenHidden;
};
} // namespace

TEST (PresetMenuLayout, AtTheDesignSizeWithAndWithoutUserPresets)
{
    struct Case
    {
        std::initializer_list<const char*> names;
        int contentHeight;
    };

    // The content is 316 high with factory rows only; three user rows add the 4-high divider and
    // 28-high header with their gaps (54) plus 3 × 26, giving 448.
    for (const auto& c : { Case { {}, 316 }, Case { { "One", "Two", "Three" }, 448 } })
    {
        EditorRig rig;
        auto& e = *rig.editor;
        savePresets (e, c.names);
        const int n = (int) c.names.size();

        // Calling the handler without a window still runs the menu layout.
        e.presetNameButton.onClick();

        SCOPED_TRACE (n);
        EXPECT_EQ (e.presetMenuPanel.getBounds(), rect (321, 115, 229, 310));
        EXPECT_EQ (e.presetViewport.getBounds(), rect (337, 127, 197, 238));
        EXPECT_EQ (e.presetMenuDivider.getBounds(), rect (337, 375, 197, 4));
        EXPECT_EQ (e.saveAsItem.getBounds(), rect (337, 389, 197, 24));
        EXPECT_EQ (e.presetListContent.getBounds(), rect (0, 0, 197, c.contentHeight));
        // The view is 238 high, less than the 316 of the factory rows alone, so the vertical bar
        // shows in both cases.
        EXPECT_TRUE (e.presetViewport.getVerticalScrollBar().isVisible());
        EXPECT_FALSE (e.presetViewport.getHorizontalScrollBar().isVisible());

        EXPECT_EQ (e.factoryHeader.getBounds(), rect (0, 0, 197, 28));
        // Factory rows are 24 high on a 26-pixel pitch below the 28-high header: the last, row 10,
        // sits at 30 + 260 = 290.
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ (e.factoryItems[(size_t) i]->getBounds(), rect (0, 30 + 26 * i, 197, 24)) << i;

        ASSERT_EQ ((int) e.userItems.size(), n);
        for (int j = 0; j < n; ++j)
        {
            // User rows keep the same 26-pixel pitch below the user header: row 0 at 370, row 2 at
            // 422.
            EXPECT_EQ (e.userItems[(size_t) j]->getBounds(), rect (0, 370 + 26 * j, 197, 24));
            EXPECT_EQ (e.userItems[(size_t) j]->getButtonText(), c.names.begin()[j]);
            // Rows belong to the scrolled content rather than the viewport, so they move with it.
            EXPECT_EQ (e.userItems[(size_t) j]->getParentComponent(), &e.presetListContent);
        }

        // With no user presets the user header and its divider are hidden, not laid out at zero
        // size.
        EXPECT_EQ (e.userHeader.isVisible(), n > 0);
        EXPECT_EQ (e.presetListDivider.isVisible(), n > 0);
        if (n > 0)
        {
            EXPECT_EQ (e.presetListDivider.getBounds(), rect (0, 326, 197, 4));
            EXPECT_EQ (e.userHeader.getBounds(), rect (0, 340, 197, 28));
        }
    }
}

TEST (PresetMenuLayout, ShortWindowShortensTheViewButKeepsEveryHeightFixed)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> panel, view;
    };

    // The small window shrinks the panel and view (276 and 204 high against 310 and 238); the
    // large one widens them but keeps the same heights.
    const Case cases[] = {
        { 530, 353, rect (193, 69, 137, 276), rect (209, 81, 105, 204) },
        { 1766, 1178, rect (642, 230, 458, 310), rect (658, 242, 426, 238) },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        auto& e = *rig.editor;
        e.setSize (c.width, c.height);
        e.presetNameButton.onClick();

        EXPECT_EQ (e.presetMenuPanel.getBounds(), c.panel) << c.width;
        EXPECT_EQ (e.presetViewport.getBounds(), c.view) << c.width;
        // The save row sits 24 pixels below the view, leaving a 10-pixel gap on each side of the
        // 4-high divider: at the starting size 127 + 238 + 24 = 389.
        EXPECT_EQ (e.saveAsItem.getBounds(), rect (c.view.getX(), c.view.getBottom() + 24, c.view.getWidth(), 24));
    }
}

TEST (PresetMenuLayout, OpensAboveTheControlsWithThePresetNameInFront)
{
    EditorRig rig;
    auto& e = *rig.editor;
    e.presetNameButton.onClick();

    // Child order is paint order, a higher index drawing in front, so the panel must lie above the
    // knobs and its own parts must stack in the order they overlap.
    const int panel = e.getIndexOfChildComponent (&e.presetMenuPanel);
    const int view = e.getIndexOfChildComponent (&e.presetViewport);
    const int divider = e.getIndexOfChildComponent (&e.presetMenuDivider);
    const int save = e.getIndexOfChildComponent (&e.saveAsItem);
    const int name = e.getIndexOfChildComponent (&e.presetNameButton);

    EXPECT_LT (e.getIndexOfChildComponent (&e.harmonicsKnob), panel);
    EXPECT_LT (panel, view);
    EXPECT_LT (view, divider);
    EXPECT_LT (divider, save);

    // Only the window's always-on-top parts (the resize corner) may lie in front of the name.
    for (int i = name + 1; i < e.getNumChildComponents(); ++i)
        EXPECT_TRUE (e.getChildComponent (i)->isAlwaysOnTop()) << i;
}

TEST (PresetMenuLayout, NameTogglesTheMenuAndOnlyOpeningOrResizingWhileOpenRebuildsTheRows)
{
    EditorRig rig;
    auto& e = *rig.editor;
    savePresets (e, { "A", "B" });

    e.presetNameButton.onClick();
    ASSERT_TRUE (e.presetMenuPanel.isVisible());
    markRows (e);

    // Closing hides every menu part but keeps the same row components, and a resize while closed
    // keeps them too.
    e.presetNameButton.onClick();
    EXPECT_TRUE (menuClosed (e));
    EXPECT_TRUE (rowsFromEarlierLayout (e));

    e.setSize (1000, 667);
    EXPECT_TRUE (rowsFromEarlierLayout (e));

    // Reopening lays the rows out anew and still finds both saved presets.
    e.presetNameButton.onClick();
    EXPECT_FALSE (rowsFromEarlierLayout (e));
    EXPECT_EQ (e.userItems.size(), 2u);

    markRows (e);
    // Resizing while open rebuilds again, and 883 by 589 restores the panel bounds measured at the
    // starting size.
    e.setSize (883, 589);
    EXPECT_FALSE (rowsFromEarlierLayout (e));
    EXPECT_EQ (e.presetMenuPanel.getBounds(), rect (321, 115, 229, 310));
}

TEST (PresetMenuInAWindow, FactoryRowClosesTheMenuAndAppliesItsPreset)
{
    EditorRig rig;
    auto& e = *rig.editor;
    OnDesktop window (e);

    window.click (e.presetNameButton);
    ASSERT_TRUE (e.presetMenuPanel.isVisible());

    // Clicking through the window sends the hit to that row component, which both applies its
    // preset and closes the menu.
    window.click (*e.factoryItems[3]);
    EXPECT_TRUE (menuClosed (e));
    EXPECT_EQ (e.currentPresetIndex, 3);
    EXPECT_EQ (e.factoryItems[3]->getButtonText(), "Gospel 808");
}

TEST (PresetMenuInAWindow, UserRowAppliesLeftOfTheDeleteZoneAndAsksToDeleteInsideIt)
{
    EditorRig rig;
    auto& e = *rig.editor;
    OnDesktop window (e);
    // Both presets are saved with HARMONICS at 0.3; then the current user name is cleared and
    // HARMONICS moves to 0.9, so applying "Low" shows up as both changes.
    rig.set ("HARMONICS", 0.3f);
    savePresets (e, { "Low", "High" });
    e.presetNameButton.currentUserPresetName = {};
    rig.set ("HARMONICS", 0.9f);

    auto openAtTheBottom = [&]
    {
        window.click (e.presetNameButton);
        // Scrolling far past the end lets the viewport clamp to its bottom, where the user rows
        // are.
        e.presetViewport.setViewPosition (0, 10000);
    };

    // One pixel left of the zone: the preset applies.
    openAtTheBottom();
    const int w = e.userItems[0]->getWidth();
    // The delete zone is the rightmost 26 pixels: on a 197-wide row, x = 170 applies the preset
    // and x = 171 falls in the zone.
    window.click (*e.userItems[0], { w - 27, 12 });
    EXPECT_TRUE (menuClosed (e));
    EXPECT_FALSE (e.confirmDialog.isVisible());
    EXPECT_EQ (e.presetNameButton.currentUserPresetName, "Low");
    EXPECT_NEAR (rig.value ("HARMONICS"), 0.3f, 1.0e-6f);

    // Inside the zone: nothing applies, the confirmation asks about this preset.
    rig.set ("HARMONICS", 0.9f);
    openAtTheBottom();
    // One pixel further right lands in the zone: nothing is applied and the name stays "Low" from
    // the previous click.
    window.click (*e.userItems[1], { w - 26, 12 });
    EXPECT_TRUE (menuClosed (e));
    EXPECT_NEAR (rig.value ("HARMONICS"), 0.9f, 1.0e-6f);
    EXPECT_EQ (e.presetNameButton.currentUserPresetName, "Low");

    ASSERT_TRUE (e.confirmDialog.isVisible());
    // The confirmation covers the whole editor, which is why a click at (5, 5) elsewhere lands on
    // its backdrop.
    EXPECT_EQ (e.confirmDialog.getBounds(), e.getLocalBounds());
    EXPECT_EQ (e.confirmDialog.title, "Delete preset?");
    EXPECT_EQ (e.confirmDialog.message, "\"High\" will be permanently removed.");
    EXPECT_EQ (e.confirmDialog.confirmButton.getButtonText(), "Delete");
    EXPECT_EQ (e.confirmDialog.cancelButton.getButtonText(), "Cancel");
    EXPECT_TRUE (e.confirmDialog.hasKeyboardFocus (false));
    // Asking does not delete; both names stay until the user confirms.
    EXPECT_EQ (e.getUserPresetNames(), juce::StringArray ("Low", "High"));
}

TEST (PresetMenuInAWindow, DeleteConfirmationCancelsThreeWaysAndConfirmsTwo)
{
    struct Case
    {
        const char* how;
        bool deletes;
    };

    const Case cases[] = { { "Escape", false }, { "Cancel", false }, { "backdrop", false },
                           { "Return", true },  { "Delete", true } };

    for (const auto& c : cases)
    {
        EditorRig rig;
        auto& e = *rig.editor;
        OnDesktop window (e);
        savePresets (e, { "Keep", "Gone" });

        window.click (e.presetNameButton);
        e.presetViewport.setViewPosition (0, 10000);
        auto& row = *e.userItems[1];
        // Twenty pixels from the right edge is inside the 26-pixel delete zone.
        window.click (row, { row.getWidth() - 20, 12 });
        ASSERT_TRUE (e.confirmDialog.isVisible()) << c.how;

        // Attached only once the dialog is showing, so the single hide it records is the dismissal
        // itself.
        HideWatcher watcher (e.confirmDialog, e);
        const juce::String how (c.how);
        // The final branch clicks at (5, 5), which hits the dialog's full-editor backdrop, away
        // from its buttons.
        if (how == "Escape")
            window.key (juce::KeyPress (juce::KeyPress::escapeKey));
        else if (how == "Return")
            window.key (juce::KeyPress (juce::KeyPress::returnKey));
        else if (how == "Cancel")
            window.click (e.confirmDialog.cancelButton);
        else if (how == "Delete")
            window.click (e.confirmDialog.confirmButton);
        else
            window.click (juce::Point<int> (5, 5));

        EXPECT_FALSE (e.confirmDialog.isVisible()) << c.how;
        const auto expected = c.deletes ? juce::StringArray ("Keep") : juce::StringArray ("Keep", "Gone");
        EXPECT_EQ (e.getUserPresetNames(), expected) << c.how;
        // The stored file must match the editor's list, so a confirmed delete also rewrites the
        // store on disk.
        EXPECT_EQ (rig.user.storedNames(), expected) << c.how;

        // The dialog is hidden before the preset goes.
        ASSERT_EQ (watcher.countsWhenHidden.size(), 1u) << c.how;
        // A count of 2 at hide time shows the dialog went away before the preset left the list,
        // for confirming and cancelling alike.
        EXPECT_EQ (watcher.countsWhenHidden[0], 2) << c.how;
    }
}

TEST (PresetMenuInAWindow, SaveRowOpensTheDialogAndTheEditorHidesItOnEveryPath)
{
    struct Case
    {
        const char* typed; // nullptr: leave the offered name
        const char* how;
        const char* saved; // nullptr: nothing saved
    };

    // Typed text is trimmed of spaces and tabs before saving; a name of only spaces saves nothing
    // even on Return, and the untouched offer saves as "My Preset".
    const Case cases[] = {
        { "  Deep One \t", "Return", "Deep One" },
        { nullptr, "Save", "My Preset" },
        { "   ", "Return", nullptr },
        { "Not this", "Escape", nullptr },
        { "Not this", "Cancel", nullptr },
        { "Not this", "backdrop", nullptr },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        auto& e = *rig.editor;
        OnDesktop window (e);

        window.click (e.presetNameButton);
        window.click (e.saveAsItem);
        EXPECT_TRUE (menuClosed (e));
        ASSERT_TRUE (e.savePresetDialog.isVisible()) << c.how;
        EXPECT_EQ (e.savePresetDialog.getBounds(), e.getLocalBounds());
        // The dialog offers "My Preset" and takes keyboard focus, so Return and Escape reach it
        // without a click.
        EXPECT_EQ (e.savePresetDialog.nameEditor.getText(), "My Preset");
        ASSERT_TRUE (e.savePresetDialog.nameEditor.hasKeyboardFocus (false));

        if (c.typed != nullptr)
        {
            // Selecting all first makes the typed text replace the offered name instead of being
            // added to it.
            e.savePresetDialog.nameEditor.selectAll();
            e.savePresetDialog.nameEditor.insertTextAtCaret (c.typed);
        }

        const juce::String how (c.how);
        if (how == "Return")
            window.key (juce::KeyPress (juce::KeyPress::returnKey));
        else if (how == "Escape")
            window.key (juce::KeyPress (juce::KeyPress::escapeKey));
        else if (how == "Save")
            window.click (e.savePresetDialog.saveButton);
        else if (how == "Cancel")
            window.click (e.savePresetDialog.cancelButton);
        else
            window.click (juce::Point<int> (5, 5));

        EXPECT_FALSE (e.savePresetDialog.isVisible()) << c.how;
        if (c.saved != nullptr)
        {
            EXPECT_EQ (rig.user.storedNames(), juce::StringArray (c.saved)) << c.how;
            EXPECT_EQ (e.presetNameButton.currentUserPresetName, c.saved);
        }
        else
        {
            // With nothing saved, the preset file is never created in the fresh temporary folder.
            EXPECT_FALSE (rig.user.presetFile().exists()) << c.how;
            EXPECT_TRUE (e.presetNameButton.currentUserPresetName.isEmpty());
        }
    }
}

TEST (PresetMenuInAWindow, OpenDialogFollowsTheWindowSize)
{
    EditorRig rig;
    auto& e = *rig.editor;
    OnDesktop window (e);
    window.click (e.presetNameButton);
    window.click (e.saveAsItem);

    // Resizing after the dialog opens must stretch it again to the full new bounds.
    e.setSize (1766, 1178);
    ASSERT_EQ (e.getWidth(), 1766);
    EXPECT_EQ (e.savePresetDialog.getBounds(), rect (0, 0, 1766, 1178));
}
