#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "PluginProcessor.h"
#include "presets/UserPresetFile.h"
#include "presets/UserPresetStore.h"
#include "support/StringArrayPrinter.h"

namespace
{
// A parameter tree as the processor's copyState gives it, cut down to what a case needs.
juce::ValueTree stateWith (float tone, const juce::String& name = {})
{
    juce::ValueTree state ("Parameters");
    juce::ValueTree param ("PARAM");
    param.setProperty ("id", "TONE", nullptr);
    param.setProperty ("value", tone, nullptr);
    state.addChild (param, -1, nullptr);

    if (name.isNotEmpty())
        state.setProperty (UserPresetStore::nameProperty, name, nullptr);

    return state;
}

float toneOf (const juce::ValueTree& preset)
{
    return (float) preset.getChildWithProperty ("id", "TONE").getProperty ("value");
}

// One save or delete as an editor makes it, `current` being the list it shows.
juce::ValueTree saveInto (const UserPresetFile& file, const juce::ValueTree& current, const juce::String& name,
                          const juce::ValueTree& state)
{
    return file.write (current, { UserPresetChange::save (state, name) }).store;
}

juce::ValueTree deleteFrom (const UserPresetFile& file, const juce::ValueTree& current, int index)
{
    return file.write (current, { UserPresetChange::remove (current, index) }).store;
}

juce::StringArray names (std::initializer_list<const char*> list)
{
    juce::StringArray result;
    for (auto* n : list)
        result.add (n);
    return result;
}

class UserPresetFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getNonexistentChildFile ("zivo-user-presets", "");
        ASSERT_TRUE (base.createDirectory());
    }

    void TearDown() override { base.deleteRecursively(); }

    UserPresetFile store() const { return UserPresetFile (presetFolder().getChildFile ("UserPresets.xml")); }

    juce::File presetFolder() const { return base.getChildFile ("CorvinTessalyAudio/TARNSynthZivo"); }

    void writeRaw (const juce::String& text) const
    {
        ASSERT_TRUE (presetFolder().createDirectory());
        ASSERT_TRUE (store().getFile().replaceWithText (text));
    }

    // A store of the given names, each preset's TONE set to its position.
    juce::ValueTree saved (std::initializer_list<const char*> list) const
    {
        juce::ValueTree result (UserPresetStore::type);
        float tone = 0.0f;
        for (auto* n : list)
            result = saveInto (store(), result, n, stateWith (tone++));
        return result;
    }

    juce::File base;
};
} // namespace

TEST_F (UserPresetFileTest, BaseFolderIsTheUserApplicationDataFolderUnlessRedirected)
{
    const auto real = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    EXPECT_EQ (UserPresetFile::baseFolder(), real);

    {
        UserPresetFile::ScopedBaseFolder redirect (base);
        EXPECT_EQ (UserPresetFile::baseFolder(), base);
    }

    EXPECT_EQ (UserPresetFile::baseFolder(), real);
}

TEST_F (UserPresetFileTest, NoFileLoadsNothingAndCreatesNothing)
{
    EXPECT_FALSE (store().load().isValid());
    EXPECT_FALSE (presetFolder().exists());

    // A delete outside the list touches no file either.
    const juce::ValueTree empty (UserPresetStore::type);
    for (const int index : { -1, 0 })
        EXPECT_TRUE (deleteFrom (store(), empty, index).isEquivalentTo (empty));
    EXPECT_FALSE (presetFolder().exists());
}

TEST_F (UserPresetFileTest, FileHasTheExactFormat)
{
    auto state = stateWith (1.0f);
    state.setProperty ("presetIndex", 3, nullptr);
    saveInto (store(), juce::ValueTree (UserPresetStore::type), "Deep & \"Round\"", state);

    // The saved time: milliseconds since 1970, as digits.
    const auto savedAt = store().load().getChild (0).getProperty (UserPresetStore::savedAtProperty).toString();
    EXPECT_TRUE (savedAt.length() >= 13 && savedAt.containsOnly ("0123456789")) << savedAt;

    const juce::String expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "\r\n"
        "<TARNUserPresets>\r\n"
        "  <Parameters presetIndex=\"3\" userPresetName=\"Deep &amp; &quot;Round&quot;\"\r\n"
        "              userPresetSavedAt=\"" + savedAt + "\">\r\n"
        "    <PARAM id=\"TONE\" value=\"1.0\"/>\r\n"
        "  </Parameters>\r\n"
        "</TARNUserPresets>\r\n";
    EXPECT_EQ (store().getFile().loadFileAsString(), expected);

    // Written in one step: no temporary file is left beside it, only the file writers lock.
    juce::StringArray files;
    for (const auto& f : presetFolder().findChildFiles (juce::File::findFilesAndDirectories, false))
        files.add (f.getFileName());
    files.sort (false);
    EXPECT_EQ (files, names ({ ".UserPresets.xml.lock", "UserPresets.xml" }));
}

