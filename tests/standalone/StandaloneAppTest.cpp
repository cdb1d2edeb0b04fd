// Starts the built Standalone app under a private X server with no sound card, as a person
// would on a bare Linux machine, and checks that it comes up, shows its window and quits, and
// that its settings menu reaches the device dialog, the state files and the reset, that a user
// preset that could not be written is written when the window closes, and that a preset file is
// read as its own bytes, found through links as the system finds it, left alone when it is no
// plain file, not read when it is huge, and replaced with its permissions kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "XSession.h"
#include "support/SmallTmpfs.h"

namespace
{
using namespace std::chrono_literals;

const char* const appName = "TARN Synth Zivo";
constexpr int screenW = 1600, screenH = 1000;
constexpr int designW = 883, designH = 589;

std::string describe (const std::vector<TopLevelWindow>& windows)
{
    std::ostringstream s;
    for (const auto& w : windows)
        if (w.viewable)
            s << "  '" << w.name << "' at " << w.bounds.x << "," << w.bounds.y << " " << w.bounds.w << "x" << w.bounds.h << "\n";
    return s.str();
}

// One run of the app: its own X server, home folder, log and screenshots.
class StandaloneRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        struct stat st {};
        if (stat (ZIVO_STANDALONE_APP, &st) != 0)
            GTEST_SKIP() << "Standalone app not built: " << ZIVO_STANDALONE_APP;

        x = std::make_unique<XSession> (screenW, screenH);
        if (! x->isRunning())
            GTEST_SKIP() << "no private X server: " << x->startError();

        home = makeTempDir();
        ASSERT_FALSE (home.empty());
        logFile = home + "/app.log";
        mkdir (ZIVO_STANDALONE_SHOTS, 0755);
    }

    void TearDown() override
    {
        if (app != nullptr && app->isAlive())
        {
            app->kill();
            app->waitForExit (5s);
        }
        if (! logFile.empty())
            expectNoFaultsReported (readTextFile (logFile));
        app.reset();
        x.reset();
        presetDisk.reset(); // before the home folder goes, whatever the test left
        if (! home.empty())
            std::system (("rm -rf '" + home + "'").c_str());
    }

    // What the app itself reports on its output: a framework assertion (logged, in a Debug
    // build) other than one the test provokes on purpose, or a sanitizer's finding.
    void expectNoFaultsReported (const std::string& output) const
    {
        std::string unexpected = output;
        for (const auto& provoked : provokedAssertions)
            for (auto at = unexpected.find (provoked); at != std::string::npos; at = unexpected.find (provoked))
                unexpected.erase (at, provoked.size());
        for (const char* marker : { "JUCE Assertion failure", "Sanitizer", "runtime error: " })
            EXPECT_EQ (unexpected.find (marker), std::string::npos) << "the app reported \"" << marker << "\":\n" << output;
    }

    void launch (std::uint64_t addressSpaceLimit = 0)
    {
        app = std::make_unique<AppProcess> (ZIVO_STANDALONE_APP, x->displayName(), home, logFile, addressSpaceLimit);
        ASSERT_TRUE (app->started());
    }

    // Waits for the app's main window; fails with what happened instead.
    TopLevelWindow waitForMainWindow()
    {
        TopLevelWindow found;
        const bool shown = waitUntil ([&]
        {
            if (! app->isAlive())
                return true;
            for (const auto& w : x->topLevelWindows())
                if (w.viewable && w.name == appName)
                {
                    found = w;
                    return true;
                }
            return false;
        }, 30s);

        EXPECT_TRUE (shown && found.id != 0)
            << "no window '" << appName << "' appeared; app " << app->exitDescription()
            << "\nwindows:\n" << describe (x->topLevelWindows()) << "app output:\n" << readTextFile (logFile);
        return found;
    }

    // The other windows that show: an error box or a second dialog would be one of these.
    std::vector<TopLevelWindow> otherViewableWindows (unsigned long mainWindow)
    {
        std::vector<TopLevelWindow> others;
        for (const auto& w : x->topLevelWindows())
            if (w.viewable && w.id != mainWindow)
                others.push_back (w);
        return others;
    }

    Screenshot shoot (const std::string& name)
    {
        auto shot = x->screenshot();
        const std::string path = std::string (ZIVO_STANDALONE_SHOTS) + "/" + name + ".png";
        EXPECT_TRUE (shot.savePng (path)) << path;
        std::cout << "[ screenshot ] " << path << std::endl;
        return shot;
    }

    void quitThroughCloseButton (const TopLevelWindow& window)
    {
        x->requestClose (window.id);
        const bool ended = app->waitForExit (20s);
        EXPECT_TRUE (ended) << "the app did not quit after its window was asked to close";
        if (ended)
            EXPECT_TRUE (app->exitedCleanly()) << app->exitDescription() << "\napp output:\n" << readTextFile (logFile);
    }

    // The main window once it has sized and centred itself to the editor.
    TopLevelWindow settledMainWindow()
    {
        if (waitForMainWindow().id == 0)
            return {};
        pauseFor (2s);
        return waitForMainWindow();
    }

    // Waits for a window besides the main one (the framework's file chooser) to show and to
    // settle: the framework maps the chooser first and places it a moment later, so it counts
    // once it has stayed where it is for a second.
    TopLevelWindow waitForOtherWindow (unsigned long mainWindow)
    {
        TopLevelWindow found;
        int unchangedLooks = 0;
        waitUntil ([&]
        {
            const auto others = otherViewableWindows (mainWindow);
            if (others.empty())
            {
                found = {};
                return ! app->isAlive();
            }
            const auto& now = others.front();
            const bool same = now.id == found.id && now.bounds.x == found.bounds.x && now.bounds.y == found.bounds.y
                           && now.bounds.w == found.bounds.w && now.bounds.h == found.bounds.h;
            unchangedLooks = same ? unchangedLooks + 1 : 0;
            found = now;
            return unchangedLooks >= 10;
        }, 15s, scaledForThisBuild (100ms));
        return found;
    }

    // Types a file name into the framework chooser's "file:" box (near its bottom edge) and
    // confirms it with Return; true once the chooser has gone.
    bool chooseFile (const TopLevelWindow& chooser, unsigned long mainWindow, const std::string& fileName)
    {
        x->click (chooser.bounds.x + chooser.bounds.w / 2, chooser.bounds.y + chooser.bounds.h - 64);
        pauseFor (300ms);
        x->pressKey ("End");
        for (int i = 0; i < 40; ++i)
            x->pressKey ("BackSpace");
        x->typeText (fileName);
        x->pressKey ("Return");
        return waitUntil ([&] { return otherViewableWindows (mainWindow).empty(); }, 10s);
    }

    // The folder the app keeps its user presets in, below the test's home.
    std::string presetFolder() const { return home + "/.config/CorvinTessalyAudio/TARNSynthZivo"; }

    std::unique_ptr<XSession> x;
    std::unique_ptr<AppProcess> app;
    std::string home, logFile;
    std::vector<std::string> provokedAssertions;
    std::unique_ptr<zivo::test::SmallTmpfs> presetDisk; // a small disk of its own for the preset folder
};

