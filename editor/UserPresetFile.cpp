/*
 * Implements the user-preset file. read() classifies it as missing, readable or unreadable, and
 * every write goes through writeOver(), which sets an unreadable file aside and then replaces the
 * file from a temporary. savePreset and deletePreset first call startingPoint(), which re-reads
 * the file so presets changed by another instance count. They then edit that tree and write it
 * back, passing on the state already read. A process-wide folder override, swapped by
 * ScopedBaseFolder, redirects defaultBaseFolder().
 */
#include "UserPresetFile.h"

#include <cstdlib>
#include <limits>

const juce::Identifier UserPresetFile::storeType { "TARNUserPresets" };
const juce::Identifier UserPresetFile::legacyStoreType { "DunmirZivoUserPresets" };
const juce::Identifier UserPresetFile::nameProperty { "userPresetName" };

namespace
{
juce::File& baseFolderOverride()
{
    // One override per process, created on first use; a default-constructed File means no override
    // is active.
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
    // The loop ends only once a free name turns up, and the move's result is returned, so a failed
    // move makes writeOver write nothing.
    for (int n = 1;; ++n)
    {
        const auto target = file.getSiblingFile (file.getFileNameWithoutExtension() + " (unreadable"
                                                 + (n > 1 ? " " + juce::String (n) : juce::String()) + ")"
                                                 + file.getFileExtension());
        if (! target.exists())
            return file.moveFileTo (target);
    }
}

// The preset the user chose, as it now sits in `store`: same name, the same content preferred,
// then the one nearest its old position. -1 when no preset of that name is left.
int findChosen (const juce::ValueTree& store, const juce::ValueTree& chosen, int oldIndex)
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

        const bool same = candidate.isEquivalentTo (chosen);
        const int distance = std::abs (i - oldIndex);

        // Same content beats nearness, and among equals the nearer wins, with ties kept by the
        // earlier index. Example: chosen from old index 3, with matching names at 1 (same content)
        // and 4 (changed), gives 1, though 4 is nearer.
        if ((same && ! bestSame) || (same == bestSame && distance < bestDistance))
        {
            best = i;
            bestSame = same;
            bestDistance = distance;
        }
    }

    return best;
}
} // namespace

//==============================================================================
UserPresetFile::ScopedBaseFolder::ScopedBaseFolder (const juce::File& folder)
    : previous (baseFolderOverride())
{
    // The previous folder was saved in the initialiser list, so nested scopes unwind in reverse
    // order.
    baseFolderOverride() = folder;
}

UserPresetFile::ScopedBaseFolder::~ScopedBaseFolder()
{
    baseFolderOverride() = previous;
}

juce::File UserPresetFile::defaultBaseFolder()
{
    if (baseFolderOverride() != juce::File())
        return baseFolderOverride();

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

UserPresetFile::UserPresetFile (const juce::File& baseFolder)
    : file (baseFolder.getChildFile (relativePath))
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

        // XML with some other root type also counts as unreadable, so the next write sets it aside
        // instead of overwriting it.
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
bool UserPresetFile::write (const juce::ValueTree& store) const
{
    // The file is read again only to learn its state for writeOver.
    return writeOver (store, read().state);
}

bool UserPresetFile::writeOver (const juce::ValueTree& store, FileState state) const
{
    // A missing or readable file is simply replaced.
    if (state == FileState::unreadable && ! setAside (file))
        return false;

    const auto xml = store.createXml();

    // An invalid tree, as load() gives for a missing file, yields no XML and nothing is written.
    if (xml == nullptr)
        return false;

    file.getParentDirectory().createDirectory();

    // Written beside the file, then moved over it in one step: a crash or a full disk leaves the old file whole.
    juce::TemporaryFile temp (file, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temp.getFile());

        // Any early return leaves the target untouched; the TemporaryFile's destructor removes the
        // hidden file.
        if (! out.openedOk())
            return false;

        xml->writeTo (out, juce::XmlElement::TextFormat());
        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temp.overwriteTargetFileWithTemporary();
}

juce::ValueTree UserPresetFile::startingPoint (const juce::ValueTree& store, FileState& state) const
{
    auto contents = read();
    state = contents.state;

    // Another instance may have changed the file since this store was read: its presets count.
    if (contents.state == FileState::readable)
        return contents.store;

    // Missing or unreadable: start from a deep copy, so the edits leave the caller's tree as it
    // was.
    return store.createCopy();
}

juce::ValueTree UserPresetFile::savePreset (const juce::ValueTree& store, const juce::String& name,
                                            const juce::ValueTree& state) const
{
    FileState fileState;
    auto result = startingPoint (store, fileState);

    auto preset = state.createCopy();
    preset.setProperty (nameProperty, name, nullptr);

    // Only the first match is replaced; further presets of that name stay.
    for (int i = 0; i < result.getNumChildren(); ++i)
    {
        if (nameOf (result.getChild (i)) == name)
        {
            result.removeChild (i, nullptr);
            break;
        }
    }

    // Appended last, so re-saving an existing name moves it to the end of the list.
    result.addChild (preset, -1, nullptr);
    // The write's result is not checked: the new store is returned even when the file kept its old
    // contents.
    writeOver (result, fileState);
    return result;
}

juce::ValueTree UserPresetFile::deletePreset (const juce::ValueTree& store, int index) const
{
    if (! juce::isPositiveAndBelow (index, store.getNumChildren()))
        return store;

    FileState fileState;
    auto result = startingPoint (store, fileState);
    // The child comes from the caller's list; in the re-read store it may sit elsewhere or be
    // gone.
    const auto found = findChosen (result, store.getChild (index), index);

    // Already gone: the re-read store is returned without writing.
    if (found < 0)
        return result;

    result.removeChild (found, nullptr);
    writeOver (result, fileState);
    return result;
}
