/*
 * Table tests for the screen saver's command-line parsing. Each case gives the arguments and the
 * xscreensaverWindow value, with null meaning unset, and checks the mode, the host window id and
 * the error that ParseSaverCommand returns. SaverMode::Usage must always come with a non-empty
 * error, and every other mode with an empty one. Separate tests check the window size that
 * --window reads and ParseWindowId's rules for decimal and hex ids.
 */
#include "compat/scrnsave/SaverCommandLine.h"

#include <gtest/gtest.h>

using compat::ParseSaverCommand;
using compat::ParseWindowId;
using compat::SaverMode;

TEST(SaverCommandLine, ArgumentsGiveTheModeOrAnError)
{
    struct Case
    {
        std::vector<std::string> arguments;
        // Null and the empty string are kept apart; the cases show that both leave -root in full
        // screen.
        const char* xscreensaverWindow;
        SaverMode mode;
        std::uint32_t hostId;
    };
    // Worked readings: "/p:77" takes the id after the colon, "-l 012" reads 12 in decimal,
    // "/c:4096" stays Configure with hostId 0, and -root with xscreensaverWindow "0x200003"
    // becomes a preview of that window. "-p 0" and "-p 4294967296" fail because zero and ids past
    // 32 bits are rejected.
    const Case cases[] = {
        {{}, nullptr, SaverMode::Configure, 0},
        {{"-s"}, nullptr, SaverMode::FullScreen, 0},
        {{"/S"}, nullptr, SaverMode::FullScreen, 0},
        {{"-p", "1234"}, nullptr, SaverMode::Preview, 1234},
        {{"/P", "0x4a"}, nullptr, SaverMode::Preview, 0x4A},
        {{"/p:77"}, nullptr, SaverMode::Preview, 77},
        {{"-l", "012"}, nullptr, SaverMode::Preview, 12},
        {{"-window-id", "0xFFFFFFFF"}, nullptr, SaverMode::Preview, 0xFFFFFFFFu},
        {{"-c"}, nullptr, SaverMode::Configure, 0},
        {{"/c:4096"}, nullptr, SaverMode::Configure, 0},
        {{"/C"}, nullptr, SaverMode::Configure, 0},
        {{"-root"}, nullptr, SaverMode::FullScreen, 0},
        {{"-root"}, "", SaverMode::FullScreen, 0},
        {{"-root"}, "0x200003", SaverMode::Preview, 0x200003},
        {{"--window"}, nullptr, SaverMode::Window, 0},
        {{"--window", "640x480"}, nullptr, SaverMode::Window, 0},
        // Errors.
        {{"-x"}, nullptr, SaverMode::Usage, 0},
        {{"s"}, nullptr, SaverMode::Usage, 0},
        {{"-s", "extra"}, nullptr, SaverMode::Usage, 0},
        {{"-p"}, nullptr, SaverMode::Usage, 0},
        {{"-p", "0"}, nullptr, SaverMode::Usage, 0},
        {{"-p", "4294967296"}, nullptr, SaverMode::Usage, 0},
        {{"-p", "12ab"}, nullptr, SaverMode::Usage, 0},
        {{"/s:1"}, nullptr, SaverMode::Usage, 0},
        {{"-root"}, "window", SaverMode::Usage, 0},
        {{"--window", "640"}, nullptr, SaverMode::Usage, 0},
        {{"--window", "0x480"}, nullptr, SaverMode::Usage, 0},
        {{"--window", "99999x480"}, nullptr, SaverMode::Usage, 0},
        {{"--window", "640x480", "x"}, nullptr, SaverMode::Usage, 0},
    };
    for (const Case& c : cases)
    {
        std::string trace;
        for (const std::string& argument : c.arguments)
            trace += "'" + argument + "' ";
        // Each argument is quoted so that empty or spaced arguments show in a failure trace, and
        // the variable is shown as "(unset)" when null.
        SCOPED_TRACE(trace + (c.xscreensaverWindow ? c.xscreensaverWindow : "(unset)"));
        const compat::SaverCommand command = ParseSaverCommand(c.arguments, c.xscreensaverWindow);
        EXPECT_EQ(c.mode, command.mode);
        EXPECT_EQ(c.hostId, command.hostId);
        // Streaming the error shows its text whenever a case expected no error but got one.
        EXPECT_EQ(c.mode == SaverMode::Usage, !command.error.empty()) << command.error;
    }
}

TEST(SaverCommandLine, WindowSizeDefaultsAndReads)
{
    // With no size after --window the size is 1024 by 768.
    EXPECT_EQ(1024, ParseSaverCommand({"--window"}, nullptr).width);
    EXPECT_EQ(768, ParseSaverCommand({"--window"}, nullptr).height);
    // The separator is accepted in upper case too; "640" with no separator, a zero width as in
    // "0x480", and a width of 99999 are errors.
    const compat::SaverCommand command = ParseSaverCommand({"--window", "640X480"}, nullptr);
    EXPECT_EQ(640, command.width);
    EXPECT_EQ(480, command.height);
}

TEST(SaverCommandLine, WindowIdsAreDecimalOrHexNeverOctal)
{
    struct Case
    {
        const char* text;
        bool valid;
        std::uint32_t id;
    };
    // A leading zero is still decimal ("012" is 12), 0x or 0X marks hex, 4294967295 is the largest
    // id, and zero in either base, signs, leading spaces, a bare "0x" and values past 32 bits are
    // all rejected.
    const Case cases[] = {{"12", true, 12},
                          {"012", true, 12},
                          {"0x10", true, 16},
                          {"0X1f", true, 31},
                          {"4294967295", true, ~0u},
                          {"0", false, 0},
                          {"0x0", false, 0},
                          {"0x", false, 0},
                          {"", false, 0},
                          {"-1", false, 0},
                          {"+5", false, 0},
                          {" 5", false, 0},
                          {"0x100000000", false, 0},
                          {"99999999999999999999", false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::uint32_t id = 0;
        EXPECT_EQ(c.valid, ParseWindowId(c.text, id));
        // The id is compared only on success, because the call promises no value on failure.
        if (c.valid)
        {
            EXPECT_EQ(c.id, id);
        }
    }
}
