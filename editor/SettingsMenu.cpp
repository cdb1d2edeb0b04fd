#include "PluginEditor.h"

// The standalone window's header needs both of these first.
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

// Shows or hides the settings menu; the panel's visibility is its whole open state.
void TARNSynthZivoEditor::setSettingsVisible (bool show)
{
    settingsPanel.setVisible (show);

    const bool standalone = isStandaloneForm();
    const std::initializer_list<juce::Component*> standaloneRows { &audioMidiItem, &saveStateItem, &loadStateItem,
                                                                    &resetItem, &settingsDivider1, &settingsDivider2,
                                                                    &settingsDivider3 };
    if (standalone)
        for (auto* c : standaloneRows)
            c->setVisible (show);

    if (! show)
        return;

    // Panel behind its rows, and the glyph's button in front of the panel where they overlap.
    settingsPanel.toFront (false);

    if (standalone)
        for (auto* c : standaloneRows)
            c->toFront (false);

    settingsButton.toFront (false);
}

// The holder and window belong to the standalone app and outlive the editor: look them up at
// every click rather than keeping a pointer.
void TARNSynthZivoEditor::openAudioMidiSettings()
{
    auto* holder = juce::StandalonePluginHolder::getInstance();
    if (holder == nullptr)
        return;

    setSettingsVisible (false);
    audioSettingsDialog.setBounds (getLocalBounds());
    audioSettingsDialog.setDeviceManager (holder->deviceManager);
    audioSettingsDialog.setVisible (true);
    audioSettingsDialog.toFront (true);
    audioSettingsDialog.grabKeyboardFocus();
}

void TARNSynthZivoEditor::saveStateFromMenu()
{
    // The framework's chooser is asynchronous: this returns before a file is picked.
    if (auto* holder = juce::StandalonePluginHolder::getInstance())
        holder->askUserToSaveState ({});
}

void TARNSynthZivoEditor::loadStateFromMenu()
{
    if (auto* holder = juce::StandalonePluginHolder::getInstance())
        holder->askUserToLoadState ({});
}

void TARNSynthZivoEditor::resetStateFromMenu()
{
    for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
    {
        if (auto* window = dynamic_cast<juce::StandaloneFilterWindow*> (c))
        {
            // The window deletes this editor and its processor and builds fresh ones: nothing of
            // the editor may be touched after this call.
            window->resetToDefaultState();
            return;
        }
    }
}