// Where the editor sits on screen: the window wraps its content with equal side and bottom
// frames and puts its title bar on top, so the editor (at its design size) is bottom-centred.
ScreenRect editorOnScreen (const TopLevelWindow& w)
{
    const int frame = (w.bounds.w - designW) / 2;
    return { w.bounds.x + frame, w.bounds.y + w.bounds.h - frame - designH, designW, designH };
}

// The framework window's own "Options" button sits in its title bar at (8, 6), 60 wide and
// 8 less than the title bar high; the title bar ends where the content begins.
ScreenRect optionsButtonArea (const TopLevelWindow& w, int titleBarHeight)
{
    return { w.bounds.x + 8, w.bounds.y + 6, 60, std::max (titleBarHeight - 8, 1) };
}

constexpr int defaultTitleBarHeight = 26; // the framework's document window

} // namespace

TEST_F (StandaloneRun, StartsWithoutSoundCardShowsItsWindowAndQuitsCleanly)
{
    launch();
    ASSERT_NE (waitForMainWindow().id, 0u);

    // Give device setup, the first paint and any error box time to appear; the window sizes
    // itself to the editor and centres itself meanwhile, so look it up again.
    pauseFor (2s);
    const auto window = waitForMainWindow();
    ASSERT_NE (window.id, 0u);
    const auto shot = shoot ("standalone-started");

    EXPECT_TRUE (app->isAlive()) << app->exitDescription() << "\napp output:\n" << readTextFile (logFile);
    const auto others = otherViewableWindows (window.id);
    EXPECT_TRUE (others.empty()) << "unexpected windows (an error box?):\n" << describe (others);

    EXPECT_GE (window.bounds.w, 200);
    EXPECT_GE (window.bounds.h, 150);
    EXPECT_GT (shot.countColours (window.bounds), 8u) << "the window shows nothing";

    // Told, not checked: the framework's generic editor keeps the button, the plug-in's own hides it.
    const auto options = optionsButtonArea (window, defaultTitleBarHeight);
    std::cout << "[ options    ] title-bar button area " << options.x << "," << options.y << " " << options.w << "x"
              << options.h << " shows " << shot.countColours (options) << " colours (a flat area has 1)\n";
    std::cout << "[ window     ] " << describe ({ window })
              << "[ app output ]\n" << readTextFile (logFile) << std::endl;

    quitThroughCloseButton (window);
    // The device the app settled on, as it saved it: empty when no device could be opened.
    const auto settings = readTextFile (home + "/.config/TARN Synth Zivo.settings");
    const auto setup = settings.find ("name=\"audioSetup\"");
    std::cout << "[ settings   ] " << (setup == std::string::npos ? "no audioSetup saved" : settings.substr (setup, settings.find ('\n', setup) - setup))
              << std::endl;
}


