/*
 * Exercises the font-file parser, GUIFont lookups, GUIFontManager sharing, page models with their
 * quad writing, and the test font maker. Data flows from a FontFileSpec through MakeFontFile into
 * bytes, which are either handed straight to ParseGUIFontFile or written into a temporary folder
 * and read by GUIFont through the scoped file manager. GUIFontTest needs only the file manager and
 * log. GUIFontPageModelTest installs ShaderManager and ModelManager as the static instances in
 * SetUp and removes them in reverse order in TearDown, so each page-model test runs with live
 * managers. Expectations are checked as substrings of error lines and, for vertices and boxes, bit
 * for bit.
 */
#include "engine/resources/GUIFont.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/GUIFontFile.h"
#include "engine/resources/GUIFontManager.h"
#include "engine/resources/GUIQuadWriter.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/Model.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/TextureManager.h"
#include "engine/resources/VertexBuffer.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/fonts/FontFileWriter.h"
#include "tests/support/fonts/FontMaker.h"
#include "tests/support/resources/ResourceTestSystem.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// Engine-style path with backslashes; WriteFont puts the same file on disk as
// "data/fonts/test.fnt", and the tests rely on both naming one file.
constexpr const char* kFontPath = "data\\fonts\\test.fnt";

// Glyph records of a spec; the u of each tells entries of one code apart.
FontGlyphRecord Glyph(std::uint16_t code, float u, float widthRatio = 0.5f,
                      std::int32_t advance = 10)
{
    // Fields not named here keep their defaults, so each record differs only in code, u, width
    // ratio and advance.
    return {.code = code, .u = u, .widthRatio = widthRatio, .advance = advance};
}

// B, A (first), a space and A (second): out of order, a duplicate, a space.
FontFileSpec MixedFont(std::uint32_t version)
{
    FontFileSpec spec;
    spec.version = version;
    // Width ratios are 0.5, 0.75, 0.9 and 0.5, so the space carries the widest entry, which the
    // fixed-pitch test depends on.
    spec.glyphs = {Glyph('B', 0.1f), Glyph('A', 0.2f, 0.75f), Glyph(' ', 0.3f, 0.9f),
                   Glyph('A', 0.4f)};
    return spec;
}

// The short name appears in format errors ("Incorrect 'font.fnt'") and the disk name in read
// errors ("from 'disk font.fnt'"), as the expected strings below show.
GUIFontFile Parse(const Bytes& bytes, std::uint32_t pageCount = 1)
{
    return ParseGUIFontFile(bytes.data(), bytes.size(), L"font.fnt", L"disk font.fnt", pageCount);
}

// The table as (code, u) in order.
std::vector<std::pair<std::uint16_t, float>> Table(const std::vector<GUIGlyphEntry>& glyphs)
{
    // Keeps only code and u, which is enough to tell duplicate codes apart and to check their
    // order.
    std::vector<std::pair<std::uint16_t, float>> table;
    for (const GUIGlyphEntry& entry : glyphs)
        table.emplace_back(entry.first, entry.second.u);
    return table;
}

std::vector<std::wstring> ErrorLines(const MessageManager& log)
{
    // Reads only the current frame's error-level messages, so tests clear frame messages before a
    // read they want to count on its own.
    std::vector<std::wstring> lines;
    for (const LogMessage& message : log.GetFrameMessages())
        if (message.level == MESSAGE_ERROR)
            lines.push_back(message.text);
    return lines;
}

// MixedFont after parsing: sorted by code, the two A entries kept in file order (0.2 before 0.4),
// and the space gone.
const std::vector<std::pair<std::uint16_t, float>> kSortedMixed = {
    {'A', 0.2f}, {'A', 0.4f}, {'B', 0.1f}};

