#include "PluginEditor.h"

// The user-preset store. Reading, writing, applying and deleting are not filled in yet:
// the store stays empty and no file is touched.

juce::File TARNSynthZivoEditor::getUserPresetsFile() const
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("CorvinTessalyAudio/TARNSynthZivo/UserPresets.xml");
}

void TARNSynthZivoEditor::loadUserPresets()
{
}

void TARNSynthZivoEditor::saveUserPresetsFile()
{
}

juce::StringArray TARNSynthZivoEditor::getUserPresetNames() const
{
    juce::StringArray names;
    for (int i = 0; i < userPresets.getNumChildren(); ++i)
        names.add (userPresets.getChild (i).getProperty ("userPresetName").toString());
    return names;
}

void TARNSynthZivoEditor::doSaveUserPreset (const juce::String&)
{
}

void TARNSynthZivoEditor::applyUserPreset (int)
{
}

void TARNSynthZivoEditor::deleteUserPreset (int)
{
}
