/*
 * Tests the editor's user presets: saving, applying and deleting them, reading the shared preset
 * file, and keeping changes that could not be written. Each test builds an EditorRig, drives its
 * editor through doSaveUserPreset, applyUserPreset and deleteUserPreset (often as "+Name"/"-Name"
 * steps through change), then compares the editor's list with what rig.user reads back from the
 * file. Failures come from a WritesFail scope, from FolderGone or from a nearly full tmpfs. The
 * tests then check the notice, that the file is untouched, and that unwrittenUserPresetChanges is
 * written by a later save or delete or when the editor closes. Several tests put two editors on
 * one file to check which of two changes to a name wins, judged by the userPresetSavedAt times.
 */
#include "PresetMenuTestRig.h"

#include "FailingWrites.h"
#include "support/SmallTmpfs.h"

#include <atomic>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using zivo::test::EditorRig;
using zivo::test::HostLog;
using zivo::test::WritesFail;

namespace
{
// Lets expectations read as names ({ "A", "B" }); an empty braced list gives an empty array, which
// the case tables use for "nothing stored".
juce::StringArray names (std::initializer_list<const char*> list)
{
    juce::StringArray result;
    for (auto* n : list)
        result.add (n);
    return result;
}

// Finds the parameter entry whose "id" property matches; with no such entry the JUCE lookup gives
// an invalid tree, whose property is a void var that casts to 0.
float storedValue (const juce::ValueTree& preset, const char* id)
{
    return (float) preset.getChildWithProperty ("id", id).getProperty ("value");
}

// The whole sound, the arpeggiator and volume included, set to values no default holds.
struct Sound
{
    // The parameter ID as the processor's parameter tree names it, and as rig.set and rig.value
    // take it.
    const char* id;
    // Two values that differ for each parameter: tests set a and save, then set b, so applying
    // must bring each parameter back from b to a.
    float a, b;
};

// Six parameters covering the arpeggiator, the volume and a switch-like value (JUNO_CHORUS 2.0),
// so a save or apply that skips any group fails on that id.
const Sound kSound[] = {
    { "HARMONICS", 0.25f, 0.75f }, { "ARP_ON", 1.0f, 0.0f },        { "ARP_BPM_OVERRIDE", 97.5f, 142.0f },
    { "ARP_RATE", 0.0f, 1.0f },    { "MASTER_VOLUME", 0.4f, 0.9f }, { "JUNO_CHORUS", 2.0f, 0.0f },
};

// While it lives the preset folder is away and a plain file stands in its place, so the folder
// cannot be created and the preset file is missing; afterwards the folder comes back as it was.
class FolderGone
{
public:
    // The order is required: the folder must be moved to "away" before a plain file can take its
    // path.
    explicit FolderGone (const juce::File& presetFile)
        : folder (presetFile.getParentDirectory()), away (folder.getSiblingFile ("away"))
    {
        // EXPECT rather than ASSERT, because a constructor cannot return from the test.
        EXPECT_TRUE (folder.moveFileTo (away));
        EXPECT_TRUE (folder.replaceWithText ("not a folder"));
    }

    // Undoes in reverse order, so the steps after this scope see the preset folder and its file
    // exactly as they were before.
    ~FolderGone()
    {
        EXPECT_TRUE (folder.deleteFile());
        EXPECT_TRUE (away.moveFileTo (folder));
    }

private:
    // folder is the preset file's parent; away is its sibling, where the folder waits meanwhile.
    juce::File folder, away;
};

// "+Name" saves the current sound as Name, "-Name" deletes the first listed preset of that name.
void change (TARNSynthZivoEditor& e, const juce::String& step)
{
    // Drops the sign: "+Night Bass" gives "Night Bass".
    const auto name = step.substring (1);

    // Any step without a leading "+" is a delete. indexOf gives -1 for a name that is not listed,
    // and IndexOutsideTheStoreDoesNothing checks that deleteUserPreset (-1) does nothing.
    if (step.startsWith ("+"))
        e.doSaveUserPreset (name);
    else
        e.deleteUserPreset (e.getUserPresetNames().indexOf (name));
}
} // namespace

// A save must store every parameter, list the name and show it, while leaving the sound, the
// factory selection and the host untouched.
TEST (UserPresetsInTheEditor, SaveWritesTheWholeSoundAndShowsItsNameWithoutTouchingTheSound)
{
    EditorRig rig;
    auto& e = *rig.editor;
    // Factory preset 6 is chosen first, so the checks below can see that a user save keeps the
    // factory index and the lit dot.
    e.applyPreset (6);
    for (const auto& s : kSound)
        rig.set (s.id, s.a);

    // The log starts only now, so it records just what the save sends to the host, and that must
    // be nothing.
    HostLog log (*rig.processor);
    e.doSaveUserPreset ("Night Bass");

    EXPECT_TRUE (log.events.empty());
    EXPECT_EQ (e.getUserPresetNames(), names ({ "Night Bass" }));
    EXPECT_EQ (rig.user.storedNames(), names ({ "Night Bass" }));
    // The editor must name the same file the rig reads, so every later comparison is on the one
    // shared file.
    EXPECT_EQ (e.getUserPresetsFile(), rig.user.presetFile());
    EXPECT_EQ (e.presetNameButton.currentUserPresetName, "Night Bass");
    EXPECT_EQ (e.currentPresetIndex, 6);
    EXPECT_EQ (e.presetDots.selectedIndex, 6);

    const auto stored = rig.user.storedPresets().getChild (0);
    // The stored tree must hold exactly 25 children; a save that dropped or added a parameter
    // entry changes the count.
    EXPECT_EQ (stored.getNumChildren(), 25);
    for (const auto& s : kSound)
        EXPECT_FLOAT_EQ (storedValue (stored, s.id), s.a) << s.id;
}

// Saving a name that is already listed removes the old entry and appends the new one, and names
// are compared case by case.
TEST (UserPresetsInTheEditor, SavingAnExistingNameMovesItToTheEndAndTheComparisonIsExact)
{
    EditorRig rig;
    auto& e = *rig.editor;

    rig.set ("HARMONICS", 0.1f);
    e.doSaveUserPreset ("Zivo");
    e.doSaveUserPreset ("Other");
    rig.set ("HARMONICS", 0.6f);
    e.doSaveUserPreset ("Zivo");
    // "zivo" differs from "Zivo" only in case, so it must be a third preset and not a replacement.
    e.doSaveUserPreset ("zivo");

    // Traced: Zivo, Other; saving Zivo again gives Other, Zivo; saving zivo gives Other, Zivo,
    // zivo.
    EXPECT_EQ (e.getUserPresetNames(), names ({ "Other", "Zivo", "zivo" }));
    EXPECT_EQ (rig.user.storedNames(), names ({ "Other", "Zivo", "zivo" }));
    // Child 1 is the second "Zivo", so it must hold the later 0.6 and not the first save's 0.1.
    EXPECT_FLOAT_EQ (storedValue (rig.user.storedPresets().getChild (1), "HARMONICS"), 0.6f);
}