TEST(GUIFontFile, VersionsAndDamageKeepWhatWasReadSortedWithOneErrorLine)
{
    const std::wstring incorrect = L"Incorrect 'font.fnt' file format";
    const std::wstring deprecated = L"Deprecated 'font.fnt' format version, current is 300";
    const std::wstring shortGlyph = L"Failed to read 4 bytes from 'disk font.fnt' file";

    // The declared length disagrees with the byte count by one either way; both are expected to be
    // rejected as a bad format with version 0 and no glyphs.
    FontFileSpec longer = MixedFont(301);
    longer.lengthDelta = 1;
    FontFileSpec shorter = MixedFont(301);
    shorter.lengthDelta = -1;
    FontFileSpec magic = MixedFont(301);
    magic.magic = "ZEFNX";
    // Read as 203, the file ends with its glyphs: the next entry finds no
    // data (in 301 it would read kerning and tail as glyphs first).
    FontFileSpec huge = MixedFont(999);
    huge.glyphCount = 0xFFFFFFFF;
    // Cut inside the fourth entry's u: three entries were read.
    Bytes cut = MakeFontFile(MixedFont(301));
    // The size is the glyph offset plus three whole entries plus four bytes, so B, A (0.2) and the
    // space are complete; the space is dropped, leaving {A 0.2, B 0.1}.
    cut.resize(kFontGlyphsOffset + 3 * FontGlyphEntrySize(301) + 4);
    // Rewrites the word at offset 0 to the shortened size so the length check passes and the
    // failure falls on the glyph read instead.
    PatchU32(cut, 0, static_cast<std::uint32_t>(cut.size()));
    // Ten bytes stop before the version word, so the read fails with version still 0.
    const Bytes header = Truncated(MakeFontFile(MixedFont(301)), 10);

    struct Case
    {
        const char* name;
        Bytes bytes;
        std::uint32_t version;
        std::vector<std::pair<std::uint16_t, float>> table;
        std::optional<std::wstring> error;
    };
    // Versions 300 and 301 parse without errors, 202 and 203 add the deprecated line, and any
    // other version is read as 203 with no line at all.
    const std::vector<Case> cases = {
        {"301", MakeFontFile(MixedFont(301)), 301, kSortedMixed, std::nullopt},
        {"300", MakeFontFile(MixedFont(300)), 300, kSortedMixed, std::nullopt},
        {"202", MakeFontFile(MixedFont(202)), 202, kSortedMixed, deprecated},
        {"203", MakeFontFile(MixedFont(203)), 203, kSortedMixed, deprecated},
        {"unknown version reads as 203, silently", MakeFontFile(MixedFont(999)), 203, kSortedMixed,
         std::nullopt},
        {"length one more", MakeFontFile(longer), 0, {}, incorrect},
        {"length one less", MakeFontFile(shorter), 0, {}, incorrect},
        {"wrong magic", MakeFontFile(magic), 0, {}, incorrect},
        {"header cut before the version", header, 0, {}, L"Failed to read 4 bytes"},
        {"cut inside a glyph", cut, 301, {{'A', 0.2f}, {'B', 0.1f}}, shortGlyph},
        {"glyph count past the data", MakeFontFile(huge), 203, kSortedMixed,
         L"Failed to read 2 bytes from 'disk font.fnt' file"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const GUIFontFile font = Parse(test.bytes);
        EXPECT_EQ(test.version, font.version);
        EXPECT_EQ(test.table, Table(font.glyphs));
        if (test.error)
        {
            // Each damaged case must give exactly one error line, even where many entries are
            // missing; the find allows the message to carry more text around the expected part.
            ASSERT_EQ(1u, font.errors.size());
            EXPECT_NE(std::wstring::npos, font.errors[0].find(*test.error)) << font.errors[0];
        }
        else
        {
            EXPECT_TRUE(font.errors.empty());
        }
    }
}

TEST(GUIFontFile, EntriesCarryTheFieldsOfTheirVersion)
{
    FontFileSpec spec;
    spec.version = 202;
    // Version 202 entries carry u, v, du, dv, width ratio and a typeable byte; here typeable is 0
    // so the flag can be seen coming back false.
    spec.glyphs = {{.code = 'x', .u = 1, .v = 2, .du = 3, .dv = 4, .widthRatio = 5, .typeable = 0}};
    GUIFontFile font = Parse(MakeFontFile(spec));
    ASSERT_EQ(1u, font.glyphs.size());
    const GUIGlyph& old = font.glyphs[0].second;
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4, 5}),
              (std::vector<float>{old.u, old.v, old.du, old.dv, old.widthRatio}));
    EXPECT_FALSE(old.typeable);

    // The spec is reused, so typeable is still 0 in the 301 entry.
    spec.version = 301;
    spec.glyphs[0].leftBearing = -1.5f;
    spec.glyphs[0].extra[0] = 7;
    spec.glyphs[0].extra[1] = 8;
    spec.glyphs[0].advance = -3;
    // Eight tail bytes follow the 301 data and are expected back unchanged in font.tail.
    spec.tail = {1, 2, 3, 4, 5, 6, 7, 8};
    font = Parse(MakeFontFile(spec));
    ASSERT_EQ(1u, font.glyphs.size());
    const GUIGlyph& glyph = font.glyphs[0].second;
    // Despite the stored 0, a 301 entry comes back typeable.
    EXPECT_TRUE(glyph.typeable);
    EXPECT_EQ(-1.5f, glyph.leftBearing);
    EXPECT_EQ(7u, glyph.extra[0]);
    EXPECT_EQ(8u, glyph.extra[1]);
    EXPECT_EQ(-3, glyph.advance);
    EXPECT_EQ(spec.tail, font.tail);
    // glyphCount is the number of entries in the file, here one.
    EXPECT_EQ(1u, font.glyphCount);
}

TEST(GUIFontFile, FixedPitchIsTheWidestEntryReadSpacesIncluded)
{
    // The widest ratio is the space's 0.9, so entries that never become glyphs still count toward
    // the fixed pitch.
    EXPECT_EQ(0.9f, Parse(MakeFontFile(MixedFont(301))).fixedPitchWidth);
}

TEST(GUIFontFile, ASpaceEntryGivesNoGlyphButKeepsWhetherItIsTypeable)
{
    // Removes MixedFont's space at index 2, then appends one space entry per flag, so only the
    // appended spaces decide typeableSpace.
    auto spaces = [](std::uint32_t version, std::vector<std::uint8_t> typeable)
    {
        FontFileSpec spec = MixedFont(version);
        spec.glyphs.erase(spec.glyphs.begin() + 2);
        for (std::uint8_t flag : typeable)
            spec.glyphs.push_back({.code = ' ', .typeable = flag});
        return Parse(MakeFontFile(spec));
    };
    struct Case
    {
        const char* name;
        GUIFontFile font;
        bool typeable;
    };
    // In every case the table stays kSortedMixed because a space entry never becomes a glyph.
    const Case cases[] = {
        {"no space entry", spaces(301, {}), false},
        {"301: every entry is typeable", spaces(301, {0}), true},
        {"202, typeable", spaces(202, {1}), true},
        {"202, not typeable", spaces(202, {0}), false},
        {"202: the first of two", spaces(202, {0, 1}), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.typeable, c.font.typeableSpace);
        EXPECT_EQ(kSortedMixed, Table(c.font.glyphs));
    }
}