// The editor on screen, addressed in its 883 x 589 design space (the window shows it at scale 1).
struct EditorView
{
    XSession& x;
    ScreenRect area;

    std::pair<int, int> at (int dx, int dy) const { return { area.x + dx, area.y + dy }; }
    void click (int dx, int dy) { x.click (area.x + dx, area.y + dy); }
    std::uint32_t pixel (int dx, int dy) { return x.screenshot().at (area.x + dx, area.y + dy); }

    // The menu panel's body, FF2A2A2A, below the last item; the device dialog's card, FF1F1F1F.
    bool menuShows() { return coloursClose (pixel (738, 258), 0x2A2A2A, 6); }
    bool dialogShows() { return coloursClose (pixel (230, 300), 0x1F1F1F, 6); }

    void clickGlyph() { click (842, 45); }
    void clickAudioMidiItem() { click (739, 82); }
    void clickSaveItem() { click (733, 132); }
    void clickLoadItem() { click (737, 175); }
    void clickResetItem() { click (738, 226); }
    void clickMellow() { click (96, 481); } // the "TONE" switch

    // The preset menu: the name opens it, the panel's body is FF2A2A2A left of its list, and its
    // last row, "Save current as preset...", opens the save dialog, card (231, 174, 420, 240).
    void clickPresetName() { click (442, 64); }
    void clickSaveAsRow() { click (443, 401); }
    bool presetMenuShows() { return coloursClose (pixel (327, 300), 0x2A2A2A, 6); }
    bool saveDialogShows() { return coloursClose (pixel (240, 300), 0x1F1F1F, 6); }
    // The notice about presets that could not be written: a taller card, (231, 144, 420, 300).
    bool presetNoticeShows() { return coloursClose (pixel (240, 160), 0x1F1F1F, 6); }

    // Saves the current sound as a user preset through the preset menu and the save dialog;
    // empty when the dialog took the name, else what did not show.
    std::string savePreset (const std::string& name)
    {
        clickPresetName();
        if (! waitUntil ([&] { return presetMenuShows(); }, 5s))
            return "the preset menu did not open";
        clickSaveAsRow();
        if (! waitUntil ([&] { return saveDialogShows(); }, 5s))
            return "the save dialog did not open";
        x.typeText (name); // over the selected "My Preset"
        x.pressKey ("Return");
        return {};
    }
};

// Whether the text of a user-preset file holds a preset of that name.
bool holdsPreset (const std::string& text, const char* name)
{
    return text.find (std::string ("userPresetName=\"") + name + "\"") != std::string::npos;
}

// A user-preset file holding one preset of that name, as another instance would have written it.
std::string presetFileWith (const char* name)
{
    return std::string ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TARNUserPresets><Parameters userPresetName=\"")
           + name + "\"><PARAM id=\"TONE\" value=\"1.0\"/></Parameters></TARNUserPresets>\n";
}

// The names in a folder, sorted; what a save left beside a file shows here.
std::vector<std::string> namesIn (const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator (folder, error))
        names.push_back (entry.path().filename().string());
    std::sort (names.begin(), names.end());
    return names;
}

