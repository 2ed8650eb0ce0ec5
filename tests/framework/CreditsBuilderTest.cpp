/*
 * Tests CreditsBuilder, which reads credits texts keyed credits/block_NN/title and text_NN from a
 * GUITextTool and makes one label at a time in a window. Each frame every label rises by speed
 * times the frame time and fades by height, and a label is removed past the top. The fixture
 * builds a GUI system with two fonts, writes the texts file, and runs frames of 125 ms. Run
 * records each new label's text, height, font and the previous label's height at that moment,
 * which exposes the spacing rule. Other tests cover gaps in block numbers, alpha by height, an end
 * title, looping, empty credits, zero speed, key format and real drawn pixels.
 */
#include "framework/CreditsBuilder.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/GUIFontManager.h"
#include "tests/gui/GuiControlsSystem.h"
#include "tests/support/fonts/FontMaker.h"
#include "tools/GUIFontTool.h"
#include "tools/GUITextTool.h"

using namespace GameFramework;
using namespace TestSupport;
using namespace ZephraEngine;

namespace
{

// Block 00 with a title and a gap after text_01; block 01 without a title.
const char* const kCreditsXml = R"(<texts language="C.UTF-8">
  <credits>
    <block_00><title t="Studio"/><text_00 t="Ann"/><text_01 t="Bob"/><text_03 t="Gap"/></block_00>
    <block_01><text_00 t="Cy"/></block_01>
    <block_end><title t="The End"/></block_end>
  </credits>
</texts>)";

// 1/8 s frames at 80 units a second: every label rises exactly 10 a frame.
constexpr std::uint32_t kFrameMilliseconds = 125;

// Fading in runs from 0 to 20, full alpha to 120 (20 + 100), fading out to 140; the alpha test
// below checks these bounds.
CreditsBuilder::Settings TestSettings()
{
    CreditsBuilder::Settings settings;
    settings.speed = 80.0f;
    settings.fadeInHeight = 20.0f;
    settings.visibleHeight = 100.0f;
    settings.fadeOutHeight = 20.0f;
    settings.titleSpacing = 10.0f;
    settings.blockGap = 30.0f;
    settings.titleFont = "title";
    settings.lineFont = "line";
    return settings;
}

struct MadeLabel
{
    std::wstring text;
    float height = 0.0f;
    std::string font;
    // How far the previous label had risen when this one came.
    float previousY = 0.0f;

    // Defaulted equality lets EXPECT_EQ compare whole vectors of made labels, and PrintTo makes a
    // mismatch readable.
    bool operator==(const MadeLabel&) const = default;
};

// The wide text is narrowed one character at a time, which is enough for the ASCII names used
// here.
void PrintTo(const MadeLabel& label, std::ostream* out)
{
    *out << std::string(label.text.begin(), label.text.end()) << " " << label.height << " "
         << label.font << " " << label.previousY;
}

class CreditsBuilderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        // The returned font pointers are kept so FontOf can tell which font a label uses.
        m_titleFont = m_system.LoadFont("title", L"SETUDIOh");
        m_lineFont = m_system.LoadFont("line", L"ABCGYabnoyp");
    }

    void LoadTexts(const std::string& xml)
    {
        m_system.Gui().Resources().Folder().WriteFile("data/texts/texts.xml", xml);
        // The tool is remade after each write, so every test and loop case reads the file just
        // written.
        m_texts = std::make_unique<GUITools::GUITextTool>();
    }

    void Frame()
    {
        // The system frame is advanced by 125 ms before the credits update, and the frame is ended
        // after it.
        m_system.Frame(kFrameMilliseconds);
        m_credits->Update();
        m_system.EndFrame();
    }

    // Runs frames until done or the limit, noting each new label.
    std::vector<MadeLabel> Run(int frames)
    {
        std::vector<MadeLabel> made;
        const GUITextLabel* newest = nullptr;
        float newestY = 0.0f;
        auto note = [&]
        {
            const auto& labels = m_credits->GetLabels();
            if (labels.empty())
                return;
            // A new label may take the address of one just destroyed; labels
            // only rise, so a lower one at that address is new.
            const float y = labels.back()->GetPosition().y;
            const bool same = labels.back() == newest && y >= newestY;
            newestY = y;
            if (same)
                return;
            newest = labels.back();
            MadeLabel label{newest->GetText(), newest->GetSize().y, FontOf(*labels.back()), 0.0f};
            // The label before the newest one in the list is the one that came just before it, so
            // its y is how far it had risen.
            if (labels.size() > 1)
                label.previousY = labels[labels.size() - 2]->GetPosition().y;
            made.push_back(label);
        };
        note();
        // Stops at the frame limit or as soon as the credits report done.
        for (int i = 0; i < frames && !m_credits->IsDone(); ++i)
        {
            const std::size_t before = m_credits->GetLabels().size();
            Frame();
            // The list may shrink by at most one label per frame.
            EXPECT_GE(m_credits->GetLabels().size() + 1, before) << "one removal a frame";
            note();
        }
        return made;
    }

    std::string FontOf(GUITextLabel& label) const
    {
        const GUIFont* font = label.GetBaseStyle()->font;
        // "?" marks a label whose font is neither of the two loaded here.
        return font == m_titleFont ? "title" : font == m_lineFont ? "line" : "?";
    }

    GuiControlsSystem m_system;
    GUIFont* m_titleFont = nullptr;
    GUIFont* m_lineFont = nullptr;
    std::unique_ptr<GUITools::GUITextTool> m_texts;
    std::unique_ptr<CreditsBuilder> m_credits;
};

