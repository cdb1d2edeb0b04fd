// Starts the built Standalone app under a private X server with no sound card, as a person
// would on a bare Linux machine, and checks that it comes up, shows its window and quits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <thread>

#include "XSession.h"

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
        app.reset();
        x.reset();
        if (! home.empty())
            std::system (("rm -rf '" + home + "'").c_str());
    }

    void launch()
    {
        app = std::make_unique<AppProcess> (ZIVO_STANDALONE_APP, x->displayName(), home, logFile);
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

    std::unique_ptr<XSession> x;
    std::unique_ptr<AppProcess> app;
    std::string home, logFile;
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
    std::this_thread::sleep_for (2s);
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

// The walk through the editor's settings menu to its device dialog. It needs the plug-in's own
// editor (settings glyph, hidden "Options" button, settings menu and the device overlay); while
// the app still shows the framework's generic editor it cannot pass, so it stays disabled:
// run it with --gtest_also_run_disabled_tests once the editor is in. Positions are in the
// editor's 883 x 589 design space, which the window shows at scale 1.
TEST_F (StandaloneRun, DISABLED_SettingsMenuOpensAndClosesTheDeviceDialog)
{
    launch();
    const auto window = waitForMainWindow();
    ASSERT_NE (window.id, 0u);
    std::this_thread::sleep_for (1s);

    const auto editor = editorOnScreen (window);
    ASSERT_GE (editor.x, window.bounds.x) << "the window is narrower than the editor's design size";
    const auto at = [&] (int dx, int dy) { return std::pair<int, int> { editor.x + dx, editor.y + dy }; };
    const auto pixel = [&] (const Screenshot& s, int dx, int dy) { auto p = at (dx, dy); return s.at (p.first, p.second); };

    // 1. The editor hides the window's own "Options" button: its title-bar area is flat.
    const auto before = shoot ("standalone-editor");
    EXPECT_EQ (before.countColours (optionsButtonArea (window, editor.y - window.bounds.y)), 1u) << "an \"Options\" button still shows";

    // 2. The settings glyph (824, 27, 861, 64) opens the menu panel (650, 46, 827, 266): its body,
    //    FF2A2A2A, shows below the last item.
    const auto glyph = at (842, 45);
    const auto panelShows = [&] { return coloursClose (pixel (x->screenshot(), 738, 258), 0x2A2A2A, 6); };
    const auto cardShows = [&] { return coloursClose (pixel (x->screenshot(), 230, 300), 0x1F1F1F, 6); };
    ASSERT_FALSE (panelShows()) << "the settings menu is open before any click";
    ASSERT_FALSE (cardShows()) << "the device dialog shows before any click";
    x->click (glyph.first, glyph.second);
    EXPECT_TRUE (waitUntil (panelShows, 5s)) << "the settings menu did not open";
    shoot ("standalone-settings-menu");

    // 3. "Audio/MIDI Settings" (643, 59, 835, 105) opens the overlay: the card, FF1F1F1F, at
    //    (221, 104, 440, 380); inside the editor, not as a window of its own.
    const auto item = at (739, 82);
    x->click (item.first, item.second);
    EXPECT_TRUE (waitUntil (cardShows, 5s)) << "the device dialog did not open";
    shoot ("standalone-device-dialog");
    EXPECT_TRUE (otherViewableWindows (window.id).empty()) << describe (otherViewableWindows (window.id));
    EXPECT_FALSE (panelShows()) << "the settings menu stayed open under the dialog";

    // 4. "Close" (381, 432, 120, 34) hides it again, and the menu stays closed.
    const auto close = at (441, 449);
    x->click (close.first, close.second);
    EXPECT_TRUE (waitUntil ([&] { return ! cardShows(); }, 5s)) << "the device dialog did not close";
    EXPECT_FALSE (panelShows());

    // 5. Reopened through the menu, Escape closes it.
    x->click (glyph.first, glyph.second);
    ASSERT_TRUE (waitUntil (panelShows, 5s));
    x->click (item.first, item.second);
    ASSERT_TRUE (waitUntil (cardShows, 5s));
    x->pressKey ("Escape");
    EXPECT_TRUE (waitUntil ([&] { return ! cardShows(); }, 5s)) << "Escape did not close the device dialog";
    shoot ("standalone-device-dialog-closed");

    EXPECT_TRUE (app->isAlive()) << app->exitDescription();
    quitThroughCloseButton (window);
}
