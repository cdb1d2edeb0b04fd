#include "UserPresetFile.h"

#include "PresetFileSystem.h"
#include "UserPresetStore.h"

#include <optional>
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
    using Found = PresetFileSystem::PlainFile::Found;
    const auto plain = PresetFileSystem::readPlainFile (fileToRead, maxFileBytes);

    if (plain.found == Found::missing)
        return { FileState::missing, {}, {} };

    if (plain.found == Found::notPlain)
        return { FileState::notPlainFile, {}, {} };

    if (plain.found == Found::read)
    {
        // Parsed from its own bytes, with no input source: a DOCTYPE that names another file (a
        // pipe, a device, someone's private file) opens nothing outside this one.
        juce::XmlDocument document (juce::String::createStringFromData (plain.bytes.getData(), (int) plain.bytes.getSize()));

        if (const auto xml = document.getDocumentElement())
            if (auto tree = juce::ValueTree::fromXml (*xml); UserPresetStore::isStore (tree))
                return { FileState::readable, tree, plain.permissions };
    }

    return { FileState::unreadable, {}, plain.permissions };
}

juce::ValueTree UserPresetFile::load() const
{
    juce::File target;

    // A link that leads nowhere holds no presets.
    if (PresetFileSystem::resolve (file, target).failed())
        return {};

    return read (target).store;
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

    // The file the system opens for this path, the one load() reads.
    juce::File target;

    if (const auto resolved = PresetFileSystem::resolve (file, target); resolved.failed())
        return notWritten (resolved.getErrorMessage());

    // Only the user's own folders get here missing (none is made where a link points). No
    // folder, no file: a result with nothing in it needs neither, and none is made for it.
    if (! target.getParentDirectory().isDirectory())
    {
        if (auto [store, counting] = made (lastOnDisk, changes); isEmpty (store))
            return { store, lastOnDisk, true, {}, {} };

        if (const auto folder = target.getParentDirectory().createDirectory(); folder.failed())
            return notWritten ("Its folder could not be created: " + folder.getErrorMessage());
    }

    // Only a plain file is ever set aside or replaced, and nothing is made beside anything else
    // (a device such as /dev/null, a pipe, a folder).
    const auto notPlain = [&] { return notWritten (target.getFullPathName() + " is not a plain file"); };

    if (PresetFileSystem::isNoPlainFile (target))
        return notPlain();

    // Reading, changing and replacing the file is one step among every instance that writes it,
    // in whichever process: otherwise two at once would each replace the other's change.
    const PresetFileSystem::ExclusiveLock lock (lockFileFor (target), lockTimeoutMs);

    if (lock.result().failed())
        return notWritten (lock.result().getErrorMessage());

    const auto contents = read (target);

    if (contents.state == FileState::notPlainFile)
        return notPlain();

    const auto onDisk = contents.state == FileState::readable ? contents.store : lastOnDisk;
    auto [store, counting] = made (onDisk, changes);

    // Compared with the file itself, not with this window's memory of it: a file deleted or
    // damaged since must be written again.
    const bool fileHoldsResult = contents.state == FileState::readable ? UserPresetStore::sameAsText (store, contents.store)
                                                                       : contents.state == FileState::missing && isEmpty (store);
    if (fileHoldsResult)
        return { store, onDisk, true, {}, {} };

    if (const auto result = writeOver (target, store, contents); result.failed())
        return { store, onDisk, false, result.getErrorMessage(), std::move (counting) };

    return { store, store, true, {}, {} };
}

juce::Result UserPresetFile::writeOver (const juce::File& target, const juce::ValueTree& store, const Contents& replaced)
{
    const auto xml = store.createXml();

    if (xml == nullptr)
        return juce::Result::fail ("The presets could not be turned into XML");

    // The text as the file is to hold it, made in memory so what reaches the disk can be checked.
    juce::MemoryOutputStream text;
    xml->writeTo (text, juce::XmlElement::TextFormat());
    const auto bytes = text.getMemoryBlock();

    // A file over the bound would not be read back: the presets would be set aside at the next write.
    if (bytes.getSize() > maxFileBytes)
        return juce::Result::fail ("The presets would take " + juce::String ((juce::int64) bytes.getSize()) + " bytes, more than the "
                                   + juce::String ((juce::int64) (maxFileBytes >> 20)) + " MB a preset file may hold");

    if (replaced.state == FileState::unreadable)
        if (const auto asideResult = setAside (target); asideResult.failed())
            return juce::Result::fail ("The unreadable file could not be set aside: " + asideResult.getErrorMessage());

    // Written beside the file, checked, then moved over it in one step: a crash or a full disk
    // leaves the old file whole, and the temporary file goes with `temp` when anything fails.
    // It takes the permissions of the file it replaces (one the user made private stays so);
    // the owner may always read it back.
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
    const auto permissions = replaced.permissions ? std::optional<int> (*replaced.permissions | 0400) : std::nullopt;

    if (const auto written = PresetFileSystem::writeNewFile (temp.getFile(), bytes, permissions); written.failed())
        return written;

    if (const auto checked = PresetFileSystem::holdsExactly (temp.getFile(), bytes); checked.failed())
        return checked;

    // rename() itself, not TemporaryFile's move, which tells no reason and, where the rename
    // fails, falls back to copying over the file in place.
    return PresetFileSystem::moveOver (temp.getFile(), target);
}
