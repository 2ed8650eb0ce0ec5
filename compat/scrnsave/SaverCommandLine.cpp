/*
 * Turns the saver's arguments into a SaverCommand: a mode, plus a host window id for previews or a
 * width and height for a windowed run. It accepts single-letter options led by '-' or '/' in
 * either case, the -root and -window-id forms, and --window. A -root run becomes a preview when
 * the xscreensaver window text is given and non-empty. Errors come back as a Usage command that
 * carries the message.
 */
#include "compat/scrnsave/SaverCommandLine.h"

#include <algorithm>
#include <cctype>

namespace compat
{
namespace
{

// Upper bound for each side of a --window size.
constexpr int kLargestWindow = 16384;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Accepts digits only, with no sign, space or prefix; the limit is checked after each digit, so
// value never grows past limit * base + 15 and cannot overflow. "4294967296" with limit 0xFFFFFFFF
// fails at its last digit. On failure value holds a partial result.
bool ParseNumber(const std::string& text, int base, std::uint64_t limit, std::uint64_t& value)
{
    if (text.empty())
    {
        return false;
    }
    value = 0;
    for (char c : text)
    {
        const auto digit = static_cast<unsigned char>(c);
        std::uint64_t next = 0;
        if (std::isdigit(digit) != 0)
        {
            next = digit - '0';
        }
        else if (base == 16 && std::isxdigit(digit) != 0)
        {
            // 'F' lowers to 'f', giving 'f' - 'a' + 10 = 15.
            next = static_cast<std::uint64_t>(std::tolower(digit) - 'a' + 10);
        }
        else
        {
            return false;
        }
        value = value * static_cast<std::uint64_t>(base) + next;
        if (value > limit)
        {
            return false;
        }
    }
    return true;
}

// Splits at the first 'x' or 'X'; lowering keeps the length, so the index applies to text.
// "800x600" gives 800 and 600, while "0x600" fails on the zero width and "800x" on the empty
// height.
bool ParseSize(const std::string& text, int& width, int& height)
{
    const std::size_t cross = Lower(text).find('x');
    std::uint64_t w = 0;
    std::uint64_t h = 0;
    if (cross == std::string::npos || !ParseNumber(text.substr(0, cross), 10, kLargestWindow, w) ||
        !ParseNumber(text.substr(cross + 1), 10, kLargestWindow, h) || w == 0 || h == 0)
    {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

SaverCommand Usage(const std::string& error)
{
    SaverCommand command;
    command.mode = SaverMode::Usage;
    command.error = error;
    return command;
}

SaverCommand PreviewIn(const std::string& id)
{
    SaverCommand command;
    if (!ParseWindowId(id, command.hostId))
    {
        return Usage("not a window id: '" + id + "'");
    }
    command.mode = SaverMode::Preview;
    return command;
}

} // namespace

// A "0x" or "0X" prefix needs at least one digit after it: "0x" alone is read as decimal and fails
// on the 'x'. "0x1a" gives 26, and zero is rejected.
bool ParseWindowId(const std::string& text, std::uint32_t& id)
{
    std::uint64_t value = 0;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (!(hex ? ParseNumber(text.substr(2), 16, 0xFFFFFFFFu, value)
              : ParseNumber(text, 10, 0xFFFFFFFFu, value)) ||
        value == 0)
    {
        return false;
    }
    id = static_cast<std::uint32_t>(value);
    return true;
}

std::string SaverUsage()
{
    return "usage: quillmora_saver [-s | -p <window id> | -c | -root | -window-id <window id> | "
           "--window [WxH]]";
}

SaverCommand ParseSaverCommand(const std::vector<std::string>& arguments,
                               const char* xscreensaverWindow)
{
    SaverCommand command;
    // No arguments at all means Configure.
    if (arguments.empty())
    {
        command.mode = SaverMode::Configure;
        return command;
    }
    const std::string& first = arguments[0];
    const std::size_t count = arguments.size();
    if (first == "--window")
    {
        if (count > 2)
        {
            return Usage("too many arguments");
        }
        if (count == 2 && !ParseSize(arguments[1], command.width, command.height))
        {
            return Usage("not a window size: '" + arguments[1] + "'");
        }
        command.mode = SaverMode::Window;
        return command;
    }
    if (first == "-root")
    {
        if (count > 1)
        {
            return Usage("too many arguments");
        }
        // Non-empty xscreensaver window text turns -root into a preview in that window.
        if (xscreensaverWindow != nullptr && *xscreensaverWindow != '\0')
        {
            return PreviewIn(xscreensaverWindow);
        }
        command.mode = SaverMode::FullScreen;
        return command;
    }
    if (first == "-window-id")
    {
        if (count != 2)
        {
            return Usage("-window-id needs one window id");
        }
        return PreviewIn(arguments[1]);
    }
    // Rejects a lone "-" or "/" and anything not led by either.
    if (first.size() < 2 || (first[0] != '-' && first[0] != '/'))
    {
        return Usage("unknown argument '" + first + "'");
    }
    // Lowering makes "/S" and "-s" the same; letter is the first character after the sign.
    const std::string option = Lower(first.substr(1));
    const char letter = option[0];
    // "/p:<id>" and "/c:<id>" carry the window in the same argument.
    std::string attached;
    if (option.size() > 1)
    {
        if (option[1] != ':' || (letter != 'p' && letter != 'c'))
        {
            return Usage("unknown argument '" + first + "'");
        }
        // Drops the sign, the letter and the colon from the unlowered argument, so "/p:1234"
        // leaves "1234" and a "0X" prefix keeps its case.
        attached = first.substr(3);
    }
    switch (letter)
    {
    case 's':
        if (count > 1)
        {
            return Usage("too many arguments");
        }
        command.mode = SaverMode::FullScreen;
        return command;
    // Extra arguments, including an attached id, are accepted and ignored here.
    case 'c':
        // The parent of the dialog does not matter: there is none to show.
        command.mode = SaverMode::Configure;
        return command;
    case 'p':
    // 'l' is handled exactly as 'p'.
    case 'l':
        if (option.size() > 1)
        {
            // The attached form must stand alone; "/p:12 34" is too many arguments.
            return count == 1 ? PreviewIn(attached) : Usage("too many arguments");
        }
        if (count != 2)
        {
            return Usage(first + " needs one window id");
        }
        return PreviewIn(arguments[1]);
    default:
        return Usage("unknown argument '" + first + "'");
    }
}

} // namespace compat
