/*
 * Runs a private Xvfb server for a test and drives it through Xlib. The XSession constructor forks
 * Xvfb, reads its display number from a pipe and opens one connection. topLevelWindows, screenshot
 * and the XTest input methods share that connection until the destructor closes it and terminates
 * the server. Screenshot holds pixels as 0x00RRGGBB and can save them as PNG or count distinct
 * colours. AppProcess forks the app with its own DISPLAY, HOME and XDG_CONFIG_HOME, optionally
 * under an address-space limit, and follows its end through waitpid.
 */
#include "XSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unordered_set>
#include <unistd.h>

// The process's environment array, which AppProcess copies with some entries replaced.
extern char** environ;

namespace
{
// Turns the opaque pointer that XSession keeps back into the Xlib type.
Display* dpy (void* d) { return static_cast<Display*> (d); }

// X errors (a window vanishing between two calls) must not end the test program.
int ignoreXErrors (Display*, XErrorEvent*) { return 0; }

std::string textProperty (Display* d, Window w, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string s;
    // Asks for at most 1024 32-bit units from offset 0 without deleting the property, so a longer
    // value is cut short.
    if (XGetWindowProperty (d, w, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after, &data) == Success
        && data != nullptr)
    {
        // Only 8-bit data is taken as text; a 16- or 32-bit property, a failed read or a missing
        // property all give an empty string.
        if (format == 8)
            s.assign (reinterpret_cast<char*> (data), count);
        XFree (data);
    }
    return s;
}

// The title as a window manager shows it: the UTF-8 name, else the plain one (raw bytes).
std::string windowName (Display* d, Window w)
{
    auto s = textProperty (d, w, XInternAtom (d, "_NET_WM_NAME", False));
    return s.empty() ? textProperty (d, w, XA_WM_NAME) : s;
}
} // namespace