// Applying a user preset sets every saved parameter without gestures, and leaves the factory
// selection where applyPreset put it.
TEST (UserPresetsInTheEditor, ApplySetsEveryParameterWithoutGesturesAndKeepsTheLitDot)
{
    EditorRig rig;
    auto& e = *rig.editor;
    for (const auto& s : kSound)
        rig.set (s.id, s.a);
    e.doSaveUserPreset ("Mine");

    // Factory preset 2 is chosen after the save, so the user preset's apply must not move the
    // index or the dot back.
    e.applyPreset (2);
    for (const auto& s : kSound)
        rig.set (s.id, s.b);

    // The log starts just before the apply, so touched and gestures describe only what
    // applyUserPreset sent.
    HostLog log (*rig.processor);
    e.applyUserPreset (0);

    for (const auto& s : kSound)
    {
        EXPECT_FLOAT_EQ (rig.value (s.id), s.a) << s.id;
        // Each parameter must reach the host as a change, even though no gesture surrounds it.
        EXPECT_TRUE (log.touched (s.id)) << s.id;
    }
    EXPECT_TRUE (log.gestures().isEmpty());
    EXPECT_EQ (e.presetNameButton.currentUserPresetName, "Mine");
    // Both the name button's factory index and the processor's factoryPresetIndex must still be 2
    // after the user preset is applied.
    EXPECT_EQ (e.presetNameButton.factoryIndex, 2);
    EXPECT_EQ (e.presetDots.selectedIndex, 2);
    EXPECT_EQ (e.currentPresetIndex, 2);
    EXPECT_EQ (rig.processor->factoryPresetIndex.load(), 2);
}

// Applying must copy values into the live state and not tie the live tree to the stored one.
TEST (UserPresetsInTheEditor, StoredPresetsNeverShareTheLiveTree)
{
    EditorRig rig;
    auto& e = *rig.editor;
    rig.set ("HARMONICS", 0.2f);
    e.doSaveUserPreset ("First");
    e.applyUserPreset (0);

    // Moving a control after applying must not reach the stored preset, in memory or on disk.
    rig.set ("HARMONICS", 0.9f);
    // Saving and then deleting "Second" forces a write of the file, so the disk copy is checked
    // after the control has moved as well.
    e.doSaveUserPreset ("Second");
    // Index 1 is "Second", which leaves "First" as the only preset, for both checks below.
    e.deleteUserPreset (1);

    EXPECT_FLOAT_EQ (storedValue (e.userPresets.getChild (0), "HARMONICS"), 0.2f);
    EXPECT_FLOAT_EQ (storedValue (rig.user.storedPresets().getChild (0), "HARMONICS"), 0.2f);
}

// -1, 2 and 99 lie below, just past and far past the two listed presets. Each must leave the
// names, the file's bytes, the shown name and the host log as they were.
TEST (UserPresetsInTheEditor, IndexOutsideTheStoreDoesNothing)
{
    EditorRig rig;
    auto& e = *rig.editor;
    e.doSaveUserPreset ("A");
    e.doSaveUserPreset ("B");
    // Set by hand so that a stray delete, which would clear the shown name, becomes visible.
    e.presetNameButton.currentUserPresetName = "B";
    const auto fileBefore = rig.user.presetFile().loadFileAsString();

    // A fresh log for each index, so an event caused by one index cannot be blamed on another.
    for (const int index : { -1, 2, 99 })
    {
        HostLog log (*rig.processor);
        e.applyUserPreset (index);
        e.deleteUserPreset (index);

        EXPECT_TRUE (log.events.empty()) << index;
        EXPECT_EQ (e.getUserPresetNames(), names ({ "A", "B" }));
        EXPECT_EQ (rig.user.presetFile().loadFileAsString(), fileBefore);
        EXPECT_EQ (e.presetNameButton.currentUserPresetName, "B");
    }
}

// Deleting clears the shown name only when the deleted preset is the shown one; the sound and the
// host stay untouched either way.
TEST (UserPresetsInTheEditor, DeleteClearsTheShownNameOnlyForThatPresetAndKeepsTheSound)
{
    // deleted is the list index removed; shownAfter is the name the button must show afterwards.
    struct Case
    {
        int deleted;
        const char* shownAfter;
    };

    // The list is Other, Keep: deleting 1 removes the shown "Keep" and clears the name; deleting 0
    // removes "Other" and leaves "Keep" shown.
    for (const auto& c : { Case { 1, "" }, Case { 0, "Keep" } })
    {
        EditorRig rig;
        auto& e = *rig.editor;
        e.doSaveUserPreset ("Other");
        rig.set ("HARMONICS", 0.45f);
        e.doSaveUserPreset ("Keep");
        ASSERT_EQ (e.presetNameButton.currentUserPresetName, "Keep");

        // No host events may come from a delete, and HARMONICS must stay at 0.45.
        HostLog log (*rig.processor);
        e.deleteUserPreset (c.deleted);

        EXPECT_TRUE (log.events.empty());
        EXPECT_FLOAT_EQ (rig.value ("HARMONICS"), 0.45f);
        EXPECT_EQ (e.presetNameButton.currentUserPresetName, c.shownAfter);
        EXPECT_EQ (e.getUserPresetNames().size(), 1);
        EXPECT_EQ (rig.user.storedNames(), e.getUserPresetNames());
    }
}

// Two editors on one file must never overwrite each other's saves.
TEST (UserPresetsInTheEditor, TwoEditorsSavingInTurnKeepBothPresets)
{
    EditorRig first;
    TARNSynthZivoProcessor otherProcessor;
    // The second editor has no rig of its own, yet its saves reach first.user's file, as the
    // stored names show.
    TARNSynthZivoEditor other (otherProcessor);

    first.editor->doSaveUserPreset ("From the first");
    // Each save keeps what the other editor wrote, so the file ends with all three presets in the
    // order they were saved.
    other.doSaveUserPreset ("From the second");
    first.editor->doSaveUserPreset ("First again");

    EXPECT_EQ (first.user.storedNames(), names ({ "From the first", "From the second", "First again" }));
    EXPECT_EQ (first.editor->getUserPresetNames(), first.user.storedNames());

    // Deleting in one editor what it still lists keeps what the other saved meanwhile.
    other.deleteUserPreset (0);
    // Index 0 in other's list is "From the first"; only that entry goes, and "First again", saved
    // after other's last write, stays.
    EXPECT_EQ (first.user.storedNames(), names ({ "From the second", "First again" }));
}

// Opening an editor with no preset file lists nothing and creates no folder; a rebuilt editor
// reads back what was saved.
TEST (UserPresetsInTheEditor, NewEditorReadsTheFileAndNoFileMeansNoFolder)
{
    EditorRig rig;
    EXPECT_TRUE (rig.editor->getUserPresetNames().isEmpty());
    // Merely opening the editor must not create the preset folder under the user folder.
    EXPECT_FALSE (rig.user.folder.getChildFile ("CorvinTessalyAudio").exists());

    rig.editor->doSaveUserPreset ("Kept");
    // The rebuilt editor must read the file; its shown name is empty because it has neither
    // applied nor saved anything.
    rig.rebuildEditor();
    EXPECT_EQ (rig.editor->getUserPresetNames(), names ({ "Kept" }));
    EXPECT_TRUE (rig.editor->presetNameButton.currentUserPresetName.isEmpty());
}

