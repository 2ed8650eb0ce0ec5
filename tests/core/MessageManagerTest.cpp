/*
 * Checks the HTML game log written by MessageManager: the exact header, per-level formatting,
 * footer, markup escaping, the in-memory list of this frame's messages, the path used when no
 * folder is given, and the single stderr report when the file cannot be opened. Each test writes
 * into a fresh TempDir. File text is compared only after MaskTimes has replaced the timestamps,
 * which is why kHeader and kFooter carry <TIME> marks. As used here, the constructor takes a log
 * name, a file name (empty falls back to the log name), an enabled flag, a reopen-per-line flag
 * and a folder.
 */
#include "engine/core/MessageManager.h"

#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;
using TestSupport::TempDir;

namespace
{

// The log's date and time (ctime form) replaced by a fixed mark.
std::string MaskTimes(const std::string& html)
{
    // Matches ctime-style stamps: a three-letter weekday and month, a day padded with a space or a
    // digit, hh:mm:ss, and a four-digit year.
    static const std::regex time(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4})");
    return std::regex_replace(html, time, "<TIME>");
}

// The opening block is on disk right after construction, before any Write, as
// EveryLineIsInTheFileOnceWritten shows.
const std::string kHeader = "<HTML><HEAD><TITLE>Game Log</TITLE></HEAD>"
                            "<BODY bgcolor=\"#000\"><FONT color=\"#FFFFFF\">"
                            "<FONT color=\"#FFFFFF\">======== </FONT>"
                            "<FONT color=\"#0FF0\">Game Log: <TIME></FONT>"
                            "<FONT color=\"#FFFFFF\"> ========<BR><BR></FONT>";

// The closing block appears only once the MessageManager is destroyed, so tests read the whole
// file after the inner scope ends.
const std::string kFooter = "<FONT color=\"#FFFFFF\"><BR>======== </FONT>"
                            "<FONT color=\"#0FF0\">Game Log end: <TIME></FONT>"
                            "<FONT color=\"#FFFFFF\"> ========<BR></FONT>"
                            "</FONT></BODY></HTML>";

} // namespace

TEST(MessageManager, WritesTheHtmlLog)
{
    // Both file modes must produce byte-identical output. With true, the file is closed between
    // writes.
    for (bool reopenPerLine : {false, true})
    {
        SCOPED_TRACE(reopenPerLine);
        TempDir dir;
        {
            // An empty file name falls back to the log name, giving Game.html joined to the folder
            // with a backslash.
            MessageManager log(L"Game", L"", true, reopenPerLine, dir.EnginePath());
            EXPECT_EQ(dir.EnginePath() + L"\\Game.html", log.GetPath());
            // Each newline becomes <BR>, and every message ends with one more, so "a\nb" is
            // written as a<BR>b<BR>.
            log.Write(L"a\nb", MESSAGE_INFORMATION);
            log.Warning(L"x");
            log.Error(L"bad");
            // A level with no special case, such as 7, is written plain, like MESSAGE_INFORMATION.
            log.Write(L"seven", 7);
            log.Write(L"hi", MESSAGE_HIGHLIGHT);
            if (reopenPerLine)
            {
                // Closed between writes: the file already holds every line.
                EXPECT_NE(std::string::npos, dir.ReadFile("Game.html").find("hi<BR>"));
            }
        }
        // Warnings and errors each get a '!' and their own colored FONT block with a <BR> before
        // and after. Highlights are colored without the leading break.
        const std::string expected = kHeader + "a<BR>b<BR>" +
                                     "<FONT color=\"#7F7F7F\"><BR>x!<BR></FONT>" +
                                     "<FONT color=\"#FF00\"><BR>bad!<BR></FONT>" + "seven<BR>" +
                                     "<FONT color=\"#0FF0\">hi<BR></FONT>" + kFooter;
        // This is read after the scope has closed, so the footer is present in both modes.
        EXPECT_EQ(expected, MaskTimes(dir.ReadFile("Game.html")));
    }
}

TEST(MessageManager, EscapesMarkupInMessages)
{
    TempDir dir;
    {
        MessageManager log(L"Game", L"log", true, false, dir.EnginePath());
        // The trailing newline becomes a second <BR> in the file, while the frame list keeps the
        // raw, unescaped text.
        log.Write(L"<b>Tom & Jerry</b>\n", MESSAGE_INFORMATION);
        ASSERT_EQ(1u, log.GetFrameMessages().size());
        EXPECT_EQ(L"<b>Tom & Jerry</b>\n", log.GetFrameMessages()[0].text);
    }
    // Only the HTML file is escaped: <, > and & become entities.
    EXPECT_NE(std::string::npos,
              dir.ReadFile("log.html").find("&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;<BR><BR>"));
}

