// Plug-in instances in separate processes (as hosts that sandbox each plug-in run them) sharing
// one user-preset file: every save either reaches the file or is told and kept.

#include "PresetMenuTestRig.h"

#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
constexpr int savesPerProcess = 50;

juce::String environment (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? juce::String (value) : juce::String();
}

// Sets an environment variable for the processes started while it lives.
struct ScopedEnvironment
{
    ScopedEnvironment (const char* n, const juce::String& value) : name (n) { setenv (name, value.toRawUTF8(), 1); }
    ~ScopedEnvironment() { unsetenv (name); }
    const char* name;
};
} // namespace

// Not a test of its own: the body of each writing process that the test below starts. It waits
// for the start signal, then saves its presets one after another as fast as it can.
TEST (UserPresetWriterProcess, DISABLED_SavesItsPresets)
{
    const juce::File folder (environment ("ZIVO_WRITER_FOLDER"));
    const auto prefix = environment ("ZIVO_WRITER_PREFIX");
    ASSERT_TRUE (folder.isDirectory());

    UserPresetFile::ScopedBaseFolder scope (folder);
    TARNSynthZivoProcessor processor;
    auto editor = zivo::test::openEditor (processor);

    const auto go = folder.getChildFile ("go");
    for (int i = 0; i < 2000 && ! go.exists(); ++i)
        juce::Thread::sleep (5);

    for (int i = 0; i < savesPerProcess; ++i)
    {
        editor->doSaveUserPreset (prefix + juce::String (i));
        ASSERT_FALSE (editor->presetNotice.isVisible()) << editor->presetNotice.message;
    }
}

TEST (UserPresetsInProcesses, TwoProcessesSavingAtOnceLoseNoPreset)
{
    zivo::test::TempUserFolder user;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    ScopedEnvironment folder ("ZIVO_WRITER_FOLDER", user.folder.getFullPathName());

    std::vector<std::unique_ptr<juce::ChildProcess>> writers;
    for (const char* prefix : { "first ", "second " })
    {
        ScopedEnvironment name ("ZIVO_WRITER_PREFIX", prefix);
        writers.push_back (std::make_unique<juce::ChildProcess>());
        ASSERT_TRUE (writers.back()->start (juce::StringArray { self, "--gtest_also_run_disabled_tests",
                                                                "--gtest_filter=UserPresetWriterProcess.*" }));
    }
    ASSERT_TRUE (user.folder.getChildFile ("go").create());

    for (auto& writer : writers)
    {
        const auto output = writer->readAllProcessOutput();
        EXPECT_EQ (writer->getExitCode(), 0u) << output;
    }

    const auto stored = user.storedNames();
    int missing = 0;
    for (const char* prefix : { "first ", "second " })
        for (int i = 0; i < savesPerProcess; ++i)
            if (! stored.contains (prefix + juce::String (i)))
                ++missing;

    EXPECT_EQ (missing, 0) << "of " << 2 * savesPerProcess << " saves; the file holds " << stored.size() << " presets";
}

// Another instance's lock, as another process takes it: through an open of its own, which
// conflicts with this process's even though both live in one.
TEST (UserPresetsInProcesses, SaveWhileAnotherInstanceHoldsTheFileIsToldKeptAndWrittenLater)
{
    zivo::test::EditorRig rig;
    auto& e = *rig.editor;
    e.doSaveUserPreset ("OLD");
    const auto file = rig.user.presetFile();
    const auto before = file.loadFileAsString();

    const int other = ::open (file.getSiblingFile (".UserPresets.xml.lock").getFullPathName().toRawUTF8(), O_RDWR);
    ASSERT_GE (other, 0);
    ASSERT_EQ (::flock (other, LOCK_EX | LOCK_NB), 0);

    e.doSaveUserPreset ("A");

    EXPECT_TRUE (e.presetNotice.isVisible());
    EXPECT_TRUE (e.presetNotice.message.contains ("Another instance was still writing it")) << e.presetNotice.message;
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (e.getUserPresetNames(), juce::StringArray ("OLD", "A"));

    ::close (other);
    e.doSaveUserPreset ("B");

    EXPECT_FALSE (e.presetNotice.isVisible());
    EXPECT_EQ (rig.user.storedNames(), juce::StringArray ("OLD", "A", "B"));
}

// The lock file is not the file the user knows of: when it cannot be opened (it belongs to
// another user, or a folder stands in its place), the notice names it and tells why.
TEST (UserPresetsInProcesses, ALockFileThatCannotBeOpenedIsNamedInTheNotice)
{
    for (const bool anotherUsers : { true, false })
    {
        zivo::test::EditorRig rig;
        auto& e = *rig.editor;
        e.doSaveUserPreset ("OLD");
        const auto lock = rig.user.presetFile().getSiblingFile (".UserPresets.xml.lock");
        const char* reason = anotherUsers ? "Permission denied" : "Is a directory";

        if (anotherUsers)
        {
            // Root may open anything: the save is made as another user then, as it would be
            // by that user's instance. Anyone else is refused a file no one may read.
            ASSERT_EQ (::chmod (lock.getFullPathName().toRawUTF8(), ::geteuid() == 0 ? 0600 : 0000), 0);
            const bool asRoot = ::geteuid() == 0;
            if (asRoot)
            {
                ASSERT_EQ (::seteuid (65534), 0);
            }
            e.doSaveUserPreset ("A");
            if (asRoot)
            {
                ASSERT_EQ (::seteuid (0), 0);
            }
        }
        else
        {
            ASSERT_TRUE (lock.deleteFile());
            ASSERT_TRUE (lock.createDirectory());
            e.doSaveUserPreset ("A");
        }

        const auto& message = e.presetNotice.message;
        EXPECT_TRUE (e.presetNotice.isVisible()) << reason;
        EXPECT_TRUE (message.contains (rig.user.presetFile().getFullPathName())) << message;
        EXPECT_TRUE (message.contains ("Its lock file " + lock.getFullPathName() + " could not be opened: " + reason)) << message;
        EXPECT_EQ (e.unwrittenUserPresetChanges.size(), 1u) << reason;
    }
}
