/*
 * Declares the two preset overlay components, one for saving and one for confirming. Each exposes
 * std::function callbacks for the owner to assign, plus dividers and Save/Cancel or Confirm/Cancel
 * buttons. SavePresetDialog's show() raises it and resets its name field, and fireSave() hands the
 * trimmed name to onSave.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

#include "MenuItems.h"

// Stand-ins for the two preset overlays until they land: the fields and calls the editor uses.
class SavePresetDialog : public juce::Component
{
public:
    SavePresetDialog() { nameEditor.setText ("My Preset", false); }
    ~SavePresetDialog() override = default;

    void show()
    {
        setVisible (true);
        toFront (true);
        nameEditor.setText ("My Preset", false);
    }

    void fireSave()
    {
        // Nothing happens while onSave is unset; trimming means "  Bass " is passed on as "Bass".
        if (onSave)
            onSave (nameEditor.getText().trim());
    }

    std::function<void (const juce::String&)> onSave;
    std::function<void()> onCancel;
    juce::TextEditor nameEditor;
    DividerLine topDivider, bottomDivider;
    SettingsItemButton saveButton { "Save" };
    SettingsItemButton cancelButton { "Cancel" };
};

class ConfirmDialog : public juce::Component
{
public:
    ~ConfirmDialog() override = default;

    std::function<void()> onConfirm;
    std::function<void()> onCancel;
    juce::String title;
    juce::String message;
    DividerLine divider;
    SettingsItemButton confirmButton { "Confirm" };
    SettingsItemButton cancelButton { "Cancel" };
};
