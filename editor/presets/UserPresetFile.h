#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <optional>
#include <vector>

#include "UserPresetChange.h"

// The user-preset file: one XML file of a store (see UserPresetStore) shared by every open
// editor, in this process and in others.
//
// Presets are never lost: the file is read as its own bytes only; a file that exists but cannot
// be read is set aside before the store is written again; every write re-reads the file first and
// makes its changes on top, so presets saved meanwhile by another instance survive; reading,
// changing and replacing the file is one step among every process that writes it; and a write
// replaces the file in one step, so a failed write leaves the old file whole, with the old
// file's permissions. The file read and written is the one the system opens for the path, its
// links followed as the system follows them, and the links stay. Only a plain file is ever set
// aside or replaced: a device, a pipe or a folder at that place is left as it is.
// Message thread only.
class UserPresetFile
{
public:
    // How long a write waits for another instance's write to the same file to end.
    static constexpr int lockTimeoutMs = 2000;

    // The largest file read, far beyond any real collection (a preset takes about 1.2 KB): a
    // larger one counts as unreadable without being read, and no larger one is written.
    static constexpr size_t maxFileBytes = 16 * 1024 * 1024;

    // The user application-data folder, unless a ScopedBaseFolder is active.
    static juce::File baseFolder();

    explicit UserPresetFile (const juce::File& file);

    juce::File getFile() const;

    // The store the file holds, or an invalid tree when there is no file or it cannot be read.
    juce::ValueTree load() const;

    struct Outcome
    {
        juce::ValueTree store;                  // the store with the changes made
        juce::ValueTree onDisk;                 // the store as the file holds it afterwards, as far as known
        bool written;                           // false while the changes are still to be written
        juce::String problem;                   // when not written: why, in the system's words where it gives any
        std::vector<UserPresetChange> unwritten; // when not written: the changes that still count
    };

    // Makes `changes`, in order, on the store as the file holds it now and writes the result over
    // the file. When the file is missing or unreadable, or cannot be reached, `lastOnDisk` (the
    // store as last read or written) is the starting point instead. Nothing is written when the
    // file already holds the result (a missing file holds an empty store).
    Outcome write (const juce::ValueTree& lastOnDisk, const std::vector<UserPresetChange>& changes) const;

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
    enum class FileState { missing, readable, unreadable, notPlainFile };

    struct Contents
    {
        FileState state;
        juce::ValueTree store;
        std::optional<int> permissions; // of a plain file standing there
    };

    static Contents read (const juce::File& file);
    // Counts only when a temporary file beside `target` holds exactly the new text, flushed to
    // the disk, before it moves over `target`; otherwise `target` stays as it was.
    static juce::Result writeOver (const juce::File& target, const juce::ValueTree& store, const Contents& replaced);

    juce::File file;
};
