#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The file-system calls the user-preset file needs beyond juce::File, each checked and failing
// with the system's own words for the reason (e.g. "No space left on device").
namespace PresetFileSystem
{
// The file the system itself opens for `file`: each folder on the way as the system reaches it
// (a ".." from where a link really leads) and each symbolic link at the end followed, up to the
// system's own limit. A link that leads nowhere yet still names the file to create, but one into
// a folder that does not exist fails, naming that folder. `file` itself, unresolved, when its
// own folder does not exist yet.
juce::Result resolve (const juce::File& file, juce::File& target);

// Whether something other than a plain file stands at `file`, links followed: a device, a pipe,
// a folder. False when nothing is there, or when what is there cannot be told.
bool isNoPlainFile (const juce::File& file);

struct PlainFile
{
    enum class Found { missing, notPlain, unreadable, read };

    Found found = Found::missing;
    juce::MemoryBlock bytes;          // when read
    std::optional<int> permissions;   // when a plain file stands there, readable or not
};

// The bytes of `file`, read as a plain file and nothing else: a pipe, a device or a folder at
// that path is told without being opened (never waited on, never read without end), and a file
// of more than `maxBytes` counts as unreadable without being read.
PlainFile readPlainFile (const juce::File& file, size_t maxBytes);

// Writes `bytes` as a new file, flushed to the disk, with the given permission bits (the usual
// default when none); fails if something is at that path already.
juce::Result writeNewFile (const juce::File& file, const juce::MemoryBlock& bytes, std::optional<int> permissions);

// Whether `file` holds exactly `bytes`, read back from the disk.
juce::Result holdsExactly (const juce::File& file, const juce::MemoryBlock& bytes);

// Moves `from` to `to` in one step, replacing what is at `to`; never copies.
juce::Result moveOver (const juce::File& from, const juce::File& to);

// An advisory lock on `lockFile` (made when missing), held while this lives: no other holder,
// in this process or another, holds it meanwhile. Waits at most `timeoutMs` for another
// holder to let go; result() tells whether it is held, or why not.
class ExclusiveLock
{
public:
    ExclusiveLock (const juce::File& lockFile, int timeoutMs);
    ~ExclusiveLock();

    const juce::Result& result() const { return outcome; }

private:
    int descriptor = -1;
    juce::Result outcome = juce::Result::ok();

    JUCE_DECLARE_NON_COPYABLE (ExclusiveLock)
};
} // namespace PresetFileSystem
