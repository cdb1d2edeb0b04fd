#include "PresetFileSystem.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PresetFileSystem
{
namespace
{
// The system's words for the error the last call left in errno.
juce::Result systemError()
{
    const int error = errno;
    return juce::Result::fail (std::strerror (error));
}

const char* pathOf (const juce::File& file)
{
    return file.getFullPathName().toRawUTF8();
}

// Makes the file's data durable before it replaces anything.
int flushToDisk (int descriptor)
{
   #if JUCE_MAC || JUCE_IOS
    // There fsync leaves the data in the drive's own cache; this one asks the drive to write it.
    if (::fcntl (descriptor, F_FULLFSYNC) == 0)
        return 0;
   #endif
    return ::fsync (descriptor);
}

std::string folderOf (const std::string& path)
{
    const auto slash = path.rfind ('/');
    return slash == 0 || slash == std::string::npos ? std::string ("/") : path.substr (0, slash);
}

std::string nameOf (const std::string& path)
{
    return path.substr (path.rfind ('/') + 1);
}

std::string joined (const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The folder as the system reaches it, every link and ".." on the way taken; errno tells why not.
std::optional<std::string> realFolder (const std::string& folder)
{
    char real[PATH_MAX];
    if (::realpath (folder.c_str(), real) == nullptr)
        return std::nullopt;
    return std::string (real);
}

// A folder that cannot be reached, named as the system reaches as much of it as exists.
juce::String asFarAsItExists (std::string folder)
{
    std::string rest;

    for (; folder.size() > 1; folder = folderOf (folder))
    {
        if (const auto real = realFolder (folder))
            return juce::File (juce::String::fromUTF8 ((*real + rest).c_str())).getFullPathName();

        rest = "/" + nameOf (folder) + rest;
    }

    return juce::String::fromUTF8 (rest.c_str());
}
} // namespace

juce::Result resolve (const juce::File& file, juce::File& target)
{
    auto path = file.getFullPathName().toStdString();

    // As many links in a row as the system itself follows before it gives up.
    for (int links = 0;; ++links)
    {
        const auto folder = folderOf (path);
        const auto real = realFolder (folder);

        if (! real)
        {
            // The user's own folders are made when the file is first written.
            if (links == 0)
            {
                target = file;
                return juce::Result::ok();
            }

            // None is made where a link points: that folder may be a drive not mounted now.
            if (errno == ENOENT)
                return juce::Result::fail ("It links into the folder " + asFarAsItExists (folder) + ", which does not exist");

            return juce::Result::fail ("It links into " + juce::String::fromUTF8 (folder.c_str()) + ": " + systemError().getErrorMessage());
        }

        path = joined (*real, nameOf (path));
        struct stat info {};

        if (::lstat (path.c_str(), &info) != 0 || ! S_ISLNK (info.st_mode))
        {
            target = juce::File (juce::String::fromUTF8 (path.c_str()));
            return juce::Result::ok();
        }

        if (links == 40)
        {
            errno = ELOOP;
            return systemError();
        }

        char text[PATH_MAX];
        const auto length = ::readlink (path.c_str(), text, sizeof (text));

        if (length < 0)
            return systemError();

        if ((size_t) length == sizeof (text))
        {
            errno = ENAMETOOLONG;
            return systemError();
        }

        // Joined as text to the folder as the system reached it, not normalised: a ".." in it
        // is the system's to take, from wherever the folders before it lead.
        const std::string linkText (text, (size_t) length);
        path = linkText.rfind ('/', 0) == 0 ? linkText : joined (*real, linkText);
    }
}

bool isNoPlainFile (const juce::File& file)
{
    struct stat info {};
    return ::stat (pathOf (file), &info) == 0 && ! S_ISREG (info.st_mode);
}

PlainFile readPlainFile (const juce::File& file, size_t maxBytes)
{
    PlainFile result;
    struct stat info {};

    // What stands there is told before it is opened: opening a device can do something of its own.
    if (::stat (pathOf (file), &info) != 0)
    {
        result.found = errno == ENOENT || errno == ENOTDIR ? PlainFile::Found::missing : PlainFile::Found::unreadable;
        return result;
    }

    if (! S_ISREG (info.st_mode))
    {
        result.found = PlainFile::Found::notPlain;
        return result;
    }

    result.permissions = (int) (info.st_mode & 0777);
    result.found = PlainFile::Found::unreadable;

    // Not blocking, and checked again once open: a pipe put there meanwhile would otherwise wait
    // for a writer.
    const int descriptor = ::open (pathOf (file), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (descriptor < 0)
        return result;

    // The size is known before anything is read: one too large is not read at all, and one that
    // grows meanwhile is read no further than the bound.
    if (::fstat (descriptor, &info) != 0)
        result.found = PlainFile::Found::unreadable;
    else if (! S_ISREG (info.st_mode))
        result.found = PlainFile::Found::notPlain;
    else
        result.found = (juce::uint64) info.st_size > maxBytes ? PlainFile::Found::unreadable : PlainFile::Found::read;

    char buffer[65536];

    while (result.found == PlainFile::Found::read)
    {
        const auto got = ::read (descriptor, buffer, sizeof (buffer));

        if (got < 0 && errno == EINTR)
            continue;

        if (got == 0)
            break;

        if (got < 0 || result.bytes.getSize() + (size_t) got > maxBytes)
            result.found = PlainFile::Found::unreadable;
        else
            result.bytes.append (buffer, (size_t) got);
    }

    if (result.found != PlainFile::Found::read)
        result.bytes.reset();

    ::close (descriptor);
    return result;
}

juce::Result writeNewFile (const juce::File& file, const juce::MemoryBlock& bytes, std::optional<int> permissions)
{
    const int descriptor = ::open (pathOf (file), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, (mode_t) permissions.value_or (0644));

    if (descriptor < 0)
        return systemError();

    // Set outright, before anything is written: the mask the new file was made with may differ
    // from the one the file it replaces was made with.
    if (permissions && ::fchmod (descriptor, (mode_t) *permissions) != 0)
    {
        const auto result = systemError();
        ::close (descriptor);
        return result;
    }

    // The stream classes drop what a short write returns, so each result is checked here: a short
    // one goes on from where it stopped, and the next tells the reason (a full disk, a size limit).
    auto result = juce::Result::ok();
    const auto* next = static_cast<const char*> (bytes.getData());
    size_t left = bytes.getSize();

    while (left > 0 && result.wasOk())
    {
        const auto written = ::write (descriptor, next, left);

        if (written < 0 && errno == EINTR)
            continue;

        if (written < 0)
            result = systemError();
        else if (written == 0) // short, and the system gives no reason
            result = juce::Result::fail ("Only " + juce::String ((juce::int64) (bytes.getSize() - left)) + " of "
                                         + juce::String ((juce::int64) bytes.getSize()) + " bytes could be written");
        else
        {
            next += written;
            left -= (size_t) written;
        }
    }

    if (result.wasOk() && flushToDisk (descriptor) != 0)
        result = systemError();

    if (::close (descriptor) != 0 && result.wasOk())
        result = systemError();

    return result;
}

juce::Result holdsExactly (const juce::File& file, const juce::MemoryBlock& bytes)
{
    const auto size = file.getSize();

    if (size != (juce::int64) bytes.getSize())
        return juce::Result::fail ("The written file holds " + juce::String (size) + " of "
                                   + juce::String ((juce::int64) bytes.getSize()) + " bytes");

    const auto onDisk = readPlainFile (file, bytes.getSize());

    if (onDisk.found != PlainFile::Found::read || onDisk.bytes != bytes)
        return juce::Result::fail ("The written file does not read back as written");

    return juce::Result::ok();
}

juce::Result moveOver (const juce::File& from, const juce::File& to)
{
    return ::rename (pathOf (from), pathOf (to)) == 0 ? juce::Result::ok() : systemError();
}

//==============================================================================
ExclusiveLock::ExclusiveLock (const juce::File& lockFile, int timeoutMs)
{
    // Read access is all a lock needs, so a lock file left read-only still serves.
    descriptor = ::open (pathOf (lockFile), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);

    if (descriptor < 0)
    {
        // Named, as it is not the file the user knows of: a lock file left by another user, say.
        outcome = juce::Result::fail ("Its lock file " + lockFile.getFullPathName() + " could not be opened: " + systemError().getErrorMessage());
        return;
    }

    const auto giveUpAt = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (;;)
    {
        if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0)
            return;

        if (errno == EINTR)
            continue;

        if (errno != EWOULDBLOCK)
        {
            outcome = systemError();
            break;
        }

        if (juce::Time::getMillisecondCounter() >= giveUpAt)
        {
            outcome = juce::Result::fail ("Another instance was still writing it after "
                                          + juce::String (juce::roundToInt (timeoutMs / 1000.0)) + " seconds");
            break;
        }

        juce::Thread::sleep (5);
    }

    ::close (descriptor);
    descriptor = -1;
}

ExclusiveLock::~ExclusiveLock()
{
    // Closing the only descriptor lets go of the lock.
    if (descriptor >= 0)
        ::close (descriptor);
}
} // namespace PresetFileSystem
