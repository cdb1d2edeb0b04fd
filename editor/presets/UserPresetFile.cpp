#include "UserPresetFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

const juce::Identifier UserPresetFile::storeType { "TARNUserPresets" };
const juce::Identifier UserPresetFile::legacyStoreType { "DunmirZivoUserPresets" };
const juce::Identifier UserPresetFile::nameProperty { "userPresetName" };
const juce::Identifier UserPresetFile::savedAtProperty { "userPresetSavedAt" };

namespace
{
juce::File& baseFolderOverride()
{
    static juce::File folder;
    return folder;
}

juce::String nameOf (const juce::ValueTree& preset)
{
    return preset.getProperty (UserPresetFile::nameProperty).toString();
}

// A file that cannot be read keeps its bytes under a new name beside it:
// "UserPresets (unreadable).xml", then "UserPresets (unreadable 2).xml" and so on.
bool setAside (const juce::File& file)
{
    for (int n = 1;; ++n)
    {
        const auto target = file.getSiblingFile (file.getFileNameWithoutExtension() + " (unreadable"
                                                 + (n > 1 ? " " + juce::String (n) : juce::String()) + ")"
                                                 + file.getFileExtension());
        if (! target.exists())
            return file.moveFileTo (target);
    }
}

// Now, in milliseconds since 1970 UTC, and later than any time given before in this process,
// so two saves within one millisecond still keep their order.
juce::int64 nextSaveTime()
{
    static juce::int64 last = 0;
    last = std::max (last + 1, juce::Time::currentTimeMillis());
    return last;
}

// Both trees alike with every property compared as the text a file holds: a value kept in memory
// is a number, the same value read back is text, and juce::var compares those two loosely.
bool sameAsText (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (a.getType() != b.getType() || a.getNumProperties() != b.getNumProperties()
        || a.getNumChildren() != b.getNumChildren())
        return false;

    for (int i = 0; i < a.getNumProperties(); ++i)
    {
        const auto name = a.getPropertyName (i);

        if (! b.hasProperty (name) || a.getProperty (name).toString() != b.getProperty (name).toString())
            return false;
    }

    for (int i = 0; i < a.getNumChildren(); ++i)
        if (! sameAsText (a.getChild (i), b.getChild (i)))
            return false;

    return true;
}

// Whether `candidate` is the very preset `chosen` was copied from: the same saved time, or for a
// preset without one, the same content.
bool isVeryPreset (const juce::ValueTree& candidate, const juce::ValueTree& chosen)
{
    const auto time = UserPresetFile::savedTimeOf (chosen);

    if (UserPresetFile::savedTimeOf (candidate) != time)
        return false;

    return time != 0 || sameAsText (candidate, chosen);
}

// The preset the user chose, as it now sits in `store`: same name, the very preset preferred
// (required when `veryPresetOnly`), then the one nearest its old position. -1 when none is left.
int findChosen (const juce::ValueTree& store, const juce::ValueTree& chosen, int oldIndex, bool veryPresetOnly)
{
    const auto name = nameOf (chosen);
    int best = -1;
    bool bestSame = false;
    int bestDistance = std::numeric_limits<int>::max();

    for (int i = 0; i < store.getNumChildren(); ++i)
    {
        const auto candidate = store.getChild (i);

        if (nameOf (candidate) != name)
            continue;

        const bool same = isVeryPreset (candidate, chosen);

        if (veryPresetOnly && ! same)
            continue;

        const int distance = std::abs (i - oldIndex);

        if ((same && ! bestSame) || (same == bestSame && distance < bestDistance))
        {
            best = i;
            bestSame = same;
            bestDistance = distance;
        }
    }

    return best;
}

int firstNamed (const juce::ValueTree& store, const juce::String& name)
{
    for (int i = 0; i < store.getNumChildren(); ++i)
        if (nameOf (store.getChild (i)) == name)
            return i;

    return -1;
}

// The system's words for the error the last call left in errno, e.g. "No space left on device".
juce::Result systemError()
{
    const int error = errno;
    return juce::Result::fail (std::strerror (error));
}

// Writes `bytes` as a new file, flushed to the disk. The stream classes drop what a short write
// returns, so each write's result is checked here: a short one goes on from where it stopped,
// and the next tells the system's reason (a full disk, a file-size limit).
juce::Result writeNewFile (const juce::File& target, const juce::MemoryBlock& bytes)
{
    const int fd = ::open (target.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

    if (fd < 0)
        return systemError();

    auto result = juce::Result::ok();
    const auto* next = static_cast<const char*> (bytes.getData());
    size_t left = bytes.getSize();

    while (left > 0 && result.wasOk())
    {
        const auto written = ::write (fd, next, left);

        if (written < 0 && errno == EINTR)
            continue;

        if (written < 0)
            result = systemError();
        else if (written == 0) // short, and the system gives no reason
            result = juce::Result::fail ("Only " + juce::String ((juce::int64) (bytes.getSize() - left)) + " of "
                                         + juce::String ((juce::int64) bytes.getSize()) + " bytes could be written");
        else
        {
            next += written;
            left -= (size_t) written;
        }
    }

    if (result.wasOk() && ::fsync (fd) != 0)
        result = systemError();

    if (::close (fd) != 0 && result.wasOk())
        result = systemError();

    return result;
}

// Whether `file` holds exactly `bytes`, read back from the disk: no call that wrote it is trusted
// to have reported every loss.
juce::Result holdsExactly (const juce::File& file, const juce::MemoryBlock& bytes)
{
    const auto size = file.getSize();

    if (size != (juce::int64) bytes.getSize())
        return juce::Result::fail ("The written file holds " + juce::String (size) + " of "
                                   + juce::String ((juce::int64) bytes.getSize()) + " bytes");

    juce::MemoryBlock onDisk;

    if (! file.loadFileAsData (onDisk) || onDisk != bytes)
        return juce::Result::fail ("The written file does not read back as written");

    return juce::Result::ok();
}
} // namespace

//==============================================================================
UserPresetFile::ScopedBaseFolder::ScopedBaseFolder (const juce::File& folder)
    : previous (baseFolderOverride())
{
    baseFolderOverride() = folder;
}

UserPresetFile::ScopedBaseFolder::~ScopedBaseFolder()
{
    baseFolderOverride() = previous;
}

juce::File UserPresetFile::baseFolder()
{
    if (baseFolderOverride() != juce::File())
        return baseFolderOverride();

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

UserPresetFile::UserPresetFile (const juce::File& presetFile)
    : file (presetFile)
{
}

juce::File UserPresetFile::getFile() const
{
    return file;
}

//==============================================================================
UserPresetFile::Contents UserPresetFile::read() const
{
    if (! file.existsAsFile())
        return { FileState::missing, {} };

    if (const auto xml = juce::XmlDocument::parse (file))
    {
        auto tree = juce::ValueTree::fromXml (*xml);

        if (tree.isValid() && (tree.hasType (storeType) || tree.hasType (legacyStoreType)))
            return { FileState::readable, tree };
    }

    return { FileState::unreadable, {} };
}

juce::ValueTree UserPresetFile::load() const
{
    return read().store;
}

juce::StringArray UserPresetFile::getNames (const juce::ValueTree& store)
{
    juce::StringArray names;

    for (int i = 0; i < store.getNumChildren(); ++i)
        names.add (nameOf (store.getChild (i)));

    return names;
}

//==============================================================================
UserPresetFile::Change::Change (Kind kindToUse, const juce::ValueTree& presetToUse, int indexToUse)
    : kind (kindToUse), preset (presetToUse), index (indexToUse)
{
}

UserPresetFile::Change UserPresetFile::Change::save (const juce::ValueTree& state, const juce::String& name)
{
    auto preset = state.createCopy();
    preset.setProperty (nameProperty, name, nullptr);
    preset.setProperty (savedAtProperty, nextSaveTime(), nullptr);
    return { Kind::save, preset, -1 };
}

UserPresetFile::Change UserPresetFile::Change::remove (const juce::ValueTree& shown, int index)
{
    return { Kind::remove, shown.getChild (index).createCopy(), index };
}

bool UserPresetFile::Change::applyTo (juce::ValueTree& store) const
{
    if (kind == Kind::save)
    {
        const auto existing = firstNamed (store, nameOf (preset));

        if (existing >= 0)
        {
            // Saved by another window at or after the time this save was made: that one stays.
            if (isReplay() && savedTimeOf (store.getChild (existing)) >= savedTimeOf (preset))
                return false;

            store.removeChild (existing, nullptr);
        }

        // A copy: the change may be made again on another store.
        store.addChild (preset.createCopy(), -1, nullptr);
        return true;
    }

    if (! preset.isValid())
        return true;

    if (const auto found = findChosen (store, preset, index, isReplay()); found >= 0)
        store.removeChild (found, nullptr);

    return true;
}

juce::int64 UserPresetFile::savedTimeOf (const juce::ValueTree& preset)
{
    // Read as text whether it came from the file or from memory; anything but plain digits is no time.
    const auto text = preset.getProperty (savedAtProperty).toString().trim();

    if (text.isEmpty() || text.length() > 18 || ! text.containsOnly ("0123456789"))
        return 0;

    return text.getLargeIntValue();
}

//==============================================================================
UserPresetFile::Outcome UserPresetFile::write (const juce::ValueTree& lastOnDisk, const std::vector<Change>& changes) const
{
    const auto contents = read();
    const auto onDisk = contents.state == FileState::readable ? contents.store : lastOnDisk;

    auto store = onDisk.createCopy();
    std::vector<Change> stillToWrite;
    for (const auto& change : changes)
        if (change.applyTo (store))
            stillToWrite.push_back (change);

    // Compared with the file itself, not with this window's memory of it: a file deleted or
    // damaged since must be written again.
    const bool fileHoldsResult = contents.state == FileState::readable ? sameAsText (store, contents.store)
                                                                       : contents.state == FileState::missing
                                                                             && store.getNumChildren() == 0;
    if (fileHoldsResult)
        return { store, onDisk, true, {}, {} };

    if (const auto result = writeOver (store, contents.state); result.failed())
    {
        for (auto& change : stillToWrite)
            change.replay = true;

        return { store, onDisk, false, result.getErrorMessage(), std::move (stillToWrite) };
    }

    return { store, store, true, {}, {} };
}

juce::Result UserPresetFile::writeOver (const juce::ValueTree& store, FileState state) const
{
    if (state == FileState::unreadable && ! setAside (file))
        return juce::Result::fail ("The unreadable file could not be set aside");

    const auto xml = store.createXml();

    if (xml == nullptr)
        return juce::Result::fail ("The presets could not be turned into XML");

    if (const auto folder = file.getParentDirectory().createDirectory(); folder.failed())
        return juce::Result::fail ("Its folder could not be created: " + folder.getErrorMessage());

    // The text as the file is to hold it, made in memory so what reaches the disk can be checked.
    juce::MemoryOutputStream text;
    xml->writeTo (text, juce::XmlElement::TextFormat());
    const auto bytes = text.getMemoryBlock();

    // Written beside the file, checked, then moved over it in one step: a crash or a full disk
    // leaves the old file whole, and the temporary file goes with `temp` when anything fails.
    juce::TemporaryFile temp (file, juce::TemporaryFile::useHiddenFile);

    if (const auto written = writeNewFile (temp.getFile(), bytes); written.failed())
        return written;

    if (const auto checked = holdsExactly (temp.getFile(), bytes); checked.failed())
        return checked;

    // rename() itself, not TemporaryFile's move, which tells no reason and, where the rename
    // fails, falls back to copying over the file in place.
    if (::rename (temp.getFile().getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
        return systemError();

    return juce::Result::ok();
}