TEST_F (UserPresetFileTest, SavingReplacesTheFirstOfTheSameExactName)
{
    struct Case
    {
        const char* saving;
        juce::StringArray expected;
    };
    const Case cases[] = {
        { "Zivo", names ({ "Zivo", "Bass", "Zivo", "Zivo" }) }, // the first "Zivo" goes, the new one is last
        { "zivo", names ({ "Zivo", "Bass", "Zivo", "Zivo", "zivo" }) },
        { "Bass", names ({ "Zivo", "Zivo", "Zivo", "zivo", "Bass" }) },
        { "", names ({ "Zivo", "Zivo", "Zivo", "zivo", "Bass", "" }) },
    };

    // Duplicates come only from a file edited by other means.
    juce::ValueTree current (UserPresetStore::type);
    for (auto* name : { "Zivo", "Zivo", "Bass", "Zivo" })
        current.addChild (stateWith (1.0f, name), -1, nullptr);
    writeRaw (current.toXmlString());

    for (const auto& c : cases)
    {
        current = saveInto (store(), current, c.saving, stateWith (42.0f));
        EXPECT_EQ (UserPresetStore::getNames (current), c.expected) << c.saving;
        EXPECT_EQ (UserPresetStore::getNames (store().load()), c.expected) << c.saving;
        EXPECT_EQ (toneOf (current.getChild (current.getNumChildren() - 1)), 42.0f);
    }
}

TEST_F (UserPresetFileTest, BothRootsLoadAndAreWrittenBackAsRead)
{
    for (const juce::String root : { "TARNUserPresets", "DunmirZivoUserPresets" })
    {
        writeRaw ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">"
                  "<Parameters userPresetName=\"Bass\"><PARAM id=\"TONE\" value=\"1.0\"/></Parameters>"
                  "<Parameters><PARAM id=\"TONE\" value=\"2.0\"/></Parameters>"
                  "<Parameters userPresetName=\"Bass\"><PARAM id=\"TONE\" value=\"3.0\"/></Parameters>"
                  "</" + root + ">");

        auto loaded = store().load();
        ASSERT_TRUE (loaded.isValid()) << root;
        EXPECT_EQ (loaded.getType().toString(), root);
        EXPECT_EQ (UserPresetStore::getNames (loaded), names ({ "Bass", "", "Bass" }));

        loaded = saveInto (store(), loaded, "New", stateWith (4.0f));
        const auto xml = juce::XmlDocument::parse (store().getFile());
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), root);
        EXPECT_EQ (UserPresetStore::getNames (store().load()), names ({ "Bass", "", "Bass", "New" }));
    }
}

TEST_F (UserPresetFileTest, UnreadableFileIsSetAsideWithItsBytes)
{
    const juce::String unreadable[] = {
        "",
        "not xml at all",
        "<?xml version=\"1.0\"?><SomethingElse/>",
        "<TARNUserPresets><Parameters userPresetName=\"Cut off",
    };

    int round = 0;
    for (const auto& text : unreadable)
    {
        writeRaw (text);
        EXPECT_FALSE (store().load().isValid()) << text;

        // The editor's store stays empty; saving writes a new file and keeps the old one beside it.
        const auto result = saveInto (store(), juce::ValueTree (UserPresetStore::type), "Kept", stateWith (1.0f));
        EXPECT_EQ (UserPresetStore::getNames (result), names ({ "Kept" }));
        EXPECT_EQ (UserPresetStore::getNames (store().load()), names ({ "Kept" }));

        const auto aside = presetFolder().getChildFile (round == 0 ? juce::String ("UserPresets (unreadable).xml")
                                                                  : "UserPresets (unreadable " + juce::String (round + 1) + ").xml");
        EXPECT_TRUE (aside.existsAsFile()) << aside.getFullPathName();
        EXPECT_EQ (aside.loadFileAsString(), text);
        ++round;
    }

    // A delete, too, sets an unreadable file aside before writing.
    store().getFile().deleteFile();
    const auto kept = saved ({ "A", "B" });
    writeRaw ("garbage");
    EXPECT_EQ (UserPresetStore::getNames (deleteFrom (store(), kept, 0)), names ({ "B" }));
    EXPECT_EQ (UserPresetStore::getNames (store().load()), names ({ "B" }));
    EXPECT_EQ (presetFolder().getChildFile ("UserPresets (unreadable 5).xml").loadFileAsString(), "garbage");
}

