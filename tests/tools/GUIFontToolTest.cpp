/*
 * Tests that GUIFontTool registers fonts from data/fonts/fonts.xml or, when that list is absent,
 * from font folders on disk and in mounted packs, and that destroying the tool unregisters only
 * the names it added. Each test writes its files into the fixture's resource folder through Write
 * and WriteFolder before it constructs the tool. It then checks the result through GetNames and
 * through the font manager owned by the GUI manager. The shared GuiControlsSystem must report Ok
 * before anything is written.
 */
#include "tools/GUIFontTool.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/FileManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/resources/GUIFont.h"
#include "engine/resources/GUIFontManager.h"
#include "tests/gui/GuiControlsSystem.h"
#include "tests/support/PackWriter.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/fonts/FontFileWriter.h"

using namespace GUITools;
using namespace TestSupport;
using namespace ZephraEngine;

namespace
{

// The list repeats the name title for the body folder and names a lost folder for which no files
// are ever written. The first test expects the later title to be dropped, alias to share the title
// folder's font object, and lost to be skipped with a log line.
const char* const kFontsXml = R"(<fonts>
  <font name="title" font_folder="title" font_color="1 0.8 0.2"/>
  <font name="alias" font_folder="title"/>
  <font name="body" font_folder="body" font_color="0 0 1 0.5"/>
  <font name="title" font_folder="body"/>
  <font name="zero" font_folder="zero"/>
  <font name="lost" font_folder="lost"/>
</fonts>)";

// Converts the byte buffer into a string, because WriteFile takes the contents as std::string.
std::string AsString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A one-glyph font file for 'A', so every font loaded from it reports a glyph count of 1.
std::string FontFile()
{
    FontFileSpec spec;
    FontGlyphRecord glyph;
    glyph.code = 'A';
    glyph.widthRatio = 0.5f;
    spec.glyphs.push_back(glyph);
    return AsString(MakeFontFile(spec));
}

class GUIFontToolTest : public testing::Test
{
protected:
    void Write(const std::string& relative, const std::string& bytes)
    {
        m_system.Gui().Resources().Folder().WriteFile(relative, bytes);
    }
    // Writes both files a font folder needs; an empty fontXml still yields a loadable font that
    // keeps its defaults.
    void WriteFolder(const std::string& folder, const std::string& fontXml)
    {
        Write("data/fonts/" + folder + "/font.xml", fontXml);
        Write("data/fonts/" + folder + "/font.fnt", FontFile());
    }
    bool Logged(const std::wstring& text)
    {
        return m_system.Gui().Resources().Log().Contains(text);
    }
    GUIFontManager& Fonts() { return m_system.Manager().GetFontManager(); }

    GuiControlsSystem m_system;
};

TEST_F(GUIFontToolTest, ListedFontsGetMetricsColourAndShareAFolder)
{
    ASSERT_TRUE(m_system.Ok());
    Write("data/fonts/fonts.xml", kFontsXml);
    // Worked: size 32 with virtual_size 16 gives the virtual scale of 16 / 32 = 0.5 that is
    // checked below.
    WriteFolder("title", R"(<font size="32" virtual_size="16" space="0.3" shift_ratio="0.9"
                                  line_spacing="1.5"/>)");
    WriteFolder("body", "");
    WriteFolder("zero", R"(<font size="0" virtual_size="16"/>)");
    {
        // The tool lives only inside this block, so the checks after the closing brace see the
        // state left by its destructor.
        const GUIFontTool tool;
        // Names come back in list order: the second title entry and the unloadable lost entry are
        // absent.
        EXPECT_EQ((std::vector<std::string>{"title", "alias", "body", "zero"}), tool.GetNames());

        GUIFont* title = Fonts().FindFont("title");
        ASSERT_NE(nullptr, title);
        EXPECT_EQ(title, Fonts().FindFont("alias"));
        EXPECT_EQ(1u, title->GetGlyphCount());
        EXPECT_FLOAT_EQ(32.0f, title->GetSize());
        EXPECT_FLOAT_EQ(0.5f, title->GetVirtualScale());
        EXPECT_FLOAT_EQ(0.3f, title->GetSpaceWidth());
        EXPECT_FLOAT_EQ(0.9f, title->GetShiftRatio());
        EXPECT_FLOAT_EQ(1.5f, title->GetLineSpacing());
        const Color titleColor = title->GetColor();
        // Three colour components leave alpha at 0, while the four given for body set an alpha of
        // 0.5.
        EXPECT_EQ((std::vector<float>{1.0f, 0.8f, 0.2f, 0.0f}),
                  (std::vector<float>{titleColor.r, titleColor.g, titleColor.b, titleColor.a}));

        // An empty description keeps the defaults.
        GUIFont* body = Fonts().FindFont("body");
        ASSERT_NE(nullptr, body);
        EXPECT_NE(title, body);
        // These are the values expected when font.xml sets nothing: size 10, scale, space and
        // shift 1, line spacing 1.2.
        EXPECT_FLOAT_EQ(10.0f, body->GetSize());
        EXPECT_FLOAT_EQ(1.0f, body->GetVirtualScale());
        EXPECT_FLOAT_EQ(1.0f, body->GetSpaceWidth());
        EXPECT_FLOAT_EQ(1.0f, body->GetShiftRatio());
        EXPECT_FLOAT_EQ(1.2f, body->GetLineSpacing());
        EXPECT_FLOAT_EQ(0.5f, body->GetColor().a);

        // A zero size would give an infinite scale.
        GUIFont* zero = Fonts().FindFont("zero");
        ASSERT_NE(nullptr, zero);
        EXPECT_FLOAT_EQ(0.0f, zero->GetSize());
        EXPECT_FLOAT_EQ(1.0f, zero->GetVirtualScale());

        // Without font.xml the font is logged and not registered.
        EXPECT_EQ(nullptr, Fonts().FindFont("lost"));
        EXPECT_TRUE(Logged(L"data/fonts/lost/font.xml"));
        // Counted by folder: title and alias share one font, and body and zero add one each,
        // giving 3.
        EXPECT_EQ(3u, Fonts().GetFontsByFile().size());
    }
    // Destroying the tool empties both the by-name and the by-file maps.
    EXPECT_TRUE(Fonts().GetFontsByName().empty());
    EXPECT_TRUE(Fonts().GetFontsByFile().empty());
}

