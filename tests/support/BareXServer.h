#pragma once

// Test windows on a bare X server (Xvfb without a window manager).

namespace zivo::test
{
// A bare X server lacks some of the atoms the framework names, and Xlib's default handler ends
// the process on the first such error. A host installs its own handler; a test that opens
// windows calls this once the framework has connected. Does nothing off Linux.
void tolerateXErrors();
} // namespace zivo::test