TEST_F (UserPresetFileTest, TwoInstancesSavingInTurnKeepBothPresets)
{
    auto first = juce::ValueTree (UserPresetStore::type);  // both editors opened on no file
    auto second = juce::ValueTree (UserPresetStore::type);

    first = saveInto (store(), first, "One", stateWith (1.0f));
    second = saveInto (store(), second, "Two", stateWith (2.0f));
    first = saveInto (store(), first, "Three", stateWith (3.0f));

    EXPECT_EQ (UserPresetStore::getNames (store().load()), names ({ "One", "Two", "Three" }));
    EXPECT_EQ (UserPresetStore::getNames (first), names ({ "One", "Two", "Three" }));
    EXPECT_EQ (UserPresetStore::getNames (second), names ({ "One", "Two" }));
}

TEST_F (UserPresetFileTest, DeleteRemovesThePresetChosenEvenAfterAnotherInstanceChangedTheFile)
{
    struct Case
    {
        const char* what;
        std::function<void (UserPresetFile&)> otherInstance;
        int chosenIndex;             // in the list this editor showed: A B C D, TONE 0 1 2 3
        juce::StringArray expected;  // names left in the file
        std::vector<float> tones;    // and their TONE values
    };

    const Case cases[] = {
        { "nothing changed", [] (UserPresetFile&) {}, 1, names ({ "A", "C", "D" }), { 0, 2, 3 } },
        { "an earlier one deleted",
          [] (UserPresetFile& f) { deleteFrom (f, f.load(), 0); },
          2, names ({ "B", "D" }), { 1, 3 } },
        { "the chosen one already deleted",
          [] (UserPresetFile& f) { deleteFrom (f, f.load(), 2); },
          2, names ({ "A", "B", "D" }), { 0, 1, 3 } },
        { "the chosen one saved again, now last",
          [] (UserPresetFile& f) { saveInto (f, f.load(), "B", stateWith (7.0f)); },
          1, names ({ "A", "C", "D" }), { 0, 2, 3 } },
        { "one added by the other instance",
          [] (UserPresetFile& f) { saveInto (f, f.load(), "E", stateWith (4.0f)); },
          3, names ({ "A", "B", "C", "E" }), { 0, 1, 2, 4 } },
    };

    for (const auto& c : cases)
    {
        store().getFile().deleteFile();
        const auto shown = saved ({ "A", "B", "C", "D" });
        auto other = store();
        c.otherInstance (other);

        const auto result = deleteFrom (store(), shown, c.chosenIndex);
        const auto onDisk = store().load();
        EXPECT_EQ (UserPresetStore::getNames (onDisk), c.expected) << c.what;
        EXPECT_EQ (UserPresetStore::getNames (result), c.expected) << c.what;

        std::vector<float> tones;
        for (int i = 0; i < onDisk.getNumChildren(); ++i)
            tones.push_back (toneOf (onDisk.getChild (i)));
        EXPECT_EQ (tones, c.tones) << c.what;
    }
}