// A file cut off mid-tag lists nothing. The next save writes a new file holding only the new
// preset, and keeps the old text byte for byte beside it.
TEST (UserPresetsInTheEditor, UnreadableFileIsKeptAsideWhenTheNextPresetIsSaved)
{
    EditorRig rig;
    // The folder is made by hand, since opening an editor does not make it.
    ASSERT_TRUE (rig.user.presetFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (rig.user.presetFile().replaceWithText ("<TARNUserPresets><Parameters userPresetName=\"Half"));
    rig.rebuildEditor();
    EXPECT_TRUE (rig.editor->getUserPresetNames().isEmpty());

    rig.editor->doSaveUserPreset ("New");

    EXPECT_EQ (rig.user.storedNames(), names ({ "New" }));
    // The unreadable text is moved to this fixed sibling name rather than being thrown away.
    const auto aside = rig.user.presetFile().getSiblingFile ("UserPresets (unreadable).xml");
    EXPECT_EQ (aside.loadFileAsString(), "<TARNUserPresets><Parameters userPresetName=\"Half");
}

namespace
{
// While it lives, lets whatever waits to open `pipe` go on, again and again, once `boundMs` has
// passed: a writer that opens and closes at once lets a reader waiting in open() go on and read
// an end. A window that waits on a pipe fails its case instead of hanging the test program.
class PipeWatchdog
{
public:
    // The thread starts when the watchdog is built and checks about every 10 ms. A non-blocking
    // write-only open of a FIFO succeeds only while some reader has it open, so a success means
    // something was waiting on the pipe.
    PipeWatchdog (const juce::File& pipe, int boundMs)
        : thread ([this, path = pipe.getFullPathName().toStdString(), boundMs]
          {
              const auto start = juce::Time::getMillisecondCounter();
              while (! done)
              {
                  // Unsigned subtraction of the millisecond counters stays right even if the
                  // counter wraps between the two reads.
                  if (juce::Time::getMillisecondCounter() - start >= (juce::uint32) boundMs)
                      if (const int writer = ::open (path.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
                      {
                          // Set before the close, so a test that reads hadToLetItGo after the
                          // watchdog is gone sees that the pipe had to be let go.
                          hadToLetGo = true;
                          ::close (writer);
                      }
                  juce::Thread::sleep (10);
              }
          })
    {
    }

    // The thread notices done within one 10 ms sleep, and join keeps it from outliving the members
    // it reads.
    ~PipeWatchdog()
    {
        done = true;
        thread.join();
    }

    bool hadToLetItGo() const { return hadToLetGo; }

private:
    // Declared before thread, so both flags are set up before the thread starts and reads them.
    std::atomic<bool> done { false }, hadToLetGo { false };
    std::thread thread;
};
} // namespace

// A preset file is passed from user to user. Whatever its DOCTYPE names outside it (a pipe that
// would block the window from opening, a file whose entity would name a preset) is never opened,
// and a pipe in the file's own place is no preset file: it lists nothing, a save is told and
// kept, and the pipe is left as it is. The window opens at once either way.
TEST (UserPresetsInTheEditor, EditorOpensAtOnceAndReadsNothingOutsideThePresetFile)
{
    // Two cases hide something behind the DOCTYPE: a FIFO, or a DTD file that defines an entity.
    // The third puts a FIFO at the preset file's own path.
    enum class Outside { pipeNamedByTheDoctype, fileNamedByTheDoctype, pipeInThePresetFilesPlace };

    struct Case
    {
        const char* what;
        Outside outside;
        juce::StringArray listed;
    };

    // The DOCTYPE cases expect one preset listed under the name "leak", never the entity's
    // "FROM-OUTSIDE". The case with a pipe in place lists nothing.
    const Case cases[] = {
        { "the DOCTYPE names a pipe", Outside::pipeNamedByTheDoctype, names ({ "leak" }) },
        { "the DOCTYPE names a file with an entity", Outside::fileNamedByTheDoctype, names ({ "leak" }) },
        { "a pipe in the preset file's place", Outside::pipeInThePresetFilesPlace, {} },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        const auto file = rig.user.presetFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        // When the pipe stands in the file's place, the preset file and the pipe are one and the
        // same path.
        const bool pipeInPlace = c.outside == Outside::pipeInThePresetFilesPlace;
        const auto pipe = pipeInPlace ? file : rig.user.folder.getChildFile ("pipe");
        // outside is what the DOCTYPE names: the DTD file in its own case, otherwise the pipe.
        const auto outside = c.outside == Outside::fileNamedByTheDoctype ? rig.user.folder.getChildFile ("outside.dtd") : pipe;

        if (c.outside == Outside::fileNamedByTheDoctype)
        {
            ASSERT_TRUE (outside.replaceWithText ("<!ENTITY leak \"FROM-OUTSIDE\">"));
        }
        else
        {
            // With no writer, opening this FIFO to read blocks, which is exactly the hang the
            // watchdog breaks.
            ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0644), 0);
        }

        // The XML text is written only when the preset path is a real file; the DOCTYPE's SYSTEM
        // identifier is outside's full path.
        if (! pipeInPlace)
        {
            ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                               "<!DOCTYPE TARNUserPresets SYSTEM \"" + outside.getFullPathName() + "\">\n"
                                               "<TARNUserPresets><Parameters userPresetName=\"&leak;\"/></TARNUserPresets>"));
        }

        {
            // Both the editor's reading and its save happen inside this scope. The watchdog lets
            // any reader go after 3 s and is joined before the checks that follow.
            PipeWatchdog watchdog (pipe, 3000);
            rig.rebuildEditor();
            EXPECT_EQ (rig.editor->getUserPresetNames(), c.listed) << c.what;
            rig.editor->doSaveUserPreset ("A");
            // A let-go means the editor opened the pipe and waited on it for longer than the
            // bound.
            EXPECT_FALSE (watchdog.hadToLetItGo()) << c.what << ": the window waited on the pipe";
        }

        // The list must gain "A" in every case, in the pipe case too: an unwritten save still
        // stays in the editor's list.
        auto listedAfter = c.listed;
        listedAfter.add ("A");
        EXPECT_EQ (rig.editor->getUserPresetNames(), listedAfter) << c.what;

        // lstat checks the path itself, so a pipe swapped for a file, or for a link to one, fails
        // the check.
        if (pipeInPlace)
        {
            // The continue below also skips the file reads further down, which on a pipe with no
            // writer would block.
            struct stat st {};
            EXPECT_EQ (::lstat (file.getFullPathName().toRawUTF8(), &st), 0);
            EXPECT_TRUE (S_ISFIFO (st.st_mode)) << "the pipe was replaced";
            // Exactly one entry in the folder means that neither a lock file nor a set-aside copy
            // was made beside the pipe.
            EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1)
                << "something was made beside the pipe";
            EXPECT_TRUE (rig.editor->presetNotice.isVisible());
            EXPECT_TRUE (rig.editor->presetNotice.message.contains (file.getFullPathName() + " is not a plain file"))
                << rig.editor->presetNotice.message;
            EXPECT_EQ (rig.editor->unwrittenUserPresetChanges.size(), 1u);
            // One unwritten change: the save of "A", kept until the file can be written.
            continue;
        }

        // A save keeps what the window read, and nothing it was not to read.
        const auto text = file.loadFileAsString();
        // The entity's replacement text must not reach the file that the save writes back.
        EXPECT_FALSE (text.contains ("FROM-OUTSIDE")) << c.what << "\n" << text;
        EXPECT_EQ (rig.user.storedNames(), listedAfter) << c.what;
    }
}

// A file whose root has the legacy type still loads, and a save writes that same root type back
// rather than renaming it.
TEST (UserPresetsInTheEditor, LegacyRootLoadsAndIsWrittenBack)
{
    EditorRig rig;
    juce::ValueTree legacy ("DunmirZivoUserPresets");
    auto preset = rig.processor->parameters.copyState();
    preset.setProperty ("userPresetName", "Old", nullptr);
    legacy.addChild (preset, -1, nullptr);
    // The rig writes the file directly, as another program would, before the editor reads it.
    ASSERT_TRUE (rig.user.writePresets (legacy));

    rig.rebuildEditor();
    EXPECT_EQ (rig.editor->getUserPresetNames(), names ({ "Old" }));
    rig.editor->doSaveUserPreset ("New");

    // The root keeps its legacy type after the save, and the old preset keeps its place ahead of
    // the new one.
    EXPECT_TRUE (rig.user.storedPresets().hasType ("DunmirZivoUserPresets"));
    EXPECT_EQ (rig.user.storedNames(), names ({ "Old", "New" }));
}

