/*
 * Provides per-thread Win32 last-error state and named mutexes built on flock. CreateMutexW always
 * allocates a tagged record; an unnamed mutex opens no file. A named one opens or creates a lock
 * file in the private runtime folder, named by a hash of the mutex name, and tries an exclusive
 * non-blocking lock. When another holder has the lock, the handle is still returned, with
 * ERROR_ALREADY_EXISTS. CloseHandle closes the descriptor, which releases the lock.
 */
#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "compat/win32/RuntimeFolder.h"
#include "compat/win32/Unicode.h"
#include "compat/win32/Win32Sync.h"

namespace compat
{
namespace
{

// thread_local, so each thread sees only its own last error, as Win32 does.
thread_local DWORD lastError = ERROR_SUCCESS;

// What a HANDLE of CreateMutexW points to; the tag tells it from other
// pointers handed to CloseHandle.
struct MutexRecord
{
    static constexpr std::uint32_t kTag = 0x4D555458; // "MUTX"
    std::uint32_t tag = kTag;
    int descriptor = -1;
};

} // namespace
} // namespace compat

DWORD GetLastError()
{
    return compat::lastError;
}

void SetLastError(DWORD error)
{
    compat::lastError = error;
}

HANDLE CreateMutexW(void*, BOOL, LPCWSTR name)
{
    auto* record = new compat::MutexRecord;
    if (name == nullptr || *name == 0)
    {
        SetLastError(ERROR_SUCCESS);
        return record;
    }
    std::string problem;
    const std::string folder = compat::detail::PrivateRuntimeFolder(problem);
    if (folder.empty())
    {
        std::fprintf(stderr, "Mutex \"%s\": %s\n", compat::WideToUtf8(name).c_str(),
                     problem.c_str());
        delete record;
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    char file[64];
    // The 64-bit hash is written as 16 hex digits, which fits easily in file.
    std::snprintf(file, sizeof(file), "/quillmora-%016llx.lock",
                  compat::detail::InstanceNameHash(compat::WideToUtf8(name)));
    const std::string path = folder + file;
    record->descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (record->descriptor < 0)
    {
        delete record;
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    // The file stays: removing it could let two holders lock two files.
    if (flock(record->descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    {
        // The handle is still returned so the caller can test GetLastError for an instance already
        // running.
        SetLastError(ERROR_ALREADY_EXISTS);
        return record;
    }
    SetLastError(ERROR_SUCCESS);
    return record;
}

BOOL CloseHandle(HANDLE handle)
{
    auto* record = static_cast<compat::MutexRecord*>(handle);
    if (record == nullptr || record->tag != compat::MutexRecord::kTag)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (record->descriptor >= 0)
    {
        close(record->descriptor);
    }
    record->tag = 0;
    delete record;
    return TRUE;
}