TEST_F (UserPresetFileTest, DeleteAmongDuplicatesPrefersTheSameContent)
{
    // An edited file: X, Y, Bass (TONE 1), Bass (TONE 2). Another instance removes X and Y, and
    // this one then deletes its third row: the Bass with TONE 1, now first.
    juce::ValueTree shown (UserPresetStore::type);
    for (auto [name, tone] : { std::pair { "X", 8.0f }, { "Y", 9.0f }, { "Bass", 1.0f }, { "Bass", 2.0f } })
        shown.addChild (stateWith (tone, name), -1, nullptr);
    writeRaw (shown.toXmlString());

    auto other = deleteFrom (store(), store().load(), 0);
    other = deleteFrom (store(), other, 0);
    ASSERT_EQ (UserPresetStore::getNames (store().load()), names ({ "Bass", "Bass" }));

    const auto result = deleteFrom (store(), shown, 2);
    ASSERT_EQ (result.getNumChildren(), 1);
    EXPECT_EQ (toneOf (result.getChild (0)), 2.0f);
    EXPECT_EQ (toneOf (store().load().getChild (0)), 2.0f);
}

TEST_F (UserPresetFileTest, ReplayedSaveYieldsToEveryLaterChangeOfItsName)
{
    struct Case
    {
        const char* what;
        const char* root;   // the root's attributes as the file holds them
        const char* preset; // the attributes of a preset "Bass" (TONE 1) in the file; nullptr: none
        float toneAfter;    // the stored "Bass" preset's TONE after the replay; 0: no "Bass"
    };

    const Case cases[] = {
        { "a preset from before presets recorded their time: the oldest", "", "", 5.0f },
        { "saved in 1970", "", " userPresetSavedAt=\"1000\"", 5.0f },
        { "an unreadable time counts as none", "", " userPresetSavedAt=\"soon\"", 5.0f },
        { "nor is a number with a letter after it a later time", "", " userPresetSavedAt=\"4102444800000x\"", 5.0f },
        { "saved in 2100, after this save was made", "", " userPresetSavedAt=\"4102444800000\"", 1.0f },
        { "saved in 2100, padded", "", " userPresetSavedAt=\" 4102444800000 \"", 1.0f },
        { "deleted in 2100, after this save was made", " userPresetDeleted1=\"4102444800000 Bass\"", nullptr, 0.0f },
        { "deleted in 1970", " userPresetDeleted1=\"1000 Bass\"", nullptr, 5.0f },
        { "another name deleted in 2100", " userPresetDeleted1=\"4102444800000 Bass 2\"", nullptr, 5.0f },
        { "deleted in 1970, then saved in 2100", " userPresetDeleted1=\"1000 Bass\"", " userPresetSavedAt=\"4102444800000\"", 1.0f },
    };

    for (const auto& c : cases)
    {
        base.deleteRecursively();
        ASSERT_TRUE (presetFolder().getParentDirectory().createDirectory());
        ASSERT_TRUE (presetFolder().replaceWithText ("not a folder"));

        const auto failed = store().write (juce::ValueTree (UserPresetStore::type),
                                           { UserPresetChange::save (stateWith (5.0f), "Bass") });
        ASSERT_FALSE (failed.written);
        ASSERT_EQ (failed.unwritten.size(), 1u);
        EXPECT_GT (failed.unwritten.front().getTime(), 0);

        // Meanwhile another instance saved or deleted "Bass", at the time given.
        ASSERT_TRUE (presetFolder().deleteFile());
        const juce::String preset = c.preset == nullptr ? juce::String()
                                                         : "<Parameters userPresetName=\"Bass\"" + juce::String (c.preset)
                                                               + "><PARAM id=\"TONE\" value=\"1.0\"/></Parameters>";
        writeRaw ("<TARNUserPresets" + juce::String (c.root) + ">" + preset + "</TARNUserPresets>");

        const auto result = store().write (failed.store, failed.unwritten);
        EXPECT_TRUE (result.written) << c.what;
        for (const auto& stored : { store().load(), result.store })
        {
            const auto bass = stored.getChildWithProperty (UserPresetStore::nameProperty, "Bass");
            EXPECT_EQ (bass.isValid() ? toneOf (bass) : 0.0f, c.toneAfter) << c.what;
            EXPECT_EQ (stored.getNumChildren(), bass.isValid() ? 1 : 0) << c.what;
        }
    }
}