TEST(GUIFontFile, StringKerningPairsSignedBytesAndSkipsShortStrings)
{
    FontFileSpec spec = MixedFont(300);
    spec.kerningStrings = {KerningString('A', 'V'), KerningString('\xC4', 'A'),
                           std::string(1, '\0'),    std::string(),
                           KerningString('T', 'o'), KerningString('L', 'T')};
    // Amounts stay paired by index; the last string has none.
    spec.kerningAmounts = {-2, 3, 4, 5, 6};
    // '\xC4' is a negative char here (-60), so widening it to 16 bits gives 0xFFC4. The NUL string
    // and the empty string are shorter than two characters and skipped, yet they still use up
    // amounts 4 and 5, so "To" pairs with 6 and "LT" gets nothing.
    const GUIKerningTable expected = {{{'A', 'V'}, -2}, {{0xFFC4, 'A'}, 3}, {{'T', 'o'}, 6}};
    EXPECT_EQ(expected, Parse(MakeFontFile(spec)).kerning);

    // With seven amounts "LT" now pairs with 7, giving four entries, and the eighth amount has no
    // string to go with.
    spec.kerningAmounts = {-2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(4u, Parse(MakeFontFile(spec)).kerning.size()) << "extra amounts are ignored";
}

TEST(GUIFontFile, CodeKerningUsesTheLowHalfAndDropsAnUnpairedCode)
{
    FontFileSpec spec = MixedFont(301);
    // Codes are read in pairs: (A, V), then (0x10041, B) whose low 16 bits give (A, B); the lone C
    // has no partner and is dropped, so amount 9 is never used.
    spec.kerningCodes = {'A', 'V', 0x10041, 'B', 'C'};
    spec.kerningAmounts = {-2, 1, 9};
    const GUIKerningTable expected = {{{'A', 'V'}, -2}, {{'A', 'B'}, 1}};
    EXPECT_EQ(expected, Parse(MakeFontFile(spec)).kerning);
}

TEST(GUIFontFile, KerningCountsPastTheDataKeepTheGlyphs)
{
    for (bool amounts : {false, true})
    {
        SCOPED_TRACE(amounts ? "amount count" : "pair count");
        FontFileSpec spec = MixedFont(301);
        spec.kerningCodes = {'A', 'V'};
        spec.kerningAmounts = {-2};
        (amounts ? spec.amountCount : spec.kerningCount) = 0xFFFFFFFF;
        const GUIFontFile font = Parse(MakeFontFile(spec));
        // The glyphs read before the kerning survive, no partial kerning is kept, a single error
        // line is logged, and the version stays as read.
        EXPECT_EQ(kSortedMixed, Table(font.glyphs));
        EXPECT_TRUE(font.kerning.empty());
        EXPECT_EQ(1u, font.errors.size());
        EXPECT_EQ(301u, font.version);
    }
}

TEST(GUIFontFile, GlyphsTakeTheirPositionAsPageAndThosePastThePagesAreDropped)
{
    // Positions 0 and 1 fit two pages; the space (2) is dropped anyway; the
    // second A (3) has no page.
    const GUIFontFile font = Parse(MakeFontFile(MixedFont(301)), 2);
    // After sorting A comes first, yet its page is its file position 1, while B at position 0 gets
    // page 0.
    ASSERT_EQ(2u, font.glyphs.size());
    EXPECT_EQ('A', font.glyphs[0].first);
    EXPECT_EQ(1u, font.glyphs[0].second.page);
    EXPECT_EQ('B', font.glyphs[1].first);
    EXPECT_EQ(0u, font.glyphs[1].second.page);
    ASSERT_EQ(1u, font.errors.size());
    EXPECT_NE(std::wstring::npos, font.errors[0].find(L"'font.fnt' has 1 glyphs past its 2"));

    // With one page no entry is dropped and every glyph sits on page 0 whatever its position.
    for (const GUIGlyphEntry& entry : Parse(MakeFontFile(MixedFont(301)), 1).glyphs)
        EXPECT_EQ(0u, entry.second.page) << "single page";
}

// Fonts read through the file manager, without render system.
class GUIFontTest : public testing::Test
{
protected:
    // m_folder and m_log are declared before m_files and so are constructed first; the initializer
    // depends on m_folder already existing.
    GUIFontTest() : m_files(m_folder.EnginePath(), false) {}

    void WriteFont(const Bytes& bytes, const std::string& name = "data/fonts/test.fnt")
    {
        // The bytes are copied one for one into the string that WriteFile takes.
        m_folder.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }

    static ShaderDescriptor Frames(std::uint16_t count)
    {
        // Gives a first texture layer of count frames; the page tests expect GUIFont's page count
        // to follow that count.
        ShaderDescriptor description;
        description.AddFrameTextures("data\\fonts\\page000", count, 0.0f, false, true);
        return description;
    }

    TempDir m_folder;
    ScopedLog m_log;
    ScopedFileManager m_files;
};

TEST_F(GUIFontTest, LooksUpGlyphsAdvancesAndKerning)
{
    FontFileSpec spec = MixedFont(301);
    spec.glyphs[0].advance = 12;
    spec.kerningCodes = {'A', 'V'};
    spec.kerningAmounts = {-2};
    WriteFont(MakeFontFile(spec));
    // An empty descriptor and no camera: the font is read from the file alone.
    const GUIFont font(ShaderDescriptor(), false, nullptr, kFontPath);

    ASSERT_NE(nullptr, font.FindGlyph('A'));
    // Of the two A entries, FindGlyph returns the one earlier in the file.
    EXPECT_EQ(0.2f, font.FindGlyph('A')->u) << "the first of equal codes";
    EXPECT_EQ(nullptr, font.FindGlyph(' '));
    EXPECT_EQ(nullptr, font.FindGlyph('C'));
    EXPECT_TRUE(font.IsTypeable('A'));
    // No glyph exists for the space, but its 301 entry marks it typeable.
    EXPECT_TRUE(font.IsTypeable(' ')) << "through its entry";
    EXPECT_FALSE(font.IsTypeable('C'));
    // glyphs[0] in the spec is B, so its advance of 12 is found by code; an unknown code gives 0.
    EXPECT_EQ(12, font.GetAdvance('B'));
    EXPECT_EQ(0, font.GetAdvance('C'));
    // Kerning is ordered: (A, V) is -2 while (V, A) has no entry and gives 0.
    EXPECT_EQ(-2, font.GetKerning('A', 'V'));
    EXPECT_EQ(0, font.GetKerning('V', 'A'));
    EXPECT_EQ(301u, font.GetVersion());
    // Counts all four file entries, the space and the duplicate A included.
    EXPECT_EQ(4u, font.GetGlyphCount());
    EXPECT_TRUE(ErrorLines(m_log.Log()).empty());

    // With an empty descriptor, size, space width, shift ratio and virtual scale are expected to
    // be 1, line spacing 1.2 and the color opaque white.
    EXPECT_EQ(1.0f, font.GetSize());
    EXPECT_EQ(1.0f, font.GetSpaceWidth());
    EXPECT_EQ(1.0f, font.GetShiftRatio());
    EXPECT_EQ(1.0f, font.GetVirtualScale());
    EXPECT_EQ(1.2f, font.GetLineSpacing());
    EXPECT_FALSE(Vec4NotEqual(Color{1, 1, 1, 1}, font.GetColor()));
}

TEST_F(GUIFontTest, AMissingOrDamagedFileGivesAnEmptyFontAndOneErrorLine)
{
    {
        // The file has not been written yet; the scoped font is destroyed before the damaged file
        // is tried.
        const GUIFont font(ShaderDescriptor(), false, nullptr, kFontPath);
        EXPECT_TRUE(font.GetGlyphs().empty());
        EXPECT_EQ(1u, ErrorLines(m_log.Log()).size());
    }
    // Clears the missing-file line so the next count sees only the damaged file's error.
    m_log.Log().ClearFrameMessages();
    FontFileSpec spec = MixedFont(301);
    spec.lengthDelta = -1;
    WriteFont(MakeFontFile(spec));
    const GUIFont font(ShaderDescriptor(), false, nullptr, kFontPath);
    EXPECT_TRUE(font.GetGlyphs().empty());
    const std::vector<std::wstring> lines = ErrorLines(m_log.Log());
    ASSERT_EQ(1u, lines.size());
    // Here the message names the engine path with backslashes.
    EXPECT_NE(std::wstring::npos, lines[0].find(L"Incorrect 'data\\fonts\\test.fnt' file format"));
}

TEST_F(GUIFontTest, PagesFollowTheFirstTextureLayer)
{
    FontFileSpec spec;
    for (std::uint16_t code = 'a'; code < 'a' + 5; ++code)
        spec.glyphs.push_back(Glyph(code, 0.0f));
    WriteFont(MakeFontFile(spec));

    // Eight frames give eight pages, and glyph k (file position k) lands on page k.
    const GUIFont eight(Frames(8), true, nullptr, kFontPath);
    EXPECT_EQ(8u, eight.GetPageCount());
    for (std::uint16_t k = 0; k < 5; ++k)
        EXPECT_EQ(k, eight.FindGlyph(static_cast<std::uint16_t>('a' + k))->page);

    ShaderDescriptor single;
    single.AddTexture("data\\fonts\\page", false, true);
    // Both a single plain texture and an empty descriptor are expected to give one page, with
    // every glyph on page 0.
    for (const ShaderDescriptor& description : {single, ShaderDescriptor()})
    {
        const GUIFont font(description, false, nullptr, kFontPath);
        EXPECT_EQ(1u, font.GetPageCount());
        EXPECT_TRUE(font.IsSinglePage());
        EXPECT_EQ(0u, font.FindGlyph('e')->page);
    }

    // Three frames: glyphs 3 and 4 have no page.
    m_log.Log().ClearFrameMessages();
    const GUIFont three(Frames(3), true, nullptr, kFontPath);
    EXPECT_EQ(3u, three.GetGlyphs().size());
    // 'd' and 'e' sit at positions 3 and 4, past three pages, so they are dropped with one error
    // line.
    EXPECT_EQ(nullptr, three.FindGlyph('d'));
    EXPECT_EQ(1u, ErrorLines(m_log.Log()).size());
}

TEST_F(GUIFontTest, ManagerSharesFontsByFileAndDeletesWithTheLastName)
{
    WriteFont(MakeFontFile(MixedFont(301)));
    WriteFont(MakeFontFile(MixedFont(300)), "data/fonts/other.fnt");
    GUIFontManager fonts(nullptr);

    // The font is created once per file; later names for the same file return the same pointer.
    GUIFont* title = fonts.LoadFont(false, "title", kFontPath, ShaderDescriptor());
    ASSERT_NE(nullptr, title);
    // A name already in use is refused even for a different file, and the first registration
    // stays.
    EXPECT_EQ(nullptr, fonts.LoadFont(false, "title", "data\\fonts\\other.fnt", ShaderDescriptor()))
        << "a registered name";
    EXPECT_EQ(title, fonts.FindFont("title"));
    EXPECT_EQ(title, fonts.LoadFont(false, "body", kFontPath, ShaderDescriptor()));
    GUIFont* other = fonts.LoadFont(false, "other", "data\\fonts\\other.fnt", ShaderDescriptor());
    EXPECT_NE(title, other);
    EXPECT_EQ(2u, fonts.GetFontsByFile().size());

    // Releasing one name removes only that name; the font lives while any name uses it.
    fonts.ReleaseFont("title");
    EXPECT_EQ(nullptr, fonts.FindFont("title"));
    EXPECT_EQ(title, fonts.FindFont("body")) << "another name still uses it";
    // Releasing a name twice, or one never registered, changes nothing.
    fonts.ReleaseFont("title");
    fonts.ReleaseFont("never registered");
    EXPECT_EQ(title, fonts.FindFont("body"));
    EXPECT_EQ(2u, fonts.GetFontsByFile().size());

    // Gone with its last name: loading the file again reads it anew.
    fonts.ReleaseFont("body");
    EXPECT_EQ(1u, fonts.GetFontsByFile().size());
    FontFileSpec changed;
    changed.glyphs = {Glyph('Z', 0.5f)};
    WriteFont(MakeFontFile(changed));
    GUIFont* again = fonts.LoadFont(false, "body", kFontPath, ShaderDescriptor());
    ASSERT_NE(nullptr, again);
    EXPECT_NE(nullptr, again->FindGlyph('Z'));
    EXPECT_EQ(nullptr, again->FindGlyph('A'));
    EXPECT_EQ(other, fonts.FindFont("other"));
}

// Page models need the render system, shaders and the model manager.
class GUIFontPageModelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // An assertion failure in SetUp stops the test before the managers are built.
        ASSERT_TRUE(m_system.Ok());
        m_shaders = std::make_unique<ShaderManager>(m_system.Render());
        // Code that reaches the managers through the static instance pointers finds these objects.
        ShaderManager::instance = m_shaders.get();
        m_models = std::make_unique<ModelManager>();
        ModelManager::instance = m_models.get();
    }

    void TearDown() override
    {
        // Clears each pointer before destroying its object, in the reverse order of SetUp, so no
        // instance points at freed memory.
        ModelManager::instance = nullptr;
        m_models.reset();
        ShaderManager::instance = nullptr;
        m_shaders.reset();
    }

    struct Vertex
    {
        // Position, normal, packed color and texture coordinates; the static_assert ties this
        // layout to the colored vertex stride.
        float x, y, z, nx, ny, nz;
        std::uint32_t color;
        float u, v;
    };

    static Vertex VertexAt(VertexBuffer& buffer, std::uint32_t index)
    {
        static_assert(sizeof(Vertex) == VertexBuffer::kColoredStride);
        Vertex vertex;
        // The vertex is located by index times stride and copied out with memcpy rather than read
        // through a cast pointer.
        std::memcpy(&vertex, buffer.GetData() + std::size_t(index) * buffer.GetStride(),
                    sizeof vertex);
        return vertex;
    }

    ResourceTestSystem m_system;
    std::unique_ptr<ShaderManager> m_shaders;
    std::unique_ptr<ModelManager> m_models;
};