// A preset entry whose type is not "Parameters" still applies its values, and the host state saved
// afterwards still restores in a new instance.
TEST (UserPresetsInTheEditor, PresetOfAnotherTypeAppliesItsValuesAndTheStateStillRestores)
{
    EditorRig rig;
    juce::ValueTree store ("TARNUserPresets");
    auto odd = rig.processor->parameters.copyState();
    // copyPropertiesAndChildrenFrom keeps every parameter entry but not the type, so only the
    // tree's type differs from a normal preset.
    juce::ValueTree renamed ("Edited");
    renamed.copyPropertiesAndChildrenFrom (odd, nullptr);
    renamed.setProperty ("userPresetName", "Hand made", nullptr);
    renamed.getChildWithProperty ("id", "HARMONICS").setProperty ("value", 0.66f, nullptr);
    store.addChild (renamed, -1, nullptr);
    // A second entry with neither a name nor parameters, to check how such an entry is listed and
    // applied.
    store.addChild (juce::ValueTree ("Parameters"), -1, nullptr); // nameless and empty
    ASSERT_TRUE (rig.user.writePresets (store));
    rig.rebuildEditor();

    // Listed in file order, the nameless entry as an empty string.
    EXPECT_EQ (rig.editor->getUserPresetNames(), names ({ "Hand made", "" }));
    rig.editor->applyUserPreset (0);
    EXPECT_NEAR (rig.value ("HARMONICS"), 0.66f, 1.0e-6f);
    // The live state keeps its own type, so the stored type "Edited" never reaches the state the
    // host saves.
    EXPECT_EQ (rig.processor->parameters.state.getType().toString(), "Parameters");

    // The host's saved state still restores into a fresh instance.
    juce::MemoryBlock block;
    // A save and restore through a fresh processor proves that the applied value survives the
    // host's round trip.
    rig.processor->getStateInformation (block);
    TARNSynthZivoProcessor fresh;
    fresh.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_NEAR (fresh.parameters.getRawParameterValue ("HARMONICS")->load(), 0.66f, 1.0e-6f);

    // A nameless preset shows an empty name, which the display takes as no user preset.
    rig.editor->applyUserPreset (1);
    EXPECT_TRUE (rig.editor->presetNameButton.currentUserPresetName.isEmpty());
}

// Values that do not parse as finite numbers apply as each parameter's default; one bad value does
// not stop the others.
TEST (UserPresetsInTheEditor, ValuesThatAreNotNumbersApplyAsDefaultsNeverAsNaN)
{
    EditorRig rig;
    juce::ValueTree store ("TARNUserPresets");
    auto broken = rig.processor->parameters.copyState();
    broken.setProperty ("userPresetName", "Broken", nullptr);
    // "nan", "inf" and "lots" are three ways for a value to fail: a NaN, an infinity and text that
    // is no number.
    broken.getChildWithProperty ("id", "WIDTH").setProperty ("value", "nan", nullptr);
    broken.getChildWithProperty ("id", "SAT_MIX").setProperty ("value", "inf", nullptr);
    broken.getChildWithProperty ("id", "WARMTH").setProperty ("value", "lots", nullptr);
    broken.getChildWithProperty ("id", "HARMONICS").setProperty ("value", 0.4f, nullptr);
    store.addChild (broken, -1, nullptr);
    ASSERT_TRUE (rig.user.writePresets (store));
    rig.rebuildEditor();

    rig.editor->applyUserPreset (0);
    EXPECT_NEAR (rig.value ("HARMONICS"), 0.4f, 1.0e-6f);
    // HARMONICS taking 0.4 shows that the good value was applied alongside the three bad ones.
    for (const char* id : { "WIDTH", "SAT_MIX", "WARMTH" })
        EXPECT_EQ (rig.value (id), 0.0f) << id; // their defaults
}

// Changes made while writes fail stay in the editor's list, keep their order, and go out with the
// next write that succeeds.
TEST (UserPresetsInTheEditor, ChangesThatCouldNotBeWrittenAreWrittenInOrderByTheNextSaveOrDelete)
{
    struct Case
    {
        // before runs with normal writes, whileWritesFail inside a WritesFail scope, after once
        // writes work again.
        std::vector<juce::String> before, whileWritesFail, after;
        // shownMeanwhile is the editor's list after the failed steps; storedAfter must match both
        // the file and the list at the end.
        juce::StringArray shownMeanwhile, storedAfter;
    };

    // Traced, last case: OLD, X; then -X, +X, +A fail, so the list is OLD, X, A while the file
    // stays OLD, X; then -OLD writes X, A.
    const Case cases[] = {
        { { "+OLD" }, { "+A" }, { "+B" }, names ({ "OLD", "A" }), names ({ "OLD", "A", "B" }) },
        { { "+OLD", "+X" }, { "-X" }, { "+B" }, names ({ "OLD" }), names ({ "OLD", "B" }) },
        { { "+OLD", "+X" }, { "-X" }, { "-OLD" }, names ({ "OLD" }), {} },
        { { "+OLD" }, { "+A", "-A" }, { "+B" }, names ({ "OLD" }), names ({ "OLD", "B" }) },
        { { "+OLD", "+X" }, { "-X", "+X", "+A" }, { "-OLD" }, names ({ "OLD", "X", "A" }), names ({ "X", "A" }) },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        auto& e = *rig.editor;
        for (const auto& step : c.before)
            change (e, step);
        // The file as it was before the failing steps; it must still read this way after them.
        const auto before = rig.user.storedNames();

        {
            // The scope ends before the checks, so the steps in after write normally.
            WritesFail failing;
            for (const auto& step : c.whileWritesFail)
                change (e, step);
        }

        // Joins the failed steps for messages, for example "-X +X +A".
        const auto what = juce::StringArray (c.whileWritesFail.data(), (int) c.whileWritesFail.size()).joinIntoString (" ");
        // The editor lists the failed changes as if they had been written, while the file stays as
        // it was.
        EXPECT_EQ (e.getUserPresetNames(), c.shownMeanwhile) << what;
        EXPECT_EQ (rig.user.storedNames(), before) << what;

        for (const auto& step : c.after)
            change (e, step);

        EXPECT_EQ (rig.user.storedNames(), c.storedAfter) << what;
        EXPECT_EQ (e.getUserPresetNames(), c.storedAfter) << what;
    }
}

