/*
 * Tests GUITextTool, which reads data/texts/texts.xml when constructed and builds a table of texts
 * keyed by element path. It also hands its input letters, no-break letters and line-break mode to
 * the GUI and sets the text locale. A key is the slash-joined path of element names below the
 * root, and its text is the element's first attribute. The first occurrence of a key in document
 * order wins, and keys are ordered so that GetKeyAt, GetTextAt and GetKeysUnder walk them sorted.
 * TearDown calls SetProcessLocale because a language attribute changes the process locale.
 */
#include "tools/GUITextTool.h"

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Locale.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "tests/gui/GuiControlsSystem.h"
#include "tests/support/TextFileWriter.h"

using namespace GUITools;
using namespace TestSupport;
using namespace ZephraEngine;

namespace
{

// Six keys are expected from this list. The second menu/start is ignored, the attribute other is
// skipped because only the first counts, and empty and deep/er give no keys because they carry no
// attributes. The root's own attributes are not texts, and numeric character references are
// expected to become the matching wide characters.
const char* const kTextsXml = R"(<texts language="C.UTF-8" hard_line_break="1">
  <input_letters letters="abc 123"/>
  <no_break_lines_letters letters=".,!?"/>
  <menu title="Main menu"><start text="Play" other="x"/><start text="Second"/></menu>
  <menu2 a="x"/>
  <empty/>
  <deep><er><est v="&#x444;&#x43e;&#x43d;&#x442;"/></er></deep>
</texts>)";

class GUITextToolTest : public testing::Test
{
protected:
    void TearDown() override { SetProcessLocale(); }

    void WriteTexts(const std::string& bytes)
    {
        m_system.Gui().Resources().Folder().WriteFile("data/texts/texts.xml", bytes);
    }
    bool Logged(const std::wstring& text)
    {
        return m_system.Gui().Resources().Log().Contains(text);
    }

    GuiControlsSystem m_system;
};

TEST_F(GUITextToolTest, KeysAreElementPathsWithTheFirstAttributeAndFirstOccurrence)
{
    ASSERT_TRUE(m_system.Ok());
    WriteTexts(kTextsXml);
    const GUITextTool tool;
    // Listed in the table's sorted key order.
    const std::vector<std::pair<std::string, std::wstring>> expected = {
        {"deep/er/est", L"\x444\x43e\x43d\x442"},
        {"input_letters", L"abc 123"},
        {"menu", L"Main menu"},
        {"menu/start", L"Play"},
        {"menu2", L"x"},
        {"no_break_lines_letters", L".,!?"},
    };
    ASSERT_EQ(expected.size(), tool.GetTextCount());
    for (const auto& [key, text] : expected)
    {
        SCOPED_TRACE(key);
        EXPECT_TRUE(tool.HasText(key));
        EXPECT_EQ(text, tool.GetText(key));
    }
    // Successful lookups write no missing-text line to the log.
    EXPECT_FALSE(Logged(L"There is no"));
}

TEST_F(GUITextToolTest, EmptyAndMissingKeys)
{
    ASSERT_TRUE(m_system.Ok());
    WriteTexts(kTextsXml);
    const GUITextTool tool;
    // The empty key returns an empty string rather than the missing marker, and it logs nothing.
    EXPECT_EQ(L"", tool.GetText(""));
    // HasText only answers; the log stays clean until GetText is asked for the missing key.
    EXPECT_FALSE(tool.HasText("empty"));
    EXPECT_FALSE(Logged(L"There is no"));
    EXPECT_EQ(L"***", tool.GetText("empty"));
    EXPECT_TRUE(Logged(L"(GUITextTool::GetText): There is no 'empty' text"));
    // An element that has children but no attribute of its own is missing too.
    EXPECT_EQ(L"***", tool.GetText("deep/er"));
}

TEST_F(GUITextToolTest, KeysUnderAPathWithOrWithoutItsSlash)
{
    ASSERT_TRUE(m_system.Ok());
    WriteTexts(kTextsXml);
    const GUITextTool tool;
    // A trailing slash gives the same result. Found keys are relative to the path and are appended
    // after whatever the vector already holds.
    for (const std::string path : {"menu", "menu/"})
    {
        SCOPED_TRACE(path);
        std::vector<std::string> keys{"kept"};
        tool.GetKeysUnder(path, keys);
        EXPECT_EQ((std::vector<std::string>{"kept", "start"}), keys);
    }
    std::vector<std::string> keys;
    // The empty path adds nothing. Deeper descendants come back with their remaining path, as
    // er/est.
    tool.GetKeysUnder("", keys);
    tool.GetKeysUnder("deep", keys);
    EXPECT_EQ((std::vector<std::string>{"er/est"}), keys);
}

