#include "PluginEditor.h"

#include "UserPresetFile.h"
#include "UserPresetStore.h"

// The user-preset store. The file side (re-reading before each change so presets saved by
// another instance survive, setting an unreadable file aside, atomic writes, taking turns with
// other processes) is UserPresetFile's, and which of two changes of one name wins is
// UserPresetChange's; the editor keeps the list it shows, the changes it has not managed to write
// yet, and the current user preset's name.

juce::File TARNSynthZivoEditor::getUserPresetsFile() const
{
    return UserPresetFile::baseFolder().getChildFile ("CorvinTessalyAudio/TARNSynthZivo/UserPresets.xml");
}

// Reads the file once, when the editor is built; a missing or unreadable file leaves the store empty.
void TARNSynthZivoEditor::loadUserPresets()
{
    if (auto stored = UserPresetFile (getUserPresetsFile()).load(); stored.isValid())
        userPresets = userPresetsOnDisk = stored;
}

// Writes the file as it is now with this editor's unwritten changes made on top, in order, so
// presets saved meanwhile by another editor survive and so does every change this one showed.
// A write that fails is told in the window: the list shows presets that exist nowhere else yet.
void TARNSynthZivoEditor::saveUserPresetsFile()
{
    const auto file = getUserPresetsFile();
    const auto outcome = UserPresetFile (file).write (userPresetsOnDisk, unwrittenUserPresetChanges);

    userPresets = outcome.store;
    userPresetsOnDisk = outcome.onDisk;
    unwrittenUserPresetChanges = outcome.unwritten;

    if (outcome.written)
    {
        presetNotice.setVisible (false);
        return;
    }

    presetNotice.title = "Presets not saved";
    presetNotice.message = "Your presets could not be written to\n" + file.getFullPathName() + "\n" + outcome.problem
                           + ".\n\nThis window keeps them and writes them with the next save or delete, or when it closes.";
    presetNotice.setBounds (getLocalBounds());
    presetNotice.setVisible (true);
    presetNotice.toFront (true);
    presetNotice.repaint();
}

juce::StringArray TARNSynthZivoEditor::getUserPresetNames() const
{
    return UserPresetStore::getNames (userPresets);
}

// Saves the current sound under `name`, replacing the first preset of exactly that name.
void TARNSynthZivoEditor::doSaveUserPreset (const juce::String& name)
{
    unwrittenUserPresetChanges.push_back (UserPresetChange::save (processorRef.parameters.copyState(), name));
    saveUserPresetsFile();

    presetNameButton.currentUserPresetName = name;
    presetNameButton.repaint();
}

// Makes a copy of stored preset `index` the whole parameter state, the arpeggiator and volume included.
void TARNSynthZivoEditor::applyUserPreset (int index)
{
    if (! juce::isPositiveAndBelow (index, userPresets.getNumChildren()))
        return;

    const auto stored = userPresets.getChild (index);
    const auto name = UserPresetStore::nameOf (stored);

    // A hand-edited file may hold an element of another type; the live tree keeps its own type,
    // or the host's saved state would no longer restore.
    const juce::Identifier liveType (kParametersType);
    auto copy = stored.createCopy();

    // When it was saved belongs to the file only: neither the sound nor the host's saved state carries it.
    copy.removeProperty (UserPresetStore::savedAtProperty, nullptr);

    if (! copy.hasType (liveType))
    {
        juce::ValueTree retyped (liveType);
        retyped.copyPropertiesAndChildrenFrom (copy, nullptr);
        copy = retyped;
    }

    // A value that is not a number would reach the sound as NaN; such a parameter takes its
    // default, as one the preset does not name does.
    for (auto child : copy)
        if (child.hasProperty ("value") && ! isSavedParameterValue (child.getProperty ("value").toString()))
            child.removeProperty ("value", nullptr);

    processorRef.parameters.replaceState (copy);

    presetNameButton.currentUserPresetName = name;
    presetNameButton.repaint();
    repaint();
}

// Deletes preset `index` of the list the user chose from; the sound stays as it is.
void TARNSynthZivoEditor::deleteUserPreset (int index)
{
    if (! juce::isPositiveAndBelow (index, userPresets.getNumChildren()))
        return;

    const auto name = UserPresetStore::nameOf (userPresets.getChild (index));
    unwrittenUserPresetChanges.push_back (UserPresetChange::remove (userPresets, index));
    saveUserPresetsFile();

    if (presetNameButton.currentUserPresetName == name)
    {
        presetNameButton.currentUserPresetName = {};
        presetNameButton.repaint();
    }

    repaint();
}