// A change kept after a failed write must merge with a preset that another editor wrote meanwhile,
// not overwrite it.
TEST (UserPresetsInTheEditor, UnwrittenPresetAndOneSavedMeanwhileByAnotherEditorBothSurvive)
{
    EditorRig first;
    TARNSynthZivoProcessor otherProcessor;
    TARNSynthZivoEditor second (otherProcessor);

    // "OLD" is written normally, so the file exists before the failing save.
    first.editor->doSaveUserPreset ("OLD");
    first.set ("HARMONICS", 0.3f);
    {
        WritesFail failing;
        // The failed save keeps HARMONICS at 0.3, the sound at the time of the save.
        first.editor->doSaveUserPreset ("A");
    }
    // The shown name follows the save even though it was not written.
    EXPECT_EQ (first.editor->presetNameButton.currentUserPresetName, "A");

    // The second editor's write goes through, so "C" reaches the file while "A" is still
    // unwritten.
    second.doSaveUserPreset ("C");
    first.set ("HARMONICS", 0.8f);
    // This write takes the kept "A" along: the file becomes OLD, C, A, B.
    first.editor->doSaveUserPreset ("B");

    EXPECT_EQ (first.user.storedNames(), names ({ "OLD", "C", "A", "B" }));
    EXPECT_EQ (first.editor->getUserPresetNames(), first.user.storedNames());
    // Child 2 is "A", and it must hold 0.3, the sound when it was saved, not the 0.8 that was set
    // before "B".
    EXPECT_FLOAT_EQ (storedValue (first.user.storedPresets().getChild (2), "HARMONICS"), 0.3f);

    // Once written, "A" is no longer this editor's to write again: deleted elsewhere, it stays deleted.
    second.doSaveUserPreset ("D");
    second.deleteUserPreset (second.getUserPresetNames().indexOf ("A"));
    // This save must not write "A" again, because "A" left the first editor's unwritten changes
    // once it had been written.
    first.editor->doSaveUserPreset ("E");
    EXPECT_EQ (first.user.storedNames(), names ({ "OLD", "C", "B", "D", "E" }));
}

// Changes made while the folder is missing must apply to the presets as last read, picking the
// same entries even when two share a name.
TEST (UserPresetsInTheEditor, WhileTheFolderIsGoneChangesStartFromTheFileAsLastRead)
{
    // A file edited by hand: two presets of one name, told apart by their sound.
    EditorRig rig;
    juce::ValueTree store ("TARNUserPresets");
    // Two entries named "Bass" that differ only in HARMONICS, so which one survives shows whether
    // the right one was deleted.
    for (auto [name, harmonics] : { std::pair { "Bass", 0.1f }, { "Bass", 0.2f }, { "X", 0.3f } })
    {
        auto preset = rig.processor->parameters.copyState();
        preset.setProperty ("userPresetName", name, nullptr);
        preset.getChildWithProperty ("id", "HARMONICS").setProperty ("value", harmonics, nullptr);
        store.addChild (preset, -1, nullptr);
    }
    ASSERT_TRUE (rig.user.writePresets (store));
    rig.rebuildEditor();
    auto& e = *rig.editor;

    {
        // Both deletes fail here, because a plain file stands where the folder should be.
        FolderGone gone (rig.user.presetFile());
        // Index 0 is the first "Bass" (0.2 is the second). After this delete, index 1 is "X".
        e.deleteUserPreset (0); // the first "Bass"
        e.deleteUserPreset (1); // "X"
        EXPECT_FALSE (rig.user.presetFile().exists());
    }

    // In memory, the second "Bass" at 0.2 is all that is left.
    ASSERT_EQ (e.getUserPresetNames(), names ({ "Bass" }));
    EXPECT_FLOAT_EQ (storedValue (e.userPresets.getChild (0), "HARMONICS"), 0.2f);

    // With the folder back, this save writes the kept deletes as well: the 0.1 "Bass" and "X" are
    // removed and "N" is added.
    e.doSaveUserPreset ("N");
    EXPECT_EQ (rig.user.storedNames(), names ({ "Bass", "N" }));
    EXPECT_FLOAT_EQ (storedValue (rig.user.storedPresets().getChild (0), "HARMONICS"), 0.2f);
}

// Destroying the editor writes the kept changes once more; if that write fails too, the file stays
// as it was.
TEST (UserPresetsInTheEditor, ClosingTheEditorTriesOnceMoreToWriteWhatCouldNotBeWritten)
{
    for (const bool writableAgain : { true, false })
    {
        EditorRig rig;
        rig.editor->doSaveUserPreset ("OLD");
        rig.set ("HARMONICS", 0.7f);
        bool told = false;

        {
            // The kept changes: save "A" at 0.7, then delete index 0, which is "OLD".
            WritesFail failing;
            rig.editor->doSaveUserPreset ("A");
            rig.editor->deleteUserPreset (0);
            told = rig.editor->presetNotice.isVisible();

            // When the file should stay unwritable, the editor is destroyed inside the failing
            // scope, so its closing write fails as well.
            if (! writableAgain)
                rig.editor.reset();
        }

        // The notice must have been shown by the failed writes, before any closing.
        EXPECT_TRUE (told) << writableAgain;
        EXPECT_EQ (rig.user.storedNames(), names ({ "OLD" })) << writableAgain;
        // In the unwritable case this resets an editor that is already gone, and so does nothing.
        rig.editor.reset(); // as a host closes the plug-in window

        // When the file is writable again, closing writes "A" in place of "OLD"; otherwise "OLD"
        // stays.
        EXPECT_EQ (rig.user.storedNames(), writableAgain ? names ({ "A" }) : names ({ "OLD" })) << writableAgain;
        if (writableAgain)
        {
            EXPECT_FLOAT_EQ (storedValue (rig.user.storedPresets().getChild (0), "HARMONICS"), 0.7f);
        }
    }
}

// A save must write the file even when the editor's own list already holds the same name and
// sound, as when the file was deleted or damaged since.
TEST (UserPresetsInTheEditor, SavingOverAMissingOrDamagedFileWritesIt)
{
    // The empty string stands for a deleted file; "garbage" for one replaced by text that is not a
    // preset file.
    for (const juce::String damage : { "", "garbage" })
    {
        EditorRig rig;
        auto& e = *rig.editor;
        rig.set ("HARMONICS", 0.35f);
        e.doSaveUserPreset ("X");

        const auto file = rig.user.presetFile();
        // The case picks the damage: delete the file, or overwrite it with the text.
        ASSERT_TRUE (damage.isEmpty() ? file.deleteFile() : file.replaceWithText (damage));

        // The same sound under the same name: the window's own list already holds it.
        e.doSaveUserPreset ("X");

        // Only "X" is stored, at its 0.35: a damaged file is set aside, not merged.
        EXPECT_EQ (rig.user.storedNames(), names ({ "X" })) << damage;
        EXPECT_FLOAT_EQ (storedValue (rig.user.storedPresets().getChild (0), "HARMONICS"), 0.35f);
        // Nothing is kept unwritten: the save reached the file.
        EXPECT_TRUE (e.unwrittenUserPresetChanges.empty());
        // Only a damaged file leaves a set-aside copy; a deleted one has nothing to keep.
        if (damage.isNotEmpty())
        {
            EXPECT_EQ (file.getSiblingFile ("UserPresets (unreadable).xml").loadFileAsString(), damage);
        }
    }
}