TEST_F(GUIFontPageModelTest, PicturesLoadWithTheFirstPageAndStayForTheFontsLife)
{
    const MadeFont made = MakeFont({.pixels = 12, .characters = {'a'}});
    WriteFontFolder(made, m_system.Folder().Path() / "data/fonts/small",
                    "data\\fonts\\small\\font");
    const ShaderDescriptor description("data\\fonts\\small\\font.srf");
    TextureManager& textures = m_shaders->GetTextureManager();
    // Counted before the font exists so the test can show which steps load textures and which free
    // them.
    const std::size_t before = textures.GetTextures().size();
    {
        GUIFont font(description, false, m_system.Cameras().GetDefaultCamera(),
                     "data\\fonts\\small\\font.fnt");
        EXPECT_EQ(before, textures.GetTextures().size()) << "a font never written with";

        // Creating the first page model is what loads the page pictures.
        Model* model = font.CreatePageModel(1, 0);
        ASSERT_NE(nullptr, model);
        const std::size_t held = textures.GetTextures().size();
        EXPECT_GT(held, before);
        // Deleting the model leaves the pictures loaded; only destroying the font at the end of
        // the scope frees them.
        m_models->DeleteModel(model);
        EXPECT_EQ(held, textures.GetTextures().size());
    }
    EXPECT_EQ(before, textures.GetTextures().size());
}

