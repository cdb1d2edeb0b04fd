// Test windows on a bare X server (Xvfb without a window manager).
//
// JUCE looks the window-manager atoms up without creating them, once, when it connects; on a
// server that no window manager has touched they do not exist yet, and the first window JUCE
// opens then dies on an X error. Create them before main() lets JUCE connect, and keep this
// connection open for the life of the process: a bare server forgets its atoms when its last
// client leaves.

#include "BareXServer.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <initializer_list>

namespace
{
// Held here, not just left open, so that leak checkers see the connection is kept on purpose.
void* volatile atomKeepingDisplay = nullptr;

const bool windowManagerAtomsCreated = []
{
    void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr)
        return false;

    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);

    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
    bool created = false;

    if (openDisplay != nullptr && internAtom != nullptr)
    {
        if (void* display = openDisplay (nullptr))
        {
            atomKeepingDisplay = display;
            for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                      "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                      "_NET_WM_STATE_HIDDEN" })
                internAtom (display, name, 0);

            created = true;
        }
    }

    return created;
}();
} // namespace
#endif

void zivo::test::tolerateXErrors()
{
#if defined(__linux__)
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);

    static const bool installed = []
    {
        if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
            if (auto* set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });
        return true;
    }();
    (void) installed;
#endif
}