// One table of cases decides, for changes to one name from two windows or another program, which
// change counts as later when kept changes are finally written.
TEST (UserPresetsInTheEditor, ChangeThatCouldNotBeWrittenDoesNotUndoALaterOneFromAnotherEditor)
{
    // Two windows on one file. Each step: which window ('F': another program, whose clock runs an
    // hour ahead, writing the file), how its write goes, the change, and for a save the sound it
    // saves (one parameter set to a value).
    enum class Write { goesThrough, fails, folderGone };

    // window is 'A', 'B' or 'F'. The step first sets parameter id to value on that window's
    // processor, then makes the change under the chosen kind of write.
    struct Step
    {
        char window;
        Write write;
        const char* change;
        float value = 0.0f;
        const char* id = "HARMONICS";
    };

    // id is the parameter whose stored value is compared with storedBass.
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        juce::StringArray stored; // as the file holds it and the window of the last step lists it
        float storedBass;         // the stored "Bass" preset's value of `id`, when there is one
        const char* id = "HARMONICS";
    };

    // Short aliases, so each table row fits on a line.
    constexpr auto ok = Write::goesThrough, fails = Write::fails, folderGone = Write::folderGone;

    // Traced, "both fail to save Bass": A keeps Bass at 0.3 and B keeps Bass at 0.5. A's save of
    // Other writes Bass (0.3) and Other; B's later save of Y writes its Bass (0.5), which moves to
    // the end: Other, Bass, Y.
    const Case cases[] = {
        { "a failed delete, then the other saves a new Bass",
          { { 'A', ok, "+Bass", 0.1f }, { 'A', fails, "-Bass" }, { 'B', ok, "+Bass", 0.5f }, { 'A', ok, "+Other", 0.9f } },
          names ({ "Bass", "Other" }), 0.5f },
        { "a failed save, then the other saves Bass",
          { { 'A', ok, "+Bass", 0.1f }, { 'A', fails, "+Bass", 0.3f }, { 'B', ok, "+Bass", 0.5f }, { 'A', ok, "+Other", 0.9f } },
          names ({ "Bass", "Other" }), 0.5f },
        { "a failed save, the other saves Bass, then another failed write",
          { { 'A', ok, "+Bass", 0.1f }, { 'A', fails, "+Bass", 0.3f }, { 'B', ok, "+Bass", 0.5f },
            { 'A', fails, "+Y", 0.6f }, { 'A', ok, "+Other", 0.9f } },
          names ({ "Bass", "Y", "Other" }), 0.5f },
        { "the other saves Bass, then a failed save of Bass: that one is later",
          { { 'A', ok, "+Bass", 0.1f }, { 'B', ok, "+Bass", 0.5f }, { 'A', fails, "+Bass", 0.3f }, { 'A', ok, "+Other", 0.9f } },
          names ({ "Bass", "Other" }), 0.3f },
        { "two failed saves of one name: the second replaces the first",
          { { 'A', fails, "+Bass", 0.3f }, { 'A', fails, "+Bass", 0.4f }, { 'A', ok, "+Other", 0.9f } },
          names ({ "Bass", "Other" }), 0.4f },
        { "one window saves Bass again while the folder is gone: its later save wins over its own earlier one",
          { { 'A', ok, "+Bass", 3.217f, "AMP_DECAY" }, { 'A', folderGone, "+Bass", 1.2f, "AMP_DECAY" }, { 'A', ok, "+Other", 0.9f } },
          names ({ "Bass", "Other" }), 1.2f, "AMP_DECAY" },
        { "the other saves Bass, then a failed save of Bass while the folder is gone: that one is later",
          { { 'B', ok, "+Bass", 0.5f }, { 'A', folderGone, "+Bass", 0.3f }, { 'A', ok, "+Other", 0.9f } },
          names ({ "Bass", "Other" }), 0.3f },
        { "both fail to save Bass, the earlier writes first: the later still wins",
          { { 'A', fails, "+Bass", 0.3f }, { 'B', fails, "+Bass", 0.5f }, { 'A', ok, "+Other", 0.9f }, { 'B', ok, "+Y", 0.6f } },
          names ({ "Other", "Bass", "Y" }), 0.5f },
        { "a failed save, the other saves Bass later and deletes it: it stays deleted",
          { { 'A', fails, "+Bass", 0.3f }, { 'B', ok, "+Bass", 0.5f }, { 'A', fails, "+Y", 0.6f }, { 'B', ok, "-Bass" },
            { 'A', ok, "+Other", 0.9f } },
          names ({ "Y", "Other" }), 0.0f },
        { "a failed save, the other saves Bass later and deletes it, with no write between: it stays deleted",
          { { 'A', fails, "+Bass", 0.3f }, { 'B', ok, "+Bass", 0.5f }, { 'B', ok, "-Bass" }, { 'A', ok, "+Other", 0.9f } },
          names ({ "Other" }), 0.0f },
        { "a failed save of a listed Bass, then the other deletes it: it stays deleted",
          { { 'A', ok, "+Bass", 0.1f }, { 'B', ok, "+Z", 0.2f }, { 'A', fails, "+Bass", 0.3f }, { 'B', ok, "-Bass" },
            { 'A', ok, "+Other", 0.9f } },
          names ({ "Z", "Other" }), 0.0f },
        { "the other saves Bass, then a failed delete of Bass from a list out of date: the delete is later",
          { { 'A', ok, "+Bass", 0.1f }, { 'B', ok, "+Bass", 0.5f }, { 'A', fails, "-Bass" }, { 'A', ok, "+Other", 0.9f } },
          names ({ "Other" }), 0.0f },
        { "the other saves Bass, then a delete of Bass from a list out of date",
          { { 'A', ok, "+Bass", 0.1f }, { 'B', ok, "+Bass", 0.5f }, { 'A', ok, "-Bass" }, { 'A', ok, "+Other", 0.9f } },
          names ({ "Other" }), 0.0f },
        { "a Bass stamped an hour ahead, listed, then a failed save of Bass: the save is later",
          { { 'F', ok, "+Bass", 0.5f }, { 'A', ok, "+Other", 0.9f }, { 'A', fails, "+Bass", 0.3f }, { 'A', ok, "+Y", 0.6f } },
          names ({ "Other", "Bass", "Y" }), 0.3f },
        { "a Bass stamped an hour ahead, listed, then a save of Bass",
          { { 'F', ok, "+Bass", 0.5f }, { 'A', ok, "+Other", 0.9f }, { 'A', ok, "+Bass", 0.3f } },
          names ({ "Other", "Bass" }), 0.3f },
    };

    // A fresh rig and a second editor on each case, so no kept change or stamp carries over from
    // one case to the next.
    for (const auto& c : cases)
    {
        EditorRig a;
        TARNSynthZivoProcessor otherProcessor;
        // b opens on its own processor, yet writes a's file, as the checks on a.user show.
        auto b = zivo::test::openEditor (otherProcessor);

        for (const auto& step : c.steps)
        {
            // An 'F' step replaces the whole file with one preset, written directly by the rig and
            // not through either editor.
            if (step.window == 'F')
            {
                // Another program whose clock runs an hour ahead writes the file: one preset.
                auto preset = otherProcessor.parameters.copyState();
                // The name comes from the step without its sign, so "+Bass" gives "Bass".
                preset.setProperty ("userPresetName", juce::String (step.change).substring (1), nullptr);
                // 3600 * 1000 ms puts the stamp one hour ahead of this clock.
                preset.setProperty ("userPresetSavedAt", juce::Time::currentTimeMillis() + 3600 * 1000, nullptr);
                preset.getChildWithProperty ("id", step.id).setProperty ("value", step.value, nullptr);
                juce::ValueTree store ("TARNUserPresets");
                store.addChild (preset, -1, nullptr);
                ASSERT_TRUE (a.user.writePresets (store));
                continue;
            }

            // The step's window selects both the processor to set and the editor that makes the
            // change.
            auto& processor = step.window == 'A' ? *a.processor : otherProcessor;
            auto& editor = step.window == 'A' ? *a.editor : *b;
            auto* param = processor.parameters.getParameter (step.id);
            // convertTo0to1 lets step.value be in the parameter's own range: AMP_DECAY's 3.217 is
            // no 0-to-1 value.
            param->setValueNotifyingHost (param->convertTo0to1 (step.value));

            // The write kind chooses the scope around the change. FolderGone always hides a's
            // folder, which both windows use.
            if (step.write == fails)
            {
                WritesFail failing;
                change (editor, step.change);
            }
            else if (step.write == folderGone)
            {
                FolderGone gone (a.user.presetFile());
                change (editor, step.change);
            }
            else
            {
                change (editor, step.change);
            }
        }

        // The window of the last step made the last write, so its list must equal the file and no
        // notice may remain.
        const auto& last = c.steps.back().window == 'A' ? *a.editor : *b;
        const auto stored = a.user.storedPresets();
        // getNames reads the names straight from the stored tree, in file order.
        EXPECT_EQ (UserPresetStore::getNames (stored), c.stored) << c.what;
        EXPECT_EQ (last.getUserPresetNames(), c.stored) << c.what;
        EXPECT_FALSE (last.presetNotice.isVisible()) << c.what;
        // Cases with no Bass stored carry 0.0f, which is never compared.
        if (c.stored.contains ("Bass"))
        {
            EXPECT_FLOAT_EQ (storedValue (stored.getChildWithProperty ("userPresetName", "Bass"), c.id), c.storedBass) << c.what;
        }
    }
}