TEST_F(GUIFontPageModelTest, PageModelShowsItsFrameWithQuadIndicesAndFlatVertices)
{
    const MadeFont made = MakeFont({.pixels = 12, .framePerGlyph = true, .characters = {'a', 'b'}});
    WriteFontFolder(made, m_system.Folder().Path() / "data/fonts/small",
                    "data\\fonts\\small\\font");
    const ShaderDescriptor description("data\\fonts\\small\\font.srf");
    // Glyph coverage blends over what is behind.
    EXPECT_TRUE(description.IsAlphaBlended());
    EXPECT_EQ(std::uint32_t(BLEND_SRC_ALPHA), description.GetSourceBlend());
    EXPECT_EQ(std::uint32_t(BLEND_INV_SRC_ALPHA), description.GetDestinationBlend());
    GUIFont font(description, true, m_system.Cameras().GetDefaultCamera(),
                 "data\\fonts\\small\\font.fnt");
    // framePerGlyph with 'a' and 'b' gives one frame, and so one page, per glyph.
    ASSERT_EQ(2u, font.GetPageCount());

    // Three quads on page 1: 6 indices and 4 vertices per quad, hence 18 and 12 below.
    Model* model = font.CreatePageModel(3, 1);
    ASSERT_NE(nullptr, model);
    // Masked so the model may carry other flags besides the page-model ones.
    EXPECT_EQ(GUIFont::kPageModelFlags, model->GetFlags() & GUIFont::kPageModelFlags);
    EXPECT_FALSE(model->IsStrip());
    EXPECT_EQ(m_system.Cameras().GetDefaultCamera(), model->GetCamera());
    ASSERT_NE(nullptr, model->GetShader());
    EXPECT_EQ(1u, model->GetShader()->GetShaderLayers()[0].currentFrame);
    // The layer stays on frame 1 after a shader update, so the page is not advanced like an
    // animation.
    m_shaders->Update();
    EXPECT_EQ(1u, model->GetShader()->GetShaderLayers()[0].currentFrame) << "stays on its page";

    IndexBuffer& indices = model->GetIndexBuffer();
    ASSERT_EQ(18u, indices.GetCount());
    std::vector<std::uint32_t> read;
    for (std::uint32_t i = 0; i < 18; ++i)
        read.push_back(indices.GetIndex(i));
    // Each quad with first vertex b uses b, b+1, b+2 and b+2, b+1, b+3: two triangles sharing the
    // edge from b+1 to b+2.
    EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11}),
              read);
    VertexBuffer& vertices = model->GetVertexBuffer();
    ASSERT_EQ(12u, vertices.GetCount());
    for (std::uint32_t i = 0; i < 12; ++i)
    {
        const Vertex vertex = VertexAt(vertices, i);
        EXPECT_EQ(0.0f, vertex.z);
        EXPECT_EQ((std::vector<float>{0, 0, 1}),
                  (std::vector<float>{vertex.nx, vertex.ny, vertex.nz}));
    }
    m_models->DeleteModel(model);
}

