// The screen saver's command line: the input split at NUL bytes into the
// arguments, the first part standing for $XSCREENSAVER_WINDOW. Whatever it
// holds, the parse answers a mode that holds together.

#include <cstdint>
#include <string>
#include <vector>

#include "compat/scrnsave/SaverCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size && parts.size() < 16; ++i)
    {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back().push_back(static_cast<char>(data[i]));
    }
    const std::string window = parts.front();
    const std::vector<std::string> arguments(parts.begin() + 1, parts.end());
    const compat::SaverCommand command =
        compat::ParseSaverCommand(arguments, window.empty() ? nullptr : window.c_str());
    const bool usage = command.mode == compat::SaverMode::Usage;
    if (usage == command.error.empty())
        __builtin_trap();
    if (command.mode == compat::SaverMode::Preview && command.hostId == 0)
        __builtin_trap();
    if (command.mode == compat::SaverMode::Window &&
        (command.width < 1 || command.height < 1 || command.width > 16384 ||
         command.height > 16384))
        __builtin_trap();
    std::uint32_t id = 0;
    if (compat::ParseWindowId(window, id) && id == 0)
        __builtin_trap();
    return 0;
}