TEST_F(GUIFontToolTest, ReleasesOnlyNamesItRegistered)
{
    ASSERT_TRUE(m_system.Ok());
    // The system registers body before the tool runs, so the list's body entry collides with an
    // existing name.
    GUIFont* own = m_system.LoadFont("body", L"A");
    ASSERT_NE(nullptr, own);
    Write("data/fonts/fonts.xml", "<fonts><f name='body' font_folder='body'/></fonts>");
    WriteFolder("body", "<font size='20'/>");
    {
        const GUIFontTool tool;
        EXPECT_TRUE(tool.GetNames().empty());
    }
    // The font the tool did not add must outlive the tool's destruction unchanged.
    EXPECT_EQ(own, Fonts().FindFont("body"));
}

TEST_F(GUIFontToolTest, BrokenListKeepsNothingAndDoesNotFallBackToFolders)
{
    ASSERT_TRUE(m_system.Ok());
    // The root element is never closed, so parsing fails; the folder a exists but must not be
    // picked up as a fallback.
    Write("data/fonts/fonts.xml", "<fonts><font name='a' font_folder='a'>");
    WriteFolder("a", "");
    const GUIFontTool tool;
    EXPECT_TRUE(tool.GetNames().empty());
    EXPECT_TRUE(Fonts().GetFontsByName().empty());
}

TEST_F(GUIFontToolTest, ListWithoutRootRegistersNothing)
{
    ASSERT_TRUE(m_system.Ok());
    // A list file with no root element behaves like a broken one: the folder a is not scanned.
    Write("data/fonts/fonts.xml", "");
    WriteFolder("a", "");
    const GUIFontTool tool;
    EXPECT_TRUE(tool.GetNames().empty());
}

TEST_F(GUIFontToolTest, FoldersOnDiskAndInAPackWithoutAList)
{
    ASSERT_TRUE(m_system.Ok());
    WriteFolder("body", "<font size='12'/>");
    // The frame description gives the title font three pages, which is checked through
    // GetPageCount; body has no .srf and is expected to be single-page.
    ZesrfDescription frames;
    frames.layers.push_back(
        ZesrfLayer{.kind = 2, .frameCount = 3, .name = "data\\fonts\\title\\f"});
    // A pack's entries are under the folder it lies in.
    Write("data/fonts.pak", MakePack({{"fonts\\title\\font.xml", "<font size='30'/>"},
                                      {"fonts\\title\\font.srf", AsString(MakeZesrf(frames))},
                                      {"fonts\\title\\font.fnt", FontFile()}}));
    // The packs are mounted when the file manager starts.
    ScopedFileManager files(m_system.Gui().Resources().Folder().EnginePath(), true);
    // Constructed after the file manager, so the pack's fonts\title folder is visible to it.
    const GUIFontTool tool;
    EXPECT_EQ((std::vector<std::string>{"body", "title"}), tool.GetNames());
    ASSERT_NE(nullptr, Fonts().FindFont("title"));
    EXPECT_FLOAT_EQ(30.0f, Fonts().FindFont("title")->GetSize());
    EXPECT_EQ(3u, Fonts().FindFont("title")->GetPageCount());
    EXPECT_FLOAT_EQ(12.0f, Fonts().FindFont("body")->GetSize());
    EXPECT_TRUE(Fonts().FindFont("body")->IsSinglePage());
}

} // namespace
