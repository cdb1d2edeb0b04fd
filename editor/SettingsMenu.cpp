#include "PluginEditor.h"

// Shows or hides the settings menu. Only the panel follows for now; the standalone
// items and the stacking order are not filled in yet.
void TARNSynthZivoEditor::setSettingsVisible (bool show)
{
    settingsPanel.setVisible (show);
}

// The standalone items' actions. Not filled in yet.
void TARNSynthZivoEditor::openAudioMidiSettings()
{
}

void TARNSynthZivoEditor::saveStateFromMenu()
{
}

void TARNSynthZivoEditor::loadStateFromMenu()
{
}

void TARNSynthZivoEditor::resetStateFromMenu()
{
}