TEST_F(GUITextToolTest, RepeatedKeysOutOfOrderKeepTheFirstInDocumentOrder)
{
    ASSERT_TRUE(m_system.Ok());
    // '-' sorts before '/', so "menu-x" falls between "menu" and "menu/start".
    WriteTexts("<t><menu><start v='1'/></menu><menu-x v='2'/><menu v='3'/>"
               "<menu><start v='4'/><end v=''/></menu><a v='5'/><menu-x v='6'/></t>");
    const GUITextTool tool;
    // menu-x keeps 2 over the later 6, and menu/start keeps 1 over 4. The first menu element has
    // no attribute, so menu takes 3 from the later one. An empty v still makes menu/end a key.
    const std::vector<std::pair<std::string, std::wstring>> expected = {
        {"a", L"5"}, {"menu", L"3"}, {"menu-x", L"2"}, {"menu/end", L""}, {"menu/start", L"1"},
    };
    ASSERT_EQ(expected.size(), tool.GetTextCount());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(expected[i].first, tool.GetKeyAt(i));
        EXPECT_EQ(expected[i].second, tool.GetTextAt(i));
        EXPECT_EQ(expected[i].second, tool.GetText(expected[i].first));
    }
    std::vector<std::string> keys;
    tool.GetKeysUnder("menu", keys);
    EXPECT_EQ((std::vector<std::string>{"end", "start"}), keys);
    // An empty text is a text: no error line.
    EXPECT_TRUE(tool.HasText("menu/end"));
    EXPECT_FALSE(Logged(L"There is no"));
}

TEST_F(GUITextToolTest, KeysUnderPathsAtTheEndsOfTheTable)
{
    ASSERT_TRUE(m_system.Ok());
    // Sorted, the keys are a/x, a/y, m, z/y, z/z.
    WriteTexts("<t><a><x v='1'/><y v='2'/></a><m v='3'/><z><y v='4'/><z v='5'/></z></t>");
    const GUITextTool tool;
    // The cases cover a path before every key ("0"), one after every key ("zz"), a leaf key ("m"),
    // a key that is also a nested name ("z/z") and a leaf with a slash ("a/x/"). All but the first
    // two paths listed end with no children.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"a", {"x", "y"}}, {"z/", {"y", "z"}}, {"m", {}},    {"0", {}},
        {"zz", {}},        {"z/z", {}},        {"a/x/", {}},
    };
    for (const auto& [path, expected] : cases)
    {
        SCOPED_TRACE(path);
        std::vector<std::string> keys;
        tool.GetKeysUnder(path, keys);
        EXPECT_EQ(expected, keys);
    }
    EXPECT_FALSE(tool.HasText("0"));
    EXPECT_FALSE(tool.HasText("zz"));
    EXPECT_TRUE(tool.HasText("z/z"));
}

TEST_F(GUITextToolTest, LaterTopLevelElementsCountAsChildrenOfTheRoot)
{
    ASSERT_TRUE(m_system.Ok());
    // The root closes after a, and the elements after it are still read as its children: b, b/c
    // and input_letters. The second a loses to the first, which leaves 4 texts.
    WriteTexts("<t language='C.UTF-8'><a v='1'/></t><b v='2'><c v='3'/></b>"
               "<input_letters letters='xy'/><a v='4'/>");
    const GUITextTool tool;
    EXPECT_EQ(4u, tool.GetTextCount());
    EXPECT_EQ(L"1", tool.GetText("a"));
    EXPECT_EQ(L"2", tool.GetText("b"));
    EXPECT_EQ(L"3", tool.GetText("b/c"));
    EXPECT_EQ(L"xy", m_system.Manager().GetInputLetters());
}

TEST_F(GUITextToolTest, LettersAndBreakAnywhereReachTheGui)
{
    ASSERT_TRUE(m_system.Ok());
    GUIManager& gui = m_system.Manager();
    // Created before the tool, this label must still get break-anywhere, so the tool reaches
    // labels that already exist.
    GUITextLabel* before = gui.CreateGUITextLabel(Vector2(), Vector2{100, 20}, nullptr);
    WriteTexts(kTextsXml);
    const GUITextTool tool;
    GUITextLabel* after = gui.CreateGUITextLabel(Vector2(), Vector2{100, 20}, nullptr);
    EXPECT_TRUE(tool.IsHardLineBreak());
    EXPECT_EQ(L"abc 123", gui.GetInputLetters());
    EXPECT_EQ(L".,!?", gui.GetNoBreakLetters());
    EXPECT_TRUE(before->IsBreakAnywhere());
    EXPECT_TRUE(after->IsBreakAnywhere());
    EXPECT_EQ(L".,!?", after->GetNoBreakLetters());
}

