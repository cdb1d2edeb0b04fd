#pragma once

#include "MenuItems.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Overlays laid over the whole editor: a dimmed backdrop that cancels on a press, and a centred
// card of fixed size. They never hide themselves; the owner's callbacks do.

// Asks for the name of a new user preset and hands the trimmed text to its owner.
class SavePresetDialog : public juce::Component
{
public:
    SavePresetDialog();
    ~SavePresetDialog() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Shows the dialog with "My Preset" selected and the keyboard focus in the name field.
    void show();
    void fireSave();

    // The centred card, in the dialog's own coordinates.
    juce::Rectangle<int> getCardBounds() const;

    static constexpr int cardHeight = 240;

    std::function<void (const juce::String&)> onSave;
    std::function<void()> onCancel;

    juce::TextEditor nameEditor;
    DividerLine topDivider;
    DividerLine bottomDivider;
    SettingsItemButton saveButton { "Save" };
    SettingsItemButton cancelButton { "Cancel" };
};

// Asks to confirm an action; its caller writes the texts and the confirm action before each use.
class ConfirmDialog : public juce::Component
{
public:
    ConfirmDialog();
    ~ConfirmDialog() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // The centred card, in the dialog's own coordinates.
    juce::Rectangle<int> getCardBounds() const;

    static constexpr int cardHeight = 220;

    std::function<void()> onConfirm;
    std::function<void()> onCancel;
    juce::String title;
    juce::String message;

    DividerLine divider;
    SettingsItemButton confirmButton { "Confirm" };
    SettingsItemButton cancelButton { "Cancel" };
};

// Tells the user something that needs no answer, such as presets that could not be written; its
// owner writes the texts before each showing. Any click, Return or Escape closes it.
class NoticeDialog : public juce::Component
{
public:
    NoticeDialog();
    ~NoticeDialog() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // The centred card, in the dialog's own coordinates.
    juce::Rectangle<int> getCardBounds() const;

    // Taller than the confirm card: the message may carry a long file path.
    static constexpr int cardHeight = 300;

    std::function<void()> onClose;
    juce::String title;
    juce::String message;

    DividerLine divider;
    SettingsItemButton closeButton { "OK" };
};
