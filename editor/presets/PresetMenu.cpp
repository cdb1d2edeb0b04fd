#include "PluginEditor.h"

namespace
{
constexpr int kSideMargin = 16;
constexpr int kTopMargin = 12;
constexpr int kHeaderHeight = 28;
constexpr int kRowHeight = 24;
constexpr int kRowPitch = 26;
constexpr int kMaxViewHeight = 238;
} // namespace

// Opens or closes the preset menu. Opening lays it out afresh and stacks the panel behind the
// list, the divider and the save row, with the preset name in front so it can close the menu.
void TARNSynthZivoEditor::setPresetMenuVisible (bool shouldBeVisible)
{
    if (shouldBeVisible)
        layoutPresetMenu();

    presetMenuPanel.setVisible (shouldBeVisible);
    presetViewport.setVisible (shouldBeVisible);
    factoryHeader.setVisible (shouldBeVisible);

    const bool showUserSection = shouldBeVisible && ! userItems.empty();
    userHeader.setVisible (showUserSection);
    presetListDivider.setVisible (showUserSection);

    presetMenuDivider.setVisible (shouldBeVisible);
    saveAsItem.setVisible (shouldBeVisible);

    if (shouldBeVisible)
        for (auto* c : std::initializer_list<juce::Component*> { &presetMenuPanel, &presetViewport,
                                                                  &presetMenuDivider, &saveAsItem,
                                                                  &presetNameButton })
            c->toFront (false);
}

// Rebuilds the user rows from the store and lays the menu out below the preset name. Only the
// panel's x, y and width follow the editor's scale; heights, gaps and margins are fixed pixels.
void TARNSynthZivoEditor::layoutPresetMenu()
{
    const auto names = getUserPresetNames();

    while (! userItems.empty())
        userItems.pop_back();

    userItems.reserve ((size_t) names.size());

    // Each row acts on the preset at its position when the list was built.
    for (int i = 0; i < names.size(); ++i)
    {
        auto row = std::make_unique<UserPresetItemButton> (names[i]);
        row->setMouseCursor (juce::MouseCursor::PointingHandCursor);

        row->onClick = [this, i]
        {
            setPresetMenuVisible (false);
            applyUserPreset (i);
        };

        row->onDelete = [this, i, name = names[i]]
        {
            setPresetMenuVisible (false);

            confirmDialog.onConfirm = [this, i]
            {
                confirmDialog.setVisible (false);
                deleteUserPreset (i);
            };
            confirmDialog.setBounds (getLocalBounds());
            confirmDialog.title = "Delete preset?";
            confirmDialog.message = "\"" + name + "\" will be permanently removed.";
            confirmDialog.confirmButton.setButtonText ("Delete");
            confirmDialog.cancelButton.setButtonText ("Cancel");
            confirmDialog.setVisible (true);
            confirmDialog.toFront (true);
            confirmDialog.grabKeyboardFocus();
        };

        presetListContent.addAndMakeVisible (*row);
        userItems.push_back (std::move (row));
    }

    const int w = presetMenuPanel.getWidth() - 2 * kSideMargin;
    const int numUser = (int) userItems.size();

    factoryHeader.setBounds (0, 0, w, kHeaderHeight);

    for (int i = 0; i < (int) factoryItems.size(); ++i)
        factoryItems[(size_t) i]->setBounds (0, 30 + kRowPitch * i, w, kRowHeight);

    if (numUser > 0)
    {
        presetListDivider.setBounds (0, 326, w, 4);
        userHeader.setBounds (0, 340, w, kHeaderHeight);
    }

    for (int j = 0; j < numUser; ++j)
        userItems[(size_t) j]->setBounds (0, 370 + kRowPitch * j, w, kRowHeight);

    const int contentHeight = numUser > 0 ? 370 + kRowPitch * numUser : 316;
    presetListContent.setBounds (0, 0, w, contentHeight);

    const auto panel = presetMenuPanel.getBounds();
    const int available = juce::jmax (getHeight() - panel.getY(), 104) - 80;
    const int viewHeight = juce::jmin (contentHeight, available, kMaxViewHeight);

    const int left = panel.getX() + kSideMargin;
    const int viewTop = panel.getY() + kTopMargin;

    presetMenuPanel.setBounds (panel.getX(), panel.getY(), panel.getWidth(), viewHeight + 72);
    presetViewport.setBounds (left, viewTop, w, viewHeight);
    presetMenuDivider.setBounds (left, viewTop + viewHeight + 10, w, 4);
    saveAsItem.setBounds (left, viewTop + viewHeight + 24, w, kRowHeight);
}