TEST_F(GUIFontPageModelTest, GlyphQuadsTruncateThenAddInVertexOrder)
{
    GUIFont font(ShaderDescriptor(), false, nullptr, kFontPath);
    // Two quads on page 0, eight vertices in all.
    Model* model = font.CreatePageModel(2, 0);
    ASSERT_NE(nullptr, model);
    VertexBuffer& vertices = model->GetVertexBuffer();
    const GUIGlyph glyph{.u = 0.25f, .v = 0.5f, .du = 0.125f, .dv = 0.25f};
    const Color red{1.0f, 0.0f, 0.0f, 0.5f};

    // The buffer is locked once and that pointer is used for every quad write.
    void* data = vertices.Lock(0, vertices.GetCount());
    // 10.7 + 5.6 would round to 16; truncating first gives 10 + 5.
    font.WriteGlyphQuad(data, glyph, *model, 0, {10.7f, -20.9f}, {5.6f, 8.99f}, red);
    EXPECT_TRUE(vertices.IsLocked()) << "not the last quad";
    font.WriteGlyphQuad(data, glyph, *model, 7, {0, 0}, {1, 1}, red);
    font.WriteGlyphQuad(data, glyph, *model, 1, {100.0f, 200.0f}, {3.0f, 4.0f}, red);
    // The quad at index 1, the model's last, is the write that unlocks.
    EXPECT_FALSE(vertices.IsLocked()) << "the last quad unlocks";

    struct Expected
    {
        float x, y, u, v;
    };
    // Quad 0 truncates to position (10, -20) and size (5, 8). Its vertices are (x, y+h) with v+dv,
    // (x, y) with v, (x+w, y+h) and (x+w, y) with u+du: (10, -12, 0.25, 0.75) through (15, -20,
    // 0.375, 0.5).
    const Expected expected[8] = {
        {10, -12, 0.25f, 0.75f},   {10, -20, 0.25f, 0.5f},   {15, -12, 0.375f, 0.75f},
        {15, -20, 0.375f, 0.5f},   {100, 204, 0.25f, 0.75f}, {100, 200, 0.25f, 0.5f},
        {103, 204, 0.375f, 0.75f}, {103, 200, 0.375f, 0.5f},
    };
    for (std::uint32_t i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        const Vertex vertex = VertexAt(vertices, i);
        EXPECT_EQ((std::vector<float>{expected[i].x, expected[i].y, expected[i].u, expected[i].v}),
                  (std::vector<float>{vertex.x, vertex.y, vertex.u, vertex.v}));
        EXPECT_EQ(vertices.PackColor(red), vertex.color);
    }
    // The box spans the written quads, from (10, -20) to (103, 204).
    EXPECT_EQ(10.0f, model->GetBox().localMin.x);
    EXPECT_EQ(-20.0f, model->GetBox().localMin.y);
    EXPECT_EQ(103.0f, model->GetBox().localMax.x);
    EXPECT_EQ(204.0f, model->GetBox().localMax.y);
    m_models->DeleteModel(model);
}

