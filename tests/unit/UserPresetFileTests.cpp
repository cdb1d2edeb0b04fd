#include <gtest/gtest.h>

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

TEST_F (UserPresetFileTest, ReplayedSaveReplacesOnlyAPresetOfItsNameSavedEarlier)
{
    struct Case
    {
        const char* savedAt; // the attribute as the file holds it; nullptr: none
        bool replaced;
    };

    const Case cases[] = {
        { nullptr, true },              // a file from before presets recorded their time: the oldest
        { "1000", true },               // 1970
        { "soon", true },               // unreadable times count as none
        { "4102444800000x", true },     // not a later time either
        { "4102444800000", false },     // 2100: saved after this one was made
        { " 4102444800000 ", false },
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

        // Meanwhile another instance saved "Bass", at the time given.
        ASSERT_TRUE (presetFolder().deleteFile());
        const juce::String attribute = c.savedAt != nullptr ? " userPresetSavedAt=\"" + juce::String (c.savedAt) + "\"" : "";
        writeRaw ("<TARNUserPresets><Parameters userPresetName=\"Bass\"" + attribute
                  + "><PARAM id=\"TONE\" value=\"1.0\"/></Parameters></TARNUserPresets>");

        const auto result = store().write (failed.store, failed.unwritten);
        const auto what = c.savedAt != nullptr ? c.savedAt : "none";
        EXPECT_TRUE (result.written) << what;
        ASSERT_EQ (UserPresetStore::getNames (store().load()), names ({ "Bass" })) << what;
        EXPECT_EQ (toneOf (store().load().getChild (0)), c.replaced ? 5.0f : 1.0f) << what;
        EXPECT_EQ (toneOf (result.store.getChild (0)), c.replaced ? 5.0f : 1.0f) << what;
    }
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
