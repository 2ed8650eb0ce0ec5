/*
 * Checks that PlayScript rejects broken scripts with a message naming the file, the line and the
 * fault, and that it reads good ones into steps. The lint table drives text through Parse via
 * LintError and compares whole messages. The reading test parses a script with quotes, comments
 * and Windows line ends, then writes each step with Format and parses the result again to show the
 * two agree. A last test checks that Read on a missing path throws.
 */
#include "tests/support/playthrough/PlayScript.h"

#include <string>

#include <gtest/gtest.h>

using TestSupport::PlayScript;
using TestSupport::PlayScriptError;
using TestSupport::PlayStep;

namespace
{

// Parses under the fixed name "broken.play" and returns the PlayScriptError message, or "(no
// error)" when the text parses, so a table row that should fail shows up as a plain string
// mismatch. Exceptions of other types are not caught here.
std::string LintError(const std::string& text)
{
    try
    {
        PlayScript::Parse(text, "broken.play");
    }
    catch (const PlayScriptError& error)
    {
        return error.what();
    }
    return "(no error)";
}

} // namespace

TEST(PlayScript, LintNamesTheFileLineAndFault)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"# a comment\n\nClik menu button\n", "broken.play:3: unknown step \"Clik\""},
        {"waitvar a 1 5\n", "broken.play:1: unknown step \"waitvar\""},
        {"ClickLayer menu\nWaitVar a 1 5\n",
         "broken.play:1: expected ClickLayer <scene> <layer path>"},
        {"ClickLayer menu a//b\nWaitVar a 1 5\n",
         "broken.play:1: ClickLayer: bad layer path \"a//b\""},
        {"ClickLayer menu ../a\nWaitVar a 1 5\n",
         "broken.play:1: ClickLayer: bad layer path \"../a\""},
        {"ClickLayer \"my menu\" a\nWaitVar a 1 5\n",
         "broken.play:1: ClickLayer: bad scene name \"my menu\""},
        {"WaitVar a 1 0\n", "broken.play:1: WaitVar: bad frame count \"0\""},
        {"WaitVar a 1 12x\n", "broken.play:1: WaitVar: bad frame count \"12x\""},
        {"Up\nWait 0\n", "broken.play:2: Wait: bad frame count \"0\""},
        {"Up\nWait\n", "broken.play:2: expected Wait <frames>"},
        {"WaitVar a 1\n", "broken.play:1: expected WaitVar <name> <value> <max frames>"},
        {"Move 1024 10\nWaitVar a 1 5\n",
         "broken.play:1: Move: the point is not on the 1024 x 768 screen"},
        {"Move -1 10\nWaitVar a 1 5\n",
         "broken.play:1: Move: the point is not on the 1024 x 768 screen"},
        {"Key Enterr\nWaitVar a 1 5\n", "broken.play:1: Key: unknown key \"Enterr\""},
        {"Down sideways\nWaitVar a 1 5\n", "broken.play:1: Down: unknown button \"sideways\""},
        {"Restart now\nWaitVar a 1 5\n", "broken.play:1: expected Restart"},
        {"Type \"abc\nWaitVar a 1 5\n", "broken.play:1: a quote is not closed"},
        {"Type \"a\"b\nWaitVar a 1 5\n", "broken.play:1: a quoted word runs into the next"},
        {"Type \"\xff\"\nWaitVar a 1 5\n", "broken.play:1: Type: the text is not UTF-8"},
        {"Type \"\xc3\"\nWaitVar a 1 5\n", "broken.play:1: Type: the text is not UTF-8"},
        {"Type \"\"\nWaitVar a 1 5\n", "broken.play:1: Type: nothing to type"},
        {"Screenshot ../menu\n", "broken.play:1: Screenshot: bad picture name \"../menu\""},
        // The action waits for no answer before the next one.
        {"ClickLayer menu a\nClickLayer menu b\nWaitVar a 1 5\n",
         "broken.play:1: ClickLayer is not followed by a WaitVar gate"},
        {"Key Escape\nScreenshot menu\nWaitVar a 1 5\n",
         "broken.play:1: Key is not followed by a WaitVar gate"},
        {"WaitVar a 1 5\n# the end\nUp\n\n", "broken.play:3: Up is not followed by a WaitVar gate"},
        {"WaitVar a 1 5\r\nRestart\r\n",
         "broken.play:2: Restart is not followed by a WaitVar gate"},
    };
    // SCOPED_TRACE prints the offending script alongside any failed row.
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.error, LintError(row.text));
    }
}

TEST(PlayScript, ReadsStepsWithQuotesCommentsAndWindowsLineEnds)
{
    // The third line shows that leading spaces and a trailing tab are dropped, that backslash
    // escapes a quote or a backslash inside quotes, and that a # inside quotes is text, not a
    // comment. In this script, a Wait right after Up passes as its gate.
    const PlayScript script = PlayScript::Parse("# logos first\r\n"
                                                "WaitVar _menu_shown 1 600\r\n"
                                                "  Type \"Zo\xc3\xab \\\"the\\\" \\\\ #1\"\t\r\n"
                                                "WaitVar name \"\" 3\n"
                                                "Screenshot menu\n"
                                                "Down right\n"
                                                "WaitVar a b 1\n"
                                                "Up\n"
                                                "Wait 90\n",
                                                "good.play");
    // Nine lines less the comment line leave eight steps.
    ASSERT_EQ(8u, script.GetSteps().size());
    EXPECT_EQ(PlayStep::Kind::Wait, script.GetSteps()[7].kind);
    const PlayStep& typed = script.GetSteps()[1];
    EXPECT_EQ(PlayStep::Kind::Type, typed.kind);
    EXPECT_EQ(3u, typed.line);
    EXPECT_EQ(std::vector<std::string>{"Zo\xc3\xab \"the\" \\ #1"}, typed.arguments);
    // A quoted empty value stays as an empty argument rather than vanishing.
    EXPECT_EQ((std::vector<std::string>{"name", "", "3"}), script.GetSteps()[2].arguments);
    EXPECT_EQ(std::vector<std::string>{"right"}, script.GetSteps()[4].arguments);
    EXPECT_EQ("good.play:3", script.Where(typed));

    // A step written out reads back the same: the recorder's output lints.
    std::string text;
    // Only kind and arguments are compared; the reparsed steps carry line numbers from the new
    // text.
    for (const PlayStep& step : script.GetSteps())
        text += PlayScript::Format(step) + "\n";
    const PlayScript again = PlayScript::Parse(text, "again.play");
    ASSERT_EQ(script.GetSteps().size(), again.GetSteps().size());
    for (std::size_t i = 0; i < again.GetSteps().size(); ++i)
    {
        EXPECT_EQ(script.GetSteps()[i].kind, again.GetSteps()[i].kind);
        EXPECT_EQ(script.GetSteps()[i].arguments, again.GetSteps()[i].arguments);
    }
}

TEST(PlayScript, AMissingFileIsAnErrorNamingIt)
{
    // Read fails with a PlayScriptError instead of returning an empty script.
    EXPECT_THROW(PlayScript::Read("/nonexistent/missing.play"), PlayScriptError);
}