TEST_F(GUIFontPageModelTest, GlyphQuadsTruncateLikeStdTrunc)
{
    GUIFont font(ShaderDescriptor(), false, nullptr, kFontPath);
    Model* model = font.CreatePageModel(2, 0);
    ASSERT_NE(nullptr, model);
    VertexBuffer& vertices = model->GetVertexBuffer();
    // Texture coordinates do not matter here; only positions are compared.
    const GUIGlyph glyph{};
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const float infinity = std::numeric_limits<float>::infinity();
    // Signs of zero, both sides of 2^23 (where every float is whole), past
    // the 32-bit integers, infinities and NaN.
    for (const float value :
         {-0.5f, -0.0f, 0.99f, -1.5f, 8388607.5f, -8388607.5f, 8388608.0f, -8388609.0f, 3.0e9f,
          -3.0e9f, infinity, -infinity, std::numeric_limits<float>::quiet_NaN()})
    {
        SCOPED_TRACE(value);
        // Locked again on each pass because writing quad 1 unlocks the buffer.
        void* data = vertices.Lock(0, vertices.GetCount());
        font.WriteGlyphQuad(data, glyph, *model, 0, {value, value}, {0.0f, 0.0f}, white);
        font.WriteGlyphQuad(data, glyph, *model, 1, {0.0f, 0.0f}, {value, value}, white);
        const auto bits = [](float number)
        {
            std::uint32_t word;
            std::memcpy(&word, &number, sizeof word);
            return word;
        };
        // Vertex 1 of quad 0 sits at the bare position, so its x and y are exactly the truncated
        // value.
        const Vertex placed = VertexAt(vertices, 1);
        EXPECT_EQ(bits(std::trunc(value)), bits(placed.x));
        EXPECT_EQ(bits(std::trunc(value)), bits(placed.y));
        // Vertex 6 is quad 1's (x+w, y+h) with position 0, so it holds 0 + trunc(value); for -0.5
        // that is +0.0, not the -0.0 of vertex 1.
        const Vertex sized = VertexAt(vertices, 6);
        EXPECT_EQ(bits(0.0f + std::trunc(value)), bits(sized.x));
        EXPECT_EQ(bits(0.0f + std::trunc(value)), bits(sized.y));
    }
    m_models->DeleteModel(model);
}

// The writer keeps the box while it writes quads: bit for bit the box read
// back from the vertices, with GetLocalBox's starting sides, signs of zero
// and NaNs; quads out of order have it read back.
TEST_F(GUIFontPageModelTest, QuadWriterKeepsTheBoxTheVerticesGive)
{
    GUIFont font(ShaderDescriptor(), false, nullptr, kFontPath);
    const GUIGlyph glyph{.u = 0.25f, .v = 0.5f, .du = 0.125f, .dv = 0.25f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Quad
    {
        Vector2 position;
        Vector2 size;
    };
    // Each case lists its quads and the order in which they are written; the order is also an
    // index into quads.
    const struct
    {
        const char* name;
        std::vector<Quad> quads;
        std::vector<std::uint32_t> order;
    } cases[] = {
        {"one glyph", {{{3.5f, 4.5f}, {5, 6}}}, {0}},
        {"three lines",
         {{{0, 24}, {5, 10}}, {{6, 24}, {8, 10}}, {{0, 12}, {5, 10}}, {{0, 0}, {9, 10}}},
         {0, 1, 2, 3}},
        {"zeros and NaN",
         {{{-0.5f, -0.0f}, {0, 0}}, {{nan, 1}, {2, nan}}, {{0.0f, -0.5f}, {-0.0f, 0}}},
         {0, 1, 2}},
        {"past the start", {{{200000, 150000}, {10, 10}}, {{250000, -300000}, {1, 1}}}, {0, 1}},
        {"out of order", {{{1, 1}, {1, 1}}, {{5, 5}, {1, 1}}, {{-3, 2}, {1, 1}}}, {1, 0, 2}},
    };
    const auto bits = [](const Vector3& value)
    {
        return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(value.x),
                                          std::bit_cast<std::uint32_t>(value.y),
                                          std::bit_cast<std::uint32_t>(value.z)};
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One quad per entry on page 0, so the last index in every order is the last quad of the
        // model.
        Model* model = font.CreatePageModel(static_cast<std::uint32_t>(c.quads.size()), 0);
        ASSERT_NE(nullptr, model);
        GUIQuadWriter writer(*model);
        for (std::uint32_t index : c.order)
            writer.Write(glyph, index, c.quads[index].position, c.quads[index].size, 0xFF00FF00);
        EXPECT_FALSE(model->GetVertexBuffer().IsLocked()) << "the last quad unlocks";
        // GetLocalBox recomputes the box from the vertices, and the writer's box must match it bit
        // for bit.
        const BoundingBox read = model->GetLocalBox();
        EXPECT_EQ(bits(read.localMin), bits(model->GetBox().localMin));
        EXPECT_EQ(bits(read.localMax), bits(model->GetBox().localMax));
        m_models->DeleteModel(model);
    }
}