// Each save stamps its preset with a time, and the stamp stays in the file. Neither applying nor
// the host's state carries it.
TEST (UserPresetsInTheEditor, SavedTimeStaysInTheFileAndNeverReachesTheSoundOrTheHostState)
{
    EditorRig rig;
    auto& e = *rig.editor;
    // Reads the stamp as a string turned into a 64-bit integer, since times in milliseconds do not
    // fit an int.
    const auto savedAt = [&rig] (int index) {
        return rig.user.storedPresets().getChild (index).getProperty ("userPresetSavedAt").toString().getLargeIntValue();
    };

    const auto before = juce::Time::currentTimeMillis();
    rig.set ("HARMONICS", 0.4f);
    e.doSaveUserPreset ("First");
    // Even within one millisecond, the second stamp must be strictly greater than the first.
    e.doSaveUserPreset ("Second"); // most likely within the same millisecond
    EXPECT_GE (savedAt (0), before);
    // The check is strict: two saves never share a stamp.
    EXPECT_GT (savedAt (1), savedAt (0));

    e.applyUserPreset (0);
    // After the apply, the live state has the preset's name but not its stamp.
    const auto live = rig.processor->parameters.copyState();
    EXPECT_FALSE (live.hasProperty ("userPresetSavedAt"));
    EXPECT_EQ (live.getProperty ("userPresetName").toString(), "First");

    juce::MemoryBlock block;
    rig.processor->getStateInformation (block);
    // The host's state is read back as XML to check its attributes directly.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_FALSE (xml->hasAttribute ("userPresetSavedAt"));
    EXPECT_EQ (xml->getStringAttribute ("userPresetName"), "First");

    // Saved again from the applied sound, it is a new save with a time of its own.
    e.doSaveUserPreset ("First");
    // Saving "First" again moves it to the end and gives it a stamp after "Second"'s.
    EXPECT_EQ (rig.user.storedNames(), names ({ "Second", "First" }));
    EXPECT_GT (savedAt (1), savedAt (0));
}

// Presets without a stamp still load and apply, and any save this window makes counts as later
// than them.
TEST (UserPresetsInTheEditor, PresetsWithoutASavedTimeLoadApplyAndCountAsTheOldest)
{
    // As a file written before presets recorded when they were saved.
    EditorRig rig;
    // Builds the store with no stamps, Bass at the given HARMONICS and Lead at 0.2.
    const auto oldForm = [&rig] (float bassHarmonics) {
        juce::ValueTree store ("TARNUserPresets");
        for (auto [name, harmonics] : { std::pair { "Bass", bassHarmonics }, { "Lead", 0.2f } })
        {
            auto preset = rig.processor->parameters.copyState();
            preset.setProperty ("userPresetName", name, nullptr);
            preset.getChildWithProperty ("id", "HARMONICS").setProperty ("value", harmonics, nullptr);
            store.addChild (preset, -1, nullptr);
        }
        return store;
    };

    // The same file is written a second time below with Bass at 0.3.
    ASSERT_TRUE (rig.user.writePresets (oldForm (0.1f)));
    rig.rebuildEditor();
    auto& e = *rig.editor;
    EXPECT_EQ (e.getUserPresetNames(), names ({ "Bass", "Lead" }));
    e.applyUserPreset (0);
    EXPECT_NEAR (rig.value ("HARMONICS"), 0.1f, 1.0e-6f);

    // The kept save of Bass carries 0.7, the sound at the time of that save.
    rig.set ("HARMONICS", 0.7f);
    {
        // Both changes are kept: save Bass, delete Lead.
        WritesFail failing;
        e.doSaveUserPreset ("Bass");
        e.deleteUserPreset (e.getUserPresetNames().indexOf ("Lead"));
    }

    // Another program writes the old form again, "Bass" with another sound: a preset without a
    // time is older than any save this window made, and "Lead" is still the very preset chosen.
    ASSERT_TRUE (rig.user.writePresets (oldForm (0.3f)));
    // Traced: the kept Bass (0.7) beats the unstamped Bass (0.3), Lead is deleted as the same
    // unstamped preset, and Other is added: Bass, Other.
    e.doSaveUserPreset ("Other");

    // Lead is gone, as the kept delete asked.
    EXPECT_EQ (rig.user.storedNames(), names ({ "Bass", "Other" }));
    // Index 0 holds the kept Bass at 0.7, not the 0.3 that the other program wrote.
    EXPECT_FLOAT_EQ (storedValue (rig.user.storedPresets().getChild (0), "HARMONICS"), 0.7f);
    EXPECT_EQ (e.getUserPresetNames(), rig.user.storedNames());
}

// Each failed write shows a notice with the path, the system's reason and when the change will be
// written; a write that works shows nothing and clears an earlier notice.
TEST (UserPresetsInTheEditor, FailedWriteIsToldInTheWindowAndAGoodOneTellsNothing)
{
    enum class Failure { none, fileMayNotGrow, folderGone };

    struct Case
    {
        const char* change;
        Failure failure;
        const char* reason; // the system's words for it; nullptr: nothing is told
    };

    // "File exists" is the system's reason when a folder is to be made where a plain file stands,
    // which is what FolderGone sets up.
    const Case cases[] = {
        { "+A", Failure::none, nullptr },
        { "+A", Failure::fileMayNotGrow, "File too large" },
        { "-OLD", Failure::fileMayNotGrow, "File too large" },
        { "+A", Failure::folderGone, "File exists" },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        auto& e = *rig.editor;
        e.doSaveUserPreset ("OLD");
        EXPECT_FALSE (e.presetNotice.isVisible());

        // Read inside each scope, while the failure still holds.
        bool told = false;
        if (c.failure == Failure::fileMayNotGrow)
        {
            WritesFail failing;
            change (e, c.change);
            told = e.presetNotice.isVisible();
        }
        else if (c.failure == Failure::folderGone)
        {
            // With the folder replaced by a plain file, saving "A" fails.
            FolderGone gone (rig.user.presetFile());
            change (e, c.change);
            told = e.presetNotice.isVisible();
        }
        else
        {
            change (e, c.change);
            told = e.presetNotice.isVisible();
        }

        // A notice must show if and only if the case gives a reason.
        EXPECT_EQ (told, c.reason != nullptr) << c.change;
        if (c.reason == nullptr)
            continue;

        const auto& message = e.presetNotice.message;
        // Checked after a failure only: the title, the file's path, the reason and when the change
        // will be written.
        EXPECT_EQ (e.presetNotice.title, "Presets not saved");
        EXPECT_TRUE (message.contains (rig.user.presetFile().getFullPathName())) << message;
        EXPECT_TRUE (message.contains (c.reason)) << message;
        EXPECT_TRUE (message.contains ("with the next save or delete, or when it closes")) << message;
        // The notice covers the editor's whole area.
        EXPECT_EQ (e.presetNotice.getBounds(), e.getLocalBounds());

        // The next write that gets through takes it away.
        change (e, "+B");
        // "+B" goes through with no failure in place, which must hide the notice.
        EXPECT_FALSE (e.presetNotice.isVisible()) << c.change;
    }
}

