#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A private X server for one test, and the few things a person does with it: look at the
// windows, take a screenshot, click, type a key and ask a window to close.

struct ScreenRect
{
    int x = 0, y = 0, w = 0, h = 0;
    bool contains (int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct TopLevelWindow
{
    unsigned long id = 0;
    std::string name;
    bool viewable = false;
    ScreenRect bounds; // in screen coordinates
};

struct Screenshot
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb; // 0x00RRGGBB, row by row

    std::uint32_t at (int x, int y) const { return rgb[(size_t) y * (size_t) width + (size_t) x]; }
    bool savePng (const std::string& path) const;
    // Distinct colours inside r (clipped to the picture): 1 means a flat, empty area.
    size_t countColours (const ScreenRect& r) const;
};

bool coloursClose (std::uint32_t a, std::uint32_t b, int tolerance);

class XSession
{
public:
    // Starts Xvfb on a free display; isRunning() tells whether that worked.
    XSession (int width, int height);
    ~XSession();

    bool isRunning() const { return display != nullptr; }
    const std::string& displayName() const { return name; }
    const std::string& startError() const { return error; }

    std::vector<TopLevelWindow> topLevelWindows();
    Screenshot screenshot();

    void click (int x, int y);
    void moveTo (int x, int y);
    void pressKey (const char* keysymName);
    // Types plain text (letters, digits and / . - _ ~), holding Shift where the key needs it.
    void typeText (const std::string& text);
    // The window manager's close request (WM_DELETE_WINDOW), as the title bar's close button sends it.
    void requestClose (unsigned long window);

private:
    void* display = nullptr; // Display*, kept opaque so that X11's macros stay out of the tests
    int serverPid = -1;
    std::string name, error;
};

// A slow build of the app (Debug with sanitizers) needs more time for everything: the tests'
// waits and pauses are multiplied by the whole number in ZIVO_TEST_TIME_SCALE (1 when unset).
std::chrono::milliseconds scaledForThisBuild (std::chrono::milliseconds duration);
void pauseFor (std::chrono::milliseconds duration);

// Polls until the condition holds or the (scaled) time runs out; returns the last result.
bool waitUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                std::chrono::milliseconds interval = std::chrono::milliseconds (100));

// The app under test, started as its own process with a private home folder; with a limit, its
// address space may not grow beyond that many bytes (an allocation past it fails).
class AppProcess
{
public:
    AppProcess (const std::string& executable, const std::string& displayName, const std::string& homeDir,
                const std::string& logFile, std::uint64_t addressSpaceLimit = 0);
    ~AppProcess();

    bool started() const { return pid > 0; }
    // The process's peak resident memory in bytes, from the system's record of it; 0 once it has ended.
    std::uint64_t peakResidentBytes() const;
    bool isAlive();
    // Waits for the process to end; false on timeout. exitDescription() then tells how it ended.
    bool waitForExit (std::chrono::milliseconds timeout);
    bool exitedCleanly() const { return exited && exitCode == 0; }
    std::string exitDescription() const;
    void kill();

private:
    void reap (int status);

    int pid = -1;
    bool exited = false;
    int exitCode = -1, signalNumber = 0;
};

std::string readTextFile (const std::string& path);
std::string makeTempDir();