TEST(MessageManager, FrameListIsKeptEvenWhenDisabled)
{
    TempDir dir;
    // Logging is disabled here, yet messages still go to the frame list; only the file is skipped.
    MessageManager log(L"Game", L"x", false, false, dir.EnginePath());
    log.Write(L"one", MESSAGE_ERROR);
    log.Warning(L"two");
    ASSERT_EQ(2u, log.GetFrameMessages().size());
    EXPECT_EQ(MESSAGE_ERROR, log.GetFrameMessages()[0].level);
    // Warning stores its text with a leading newline and a trailing '!'. In the file that gives
    // <BR>x!<BR>, the leading newline turned into a break plus the per-message break.
    EXPECT_EQ(L"\ntwo!", log.GetFrameMessages()[1].text);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "no file is created";
    log.ClearFrameMessages();
    EXPECT_TRUE(log.GetFrameMessages().empty());
}

TEST(MessageManager, EmptyFolderWritesTheBareNameInTheCurrentFolder)
{
    TempDir dir;
    const auto previous = std::filesystem::current_path();
    // The test moves into the temp folder so the bare relative name lands there. The old folder is
    // restored before the existence checks so later tests run from it.
    std::filesystem::current_path(dir.Path());
    {
        // An empty folder yields the bare file name with no .html suffix, resolved against the
        // current directory. GetPath reports it joined to that directory with a backslash.
        MessageManager log(L"Game", L"x", true, false, L"");
        EXPECT_EQ(dir.EnginePath() + L"\\x", log.GetPath());
    }
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "x"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x.html"));
}

TEST(MessageManager, EveryLineIsInTheFileOnceWritten)
{
    TempDir dir;
    // The log stays open for the whole test, so no footer is ever expected here.
    MessageManager log(L"Game", L"log", true, false, dir.EnginePath());
    EXPECT_EQ(kHeader, MaskTimes(dir.ReadFile("log.html")));
    log.Write(L"one");
    log.Error(L"two");
    // Read while the log stays open, as after a kill or a crash.
    EXPECT_EQ(kHeader + "one<BR><FONT color=\"#FF00\"><BR>two!<BR></FONT>",
              MaskTimes(dir.ReadFile("log.html")));
}

TEST(MessageManager, UnopenableFileIsReportedOnceOnStderr)
{
    for (bool reopenPerLine : {false, true})
    {
        SCOPED_TRACE(reopenPerLine);
        TempDir dir;
        // Stderr is captured across both construction and destruction, so the whole report can be
        // compared as one string.
        testing::internal::CaptureStderr();
        {
            // The folder does not exist, so opening fails. Writes still reach the frame list, and
            // in both modes the failure is printed just once.
            MessageManager log(L"Game", L"x", true, reopenPerLine,
                               dir.EnginePath() + L"\\missing\\folder");
            log.Write(L"still listed");
            log.Write(L"and this");
            EXPECT_EQ(2u, log.GetFrameMessages().size());
        }
        // The report carries the log name, the native path and the system error text.
        EXPECT_EQ("Game: cannot open the log " + (dir.Path() / "missing/folder/x.html").string() +
                      ": No such file or directory\n",
                  testing::internal::GetCapturedStderr());
    }
}

TEST(MessageManager, AbortLogsAndThrowsFatalError)
{
    TempDir dir;
    {
        MessageManager log(L"Game", L"log", true, false, dir.EnginePath());
        try
        {
            // Abort writes a "PROGRAM ABORTING:" line, adds a MESSAGE_FATAL entry to the frame
            // list and then throws.
            log.Abort(L"no data");
            FAIL() << "Abort returned";
        }
        catch (const Error& error)
        {
            // Caught as the base class; the message has no prefix.
            EXPECT_EQ(L"no data", error.GetMessageText());
        }
        // The thrown type is FatalError. The catch of Error above works because FatalError derives
        // from it.
        EXPECT_THROW(log.Abort(L"again"), FatalError);
        EXPECT_EQ(MESSAGE_FATAL, log.GetFrameMessages().back().level);
    }
    EXPECT_NE(std::string::npos, dir.ReadFile("log.html")
                                     .find("<FONT color=\"#FF00\">PROGRAM ABORTING: no "
                                           "data<BR><BR></FONT>"));

    // FileError also converts to Error and keeps its text without a prefix.
    const FileError fileError(L"bad file");
    const Error& asError = fileError;
    EXPECT_EQ(L"bad file", asError.GetMessageText());
}