// The walk through the editor's settings menu to its device dialog: the window's own "Options"
// button is hidden, the glyph opens the menu, its first item the device overlay inside the editor.
TEST_F (StandaloneRun, SettingsMenuOpensAndClosesTheDeviceDialog)
{
    launch();
    const auto window = settledMainWindow();
    ASSERT_NE (window.id, 0u);

    EditorView editor { *x, editorOnScreen (window) };
    ASSERT_GE (editor.area.x, window.bounds.x) << "the window is narrower than the editor's design size";

    // 1. No "Options" button: its title-bar area is flat.
    const auto before = shoot ("standalone-editor");
    EXPECT_EQ (before.countColours (optionsButtonArea (window, editor.area.y - window.bounds.y)), 1u)
        << "an \"Options\" button still shows";

    // 2. The settings glyph (824, 27, 861, 64) opens the menu panel (650, 46, 827, 266).
    ASSERT_FALSE (editor.menuShows()) << "the settings menu is open before any click";
    ASSERT_FALSE (editor.dialogShows()) << "the device dialog shows before any click";
    editor.clickGlyph();
    EXPECT_TRUE (waitUntil ([&] { return editor.menuShows(); }, 5s)) << "the settings menu did not open";
    shoot ("standalone-settings-menu");

    // 3. "Audio/MIDI Settings" opens the overlay, card (221, 104, 440, 380), inside the editor
    //    and not as a window of its own; the menu closes under it.
    editor.clickAudioMidiItem();
    EXPECT_TRUE (waitUntil ([&] { return editor.dialogShows(); }, 5s)) << "the device dialog did not open";
    shoot ("standalone-device-dialog");
    EXPECT_TRUE (otherViewableWindows (window.id).empty()) << describe (otherViewableWindows (window.id));
    EXPECT_FALSE (editor.menuShows()) << "the settings menu stayed open under the dialog";

    // 4. "Close" (381, 432, 120, 34) hides it again, and the menu stays closed.
    editor.click (441, 449);
    EXPECT_TRUE (waitUntil ([&] { return ! editor.dialogShows(); }, 5s)) << "the device dialog did not close";
    EXPECT_FALSE (editor.menuShows());

    // 5. Reopened through the menu: Return leaves it open, Escape closes it.
    editor.clickGlyph();
    ASSERT_TRUE (waitUntil ([&] { return editor.menuShows(); }, 5s));
    editor.clickAudioMidiItem();
    ASSERT_TRUE (waitUntil ([&] { return editor.dialogShows(); }, 5s));
    x->pressKey ("Return");
    pauseFor (500ms);
    EXPECT_TRUE (editor.dialogShows()) << "Return closed the device dialog";
    x->pressKey ("Escape");
    EXPECT_TRUE (waitUntil ([&] { return ! editor.dialogShows(); }, 5s)) << "Escape did not close the device dialog";
    shoot ("standalone-device-dialog-closed");

    EXPECT_TRUE (app->isAlive()) << app->exitDescription();
    quitThroughCloseButton (window);
}


// "Save current state", "Load a saved state" and "Reset to default" through the real app and
// the framework's own file chooser (a window of its own here, as no desktop dialog tool runs).
TEST_F (StandaloneRun, SettingsMenuSavesLoadsAndResetsTheState)
{
    launch();
    const auto window = settledMainWindow();
    ASSERT_NE (window.id, 0u);
    EditorView editor { *x, editorOnScreen (window) };

    const auto saveAs = [&] (const std::string& name)
    {
        editor.clickSaveItem();
        const auto chooser = waitForOtherWindow (window.id);
        if (chooser.id == 0)
            return std::string ("no file chooser appeared; app ") + app->exitDescription();
        if (! chooseFile (chooser, window.id, name))
            return std::string ("the chooser did not close");
        const std::string path = home + "/" + name;
        if (! waitUntil ([&] { return ! readTextFile (path).empty(); }, 5s))
            return "nothing was written to " + path;
        return readTextFile (path);
    };
    const auto isState = [] (const std::string& block, const char* tone)
    {
        // the binary XML block: magic 0x21324356, little-endian, then the state document
        return block.rfind ("VC2!", 0) == 0 && block.find ("<Parameters presetIndex=\"0\"") != std::string::npos
               && block.find (std::string ("<PARAM id=\"TONE\" value=\"") + tone + "\"/>") != std::string::npos;
    };

    // 1. Save the fresh app's state; the menu stays open behind the chooser and after it.
    editor.clickGlyph();
    ASSERT_TRUE (waitUntil ([&] { return editor.menuShows(); }, 5s)) << "the settings menu did not open";
    const auto fresh = saveAs ("state-a.bin");
    ASSERT_TRUE (isState (fresh, "0.0")) << fresh;
    // (the area the chooser covered is painted again a moment after it has gone)
    EXPECT_TRUE (waitUntil ([&] { return editor.menuShows(); }, 3s)) << "saving closed the settings menu";
    shoot ("standalone-after-save");

    // 2. A switch turned on, saved: a different state.
    editor.clickMellow();
    pauseFor (300ms);
    const auto changed = saveAs ("state-b.bin");
    ASSERT_TRUE (isState (changed, "1.0")) << changed;
    EXPECT_NE (changed, fresh);

    // 3. Loading the first file brings its state back, byte for byte.
    editor.clickLoadItem();
    const auto loadChooser = waitForOtherWindow (window.id);
    ASSERT_NE (loadChooser.id, 0u) << "no file chooser appeared; app " << app->exitDescription();
    shoot ("standalone-load-chooser");
    ASSERT_TRUE (chooseFile (loadChooser, window.id, "state-a.bin"));
    EXPECT_TRUE (waitUntil ([&] { return editor.menuShows(); }, 3s)) << "loading closed the settings menu";
    EXPECT_EQ (saveAs ("state-c.bin"), fresh) << "the loaded state is not the saved one";

    // 4. Reset to default: a fresh editor (menu closed) on a processor in its default state.
    editor.clickMellow();
    pauseFor (300ms);
    ASSERT_TRUE (isState (saveAs ("state-e.bin"), "1.0"));
    editor.clickResetItem();
    ASSERT_TRUE (waitUntil ([&] { return ! editor.menuShows(); }, 5s)) << "the editor was not replaced";
    pauseFor (500ms);
    shoot ("standalone-after-reset");
    ASSERT_TRUE (app->isAlive()) << app->exitDescription() << "\napp output:\n" << readTextFile (logFile);
    editor.clickGlyph();
    ASSERT_TRUE (waitUntil ([&] { return editor.menuShows(); }, 5s)) << "the new editor's menu did not open";
    EXPECT_EQ (saveAs ("state-d.bin"), fresh) << "reset did not return to the default state";

    // 5. A chooser asked to close by the window manager (the framework's chooser has no close
    //    button and ignores that) and then dismissed with Escape: nothing is written and the app
    //    carries on.
    editor.clickSaveItem();
    const auto chooser = waitForOtherWindow (window.id);
    ASSERT_NE (chooser.id, 0u) << "no file chooser appeared; app " << app->exitDescription();
    // (The framework's chooser window leaves such a request to its owner, and a Debug build of
    // the framework logs an assertion for it.)
    provokedAssertions.push_back ("JUCE Assertion failure in juce_Component.cpp:524");
    x->requestClose (chooser.id);
    pauseFor (1s);
    ASSERT_TRUE (app->isAlive()) << app->exitDescription() << "\napp output:\n" << readTextFile (logFile);
    x->moveTo (chooser.bounds.x + chooser.bounds.w / 2, chooser.bounds.y + chooser.bounds.h / 2);
    x->pressKey ("Escape");
    const bool gone = waitUntil ([&] { return otherViewableWindows (window.id).empty(); }, 10s);
    shoot ("standalone-chooser-dismissed");
    EXPECT_TRUE (gone) << "Escape did not dismiss the chooser";
    EXPECT_TRUE (app->isAlive()) << app->exitDescription();
    EXPECT_TRUE (waitUntil ([&] { return editor.menuShows(); }, 3s));

    quitThroughCloseButton (window);
}


