#pragma once

// The saver's command line: the system's letters ("-s", "/p <id>",
// "/c:<id>"...) in any case, xscreensaver's "-root" and "-window-id <id>",
// and our "--window [WxH]".

#include <cstdint>
#include <string>
#include <vector>

namespace compat
{

enum class SaverMode
{
    FullScreen,
    // In the foreign X11 window hostId.
    Preview,
    // In a normal window of width x height.
    Window,
    Configure,
    // The command line is not understood: error says why.
    Usage,
};

struct SaverCommand
{
    SaverMode mode = SaverMode::Usage;
    std::uint32_t hostId = 0;
    int width = 1024;
    int height = 768;
    std::string error;
};

// xscreensaverWindow: $XSCREENSAVER_WINDOW, or null when unset.
SaverCommand ParseSaverCommand(const std::vector<std::string>& arguments,
                               const char* xscreensaverWindow);

// Decimal, or hexadecimal after "0x"; never octal ("012" is 12). False for
// 0, for more than 32 bits and for anything else than digits.
bool ParseWindowId(const std::string& text, std::uint32_t& id);

// The usage text, one line.
std::string SaverUsage();

} // namespace compat
