#include "UserPresetFile.h"

#include "PresetFileSystem.h"
#include "UserPresetStore.h"

#include <limits>
#include <utility>

namespace
{
juce::File& baseFolderOverride()
{
    static juce::File folder;
    return folder;
}

// A file that cannot be read keeps its bytes under a new name beside it:
// "UserPresets (unreadable).xml", then "UserPresets (unreadable 2).xml" and so on.
juce::Result setAside (const juce::File& file)
{
    for (int n = 1;; ++n)
    {
        const auto target = file.getSiblingFile (file.getFileNameWithoutExtension() + " (unreadable"
                                                 + (n > 1 ? " " + juce::String (n) : juce::String()) + ")"
                                                 + file.getFileExtension());
        if (! target.exists())
            return PresetFileSystem::moveOver (file, target);
    }
}

// Where the writers of `file` take turns: a hidden file beside it, kept, so that every writer
// locks the same one.
juce::File lockFileFor (const juce::File& file)
{
    return file.getSiblingFile ("." + file.getFileName() + ".lock");
}

bool isEmpty (const juce::ValueTree& store)
{
    return store.getNumChildren() == 0 && store.getNumProperties() == 0;
}

// `changes` made, in order, on a copy of `base`: the store they give and the changes that count.
std::pair<juce::ValueTree, std::vector<UserPresetChange>> made (const juce::ValueTree& base,
                                                                std::vector<UserPresetChange> changes)
{
    auto store = base.createCopy();
    std::vector<UserPresetChange> counting;

    for (auto& change : changes)
        if (change.makeOn (store))
            counting.push_back (change);

    UserPresetStore::pruneDeleteRecords (store);
    return { store, counting };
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
UserPresetFile::Contents UserPresetFile::read (const juce::File& fileToRead)
{
    if (! fileToRead.existsAsFile())
        return { FileState::missing, {} };

    juce::MemoryBlock bytes;

    if (PresetFileSystem::readPlainFile (fileToRead, bytes).failed()
        || bytes.getSize() > (size_t) std::numeric_limits<int>::max())
        return { FileState::unreadable, {} };

    // Parsed from its own bytes, with no input source: a DOCTYPE that names another file (a pipe,
    // a device, someone's private file) opens nothing outside this one.
    juce::XmlDocument document (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()));

    if (const auto xml = document.getDocumentElement())
        if (auto tree = juce::ValueTree::fromXml (*xml); UserPresetStore::isStore (tree))
            return { FileState::readable, tree };

    return { FileState::unreadable, {} };
}

juce::ValueTree UserPresetFile::load() const
{
    return read (file).store;
}

//==============================================================================
UserPresetFile::Outcome UserPresetFile::write (const juce::ValueTree& lastOnDisk, const std::vector<UserPresetChange>& changes) const
{
    // Changes that cannot reach the file are made on the store as last known, to be written later.
    const auto notWritten = [&] (const juce::String& problem) -> Outcome
    {
        auto [store, counting] = made (lastOnDisk, changes);
        return { store, lastOnDisk, false, problem, std::move (counting) };
    };

    juce::File target;

    if (const auto followed = PresetFileSystem::followLinks (file, target); followed.failed())
        return notWritten (followed.getErrorMessage());

    // No folder, no file: a result with nothing in it needs neither, and none is made for it.
    if (! target.getParentDirectory().isDirectory())
        if (auto [store, counting] = made (lastOnDisk, changes); isEmpty (store))
            return { store, lastOnDisk, true, {}, {} };

    if (const auto folder = target.getParentDirectory().createDirectory(); folder.failed())
        return notWritten ("Its folder could not be created: " + folder.getErrorMessage());

    // Reading, changing and replacing the file is one step among every instance that writes it,
    // in whichever process: otherwise two at once would each replace the other's change.
    const PresetFileSystem::ExclusiveLock lock (lockFileFor (target), lockTimeoutMs);

    if (lock.result().failed())
        return notWritten (lock.result().getErrorMessage());

    const auto contents = read (target);
    const auto onDisk = contents.state == FileState::readable ? contents.store : lastOnDisk;
    auto [store, counting] = made (onDisk, changes);

    // Compared with the file itself, not with this window's memory of it: a file deleted or
    // damaged since must be written again.
    const bool fileHoldsResult = contents.state == FileState::readable ? UserPresetStore::sameAsText (store, contents.store)
                                                                       : contents.state == FileState::missing && isEmpty (store);
    if (fileHoldsResult)
        return { store, onDisk, true, {}, {} };

    if (const auto result = writeOver (target, store, contents.state); result.failed())
        return { store, onDisk, false, result.getErrorMessage(), std::move (counting) };

    return { store, store, true, {}, {} };
}

juce::Result UserPresetFile::writeOver (const juce::File& target, const juce::ValueTree& store, FileState state)
{
    if (state == FileState::unreadable)
        if (const auto asideResult = setAside (target); asideResult.failed())
            return juce::Result::fail ("The unreadable file could not be set aside: " + asideResult.getErrorMessage());

    const auto xml = store.createXml();

    if (xml == nullptr)
        return juce::Result::fail ("The presets could not be turned into XML");

    // The text as the file is to hold it, made in memory so what reaches the disk can be checked.
    juce::MemoryOutputStream text;
    xml->writeTo (text, juce::XmlElement::TextFormat());
    const auto bytes = text.getMemoryBlock();

    // Written beside the file, checked, then moved over it in one step: a crash or a full disk
    // leaves the old file whole, and the temporary file goes with `temp` when anything fails.
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);

    if (const auto written = PresetFileSystem::writeNewFile (temp.getFile(), bytes); written.failed())
        return written;

    if (const auto checked = PresetFileSystem::holdsExactly (temp.getFile(), bytes); checked.failed())
        return checked;

    // rename() itself, not TemporaryFile's move, which tells no reason and, where the rename
    // fails, falls back to copying over the file in place.
    return PresetFileSystem::moveOver (temp.getFile(), target);
}