TEST(GUIFontMaker, WritesAFontTheEngineReadsWithInkInEveryCell)
{
    // At 22 pixels some cells (13 wide) come out a pixel short when the
    // ratio is the plain quotient.
    constexpr std::uint32_t kPixels = 22;
    for (std::uint32_t version : {301u, 300u, 203u})
    {
        SCOPED_TRACE(version);
        // The version is passed to the maker and must come back from the parser unchanged.
        const MadeFont made = MakeFont({.pixels = kPixels, .version = version});
        const GUIFontFile read =
            ParseGUIFontFile(made.file.data(), made.file.size(), L"made", L"made", 1);
        // Versions below 300 produce only the deprecated line, so the made file is otherwise
        // expected to parse cleanly.
        EXPECT_EQ(version < 300 ? 1u : 0u, read.errors.size()) << "only the deprecated line";
        EXPECT_EQ(version, read.version);
        // 33..126 and 161..255, which DejaVu Sans covers.
        ASSERT_EQ(189u, read.glyphs.size());
        ASSERT_EQ(1u, made.pictures.size());
        const Picture& page = made.pictures[0];
        for (const MadeGlyph& glyph : made.glyphs)
        {
            SCOPED_TRACE(glyph.record.code);
            // The cell from its texture coordinates, v = 0 at the bottom row.
            const auto left = static_cast<std::uint32_t>(glyph.record.u * page.width + 0.5f);
            const auto top = static_cast<std::uint32_t>(
                (1.0f - glyph.record.v - glyph.record.dv) * page.height + 0.5f);
            EXPECT_EQ(glyph.cellX, left);
            EXPECT_EQ(glyph.cellY, top);
            // dv must cover exactly the pixel height on the page.
            EXPECT_EQ(float(kPixels), glyph.record.dv * page.height);
            // The quad's width at scale 1, truncated as the quads are.
            EXPECT_EQ(glyph.cellWidth, std::uint32_t(float(kPixels) * glyph.record.widthRatio));
            if (glyph.record.code == 0xA0 || glyph.record.code == 0xAD)
                continue; // no ink
            bool inked = false;
            for (std::uint32_t y = top; y < top + kPixels; ++y)
                for (std::uint32_t x = left; x < left + glyph.cellWidth; ++x)
                    inked = inked || page.At(x, y)[3] != 0;
            EXPECT_TRUE(inked);
        }
        if (version >= 300)
        {
            // For 300 and above the maker writes kerning, with (A, V) negative, and the first
            // glyph's stored advance is expected to be one less than the maker's own advance.
            EXPECT_LT(read.kerning.at({'A', 'V'}), 0);
            EXPECT_EQ(made.glyphs[0].advance - 1, made.glyphs[0].record.advance);
        }
        else
        {
            EXPECT_TRUE(read.kerning.empty());
        }
    }
}

TEST(GUIFontMaker, FramePerGlyphGivesOnePageEach)
{
    for (const bool typeableSpace : {false, true})
    {
        SCOPED_TRACE(typeableSpace);
        const MadeFont made = MakeFont({.pixels = 16,
                                        .framePerGlyph = true,
                                        .characters = {'x', 'y', ' ', 'z'},
                                        .typeableSpace = typeableSpace});
        // Three glyph pages for x, y and z; the space gets no page.
        ASSERT_EQ(3u, made.pictures.size());
        const GUIFontFile read =
            ParseGUIFontFile(made.file.data(), made.file.size(), L"made", L"made", 3);
        EXPECT_EQ(typeableSpace, read.typeableSpace);
        // The entry count includes a space only when it was made typeable.
        EXPECT_EQ(typeableSpace ? 4u : 3u, read.glyphCount);
        ASSERT_EQ(3u, read.glyphs.size());
        for (std::uint32_t k = 0; k < 3; ++k)
        {
            // x, y and z come back in code order, each on its own page with its cell at u = 0, v =
            // 0.
            EXPECT_EQ('x' + k, read.glyphs[k].first);
            EXPECT_EQ(k, read.glyphs[k].second.page);
            EXPECT_EQ(0.0f, read.glyphs[k].second.u);
            EXPECT_EQ(0.0f, read.glyphs[k].second.v);
        }
    }
}

} // namespace
