#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <vector>

// The user-preset file: one XML file shared by every open editor, holding the user's presets as
// children of a "TARNUserPresets" tree (or of a legacy "DunmirZivoUserPresets" tree, kept as read).
//
// Presets are never lost: a file that exists but cannot be read is moved aside before the store is
// written again, every write re-reads the file first and makes its changes on top, so presets saved
// meanwhile by another instance survive, and a write replaces the file in one step, so a failed
// write leaves the old file whole.
// Message thread only.
class UserPresetFile
{
public:
    static const juce::Identifier storeType;       // "TARNUserPresets"
    static const juce::Identifier legacyStoreType; // "DunmirZivoUserPresets"
    static const juce::Identifier nameProperty;    // "userPresetName"
    static const juce::Identifier savedAtProperty; // "userPresetSavedAt"

    // The user application-data folder, unless a ScopedBaseFolder is active.
    static juce::File baseFolder();

    explicit UserPresetFile (const juce::File& file);

    juce::File getFile() const;

    // The store the file holds, or an invalid tree when there is no file or it cannot be read.
    juce::ValueTree load() const;

    // The presets' names in list order; a preset without a name lists as "".
    static juce::StringArray getNames (const juce::ValueTree& store);

    // One change a window made to its list, kept until it is written.
    class Change
    {
    public:
        // `state`, deep-copied, named `name` and stamped with the time of this call, replaces the
        // first preset of exactly that name and goes to the end of the list.
        static Change save (const juce::ValueTree& state, const juce::String& name);

        // The preset at `index` of `shown` (the list the user chose from) goes, found again by name,
        // then the very preset, then nearest position; nothing when it is gone already or `index` is outside `shown`.
        static Change remove (const juce::ValueTree& shown, int index);

        // Whether a write of this change failed already. A replayed change yields to every later
        // one, whichever window made it: a replayed save replaces a preset of its name only when
        // that one was saved earlier, and a replayed delete removes only the very preset chosen.
        bool isReplay() const { return replay; }

        // Makes the change to `store`; false when a newer preset of its name makes it obsolete.
        bool applyTo (juce::ValueTree& store) const;

    private:
        enum class Kind { save, remove };

        Change (Kind kind, const juce::ValueTree& preset, int index);

        Kind kind;
        juce::ValueTree preset; // saved: the named, stamped copy; deleted: a copy of the one chosen
        int index;              // deleted: its position in the list it was chosen from
        bool replay = false;

        friend class UserPresetFile;
    };

    // When a preset was saved, in milliseconds since 1970 UTC; 0 (the oldest) for a preset that
    // carries no readable time, as those of files written before presets recorded it.
    static juce::int64 savedTimeOf (const juce::ValueTree& preset);

    struct Outcome
    {
        juce::ValueTree store;         // the store with the changes made
        juce::ValueTree onDisk;        // the store as the file holds it afterwards, as far as known
        bool written;                  // false while the changes are still to be written
        juce::String problem;          // when not written: why, in the system's words where it gives any
        std::vector<Change> unwritten; // when not written: the changes that still count, now replays
    };

    // Makes `changes`, in order, to the store as the file holds it now (presets saved meanwhile by
    // another instance survive) and writes the result over the file. When the file is missing or
    // unreadable, `lastOnDisk` (the store as last read or written) is the starting point instead.
    // An unreadable file is set aside first; when it cannot be, nothing is written. Nothing is
    // written only when the file already holds the result (a missing file holds no presets). A
    // replayed save that meets a preset of its name saved at or after it is dropped for good.
    Outcome write (const juce::ValueTree& lastOnDisk, const std::vector<Change>& changes) const;

    // While alive, baseFolder() answers `folder` (tests keep the user's real folder untouched).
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
    // Counts only when a temporary file beside it holds exactly the new text, flushed to the
    // disk, before it moves over the file; otherwise the file stays as it was.
    juce::Result writeOver (const juce::ValueTree& store, FileState state) const;

    juce::File file;
};