// Compares the blue, green and red bytes one by one and ignores the top byte; e.g. 0x102030
// against 0x121E30 differs by 0, 2 and 2, so tolerance 2 gives true and tolerance 1 gives false.
bool coloursClose (std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs ((int) ((a >> shift) & 0xFF) - (int) ((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// Writes an 8-bit RGB PNG row by row; false when the file cannot be opened, libpng fails or
// closing fails.
bool Screenshot::savePng (const std::string& path) const
{
    FILE* f = std::fopen (path.c_str(), "wb");
    if (f == nullptr)
        return false;

    png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct (png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so this branch is also the error path
    // for every later png_ call, freeing the structs and closing the file.
    if (png == nullptr || info == nullptr || setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        std::fclose (f);
        return false;
    }

    png_init_io (png, f);
    png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, 8, PNG_COLOR_TYPE_RGB,
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info (png, info);

    // One row buffer of width × 3 bytes is reused for every row, with each pixel split into its R,
    // G and B bytes.
    std::vector<unsigned char> row ((size_t) width * 3);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto p = at (x, y);
            row[(size_t) x * 3] = (unsigned char) (p >> 16);
            row[(size_t) x * 3 + 1] = (unsigned char) (p >> 8);
            row[(size_t) x * 3 + 2] = (unsigned char) p;
        }
        png_write_row (png, row.data());
    }

    png_write_end (png, nullptr);
    png_destroy_write_struct (&png, &info);
    // Buffered data reaches the file only on close, so its result decides success.
    return std::fclose (f) == 0;
}

size_t Screenshot::countColours (const ScreenRect& r) const
{
    std::unordered_set<std::uint32_t> seen;
    // The rectangle is clipped on all sides, so only its overlap with the picture is counted and
    // no overlap gives 0; e.g. x -5, w 10 on a 100-wide picture visits x 0 to 4.
    for (int y = std::max (r.y, 0); y < std::min (r.y + r.h, height); ++y)
        for (int x = std::max (r.x, 0); x < std::min (r.x + r.w, width); ++x)
            seen.insert (at (x, y));
    return seen.size();
}

// Every failure returns early with display still null, so isRunning() is false and error says why.
XSession::XSession (int width, int height)
{
    int fds[2];
    if (pipe (fds) != 0)
    {
        error = "pipe failed";
        return;
    }

    // E.g. 1280 by 800 gives the screen spec "1280x800x24".
    const std::string screen = std::to_string (width) + "x" + std::to_string (height) + "x24";
    const std::string fdText = std::to_string (fds[1]);
    serverPid = fork();
    if (serverPid == 0)
    {
        close (fds[0]);
        const int devnull = open ("/dev/null", O_RDWR);
        dup2 (devnull, 0);
        dup2 (devnull, 1);
        dup2 (devnull, 2);
        execlp ("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", screen.c_str(),
                "-nolisten", "tcp", "-noreset", static_cast<char*> (nullptr));
        _exit (127);
    }
    // The parent drops its copy of the write end so that read reports end of file if Xvfb exits
    // without writing.
    close (fds[1]);

    // Xvfb writes its display number to the pipe once it accepts connections.
    std::string number;
    pollfd p { fds[0], POLLIN, 0 };
    // Reads until a newline arrives, each poll waiting up to 15 s; a timeout, an error or end of
    // file stops with whatever has arrived.
    while (number.find ('\n') == std::string::npos && poll (&p, 1, 15000) > 0)
    {
        char buf[32];
        const auto n = read (fds[0], buf, sizeof (buf));
        if (n <= 0)
            break;
        number.append (buf, (size_t) n);
    }
    close (fds[0]);

    // Trailing line ends are stripped, e.g. "99\n" becomes "99" and the display name ":99".
    while (! number.empty() && (number.back() == '\n' || number.back() == '\r'))
        number.pop_back();
    if (number.empty())
    {
        error = "Xvfb did not start (is it installed?)";
        return;
    }

    name = ":" + number;
    // Installed for the whole process before connecting, so errors from every later call are
    // ignored.
    XSetErrorHandler (ignoreXErrors);
    display = XOpenDisplay (name.c_str());
    if (display == nullptr)
    {
        error = "cannot open display " + name;
        return;
    }

    // A desktop's window manager creates these atoms; the framework only looks them up, so on a
    // bare server its windows would get no close protocol.
    for (const char* atom : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING", "WM_STATE",
                              "WM_CHANGE_STATE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE" })
        XInternAtom (dpy (display), atom, False);
    // The round trip makes sure the server holds the atoms before the constructor returns.
    XSync (dpy (display), False);
}

XSession::~XSession()
{
    // The connection is closed before the server is stopped; waitpid then reaps Xvfb so it does
    // not stay a zombie.
    if (display != nullptr)
        XCloseDisplay (dpy (display));
    if (serverPid > 0)
    {
        ::kill (serverPid, SIGTERM);
        int status = 0;
        waitpid (serverPid, &status, 0);
    }
}

// Lists each child of the root, mapped or not, with its title, whether it is viewable and its
// bounds in root coordinates.
std::vector<TopLevelWindow> XSession::topLevelWindows()
{
    std::vector<TopLevelWindow> result;
    auto* d = dpy (display);
    Window root = DefaultRootWindow (d), parent = 0, *children = nullptr;
    unsigned int count = 0;
    // XQueryTree writes the root back into root; on failure the list is empty.
    if (! XQueryTree (d, root, &root, &parent, &children, &count))
        return result;

    // No window manager runs here, so the app's windows are the root's own children.
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes a {};
        // A window that cannot be read, for instance one destroyed since the query, is left out.
        if (! XGetWindowAttributes (d, children[i], &a))
            continue;
        TopLevelWindow w;
        w.id = children[i];
        w.name = windowName (d, children[i]);
        w.viewable = a.map_state == IsViewable;
        int sx = 0, sy = 0;
        Window unused = 0;
        // Translating the window's origin gives its top-left corner on the screen; width and
        // height come from its attributes.
        XTranslateCoordinates (d, children[i], root, 0, 0, &sx, &sy, &unused);
        w.bounds = { sx, sy, a.width, a.height };
        result.push_back (w);
    }
    if (children != nullptr)
        XFree (children);
    return result;
}

// Grabs the whole root window; if XGetImage fails the result is a 0 × 0 screenshot with no pixels.
Screenshot XSession::screenshot()
{
    Screenshot s;
    auto* d = dpy (display);
    const Window root = DefaultRootWindow (d);
    XWindowAttributes a {};
    XGetWindowAttributes (d, root, &a);
    XImage* img = XGetImage (d, root, 0, 0, (unsigned) a.width, (unsigned) a.height, AllPlanes, ZPixmap);
    if (img == nullptr)
        return s;

    s.width = a.width;
    s.height = a.height;
    s.rgb.resize ((size_t) s.width * (size_t) s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
        {
            const unsigned long p = XGetPixel (img, x, y);
            // Each channel is masked and shifted down by 16, 8 or 0; with red, green and blue
            // masks 0xFF0000, 0x00FF00 and 0x0000FF, pixel 0xFF8040 gives 0xFF, 0x80 and 0x40.
            const auto r = (std::uint32_t) ((p & img->red_mask) >> 16);
            const auto g = (std::uint32_t) ((p & img->green_mask) >> 8);
            const auto b = (std::uint32_t) (p & img->blue_mask);
            s.rgb[(size_t) y * (size_t) s.width + (size_t) x] = (r << 16) | (g << 8) | b;
        }
    XDestroyImage (img);
    return s;
}

void XSession::moveTo (int x, int y)
{
    auto* d = dpy (display);
    // Moves the pointer to absolute screen coordinates; XSync returns only once the server has
    // handled it.
    XTestFakeMotionEvent (d, DefaultScreen (d), x, y, CurrentTime);
    XSync (d, False);
}

void XSession::click (int x, int y)
{
    auto* d = dpy (display);
    // Presses and releases button 1; the 50 ms pauses give the app time to see the motion before
    // the press and the press before the release.
    moveTo (x, y);
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    XTestFakeButtonEvent (d, 1, True, CurrentTime);
    XSync (d, False);
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    XTestFakeButtonEvent (d, 1, False, CurrentTime);
    XSync (d, False);
}

void XSession::pressKey (const char* keysymName)
{
    auto* d = dpy (display);
    // The argument is a keysym name such as "Return"; the key is pressed and released with no
    // modifier held.
    const KeyCode code = XKeysymToKeycode (d, XStringToKeysym (keysymName));
    XTestFakeKeyEvent (d, code, True, CurrentTime);
    XTestFakeKeyEvent (d, code, False, CurrentTime);
    XSync (d, False);
}

void XSession::typeText (const std::string& text)
{
    auto* d = dpy (display);
    // The Shift key's code is looked up once for the whole string.
    const KeyCode shift = XKeysymToKeycode (d, XK_Shift_L);
    for (const char ch : text)
    {
        KeySym sym = NoSymbol;
        switch (ch)
        {
            case '/': sym = XK_slash; break;
            case '.': sym = XK_period; break;
            case '-': sym = XK_minus; break;
            case '_': sym = XK_underscore; break;
            case '~': sym = XK_asciitilde; break;
            // Letters and digits have keysyms equal to their ASCII codes.
            default:  sym = (KeySym) (unsigned char) ch; break; // Latin-1 keysyms are the characters
        }
        const KeyCode code = XKeysymToKeycode (d, sym);
        // A character with no key in the server's keymap is skipped without notice.
        if (code == 0)
            continue;
        // The key's unshifted symbol tells whether Shift is needed for this character.
        const bool needsShift = XkbKeycodeToKeysym (d, code, 0, 0) != sym;
        // E.g. 'A' is keysym XK_A, which maps to the same key as 'a'; that key's first symbol is
        // XK_a, so Shift is held around it.
        if (needsShift)
            XTestFakeKeyEvent (d, shift, True, CurrentTime);
        XTestFakeKeyEvent (d, code, True, CurrentTime);
        XTestFakeKeyEvent (d, code, False, CurrentTime);
        if (needsShift)
            XTestFakeKeyEvent (d, shift, False, CurrentTime);
        XSync (d, False);
        // Each character is synced and followed by 10 ms before the next one.
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

void XSession::requestClose (unsigned long window)
{
    auto* d = dpy (display);
    XEvent e {};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom (d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    // l[0] names the protocol and l[1] carries the timestamp, the layout a WM_PROTOCOLS message
    // uses.
    e.xclient.data.l[0] = (long) XInternAtom (d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    // Sent straight to the window with an empty event mask, so it reaches the client that created
    // the window.
    XSendEvent (d, window, False, NoEventMask, &e);
    XSync (d, False);
}

std::chrono::milliseconds scaledForThisBuild (std::chrono::milliseconds duration)
{
    // Read once, on the first call; unset, non-numeric, zero or negative values all give 1, and
    // e.g. "3" turns 200 ms into 600 ms.
    static const int scale = []
    {
        const char* text = std::getenv ("ZIVO_TEST_TIME_SCALE");
        const int value = text != nullptr ? std::atoi (text) : 1;
        return value > 1 ? value : 1;
    }();
    return duration * scale;
}

void pauseFor (std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for (scaledForThisBuild (duration));
}

bool waitUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                std::chrono::milliseconds interval)
{
    // Only the timeout is scaled, not the polling interval; the condition is checked before the
    // deadline, so it runs at least once even with a zero timeout.
    const auto end = std::chrono::steady_clock::now() + scaledForThisBuild (timeout);
    for (;;)
    {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for (interval);
    }
}

AppProcess::AppProcess (const std::string& executable, const std::string& displayName, const std::string& homeDir,
                        const std::string& logFile, std::uint64_t addressSpaceLimit)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string entry (*e);
        // DISPLAY, HOME, XDG_CONFIG_HOME and XAUTHORITY are dropped from the inherited
        // environment; the first three are added back with the test's values.
        if (entry.rfind ("DISPLAY=", 0) == 0 || entry.rfind ("HOME=", 0) == 0 || entry.rfind ("XDG_CONFIG_HOME=", 0) == 0
            || entry.rfind ("XAUTHORITY=", 0) == 0)
            continue;
        env.push_back (entry);
    }
    env.push_back ("DISPLAY=" + displayName);
    env.push_back ("HOME=" + homeDir);
    env.push_back ("XDG_CONFIG_HOME=" + homeDir + "/.config");

    // envp points into env's strings, so env must stay unchanged until execve; it is built before
    // fork, so the child only hands over ready pointers.
    std::vector<char*> envp;
    for (auto& s : env)
        envp.push_back (s.data());
    envp.push_back (nullptr);

    pid = fork();
    if (pid == 0)
    {
        // The child gets its own process group.
        setpgid (0, 0);
        const int log = open (logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int devnull = open ("/dev/null", O_RDONLY);
        dup2 (devnull, 0);
        if (log >= 0)
        {
            dup2 (log, 1);
            dup2 (log, 2);
        }
        // Exit codes 126 (chdir), 125 (setrlimit) and 127 (exec) show where the child failed, and
        // exitDescription reports them as exit codes.
        if (chdir (homeDir.c_str()) != 0)
            _exit (126);
        if (addressSpaceLimit > 0)
        {
            // Soft and hard limits are both set to the same number of bytes.
            const rlimit limit { (rlim_t) addressSpaceLimit, (rlim_t) addressSpaceLimit };
            if (setrlimit (RLIMIT_AS, &limit) != 0)
                _exit (125);
        }
        char* argv[] = { const_cast<char*> (executable.c_str()), nullptr };
        execve (executable.c_str(), argv, envp.data());
        _exit (127);
    }
}

AppProcess::~AppProcess()
{
    // A process still running is sent SIGKILL and given up to 5 s (scaled) to be reaped.
    if (isAlive())
    {
        kill();
        waitForExit (std::chrono::seconds (5));
    }
}

void AppProcess::reap (int status)
{
    exited = WIFEXITED (status);
    // A process ended by a signal gets exit code -1.
    exitCode = exited ? WEXITSTATUS (status) : -1;
    signalNumber = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    // A negative pid makes isAlive, kill, peakResidentBytes and exitDescription treat the process
    // as ended, so it is never waited on again.
    pid = -pid; // keeps it "started" but never waited on again
}

bool AppProcess::isAlive()
{
    if (pid <= 0)
        return false;
    int status = 0;
    // With WNOHANG, 0 means still running and pid means it has just ended; -1 counts as not alive
    // and nothing is reaped.
    const int r = waitpid (pid, &status, WNOHANG);
    if (r == pid)
    {
        reap (status);
        return false;
    }
    return r == 0;
}

bool AppProcess::waitForExit (std::chrono::milliseconds timeout)
{
    return waitUntil ([this] { return ! isAlive(); }, timeout, std::chrono::milliseconds (50));
}

std::uint64_t AppProcess::peakResidentBytes() const
{
    if (pid <= 0)
        return 0;
    std::istringstream status (readTextFile ("/proc/" + std::to_string (pid) + "/status"));
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("VmHWM:", 0) == 0)
            return std::strtoull (line.c_str() + 6, nullptr, 10) * 1024; // told in kB
    return 0;
}

// Checks run in order: running, normal exit, signal; anything else is reported as not started.
std::string AppProcess::exitDescription() const
{
    if (pid > 0)
        return "still running";
    if (exited)
        return "exited with code " + std::to_string (exitCode);
    if (signalNumber != 0)
        return std::string ("killed by signal ") + std::to_string (signalNumber) + " (" + strsignal (signalNumber) + ")";
    return "not started";
}

void AppProcess::kill()
{
    if (pid > 0)
        ::kill (pid, SIGKILL);
}

std::string readTextFile (const std::string& path)
{
    // An unreadable or missing file gives an empty string.
    std::ifstream in (path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string makeTempDir()
{
    std::string pattern = "/tmp/zivo-standalone-XXXXXX";
    // mkdtemp replaces the six X's and creates the directory with mode 0700; on failure an empty
    // string is returned.
    if (mkdtemp (pattern.data()) == nullptr)
        return {};
    return pattern;
}