// The notice must close on any one of five actions, and closing it must keep the failed change in
// the list.
TEST (UserPresetsInTheEditor, NoticeGoesWithAnyOneClickOrReturnOrEscape)
{
    for (const juce::String way : { "backdrop", "card", "OK", "Return", "Escape" })
    {
        EditorRig rig;
        auto& e = *rig.editor;
        // OnDesktop puts the editor on the desktop so that the clicks and key presses below reach
        // it.
        zivo::test::OnDesktop window (e);
        e.doSaveUserPreset ("OLD");
        {
            FolderGone gone (rig.user.presetFile());
            // The save fails while the folder is gone, which shows the notice.
            e.doSaveUserPreset ("A");
        }
        ASSERT_TRUE (e.presetNotice.isVisible()) << way;

        // It covers the window at any size.
        e.setSize (1000, 667);
        // After the resize the notice still fills the editor.
        EXPECT_EQ (e.presetNotice.getBounds(), e.getLocalBounds()) << way;

        // Read after the resize, so a click on the card lands inside its current bounds.
        const auto card = e.presetNotice.getCardBounds();
        // A click 5 px from the editor's corner hits the backdrop; 5 px in and 100 px down hits
        // the card.
        if (way == "backdrop")
            window.click (juce::Point<int> (5, 5));
        else if (way == "card")
            window.click ({ card.getX() + 5, card.getY() + 100 });
        else if (way == "OK")
            window.click (e.presetNotice.closeButton);
        else
            window.key (juce::KeyPress (way == "Return" ? juce::KeyPress::returnKey : juce::KeyPress::escapeKey));

        // Each way must close the notice on its own.
        EXPECT_FALSE (e.presetNotice.isVisible()) << way;
        // "A" stays listed after the notice is closed.
        EXPECT_EQ (e.getUserPresetNames(), names ({ "OLD", "A" })) << way;
    }
}

// A write cut short part-way: by a file-size limit at half the new file, or by a real disk
// (a small tmpfs, which needs root) with one page left.
enum class CutShort { byFileSizeLimit, byFullDisk };

// Gives each case its name for the test names and for failure output.
const char* describe (CutShort how) { return how == CutShort::byFullDisk ? "FullDisk" : "FileSizeLimit"; }
// gtest calls PrintTo to print the parameter, so messages show the name rather than raw bytes.
void PrintTo (CutShort how, std::ostream* out) { *out << describe (how); }

// The fixture adds nothing; it exists only to carry the parameter.
class UserPresetWriteCutShort : public ::testing::TestWithParam<CutShort>
{
};

TEST_P (UserPresetWriteCutShort, LeavesTheOldFileWholeTellsTheSystemsReasonAndWritesTheChangeLater)
{
    // Both cases share the same steps; only the way the write is cut short differs.
    const bool fullDisk = GetParam() == CutShort::byFullDisk;
    EditorRig rig;
    auto& e = *rig.editor;
    const auto file = rig.user.presetFile();

    // Built only for the full-disk case; its mount covers the preset folder.
    std::unique_ptr<zivo::test::SmallTmpfs> disk;
    if (fullDisk)
    {
        disk = std::make_unique<zivo::test::SmallTmpfs> (file.getParentDirectory().getFullPathName().toStdString());
        // Mounting needs root, so the case is skipped, with the mount's error as the reason, when
        // the mount fails.
        if (! disk->mounted())
            GTEST_SKIP() << disk->mountError();
    }

    // Three presets give the file enough size that half of the new file is more than nothing.
    for (auto* name : { "OLD", "P2", "P3" })
        e.doSaveUserPreset (name);
    juce::MemoryBlock before;
    ASSERT_TRUE (file.loadFileAsData (before));

    rig.set ("HARMONICS", 0.3f);
    // Builds in memory the file a save of "A" would write, to learn its size in bytes.
    auto withA = e.userPresets.createCopy();
    auto a = rig.processor->parameters.copyState();
    a.setProperty (UserPresetStore::nameProperty, "A", nullptr);
    withA.addChild (a, -1, nullptr);
    // The size of the XML text in UTF-8, from which the file-size limit below is taken.
    const auto newFileSize = withA.createXml()->toString().getNumBytesAsUTF8();
    if (fullDisk)
    {
        // fillLeaving returns an empty string when it succeeds; otherwise the error text shows in
        // the failure.
        ASSERT_EQ (disk->fillLeaving (4096), "");
    }

    bool told = false;
    juce::String message;
    {
        // optional, so the limit applies only in the file-size case and ends with this scope.
        std::optional<WritesFail> limit;
        // At half the new file's size, the write fails part-way rather than at its first byte.
        if (! fullDisk)
            limit.emplace ((rlim_t) newFileSize / 2);

        // Both the notice's visibility and its text are read inside the scope, while the write
        // still fails.
        e.doSaveUserPreset ("A");
        told = e.presetNotice.isVisible();
        message = e.presetNotice.message;
    }

    // The old file byte for byte, no half-written file beside it, the reason in the system's words.
    juce::MemoryBlock after;
    // The old file must be unchanged byte for byte.
    ASSERT_TRUE (file.loadFileAsData (after));
    // On failure, the message gives both sizes.
    EXPECT_TRUE (after == before) << "the file is now " << after.getSize() << " bytes, was " << before.getSize();
    EXPECT_TRUE (told);
    EXPECT_TRUE (message.contains (fullDisk ? "No space left on device" : "File too large")) << message;
    // Lists the folder to prove that no half-written file was left beside the preset file.
    juce::StringArray files;
    for (const auto& f : file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false))
        files.add (f.getFileName());
    // A case-sensitive sort, so the dot-named lock file comes first.
    files.sort (false);
    // The filler exists only in the full-disk case, where it takes up the disk's space.
    EXPECT_EQ (files, fullDisk ? names ({ ".UserPresets.xml.lock", "UserPresets.xml", "filler" })
                               : names ({ ".UserPresets.xml.lock", "UserPresets.xml" }));

    // The window keeps the change and writes it with the next save that fits.
    EXPECT_EQ (e.unwrittenUserPresetChanges.size(), 1u);
    // "A" is listed although it was not written.
    EXPECT_EQ (e.getUserPresetNames(), names ({ "OLD", "P2", "P3", "A" }));
    // Freeing the disk lets the next save fit.
    if (fullDisk)
        disk->removeFiller();

    // This save writes the kept "A" and then "B".
    e.doSaveUserPreset ("B");
    EXPECT_EQ (rig.user.storedNames(), names ({ "OLD", "P2", "P3", "A", "B" }));
    // Child 3 is "A", and it must hold its 0.3.
    EXPECT_FLOAT_EQ (storedValue (rig.user.storedPresets().getChild (3), "HARMONICS"), 0.3f);
    EXPECT_TRUE (e.unwrittenUserPresetChanges.empty());
    EXPECT_FALSE (e.presetNotice.isVisible());
}

// Runs each case under the name describe gives it, so each case's test name ends in FileSizeLimit
// or FullDisk.
INSTANTIATE_TEST_SUITE_P (UserPresetsInTheEditor, UserPresetWriteCutShort,
                          ::testing::Values (CutShort::byFileSizeLimit, CutShort::byFullDisk),
                          [] (const auto& test) { return describe (test.param); });