// A preset saved while its folder cannot be written stays in the window; closing the window,
// once the folder is back, writes it.
TEST_F (StandaloneRun, PresetThatCouldNotBeWrittenIsWrittenWhenTheWindowCloses)
{
    namespace fs = std::filesystem;
    const fs::path folder = presetFolder();
    const fs::path file = folder / "UserPresets.xml";
    const fs::path away = folder.parent_path() / "away";

    launch();
    const auto window = settledMainWindow();
    ASSERT_NE (window.id, 0u);
    EditorView editor { *x, editorOnScreen (window) };

    // 1. "OLD" is written.
    ASSERT_EQ (editor.savePreset ("OLD"), "");
    ASSERT_TRUE (waitUntil ([&] { return holdsPreset (readTextFile (file.string()), "OLD"); }, 5s)) << "OLD was not written";
    EXPECT_TRUE (waitUntil ([&] { return ! editor.saveDialogShows(); }, 5s));
    EXPECT_FALSE (editor.presetNoticeShows()) << "a notice shows after a good write";

    // 2. The folder is away, a plain file in its place (no write gets through, even as root): "A"
    //    cannot be written, and the window says so.
    fs::rename (folder, away);
    { std::ofstream (folder.string()) << "not a folder"; }
    ASSERT_EQ (editor.savePreset ("A"), "");
    EXPECT_TRUE (waitUntil ([&] { return editor.presetNoticeShows(); }, 5s)) << "no notice that the presets were not written";
    shoot ("standalone-presets-not-saved");

    // 3. One click on the notice dismisses it.
    editor.click (441, 294);
    EXPECT_TRUE (waitUntil ([&] { return ! editor.presetNoticeShows(); }, 5s)) << "the notice stayed after a click";

    // 4. The folder is back, still holding only "OLD"; closing the window writes "A" too.
    fs::remove (folder);
    fs::rename (away, folder);
    const auto before = readTextFile (file.string());
    ASSERT_TRUE (holdsPreset (before, "OLD") && ! holdsPreset (before, "A")) << before;

    quitThroughCloseButton (window);
    const auto after = readTextFile (file.string());
    EXPECT_TRUE (holdsPreset (after, "OLD")) << after;
    EXPECT_TRUE (holdsPreset (after, "A")) << "closing the window lost the preset it showed:\n" << after;
}


