#pragma once

#include <csignal>
#include <sys/resource.h>

namespace zivo::test
{
// While it lives no file can grow past `bytesAllowed` (by default: no file can be written at all),
// yet the preset file stays readable. A write that crosses the limit is cut short there, as on a
// disk that fills up, and the next one fails with "File too large"; the limit binds root too,
// where folder permissions do not. Nothing may be printed to a file meanwhile, so keep
// assertions outside its scope.
class WritesFail
{
public:
    explicit WritesFail (rlim_t bytesAllowed = 0)
    {
        getrlimit (RLIMIT_FSIZE, &saved);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto limited = saved;
        limited.rlim_cur = bytesAllowed;
        setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~WritesFail()
    {
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit saved {};
    void (*previousHandler) (int) = nullptr;
};
} // namespace zivo::test
