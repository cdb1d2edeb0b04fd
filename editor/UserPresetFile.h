#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The user-preset file: one XML file shared by every open editor, holding the user's presets as
// children of a "TARNUserPresets" tree (or of a legacy "DunmirZivoUserPresets" tree, kept as read).
//
// Presets are never lost: a file that exists but cannot be read is moved aside before the store is
// written again, every save or delete re-reads the file first so presets saved meanwhile by another
// instance survive, and a write replaces the file in one step, so a failed write leaves the old file whole.
// Message thread only.
class UserPresetFile
{
public:
    static const juce::Identifier storeType;       // "TARNUserPresets"
    static const juce::Identifier legacyStoreType; // "DunmirZivoUserPresets"
    static const juce::Identifier nameProperty;    // "userPresetName"

    // Below the base folder.
    static constexpr const char* relativePath = "CorvinTessalyAudio/TARNSynthZivo/UserPresets.xml";

    // The user application-data folder, unless a ScopedBaseFolder is active.
    static juce::File defaultBaseFolder();

    explicit UserPresetFile (const juce::File& baseFolder = defaultBaseFolder());

    juce::File getFile() const;

    // The store the file holds, or an invalid tree when there is no file or it cannot be read.
    juce::ValueTree load() const;

    // The presets' names in list order; a preset without a name lists as "".
    static juce::StringArray getNames (const juce::ValueTree& store);

    // Writes the whole store over the file. An unreadable file is set aside first; when it cannot
    // be, nothing is written. Returns whether the file now holds the store.
    bool write (const juce::ValueTree& store) const;

    // Saves `state` (deep-copied, named `name`) into the store as the file holds it now: the first
    // preset of that exact name is removed and the new one appended. When the file is missing or
    // unreadable, `store` is the starting point. Returns the new store, which is also written.
    juce::ValueTree savePreset (const juce::ValueTree& store, const juce::String& name,
                                const juce::ValueTree& state) const;

    // Deletes the preset at `index` of `store` (the list the user chose from) from the store as the
    // file holds it now, found there by name, then content, then nearest position; nothing when it
    // is gone already. An index outside `store` changes nothing and touches no file.
    // Returns the new store.
    juce::ValueTree deletePreset (const juce::ValueTree& store, int index) const;

    // While alive, defaultBaseFolder() answers `folder` (tests keep the user's real folder untouched).
    class ScopedBaseFolder
    {
    public:
        explicit ScopedBaseFolder (const juce::File& folder);
        ~ScopedBaseFolder();

    private:
        juce::File previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedBaseFolder)
    };

private:
    enum class FileState { missing, readable, unreadable };

    struct Contents
    {
        FileState state;
        juce::ValueTree store;
    };

    Contents read() const;
    juce::ValueTree startingPoint (const juce::ValueTree& store, FileState& state) const;
    bool writeOver (const juce::ValueTree& store, FileState state) const;

    juce::File file;
};