// A preset that does not fit on a nearly full disk leaves the file as it was and the window says
// so; once there is room again, the next save writes every preset the window shows.
TEST_F (StandaloneRun, PresetThatDoesNotFitOnTheDiskLeavesTheFileWhole)
{
    namespace fs = std::filesystem;
    presetDisk = std::make_unique<zivo::test::SmallTmpfs> (presetFolder());
    if (! presetDisk->mounted())
        GTEST_SKIP() << presetDisk->mountError();
    const auto file = presetFolder() + "/UserPresets.xml";

    launch();
    const auto window = settledMainWindow();
    ASSERT_NE (window.id, 0u);
    EditorView editor { *x, editorOnScreen (window) };

    // 1. Three presets fit.
    for (const char* name : { "OLD", "P2", "P3" })
    {
        ASSERT_EQ (editor.savePreset (name), "");
        ASSERT_TRUE (waitUntil ([&] { return holdsPreset (readTextFile (file), name); }, 5s)) << name << " was not written";
        ASSERT_TRUE (waitUntil ([&] { return ! editor.saveDialogShows(); }, 5s));
    }
    EXPECT_FALSE (editor.presetNoticeShows()) << "a notice shows after a good write";
    const auto before = readTextFile (file);

    // 2. All but one page of the disk taken: "A" does not fit. The file stays as it was, no
    //    half-written file is left beside it, and the window says so.
    ASSERT_EQ (presetDisk->fillLeaving (4096), "");
    ASSERT_EQ (editor.savePreset ("A"), "");
    EXPECT_TRUE (waitUntil ([&] { return editor.presetNoticeShows(); }, 5s)) << "no notice that the presets were not written";
    shoot ("standalone-presets-disk-full");
    EXPECT_EQ (readTextFile (file), before) << "the file was changed by a write that did not fit";
    EXPECT_EQ (namesIn (presetFolder()), (std::vector<std::string> { ".UserPresets.xml.lock", "UserPresets.xml", "filler" }));

    // 3. Room again: the next save writes "A" too, and the notice goes.
    editor.click (441, 294);
    EXPECT_TRUE (waitUntil ([&] { return ! editor.presetNoticeShows(); }, 5s)) << "the notice stayed after a click";
    presetDisk->removeFiller();
    ASSERT_EQ (editor.savePreset ("B"), "");
    EXPECT_TRUE (waitUntil ([&] { return holdsPreset (readTextFile (file), "B"); }, 5s)) << "B was not written";
    const auto after = readTextFile (file);
    for (const char* name : { "OLD", "P2", "P3", "A", "B" })
        EXPECT_TRUE (holdsPreset (after, name)) << name << " is missing:\n" << after;
    EXPECT_FALSE (editor.presetNoticeShows()) << "the notice came back after a good write";

    quitThroughCloseButton (window);
}