TEST_F (UserPresetFileTest, DeletesAreRecordedOutOfEveryListAndOnlyTheNewestAreKept)
{
    auto current = juce::ValueTree (UserPresetStore::type);
    const int deletes = UserPresetStore::maxDeleteRecords + 5;
    for (int i = 0; i < deletes; ++i)
    {
        current = saveInto (store(), current, "P" + juce::String (i), stateWith ((float) i));
        current = deleteFrom (store(), current, 0);
    }

    EXPECT_TRUE (UserPresetStore::getNames (current).isEmpty());
    EXPECT_TRUE (UserPresetStore::getNames (store().load()).isEmpty());

    // In the root's attributes, where readers of older files do not list them: newest first, the
    // oldest five dropped.
    const auto xml = juce::parseXML (store().getFile().loadFileAsString());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 0);
    ASSERT_EQ (xml->getNumAttributes(), UserPresetStore::maxDeleteRecords);
    juce::int64 newer = std::numeric_limits<juce::int64>::max();
    for (int i = 0; i < xml->getNumAttributes(); ++i)
    {
        EXPECT_EQ (xml->getAttributeName (i), "userPresetDeleted" + juce::String (i + 1));
        const auto record = xml->getAttributeValue (i);
        const auto time = record.upToFirstOccurrenceOf (" ", false, false).getLargeIntValue();
        EXPECT_EQ (record.fromFirstOccurrenceOf (" ", false, false), "P" + juce::String (deletes - 1 - i));
        EXPECT_LT (time, newer) << record;
        newer = time;
    }

    // Records that cannot be read go when the file is next written; other attributes stay.
    writeRaw ("<TARNUserPresets note=\"mine\" userPresetDeleted3=\"soon Bass\" userPresetDeleted9=\"1000 Lead\""
              " userPresetDeleted=\"1000 Pad\"></TARNUserPresets>");
    saveInto (store(), store().load(), "X", stateWith (1.0f));
    const auto root = store().load();
    EXPECT_EQ (root.getNumProperties(), 3);
    EXPECT_EQ (root.getProperty ("note").toString(), "mine");
    EXPECT_EQ (root.getProperty ("userPresetDeleted").toString(), "1000 Pad");
    EXPECT_EQ (root.getProperty ("userPresetDeleted1").toString(), "1000 Lead");
}

