#include "PresetFileSystem.h"

#include <cerrno>
#include <cstring>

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
} // namespace

juce::Result readPlainFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    // Not blocking: opening a pipe would otherwise wait for a writer.
    const int descriptor = ::open (pathOf (file), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (descriptor < 0)
        return systemError();

    struct stat info {};
    auto result = ::fstat (descriptor, &info) != 0 ? systemError() : juce::Result::ok();

    if (result.wasOk() && ! S_ISREG (info.st_mode))
        result = juce::Result::fail ("Not a plain file");

    bytes.reset();
    char buffer[65536];

    while (result.wasOk())
    {
        const auto got = ::read (descriptor, buffer, sizeof (buffer));

        if (got < 0 && errno == EINTR)
            continue;

        if (got < 0)
            result = systemError();
        else if (got == 0)
            break;
        else
            bytes.append (buffer, (size_t) got);
    }

    ::close (descriptor);
    return result;
}

juce::Result followLinks (const juce::File& file, juce::File& target)
{
    target = file;

    // As many links in a row as the system itself follows before it gives up.
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat info {};

        if (::lstat (pathOf (target), &info) != 0 || ! S_ISLNK (info.st_mode))
            return juce::Result::ok();

        char text[4096];
        const auto length = ::readlink (pathOf (target), text, sizeof (text) - 1);

        if (length < 0)
            return systemError();

        target = target.getParentDirectory().getChildFile (juce::String::fromUTF8 (text, (int) length));
    }

    errno = ELOOP;
    return systemError();
}

juce::Result writeNewFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    const int descriptor = ::open (pathOf (file), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

    if (descriptor < 0)
        return systemError();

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

    juce::MemoryBlock onDisk;

    if (readPlainFile (file, onDisk).failed() || onDisk != bytes)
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
        outcome = systemError();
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