// A preset file is something users pass to each other. One whose DOCTYPE names a file outside it
// (a pipe that never ends, a file with an entity) must not be read beyond its own bytes: the window
// opens at once, and what the outside file says reaches no preset.
TEST_F (StandaloneRun, PresetFileNamingAnOutsideFileOpensAtOnceAndReadsNothingFromIt)
{
    namespace fs = std::filesystem;
    for (const bool pipe : { false, true })
    {
        SCOPED_TRACE (pipe ? "the DOCTYPE names a pipe" : "the DOCTYPE names a file with an entity");
        const fs::path outside = home + (pipe ? "/pipe" : "/outside.dtd");
        fs::remove (outside);
        if (pipe)
            ASSERT_EQ (mkfifo (outside.c_str(), 0644), 0);
        else
            std::ofstream (outside) << "<!ENTITY leak \"FROM-OUTSIDE\">\n";

        fs::create_directories (presetFolder());
        const auto file = presetFolder() + "/UserPresets.xml";
        std::ofstream (file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!DOCTYPE TARNUserPresets SYSTEM \"" << outside.string() << "\">\n"
                                "<TARNUserPresets><Parameters userPresetName=\"&leak;\"><PARAM id=\"TONE\" value=\"1.0\"/>"
                                "</Parameters></TARNUserPresets>\n";

        launch();
        const auto window = settledMainWindow();
        ASSERT_NE (window.id, 0u) << "the window did not open";
        EditorView editor { *x, editorOnScreen (window) };

        // A save writes the presets the window read back to the file.
        ASSERT_EQ (editor.savePreset ("A"), "");
        ASSERT_TRUE (waitUntil ([&] { return holdsPreset (readTextFile (file), "A"); }, 5s)) << readTextFile (file);
        const auto text = readTextFile (file);
        EXPECT_EQ (text.find ("FROM-OUTSIDE"), std::string::npos) << text;
        EXPECT_EQ (text.find (outside.string()), std::string::npos) << text;

        quitThroughCloseButton (window);
        fs::remove_all (presetFolder());
    }
}


// A preset file that is a symbolic link (into a synced folder, say) stays one, and a save writes
// the very file the window read: the one the system opens. Config may be kept elsewhere too (on
// another disk, or by a dotfile manager): with the config folder a link and the preset file in
// it a relative one, the link's ".." is taken from the folder it really sits in, as the system
// takes it, not from the path as written.
TEST_F (StandaloneRun, SavingThroughALinkedPresetFileWritesTheFileTheWindowReadAndKeepsTheLink)
{
    namespace fs = std::filesystem;

    struct Case
    {
        const char* what;
        bool linkedConfig;  // ~/.config is a link to ~/real/config
        const char* link;   // the link's text; empty: the synced file's full path
        const char* synced; // below the home folder
    };

    const Case cases[] = {
        { "an absolute link into a synced folder", false, "", "/Synced/zivo-presets.xml" },
        { "a relative link in a linked config folder", true, "../../../Synced/presets.xml", "/real/Synced/presets.xml" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (const char* made : { "/.config", "/real", "/Synced" })
            fs::remove_all (home + made);
        if (c.linkedConfig)
        {
            fs::create_directories (home + "/real/config");
            fs::create_symlink ("real/config", home + "/.config");
        }
        const fs::path synced = home + c.synced;
        fs::create_directories (synced.parent_path());
        std::ofstream (synced) << presetFileWith ("OLD");
        fs::create_directories (presetFolder());
        const fs::path link = presetFolder() + "/UserPresets.xml";
        const fs::path linkText = *c.link != 0 ? fs::path (c.link) : synced;
        fs::create_symlink (linkText, link);

        launch();
        const auto window = settledMainWindow();
        ASSERT_NE (window.id, 0u);
        EditorView editor { *x, editorOnScreen (window) };

        ASSERT_EQ (editor.savePreset ("A"), "");
        EXPECT_TRUE (waitUntil ([&] { return holdsPreset (readTextFile (synced.string()), "A"); }, 5s))
            << "the file the window read did not get the preset:\n" << readTextFile (synced.string());
        EXPECT_TRUE (holdsPreset (readTextFile (synced.string()), "OLD"));
        EXPECT_TRUE (fs::is_symlink (link)) << "the link was replaced by a plain file";
        if (fs::is_symlink (link))
            EXPECT_EQ (fs::read_symlink (link), linkText);
        if (c.linkedConfig)
            EXPECT_FALSE (fs::exists (home + "/Synced")) << "a save went where the link's text reaches as text";
        EXPECT_FALSE (editor.presetNoticeShows());

        quitThroughCloseButton (window);
    }
}


// The preset file links onto a drive that is not mounted (or into a sync client's folder while
// it is not running): a save makes no folder there; it is told, kept, and written once the
// folder is back.
TEST_F (StandaloneRun, PresetFileLinkedIntoAMissingFolderMakesNoFolderThereAndIsWrittenOnceItIsBack)
{
    namespace fs = std::filesystem;
    const fs::path drive = home + "/mnt/drive";
    const fs::path file = drive / "Presets/presets.xml";
    fs::create_directories (drive.parent_path());
    fs::create_directories (presetFolder());
    fs::create_symlink (file, presetFolder() + "/UserPresets.xml");

    launch();
    const auto window = settledMainWindow();
    ASSERT_NE (window.id, 0u);
    EditorView editor { *x, editorOnScreen (window) };

    ASSERT_EQ (editor.savePreset ("A"), "");
    EXPECT_TRUE (waitUntil ([&] { return editor.presetNoticeShows(); }, 5s)) << "no notice that the preset was not written";
    shoot ("standalone-presets-link-into-missing-folder");
    EXPECT_FALSE (fs::exists (drive)) << "a save made folders where the link points";
    editor.click (441, 294);
    EXPECT_TRUE (waitUntil ([&] { return ! editor.presetNoticeShows(); }, 5s));

    // The drive is back: the next save writes the kept preset with it.
    fs::create_directories (file.parent_path());
    ASSERT_EQ (editor.savePreset ("B"), "");
    EXPECT_TRUE (waitUntil ([&] { return holdsPreset (readTextFile (file.string()), "B"); }, 5s)) << "B was not written";
    EXPECT_TRUE (holdsPreset (readTextFile (file.string()), "A")) << "the kept preset was lost:\n" << readTextFile (file.string());
    EXPECT_FALSE (editor.presetNoticeShows());

    quitThroughCloseButton (window);
}


// Some users link a file to /dev/null to turn it off. What the preset file links to that is no
// plain file (a device, here a private node like /dev/null; a pipe) is never renamed or
// replaced, and nothing is made beside it: the window opens without user presets, and a save is
// told and kept.
TEST_F (StandaloneRun, PresetFileLinkedToADeviceOrAPipeIsLeftAsItIs)
{
    namespace fs = std::filesystem;
    for (const bool device : { true, false })
    {
        SCOPED_TRACE (device ? "a link to a device" : "a link to a pipe");
        const fs::path off = home + "/off";
        const fs::path node = off / "null";
        fs::create_directories (off);
        if (device)
        {
            // Only root may make a device node.
            if (mknod (node.c_str(), S_IFCHR | 0666, makedev (1, 3)) != 0)
            {
                std::cout << "[ skipped    ] a link to a device: " << std::strerror (errno) << std::endl;
                fs::remove_all (off);
                continue;
            }
        }
        else
        {
            ASSERT_EQ (mkfifo (node.c_str(), 0644), 0);
        }
        fs::create_directories (presetFolder());
        fs::create_symlink (node, presetFolder() + "/UserPresets.xml");

        const auto leftAsItIs = [&]
        {
            struct stat st {};
            EXPECT_EQ (lstat (node.c_str(), &st), 0);
            EXPECT_TRUE (device ? S_ISCHR (st.st_mode) && st.st_rdev == makedev (1, 3) : S_ISFIFO (st.st_mode));
            EXPECT_EQ (namesIn (off.string()), (std::vector<std::string> { "null" }));
            EXPECT_EQ (namesIn (presetFolder()), (std::vector<std::string> { "UserPresets.xml" }));
            EXPECT_TRUE (fs::is_symlink (presetFolder() + "/UserPresets.xml"));
        };

        launch();
        const auto window = settledMainWindow();
        ASSERT_NE (window.id, 0u) << "the window did not open";
        EditorView editor { *x, editorOnScreen (window) };

        ASSERT_EQ (editor.savePreset ("A"), "");
        EXPECT_TRUE (waitUntil ([&] { return editor.presetNoticeShows(); }, 5s)) << "no notice that the preset was not written";
        shoot (device ? "standalone-presets-linked-to-device" : "standalone-presets-linked-to-pipe");
        leftAsItIs();

        // Closing tries once more to write the kept preset, and leaves it as it is too.
        quitThroughCloseButton (window);
        leftAsItIs();
        fs::remove_all (off);
        fs::remove_all (presetFolder());
    }
}


// A preset file of 4 GB (a sparse one) while the app may use less address space than that: the
// window opens at once without reading it, and the next save sets it aside whole.
TEST_F (StandaloneRun, HugePresetFileIsNotReadAndIsSetAsideWhole)
{
    namespace fs = std::filesystem;
    constexpr std::uint64_t hugeSize = 4ull << 30;
    const auto file = presetFolder() + "/UserPresets.xml";
    const auto aside = presetFolder() + "/UserPresets (unreadable).xml";
    fs::create_directories (presetFolder());
    { std::ofstream (file) << presetFileWith ("OLD"); }
    fs::resize_file (file, hugeSize);

   #if ZIVO_STANDALONE_SANITIZED
    launch(); // the sanitizers reserve more address space than any limit that would show it
   #else
    launch (3ull << 30);
   #endif
    const auto window = settledMainWindow();
    ASSERT_NE (window.id, 0u) << "the window did not open";
    EditorView editor { *x, editorOnScreen (window) };
    EXPECT_LT (app->peakResidentBytes(), 1ull << 30) << "the app's memory grew with the file";

    ASSERT_EQ (editor.savePreset ("A"), "") << "app " << app->exitDescription();
    // (the file is read only once it has been replaced: the test reads no huge file either)
    EXPECT_TRUE (waitUntil ([&] { return fs::exists (aside) && holdsPreset (readTextFile (file), "A"); }, 5s))
        << "the new file was not written; app " << app->exitDescription();
    EXPECT_FALSE (holdsPreset (readTextFile (file), "OLD"));
    EXPECT_EQ (fs::file_size (aside), hugeSize) << "the huge file was not kept whole";
    EXPECT_FALSE (editor.presetNoticeShows());
    EXPECT_LT (app->peakResidentBytes(), 1ull << 30) << "the app's memory grew with the file";

    quitThroughCloseButton (window);
}


// A user who made the preset file private keeps it private through every save; a new file gets
// the usual default.
TEST_F (StandaloneRun, SavingKeepsThePresetFilesPermissions)
{
    const auto file = presetFolder() + "/UserPresets.xml";
    const auto modeOf = [&]
    {
        struct stat st {};
        return stat (file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0u;
    };
    const mode_t mask = umask (0);
    umask (mask);

    launch();
    const auto window = settledMainWindow();
    ASSERT_NE (window.id, 0u);
    EditorView editor { *x, editorOnScreen (window) };

    ASSERT_EQ (editor.savePreset ("OLD"), "");
    ASSERT_TRUE (waitUntil ([&] { return holdsPreset (readTextFile (file), "OLD"); }, 5s)) << "OLD was not written";
    EXPECT_EQ (modeOf(), 0644u & ~mask);
    ASSERT_TRUE (waitUntil ([&] { return ! editor.saveDialogShows(); }, 5s));

    ASSERT_EQ (chmod (file.c_str(), 0600), 0);
    ASSERT_EQ (editor.savePreset ("A"), "");
    ASSERT_TRUE (waitUntil ([&] { return holdsPreset (readTextFile (file), "A"); }, 5s)) << "A was not written";
    EXPECT_EQ (modeOf(), 0600u) << "the save made a private preset file readable to others";

    quitThroughCloseButton (window);
}