// A preset file that is a symbolic link (into a synced folder, a dotfiles repository) stays a
// link: the file it names is read, locked and replaced.
TEST_F (UserPresetFileTest, ALinkedFileIsWrittenWhereItPointsAndTheLinkStays)
{
    namespace fs = std::filesystem;

    struct Case
    {
        const char* what;
        const char* link;      // the link's text; "@" stands for the synced file's full path
        bool middleLink;       // the link names Synced/middle.xml, a link to the synced file
        bool targetExists;
        bool linkedFolder;     // CorvinTessalyAudio is a link to real/CorvinTessalyAudio, where Synced is too
    };

    const Case cases[] = {
        { "an absolute link", "@", false, true, false },
        { "a relative link", "../../Synced/presets.xml", false, true, false },
        { "a link to a link", "../../Synced/middle.xml", true, true, false },
        { "a link to a file not there yet", "@", false, false, false },
        // Its ".." is taken from where the folder link leads, as the system takes it, not from the path as written.
        { "a relative link in a linked folder", "../../Synced/presets.xml", false, true, true },
    };

    for (const auto& c : cases)
    {
        base.deleteRecursively();
        if (c.linkedFolder)
        {
            ASSERT_TRUE (base.getChildFile ("real/CorvinTessalyAudio").createDirectory());
            fs::create_symlink ("real/CorvinTessalyAudio", base.getChildFile ("CorvinTessalyAudio").getFullPathName().toStdString());
        }
        const auto synced = base.getChildFile (c.linkedFolder ? "real/Synced/presets.xml" : "Synced/presets.xml");
        ASSERT_TRUE (synced.getParentDirectory().createDirectory());
        if (c.targetExists)
        {
            ASSERT_TRUE (synced.replaceWithText ("<TARNUserPresets><Parameters userPresetName=\"OLD\"/></TARNUserPresets>"));
        }
        if (c.middleLink)
            fs::create_symlink ("presets.xml", synced.getSiblingFile ("middle.xml").getFullPathName().toStdString());

        ASSERT_TRUE (presetFolder().createDirectory());
        const auto linkText = juce::String (c.link) == "@" ? synced.getFullPathName() : juce::String (c.link);
        const fs::path link = store().getFile().getFullPathName().toStdString();
        fs::create_symlink (linkText.toStdString(), link);

        const auto shown = c.targetExists ? store().load() : juce::ValueTree (UserPresetStore::type);
        const auto result = saveInto (store(), shown, "A", stateWith (1.0f));

        EXPECT_TRUE (fs::is_symlink (link)) << c.what;
        EXPECT_EQ (fs::read_symlink (link).string(), linkText.toStdString()) << c.what;
        const auto expected = c.targetExists ? names ({ "OLD", "A" }) : names ({ "A" });
        EXPECT_EQ (UserPresetStore::getNames (UserPresetFile (synced).load()), expected) << c.what;
        EXPECT_EQ (UserPresetStore::getNames (result), expected) << c.what;
        // Writers of the synced file take turns beside it.
        EXPECT_TRUE (synced.getSiblingFile (".presets.xml.lock").existsAsFile()) << c.what;
        EXPECT_EQ (presetFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << c.what;
        if (c.linkedFolder)
        {
            EXPECT_FALSE (base.getChildFile ("Synced").exists()) << c.what << ": written where the link's text reaches as text";
        }
    }

    // A link that names itself leads nowhere: nothing is written, and the reason is told.
    base.deleteRecursively();
    ASSERT_TRUE (presetFolder().createDirectory());
    fs::create_symlink ("UserPresets.xml", store().getFile().getFullPathName().toStdString());
    const auto outcome = store().write (juce::ValueTree (UserPresetStore::type), { UserPresetChange::save (stateWith (1.0f), "A") });
    EXPECT_FALSE (outcome.written);
    EXPECT_EQ (outcome.problem, "Too many levels of symbolic links");
    EXPECT_EQ (UserPresetStore::getNames (outcome.store), names ({ "A" }));
    EXPECT_TRUE (fs::is_symlink (store().getFile().getFullPathName().toStdString()));
}

// A link onto a drive that is not mounted, or into a sync client's folder while it is not
// running: no folder is made there. The save is told, naming that folder, and kept until it is back.
TEST_F (UserPresetFileTest, ALinkIntoAFolderThatIsNotThereMakesNoFolderAndIsWrittenOnceItIsBack)
{
    const auto drive = base.getChildFile ("mnt/drive");
    const auto target = drive.getChildFile ("Presets/presets.xml");
    ASSERT_TRUE (drive.getParentDirectory().createDirectory());
    ASSERT_TRUE (presetFolder().createDirectory());
    std::filesystem::create_symlink (target.getFullPathName().toStdString(), store().getFile().getFullPathName().toStdString());

    EXPECT_FALSE (store().load().isValid());
    const auto failed = store().write (juce::ValueTree (UserPresetStore::type), { UserPresetChange::save (stateWith (1.0f), "A") });
    EXPECT_FALSE (failed.written);
    EXPECT_EQ (failed.problem, "It links into the folder " + target.getParentDirectory().getFullPathName() + ", which does not exist");
    EXPECT_EQ (failed.unwritten.size(), 1u);
    EXPECT_FALSE (drive.exists());
    EXPECT_EQ (presetFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    EXPECT_TRUE (store().write (failed.store, failed.unwritten).written);
    EXPECT_EQ (UserPresetStore::getNames (UserPresetFile (target).load()), names ({ "A" }));
}

// Some users link a file to /dev/null to turn it off. What is no plain file, in the preset file's
// place or where its link points, holds no presets and is never set aside or replaced, nor is
// anything made beside it: a save is told, naming it, and kept.
TEST_F (UserPresetFileTest, WhatIsNoPlainFileIsNeverSetAsideOrReplacedNorIsAnythingMadeBesideIt)
{
    namespace fs = std::filesystem;
    enum class Node { pipe, device, folder };

    for (const auto node : { Node::pipe, Node::device, Node::folder })
        for (const bool linked : { false, true })
        {
            const auto what = juce::String (node == Node::pipe ? "a pipe" : node == Node::device ? "a device" : "a folder")
                              + (linked ? " the file links to" : " in the file's place");
            base.deleteRecursively();
            ASSERT_TRUE (presetFolder().createDirectory());
            const auto off = base.getChildFile ("off");
            ASSERT_TRUE (off.createDirectory());
            const auto at = linked ? off.getChildFile ("null") : store().getFile();
            const auto path = at.getFullPathName().toRawUTF8();

            // Only root may make a device node: a private one like /dev/null.
            if (node == Node::device && ::mknod (path, S_IFCHR | 0666, makedev (1, 3)) != 0)
            {
                std::cout << "[ skipped    ] " << what << ": " << std::strerror (errno) << std::endl;
                continue;
            }
            if (node == Node::pipe)
            {
                ASSERT_EQ (::mkfifo (path, 0644), 0);
            }
            if (node == Node::folder)
            {
                ASSERT_TRUE (at.createDirectory());
            }
            if (linked)
                fs::create_symlink (path, store().getFile().getFullPathName().toStdString());

            const auto typeOf = [&] { struct stat st {}; return ::lstat (path, &st) == 0 ? (st.st_mode & S_IFMT) : 0u; };
            const auto type = typeOf();
            const auto namesBeside = [&]
            {
                juce::StringArray found;
                for (const auto& folder : { presetFolder(), off })
                    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
                        found.add (f.getFullPathName());
                found.sort (false);
                return found;
            };
            const auto before = namesBeside();

            EXPECT_FALSE (store().load().isValid()) << what;
            const auto outcome = store().write (juce::ValueTree (UserPresetStore::type), { UserPresetChange::save (stateWith (1.0f), "A") });
            EXPECT_FALSE (outcome.written) << what;
            EXPECT_EQ (outcome.problem, at.getFullPathName() + " is not a plain file") << what;
            EXPECT_EQ (UserPresetStore::getNames (outcome.store), names ({ "A" })) << what;
            EXPECT_EQ (outcome.unwritten.size(), 1u) << what;
            EXPECT_EQ (typeOf(), type) << what;
            EXPECT_EQ (namesBeside(), before) << what;
        }
}

// The size is known before anything is read: a file above the bound is not read (a huge one
// would take the host's memory), holds no presets, and is set aside whole at the next write.
TEST_F (UserPresetFileTest, AFileOverTheSizeBoundIsNotReadAndIsSetAsideWhole)
{
    const auto bound = (juce::int64) UserPresetFile::maxFileBytes;
    const juce::String head = "<TARNUserPresets>", tail = "<Parameters userPresetName=\"Big\"/></TARNUserPresets>";

    struct Case
    {
        const char* what;
        juce::int64 size;
        bool sparse; // a file of that size with nothing written in it; else presets padded to it
    };

    const Case cases[] = {
        { "at the bound", bound, false },
        { "a byte over it", bound + 1, false },
        { "4 GB", juce::int64 (4) << 30, true },
    };

    for (const auto& c : cases)
    {
        base.deleteRecursively();
        ASSERT_TRUE (presetFolder().createDirectory());
        const auto file = store().getFile();
        if (c.sparse)
        {
            ASSERT_TRUE (file.create());
            std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t) c.size);
        }
        else
        {
            ASSERT_TRUE (file.replaceWithText (head + juce::String::repeatedString (" ", (int) (c.size - head.length() - tail.length())) + tail));
        }
        ASSERT_EQ (file.getSize(), c.size) << c.what;

        const bool readable = c.size <= bound;
        const auto loaded = store().load();
        EXPECT_EQ (UserPresetStore::getNames (loaded), readable ? names ({ "Big" }) : juce::StringArray()) << c.what;

        const auto current = readable ? loaded : juce::ValueTree (UserPresetStore::type);
        EXPECT_TRUE (store().write (current, { UserPresetChange::save (stateWith (1.0f), "A") }).written) << c.what;
        EXPECT_EQ (UserPresetStore::getNames (store().load()), readable ? names ({ "Big", "A" }) : names ({ "A" })) << c.what;
        const auto aside = presetFolder().getChildFile ("UserPresets (unreadable).xml");
        EXPECT_EQ (aside.getSize(), readable ? 0 : c.size) << c.what;
    }

    // Nor is a file written that would not be read back: the save is told and kept, the file left as it was.
    const auto big = "<TARNUserPresets pad=\"" + juce::String::repeatedString ("x", (int) bound - 100) + "\"/>";
    writeRaw (big);
    const auto loaded = store().load();
    ASSERT_TRUE (loaded.isValid());
    const auto failed = store().write (loaded, { UserPresetChange::save (stateWith (1.0f), "A") });
    EXPECT_FALSE (failed.written);
    EXPECT_TRUE (failed.problem.endsWith (", more than the 16 MB a preset file may hold")) << failed.problem;
    EXPECT_EQ (failed.unwritten.size(), 1u);
    EXPECT_TRUE (store().getFile().loadFileAsString() == big) << "the file was changed";
}

