/*
 * Tests ReadStrategyGuide, which turns a parsed guide XML tree into chapters of numbered pages,
 * each with picture names and text lines. Read writes the text to a temporary file, parses it with
 * XMLParser and hands the root to the reader. Count tallies the frame messages of one level in the
 * log that ScopedLog provides, so warnings and refused names can be counted; tests that check
 * several inputs clear those messages between cases.
 */
#include "game/shell/StrategyGuide.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/GuideFiles.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using namespace TheGame;
using namespace TestSupport;

namespace
{

class StrategyGuideTest : public ::testing::Test
{
protected:
    std::vector<StrategyGuideChapter> Read(const std::string& text)
    {
        const std::filesystem::path file = m_folder.WriteFile("guide.xml", text);
        std::unique_ptr<GameTools::XMLNode<wchar_t>> root;
        GameTools::XMLParser().ParseFileBuffered(file.wstring(), root);
        return ReadStrategyGuide(root.get());
    }

    std::size_t Count(std::int32_t level)
    {
        std::size_t count = 0;
        for (const auto& message : m_log.Log().GetFrameMessages())
            count += message.level == level ? 1 : 0;
        return count;
    }

    TempDir m_folder;
    ScopedLog m_log;
};

TEST_F(StrategyGuideTest, PagesAreNumberedAcrossChaptersInDocumentOrder)
{
    // Two chapters of three pages with two pictures each; the second chapter's first page is page
    // 4, and its pictures are named after that number.
    const auto chapters = Read(GuideXml(NumberedGuide(2, 3, 2)));
    ASSERT_EQ(2u, chapters.size());
    EXPECT_EQ(L"Chapter 2", chapters[1].title);
    ASSERT_EQ(3u, chapters[1].pages.size());
    const StrategyGuidePage& page = chapters[1].pages[0];
    EXPECT_EQ(4u, page.number);
    EXPECT_EQ((std::vector<std::string>{"shot_4_0.png", "shot_4_1.png"}), page.pictures);
    EXPECT_EQ((std::vector<std::wstring>{L"Page 4", L"Line 4"}), page.lines);
    EXPECT_EQ(6u, chapters[1].pages[2].number);
    EXPECT_EQ(0u, Count(ZephraEngine::MESSAGE_WARNING));
}

TEST_F(StrategyGuideTest, OnlyKnownElementsCountAndListItemsOfAnyName)
{
    // Only chapter children of guide, the h2 title, page elements placed directly in a chapter,
    // img elements and list items are read; the preface and the page inside section count for
    // nothing.
    const auto chapters = Read(R"(<guide>
  <preface><page><ul><li>no</li></ul></page></preface>
  <chapter>
    <note>ignored</note>
    <h2>Títle</h2>
    <page>
      <img/>
      <img alt="x"/>
      <img src="a.png" alt="y"/>
      <ul><li>one</li><item>two</item><p/></ul>
      <p>ignored</p>
    </page>
    <section><page/></section>
  </chapter>
</guide>)");
    ASSERT_EQ(1u, chapters.size());
    EXPECT_EQ(L"T\u00edtle", chapters[0].title);
    ASSERT_EQ(1u, chapters[0].pages.size());
    // No attribute: no picture; attributes without "src": an empty name.
    EXPECT_EQ((std::vector<std::string>{"", "a.png"}), chapters[0].pages[0].pictures);
    // An empty p inside the list gives an empty line, while the p outside the list gives none.
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"two", L""}), chapters[0].pages[0].lines);
    EXPECT_EQ(1u, chapters[0].pages[0].number);
}

TEST_F(StrategyGuideTest, WithoutAGuideElementThereAreNoChaptersAndOneWarning)
{
    // An empty file, one with only a declaration and a comment, and one whose root is not guide.
    for (const char* text : {"", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n",
                             "<manual><chapter><h2>x</h2><page/></chapter></manual>"})
    {
        SCOPED_TRACE(text);
        m_log.Log().ClearFrameMessages();
        EXPECT_TRUE(Read(text).empty());
        EXPECT_EQ(1u, Count(ZephraEngine::MESSAGE_WARNING));
    }
}

TEST_F(StrategyGuideTest, AChapterWithoutATitleOrPagesIsKept)
{
    // The first chapter has no title and the second no pages, and numbering skips the empty
    // chapter, so the third chapter's page is page 2.
    std::vector<GuideChapterXml> guide = NumberedGuide(3, 1, 0);
    guide[0].title.reset();
    guide[1].pages.clear();
    const auto chapters = Read(GuideXml(guide));
    ASSERT_EQ(3u, chapters.size());
    EXPECT_EQ(L"", chapters[0].title);
    EXPECT_TRUE(chapters[1].pages.empty());
    ASSERT_EQ(1u, chapters[2].pages.size());
    EXPECT_EQ(2u, chapters[2].pages[0].number);
}

// A picture name becomes a path under the screens folder: only one plain
// file name passes; a refused one is logged and keeps its place as a
// missing picture.
TEST_F(StrategyGuideTest, PictureNamesMustBeOneSafeFileName)
{
    struct Case
    {
        const char* source;
        bool refused;
    };
    // Refused are a parent step, either slash, a drive prefix, a bare .. and a control character;
    // an empty name, a space and several dots pass unchanged.
    const Case cases[] = {
        {"..\\x.png", true}, {"a/b.png", true},     {"a\\b.png", true},
        {"C:x", true},       {"..", true},          {"x\x01y.png", true},
        {"", false},         {"shot 1.png", false}, {"x.y.png", false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.source);
        m_log.Log().ClearFrameMessages();
        GuideChapterXml chapter;
        // ok.png after the tested name shows that a refusal keeps the pictures after it in their
        // places.
        chapter.pages.push_back({{std::string(test.source), std::string("ok.png")}, {}});
        const auto chapters = Read(GuideXml({chapter}));
        ASSERT_EQ(1u, chapters.size());
        const std::vector<std::string>& pictures = chapters[0].pages[0].pictures;
        ASSERT_EQ(2u, pictures.size());
        EXPECT_EQ(test.refused ? std::string() : std::string(test.source), pictures[0]);
        EXPECT_EQ("ok.png", pictures[1]);
        EXPECT_EQ(test.refused ? 1u : 0u, Count(ZephraEngine::MESSAGE_ERROR));
        // The log names a refused picture (control characters aside).
        if (test.refused && std::string(test.source) != "x\x01y.png")
        {
            const std::string source = test.source;
            EXPECT_TRUE(m_log.Contains(L"Refused file name '" +
                                       std::wstring(source.begin(), source.end()) + L"'"));
        }
    }
}

} // namespace
