#pragma once

// A real, small file system for as long as it lives: a tmpfs mounted over a folder (which needs
// root), and a filler file that takes all of its space but what a test leaves free. Plain POSIX,
// so the tests that drive the built app use it as well as those that link the plug-in's code.

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zivo::test
{
class SmallTmpfs
{
public:
    // Mounts a tmpfs of `size` (as mount's "size=" takes it) over `folder`, creating the folder.
    explicit SmallTmpfs (std::string folderToUse, const std::string& size = "64k")
        : folder (std::move (folderToUse))
    {
        makeFolders (folder);
        if (::mount ("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0)
            isMounted = true;
        else
            whyNot = std::string ("mounting a tmpfs on ") + folder + " failed: " + std::strerror (errno);
    }

    // Unmounts, lazily when something still holds it, so a failed test leaves no mount behind.
    ~SmallTmpfs()
    {
        if (isMounted && ::umount (folder.c_str()) != 0)
            ::umount2 (folder.c_str(), MNT_DETACH);
    }

    bool mounted() const { return isMounted; }
    const std::string& mountError() const { return whyNot; }

    // Fills the file system with a filler file until the system refuses more, then gives back
    // `bytesLeft` (whole pages) of it. Empty when done; else what went wrong.
    std::string fillLeaving (off_t bytesLeft)
    {
        const int fd = ::open (fillerPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return std::string ("the filler could not be created: ") + std::strerror (errno);

        const std::vector<char> page (4096, 'x');
        off_t written = 0;
        for (;;)
        {
            const auto n = ::write (fd, page.data(), page.size());
            if (n <= 0)
                break;
            written += n;
        }

        const bool full = errno == ENOSPC;
        const bool shrunk = written >= bytesLeft && ::ftruncate (fd, written - bytesLeft) == 0;
        ::close (fd);

        if (! full)
            return std::string ("filling stopped without a full disk: ") + std::strerror (errno);
        return shrunk ? std::string() : "the filler could not give back " + std::to_string (bytesLeft) + " bytes";
    }

    void removeFiller() { ::unlink (fillerPath().c_str()); }

private:
    std::string fillerPath() const { return folder + "/filler"; }

    static void makeFolders (const std::string& path)
    {
        for (auto slash = path.find ('/', 1); slash != std::string::npos; slash = path.find ('/', slash + 1))
            ::mkdir (path.substr (0, slash).c_str(), 0755);
        ::mkdir (path.c_str(), 0755);
    }

    std::string folder, whyNot;
    bool isMounted = false;
};
} // namespace zivo::test