TEST_F(CreditsBuilderTest, LabelsComeBlockByBlockThenDone)
{
    LoadTexts(kCreditsXml);
    // The count before construction is checked again after destruction, so every label the credits
    // made must be gone.
    const std::size_t labelsBefore = m_system.Manager().GetTextLabels().GetList().size();
    m_credits = std::make_unique<CreditsBuilder>(TestSettings(), *m_texts, Vector2{100, 50},
                                                 m_system.Manager().GetRootWindow());
    EXPECT_EQ(XY(Vector2{100, 50}), XY(m_credits->GetWindow()->GetPosition()));
    const std::vector<MadeLabel> made = Run(200);
    // Title 50 + 10; line 40; last line of a block 40 + the gap 30; the gap
    // in the numbers ends block 00.
    const std::vector<MadeLabel> expected = {
        {L"Studio", 50.0f, "title", 0.0f},
        {L"Ann", 40.0f, "line", 60.0f},
        {L"Bob", 40.0f, "line", 40.0f},
        {L"Cy", 40.0f, "line", 70.0f},
    };
    // For example, Ann came when Studio stood at 50 + 10 = 60, and Cy when Bob, the last line of
    // its block, stood at 40 + 30 = 70. "Gap" (text_03) never comes because text_02 is missing.
    EXPECT_EQ(expected, made);
    EXPECT_TRUE(m_credits->IsDone());
    EXPECT_TRUE(m_credits->GetLabels().empty());
    // Finding the end of a block or of the credits must not log a missing-text message.
    EXPECT_FALSE(m_system.Gui().Resources().Log().Contains(L"There is no"));
    m_credits.reset();
    EXPECT_EQ(labelsBefore, m_system.Manager().GetTextLabels().GetList().size());
}

// A block missing from the numbers is passed over: the blocks after it
// still come, in order, and the credits end after the last one.
TEST_F(CreditsBuilderTest, BlocksAfterAGapInTheNumbersStillCome)
{
    struct Case
    {
        const char* name;
        const char* blocks;
        std::vector<std::wstring> texts;
    };
    const Case cases[] = {
        {"one block missing",
         "<block_00><text_00 t='Ann'/></block_00><block_02><title t='Studio'/>"
         "<text_00 t='Bob'/></block_02>",
         {L"Ann", L"Studio", L"Bob"}},
        {"three blocks missing",
         "<block_00><text_00 t='Ann'/></block_00><block_04><text_00 t='Cy'/></block_04>"
         "<block_05><text_00 t='Abby'/></block_05>",
         {L"Ann", L"Cy", L"Abby"}},
        {"no block 00",
         "<block_01><title t='Studio'/><text_00 t='Ann'/></block_01>",
         {L"Studio", L"Ann"}},
    };
    // The fixture is reused, so each case rewrites the texts and destroys its credits before the
    // next.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoadTexts(std::string("<texts language='C.UTF-8'><credits>") + c.blocks +
                  "</credits></texts>");
        m_credits = std::make_unique<CreditsBuilder>(TestSettings(), *m_texts, Vector2(),
                                                     m_system.Manager().GetRootWindow());
        std::vector<std::wstring> texts;
        for (const MadeLabel& label : Run(200))
            texts.push_back(label.text);
        EXPECT_EQ(c.texts, texts);
        EXPECT_TRUE(m_credits->IsDone());
        m_credits.reset();
    }
}

