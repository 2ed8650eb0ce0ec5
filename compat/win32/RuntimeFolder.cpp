/*
 * Finds a folder for per-user instance files that only the effective user can enter, preferring
 * $XDG_RUNTIME_DIR and otherwise creating one under the application data folder. Also hashes
 * instance names into stable numbers for file names.
 */
#include "compat/win32/RuntimeFolder.h"

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"

namespace compat::detail
{
namespace
{

// lstat keeps a symbolic link from passing as a folder; the folder must belong to the effective
// user and grant no group or other permissions.
bool IsPrivateFolder(const std::string& path)
{
    struct stat info
    {
    };
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

} // namespace

std::string PrivateRuntimeFolder(std::string& problem)
{
    problem.clear();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
    {
        if (IsPrivateFolder(runtime))
        {
            return runtime;
        }
        problem = std::string("$XDG_RUNTIME_DIR ") + runtime +
                  " is not a folder of this user closed to others; not used";
    }
    const std::wstring appData = AppDataFolder();
    if (appData.empty())
    {
        problem = "no application data folder for instance files";
        return std::string();
    }
    const std::string folder = WideToUtf8(appData) + "/quillmora-runtime";
    // The result of mkdir is ignored because an existing folder is fine; the check that follows
    // decides.
    mkdir(folder.c_str(), 0700);
    if (!IsPrivateFolder(folder))
    {
        problem = folder + " is not a folder of this user closed to others; not used";
        return std::string();
    }
    return folder;
}

// Each byte is mixed in by xor then multiply, so equal text always gives the same number across
// runs.
unsigned long long InstanceNameHash(const std::string& text)
{
    unsigned long long hash = 1469598103934665603ull;
    for (unsigned char c : text)
    {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

} // namespace compat::detail
