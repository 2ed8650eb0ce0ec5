// Opens the input as an Internet shortcut through ShellExecuteW, with spawns
// recorded: whatever would start must be the desktop's handler with one
// http or https address free of control characters.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "compat/win32/Spawn.h"
#include "compat/win32/Unicode.h"
#include "compat/win32/Win32Shell.h"

namespace
{

// A private folder: the shortcut must end in ".url", so no memory file.
const std::string& ShortcutPath()
{
    static const std::string path = []
    {
        char folder[] = "/tmp/shell_url_fuzz_XXXXXX";
        if (mkdtemp(folder) == nullptr)
            std::abort();
        return std::string(folder) + "/site.url";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(ShortcutPath().c_str(), "wb");
    if (file == nullptr)
        return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written)
        return 0;

    compat::SpawnRecorder recorder;
    const std::wstring path = compat::Utf8ToWide(ShortcutPath());
    const auto result = reinterpret_cast<std::intptr_t>(
        ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, 1));
    const auto& calls = recorder.GetCalls();
    if (calls.size() > 1 || (result > 32) != (calls.size() == 1))
        __builtin_trap();
    if (!calls.empty())
    {
        if (calls[0].size() != 2 || calls[0][0] != "xdg-open" ||
            !compat::IsOpenableUrl(calls[0][1]))
            __builtin_trap();
        if (size > compat::kMaxShortcutBytes)
            __builtin_trap();
    }
    return 0;
}