TEST_F(CreditsBuilderTest, AlphaFollowsHeightAndLabelsLeaveAtTheTop)
{
    LoadTexts(kCreditsXml);
    m_credits = std::make_unique<CreditsBuilder>(TestSettings(), *m_texts, Vector2(),
                                                 m_system.Manager().GetRootWindow());
    // The constructor already makes the first label, at y 0 and fully transparent.
    GUITextLabel* first = m_credits->GetLabels().front();
    EXPECT_FLOAT_EQ(0.0f, first->GetOwnAlpha());
    // y after each frame, and its alpha: fading in below 20, opaque to 120,
    // fading out to 140, gone above.
    const std::vector<std::pair<float, float>> heights = {{10, 0.5f}, {20, 1},     {60, 1},
                                                          {120, 1},   {130, 0.5f}, {140, 0}};
    int frame = 0;
    for (const auto& [y, alpha] : heights)
    {
        // Each frame raises the label by 10, so y / 10 frames reach each height; for example, at
        // 130 it is halfway through the 120 to 140 fade, giving alpha 0.5.
        while (frame < y / 10)
        {
            Frame();
            ++frame;
        }
        SCOPED_TRACE(y);
        ASSERT_EQ(first, m_credits->GetLabels().front());
        EXPECT_FLOAT_EQ(y, first->GetPosition().y);
        EXPECT_FLOAT_EQ(alpha, first->GetOwnAlpha());
    }
    Frame();
    // One more frame takes the label to 150, past 140, so it has been removed.
    EXPECT_NE(first, m_credits->GetLabels().front());
}

TEST_F(CreditsBuilderTest, EndTitleRestsAndStays)
{
    LoadTexts(kCreditsXml);
    CreditsBuilder::Settings settings = TestSettings();
    settings.endTitle = true;
    m_credits = std::make_unique<CreditsBuilder>(settings, *m_texts, Vector2(),
                                                 m_system.Manager().GetRootWindow());
    const std::vector<MadeLabel> made = Run(300);
    // The four labels from the first test plus the end title.
    ASSERT_EQ(5u, made.size());
    EXPECT_EQ((MadeLabel{L"The End", 60.0f, "title", 40.0f}), made.back());
    EXPECT_FALSE(m_credits->IsDone());
    ASSERT_EQ(1u, m_credits->GetLabels().size());
    GUITextLabel* end = m_credits->GetLabels().front();
    // The end title stops at the fade-in height plus 0.65 of the visible height: 20 + 65 = 85,
    // fully opaque.
    EXPECT_FLOAT_EQ(20.0f + 0.65f * 100.0f, end->GetPosition().y);
    EXPECT_FLOAT_EQ(1.0f, end->GetOwnAlpha());
}

TEST_F(CreditsBuilderTest, LoopStartsAgainFromTheFirstBlock)
{
    LoadTexts(kCreditsXml);
    CreditsBuilder::Settings settings = TestSettings();
    settings.loop = true;
    m_credits = std::make_unique<CreditsBuilder>(settings, *m_texts, Vector2(),
                                                 m_system.Manager().GetRootWindow());
    const std::vector<MadeLabel> made = Run(120);
    ASSERT_GE(made.size(), 6u);
    // One pass makes four labels, so the fifth and sixth repeat the first two.
    EXPECT_EQ(made[0].text, made[4].text);
    EXPECT_EQ(made[1].text, made[5].text);
    EXPECT_FALSE(m_credits->IsDone());
}