// A user who made the file private keeps it so: the new file takes the old one's permissions
// (readable by its owner, who must read it back); a new file gets the usual default.
TEST_F (UserPresetFileTest, AWriteKeepsTheFilesPermissions)
{
    const auto mask = ::umask (0);
    ::umask (mask);

    struct Case
    {
        const char* what;
        int before;         // -1: no file
        bool damaged;       // set aside, and its place taken by the new file
        int after;
    };

    const Case cases[] = {
        { "no file", -1, false, 0644 & ~(int) mask },
        { "private", 0600, false, 0600 },
        { "shared with the group", 0640, false, 0640 },
        { "read-only", 0444, false, 0444 },
        { "private and damaged", 0600, true, 0600 },
        { "readable by nobody", 0000, false, 0400 },
    };

    const auto modeOf = [] (const juce::File& f) { struct stat st {}; return ::stat (f.getFullPathName().toRawUTF8(), &st) == 0 ? (int) (st.st_mode & 07777) : -1; };

    for (const auto& c : cases)
    {
        base.deleteRecursively();
        auto current = juce::ValueTree (UserPresetStore::type);
        if (c.before >= 0)
        {
            if (c.damaged)
                writeRaw ("damaged");
            else
                current = saved ({ "OLD" });
            ASSERT_EQ (::chmod (store().getFile().getFullPathName().toRawUTF8(), (mode_t) c.before), 0);
        }

        EXPECT_TRUE (store().write (current, { UserPresetChange::save (stateWith (1.0f), "A") }).written) << c.what;
        EXPECT_EQ (modeOf (store().getFile()), c.after) << c.what;
    }
}

