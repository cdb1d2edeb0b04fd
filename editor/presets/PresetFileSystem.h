#pragma once

#include <juce_core/juce_core.h>

// The file-system calls the user-preset file needs beyond juce::File, each checked and failing
// with the system's own words for the reason (e.g. "No space left on device").
namespace PresetFileSystem
{
// The bytes of `file`, read as a plain file and nothing else: a pipe, a device or a folder at
// that path fails at once instead of being waited on or read without end.
juce::Result readPlainFile (const juce::File& file, juce::MemoryBlock& bytes);

// The file that `file` names once its symbolic links are followed (a relative link from the
// link's own folder); `file` itself when it is no link. The file named need not exist.
juce::Result followLinks (const juce::File& file, juce::File& target);

// Writes `bytes` as a new file, flushed to the disk; fails if something is at that path already.
juce::Result writeNewFile (const juce::File& file, const juce::MemoryBlock& bytes);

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