TEST_F(CreditsBuilderTest, NoCreditsEndAtOnceAndSpeedZeroMakesOneLabel)
{
    LoadTexts("<texts language='C.UTF-8'><menu t='x'/></texts>");
    m_credits = std::make_unique<CreditsBuilder>(TestSettings(), *m_texts, Vector2(),
                                                 m_system.Manager().GetRootWindow());
    // Without a credits section the builder is finished at construction and done after one frame.
    EXPECT_TRUE(m_credits->IsFinished());
    Frame();
    EXPECT_TRUE(m_credits->IsDone());

    LoadTexts(kCreditsXml);
    CreditsBuilder::Settings still = TestSettings();
    still.speed = 0.0f;
    m_credits = std::make_unique<CreditsBuilder>(still, *m_texts, Vector2(),
                                                 m_system.Manager().GetRootWindow());
    // At speed zero the first label never rises, so the next label never comes.
    EXPECT_EQ(1u, Run(50).size());
    EXPECT_FALSE(m_credits->IsDone());
}

TEST(CreditsKeys, NumbersHaveAtLeastTwoDigits)
{
    // Numbers are padded to two digits and wider numbers are kept whole; with no line number the
    // key names the block's title.
    EXPECT_EQ("credits/block_00/text_03", CreditsBuilder::MakeKey(0, 3));
    EXPECT_EQ("credits/block_07/title", CreditsBuilder::MakeKey(7));
    EXPECT_EQ("credits/block_123/text_100", CreditsBuilder::MakeKey(123, 100));
}

// Credits in a font made by FreeType, drawn offscreen: the text's lit rows
// rise with the labels.
TEST(CreditsPixels, CreditsRiseInAGeneratedFont)
{
    GuiControlsSystem system({.width = 640, .height = 480});
    ASSERT_TRUE(system.Ok());
    const TempDir& folder = system.Gui().Resources().Folder();
    FontMakerOptions options;
    options.pixels = 24;
    const MadeFont made = MakeFont(options);
    const std::filesystem::path fontFolder = folder.Path() / "data" / "fonts" / "credits";
    // The generated font is written under data/fonts/credits, where GUIFontTool finds it by the
    // name "credits".
    WriteFontFolder(made, fontFolder, FontTextureName(fontFolder));
    folder.WriteFile("data/fonts/credits/font.xml", "<font size='24'/>");
    folder.WriteFile("data/texts/texts.xml",
                     "<texts language='C.UTF-8'><credits><block_00>"
                     "<title t='CREDITS'/><text_00 t='Made here'/></block_00></credits></texts>");
    const GUITools::GUIFontTool fonts;
    ASSERT_NE(nullptr, system.Manager().GetFontManager().FindFont("credits"));
    const GUITools::GUITextTool texts;

    CreditsBuilder::Settings settings;
    settings.speed = 80.0f;
    settings.fadeInHeight = 8.0f;
    settings.visibleHeight = 400.0f;
    settings.fadeOutHeight = 40.0f;
    settings.titleFont = "credits";
    settings.lineFont = "credits";
    // The credits column starts at x 195; litRows scans x from 195 to 444.
    CreditsBuilder credits(settings, texts, Vector2{195, 0}, system.Manager().GetRootWindow());

    // The lowest and highest lit rows in the credits' column, in GUI units
    // (y up); -1 when nothing is lit.
    auto litRows = [&]
    {
        system.Manager().Render();
        system.Gui().Resources().Cameras().Update();
        system.Gui().Draw();
        std::pair<int, int> rows{-1, -1};
        for (std::uint32_t row = 0; row < 480; ++row)
            for (std::uint32_t x = 195; x < 445; ++x)
                if (system.Gui().Resources().At(x, row).r > 128)
                {
                    // Image rows count downward from the top, so 479 - row turns them into y
                    // upward.
                    const int y = 479 - static_cast<int>(row);
                    rows.first = rows.first < 0 ? y : std::min(rows.first, y);
                    rows.second = std::max(rows.second, y);
                }
        return rows;
    };
    auto frames = [&](int count)
    {
        for (int i = 0; i < count; ++i)
        {
            system.Frame(125);
            credits.Update();
            system.EndFrame();
        }
    };

    frames(4);
    const auto early = litRows();
    ASSERT_GE(early.first, 0) << "the title is drawn";
    frames(8);
    const auto later = litRows();
    ASSERT_GE(later.first, 0);
    // 8 frames of 10 units; the line below the title has come in meanwhile.
    EXPECT_NEAR(early.second + 80, later.second, 1);
    EXPECT_LT(later.first, early.first + 80);
}

} // namespace