TEST_F(GUITextToolTest, Utf16FileWithoutLetters)
{
    ASSERT_TRUE(m_system.Ok());
    std::u16string units;
    // Each ASCII character is widened into one UTF-16 code unit, and the Cyrillic letter is
    // appended as a single unit after it.
    for (char c : std::string("<t language=\"\"><a v=\""))
        units.push_back(static_cast<char16_t>(c));
    units += u"\x434\"/></t>";
    WriteTexts(MakeTextFile(TextFileEncoding::Utf16LE, units));
    const GUITextTool tool;
    EXPECT_EQ(L"\x434", tool.GetText("a"));
    // Without hard_line_break the mode is off.
    EXPECT_FALSE(tool.IsHardLineBreak());
    EXPECT_TRUE(Logged(L"(GUITextTool::GUITextTool): Input letters node not found"));
    EXPECT_TRUE(Logged(L"(GUITextTool::GUITextTool): Unknown language"));
    // A missing no-break element is not logged, unlike a missing input-letters element.
    EXPECT_FALSE(Logged(L"No break lines letters not found"));
}

TEST_F(GUITextToolTest, LetterElementsWithoutLetters)
{
    ASSERT_TRUE(m_system.Ok());
    WriteTexts("<t language='C.UTF-8'><input_letters x='1'/><no_break_lines_letters/></t>");
    const GUITextTool tool;
    EXPECT_TRUE(Logged(L"(GUITextTool::GUITextTool): Letters for input not found"));
    EXPECT_TRUE(Logged(L"(GUITextTool::GUITextTool): No break lines letters not found"));
    // The input letters stay empty when the element has no letters attribute.
    EXPECT_EQ(L"", m_system.Manager().GetInputLetters());
}

TEST_F(GUITextToolTest, BrokenEmptyOrMissingFileLeavesNoTexts)
{
    ASSERT_TRUE(m_system.Ok());
    // The null entry stands for a missing file, which is removed instead of written. The log is
    // cleared each round so that every case must produce the format message itself.
    const char* const files[] = {"<texts><a v='1'></texts>", "", "  \n", nullptr};
    for (const char* file : files)
    {
        SCOPED_TRACE(file == nullptr ? "missing" : file);
        m_system.Gui().Resources().Log().Log().ClearFrameMessages();
        if (file != nullptr)
            WriteTexts(file);
        else
            std::filesystem::remove(m_system.Gui().Resources().Folder().Path() /
                                    "data/texts/texts.xml");
        const GUITextTool tool;
        EXPECT_EQ(0u, tool.GetTextCount());
        EXPECT_TRUE(Logged(L"Incorrect 'data\\texts\\texts.xml' format"));
        EXPECT_EQ(L"***", tool.GetText("a"));
        // The empty key still answers with an empty string when there is no table at all.
        EXPECT_EQ(L"", tool.GetText(""));
    }
}

TEST(TextLanguage, KnownNamesMapToInstalledLocalesElseCUtf8)
{
    struct Case
    {
        std::string language;
        bool fallsBack;
        std::string locale;
    };
    // Only C.UTF-8 is sure to be installed; a named locale that is present
    // must be taken.
    const bool haveEnglish = std::setlocale(LC_CTYPE, "en_US.UTF-8") != nullptr;
    const Case cases[] = {
        {"english", !haveEnglish, haveEnglish ? "en_US.UTF-8" : "C.UTF-8"},
        {"ENGLISH", !haveEnglish, haveEnglish ? "en_US.UTF-8" : "C.UTF-8"},
        {"C.UTF-8", false, "C.UTF-8"},
        {"klingon", true, "C.UTF-8"},
        // Not UTF-8: would change the text encoding.
        {"C", true, "C.UTF-8"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.language);
        std::setlocale(LC_ALL, "C");
        bool fellBack = false;
        EXPECT_EQ(c.locale, SetTextLanguage(c.language, fellBack));
        EXPECT_EQ(c.fallsBack, fellBack);
        EXPECT_NE(std::string("C"), std::setlocale(LC_CTYPE, nullptr));
        EXPECT_NE(std::string("C"), std::setlocale(LC_COLLATE, nullptr));
        // LC_NUMERIC must stay C; under another numeric locale the C library may print and parse
        // numbers with a different decimal separator.
        EXPECT_EQ(std::string("C"), std::setlocale(LC_NUMERIC, nullptr));
    }
    SetProcessLocale();
}

TEST_F(GUITextToolTest, UninstalledLanguageIsLoggedAndFallsBack)
{
    ASSERT_TRUE(m_system.Ok());
    WriteTexts("<t language='klingon'><input_letters letters='a'/></t>");
    const GUITextTool tool;
    EXPECT_TRUE(Logged(L"Language 'klingon' is not installed, using C.UTF-8"));
    // The fallback path leaves the numeric locale at C as well.
    EXPECT_EQ(std::string("C"), std::setlocale(LC_NUMERIC, nullptr));
}

} // namespace