TEST_F (UserPresetFileTest, AWriteReplacesTheFileInOneStepAndNeverWritesIntoTheOldOne)
{
    const auto current = saved ({ "OLD" });
    juce::MemoryBlock before;
    ASSERT_TRUE (store().getFile().loadFileAsData (before));

    // A second name for the old file's bytes: a write in place, or a copy over the file, would change them.
    const auto hardLink = base.getChildFile ("hard link.xml");
    ASSERT_EQ (::link (store().getFile().getFullPathName().toRawUTF8(), hardLink.getFullPathName().toRawUTF8()), 0);

    saveInto (store(), current, "A", stateWith (2.0f));

    juce::MemoryBlock linked;
    ASSERT_TRUE (hardLink.loadFileAsData (linked));
    EXPECT_TRUE (linked == before);
    EXPECT_EQ (UserPresetStore::getNames (store().load()), names ({ "OLD", "A" }));
}

TEST_F (UserPresetFileTest, StoredPresetHoldsTheWholeStateAndAppliesBack)
{
    TARNSynthZivoProcessor processor;
    auto* volume = processor.parameters.getParameter ("MASTER_VOLUME");
    auto* arp = processor.parameters.getParameter ("ARP_ON");
    volume->setValueNotifyingHost (0.25f);
    arp->setValueNotifyingHost (1.0f);

    saveInto (store(), juce::ValueTree (UserPresetStore::type), "Live", processor.parameters.copyState());

    // The stored copy is not the live tree: moving a control afterwards leaves the file alone.
    volume->setValueNotifyingHost (0.9f);
    arp->setValueNotifyingHost (0.0f);
    const auto loaded = store().load();
    ASSERT_EQ (loaded.getNumChildren(), 1);
    const auto preset = loaded.getChild (0);
    EXPECT_EQ (preset.getType().toString(), "Parameters");
    EXPECT_EQ (preset.getNumChildren(), 25);

    processor.parameters.replaceState (preset.createCopy());
    EXPECT_NEAR (volume->getValue(), 0.25f, 1.0e-6f);
    EXPECT_EQ (arp->getValue(), 1.0f);
    EXPECT_EQ (processor.parameters.copyState().getProperty (UserPresetStore::nameProperty).toString(), "Live");
}
