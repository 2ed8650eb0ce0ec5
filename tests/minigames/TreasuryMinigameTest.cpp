/*
 * Tests the untangling puzzle in which caps joined by links are dragged until no two links cross.
 * Board's geometry (SegmentsCross, Push, Crosses, FindCrossings) is checked directly; Gameplay is
 * driven through a MiniGameHarness that writes a texture pack to disk, makes two flat shaders for
 * the line and glow colours, writes the XML configuration as a file and adds the holder layer
 * before Prepare. Restart rebuilds all of this, Open opens and steps one frame, and Drag holds,
 * moves and releases the cursor over separate frames. Further tests cover the 0.3 s judging delay
 * after a release, the skip flight, saved positions and flags, damaged state files and fatal
 * configuration faults.
 */
#include "game/minigames/TreasuryMinigame.h"

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "game/minigames/TreasuryBoard.h"
#include "game/minigames/TreasuryState.h"
#include "tests/support/TexturePackFiles.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"
#include "tests/support/minigames/TreasuryContent.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"
#include "tools/TexturePack.h"

using namespace TestSupport;
using TheGame::TreasuryMinigame::Board;
using TheGame::TreasuryMinigame::Gameplay;
using ZephraEngine::Vector2;

namespace
{

constexpr const char* kName = "treasury";
constexpr const char* kType = "treasury_minigame";
// Value put into config_file_name by ConfigElement; the fault messages quote this path.
constexpr const char* kConfigFile = "data\\mini_games\\treasury.xml";
constexpr const char* kStateFile = "treasury_minigame.mgs";
// The flat line and glow shaders draw in these colours, so a pixel read shows which one covers a
// link.
constexpr std::uint32_t kLineColour = 0x4080C0;
constexpr std::uint32_t kGlowColour = 0xF04010;
// Cap positions are top-left corners, and adding kHalf on both axes gives a cap's centre.
constexpr float kHalf = TreasuryContent::kCapSide / 2.0f;
// 0.3 s and two frames.
constexpr int kJudgeFrames = 20;

Vector2 ToVector(const ContentKit::Point& point)
{
    return {point.x, point.y};
}

// The config element the game looks for, naming its configuration file; a wrong name tests the
// missing-file fault.
XmlElement ConfigElement(const char* file = kConfigFile)
{
    return {"config", {{"config_file_name", file}}, {}, {}};
}

class TreasuryMinigameTest : public testing::Test
{
protected:
    void SetUp() override { Restart(Star()); }

    // Configuration for the five-cap star with its links; at the start every link crosses another.
    static std::string Star()
    {
        return TreasuryContent::Config(TreasuryContent::StarCaps(), TreasuryContent::StarLinks());
    }

    // Writes the pack files before the TexturePack object that reads them is created, registers it
    // and the shaders, writes the configuration, and adds the holder layer unless holder is false;
    // Prepare comes last.
    void Restart(const std::string& config,
                 const std::vector<XmlElement>& elements = {ConfigElement()}, bool holder = true)
    {
        m_harness.reset();
        m_harness = std::make_unique<MiniGameHarness>();
        ASSERT_TRUE(m_harness->Ok());
        WriteTexturePackFiles(m_harness->System().Gui().Gui().Resources().Folder(), "treasury",
                              TreasuryContent::PackLayers(8), {TreasuryContent::PackAtlas()});
        m_harness->System().Keeper().AddTexturePack(
            Gameplay::kTexturePack,
            std::make_unique<GameTools::TexturePack>("packs\\treasury.gtp", false));
        m_harness->System().MakeFlatShader(Gameplay::kLineShader, kLineColour);
        m_harness->System().MakeFlatShader(Gameplay::kGlowShader, kGlowColour);
        m_harness->WriteFile("data/mini_games/treasury.xml", config);
        if (holder)
            m_harness->AddLayers({Gameplay::kHolderLayer});
        m_harness->Prepare(kName, kType, {}, elements);
    }
    void Open()
    {
        // The extra frame lets the game run its first update before any check.
        m_harness->Open();
        m_harness->Step();
    }
    Gameplay& Game() { return m_harness->GameAs<Gameplay>(); }
    Vector2 PositionOf(int cap) { return Game().GetCap(cap).position; }
    // Grabs the cap by its centre, moves the cursor so that the cap would
    // lie at `to` and, with release, lets go.
    void Drag(int cap, const Vector2& to, bool release = true)
    {
        const Vector2 from = PositionOf(cap) + Vector2{kHalf, kHalf};
        m_harness->MoveTo(from.x, from.y);
        m_harness->Hold(true);
        // One frame with the button down at the cap's centre, so the grab happens there before the
        // cursor moves.
        m_harness->Step();
        m_harness->MoveTo(to.x + kHalf, to.y + kHalf);
        // Another frame applies the move, so with release false the cap is still held at its new
        // place.
        m_harness->Step();
        if (!release)
            return;
        m_harness->Hold(false);
        m_harness->Step();
    }
    // Brute force over every ordered pair of links, from the caps' centres.
    std::vector<bool> Recount()
    {
        std::vector<bool> crossing(Game().GetLinkCount(), false);
        for (std::size_t i = 0; i < crossing.size(); ++i)
            for (std::size_t j = 0; j < crossing.size(); ++j)
            {
                const auto& a = Game().GetLink(static_cast<int>(i));
                const auto& b = Game().GetLink(static_cast<int>(j));
                // Links that share a cap are skipped, as Board also never counts them as crossing.
                if (a.first == b.first || a.first == b.second || a.second == b.first ||
                    a.second == b.second)
                    continue;
                if (Board::SegmentsCross(a.first->GetCenter(), a.second->GetCenter(),
                                         b.first->GetCenter(), b.second->GetCenter()))
                    crossing[i] = true;
            }
        return crossing;
    }

    std::unique_ptr<MiniGameHarness> m_harness;
};

} // namespace

// Each case is checked in both argument orders. Touching ends and overlapping collinear segments
// count as crossing for bare segments.
TEST(TreasuryBoard, SegmentsCrossWhereTheyMeetOrOverlap)
{
    struct Case
    {
        const char* name;
        Vector2 s, r, q, p;
        bool crosses;
    };
    const Case cases[] = {
        {"X", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {"parallel", {0, 0}, {10, 0}, {0, 5}, {10, 5}, false},
        {"an end on the other", {0, 0}, {10, 0}, {5, 0}, {5, 10}, true},
        {"an end just off the other", {0, 0}, {10, 0}, {5, 1}, {5, 10}, false},
        {"ends touching at an angle", {0, 0}, {10, 0}, {10, 0}, {20, 7}, true},
        {"on one line, overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, true},
        {"on one line, one inside", {0, 0}, {30, 0}, {10, 0}, {20, 0}, true},
        {"on one line, ends touching", {0, 0}, {10, 0}, {10, 0}, {20, 0}, true},
        {"on one line, apart", {0, 0}, {10, 0}, {11, 0}, {20, 0}, false},
        {"on one upright line, apart", {5, 0}, {5, 10}, {5, 20}, {5, 30}, false},
        {"on one slanted line, apart", {0, 0}, {10, 10}, {20, 20}, {30, 30}, false},
        {"far apart", {0, 0}, {10, 10}, {100, 0}, {110, 5}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.crosses, Board::SegmentsCross(c.s, c.r, c.q, c.p));
        EXPECT_EQ(c.crosses, Board::SegmentsCross(c.q, c.p, c.s, c.r));
    }
    // Caps on one line: links sharing a cap never cross, even overlapping.
    const Board board({{0, 0}, {10, 0}, {5, 0}, {20, 0}}, {{0, 1}, {1, 2}, {2, 3}});
    EXPECT_FALSE(board.Crosses(0, 1));
    EXPECT_TRUE(board.Crosses(0, 2));
    std::vector<std::uint8_t> crossing;
    board.FindCrossings(crossing);
    EXPECT_EQ((std::vector<std::uint8_t>{1, 0, 1}), crossing);
}

// Push moves a goal that lies closer than 48 to another cap out to 49 from it and skips the held
// cap's own index (2 here). A goal at 47.9 goes to 49, one at exactly 48 stays, and one right on a
// cap's centre is left where it is.
TEST(TreasuryBoard, ADraggedCapIsPushedTo49UnitsFromTheFirstNearCap)
{
    const std::vector<Vector2> positions = {{100, 100}, {180, 100}, {400, 400}};
    struct Case
    {
        const char* name;
        Vector2 goal;
        Vector2 expected;
    };
    const Case cases[] = {
        {"far from all", {300, 300}, {300, 300}},
        {"47.9 away", {100, 147.9f}, {100, 149}},
        {"48 away", {100, 148}, {100, 148}},
        {"on the cap", {100, 100}, {100, 100}},
        // Between caps 0 and 1 it is pushed back and forth for six passes.
        {"between two", {140, 100}, {131, 100}},
        {"held cap ignored", {400, 410}, {400, 410}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vector2 at = Board::Push(c.goal, positions, 2);
        EXPECT_NEAR(c.expected.x, at.x, 1e-3f);
        EXPECT_NEAR(c.expected.y, at.y, 1e-3f);
    }
}

// Random boards on a small grid (many touching and collinear links): the
// marks equal a recount over every ordered pair.
TEST(TreasuryBoard, CrossingMarksMatchARecountOnRandomBoards)
{
    // A fixed seed keeps the 2000 boards the same on every run.
    std::mt19937 random(4818);
    // Grid coordinates from 0 to 60 in steps of 10 give many shared points and collinear links.
    std::uniform_int_distribution<int> coordinate(0, 6);
    for (int round = 0; round < 2000; ++round)
    {
        // Board sizes cycle from 2 to 10 caps.
        const int caps = 2 + round % 9;
        std::uniform_int_distribution<int> cap(0, caps - 1);
        std::vector<Vector2> centres;
        for (int i = 0; i < caps; ++i)
            centres.push_back({static_cast<float>(coordinate(random) * 10),
                               static_cast<float>(coordinate(random) * 10)});
        std::vector<std::pair<std::int32_t, std::int32_t>> links;
        for (int i = 0; i < caps + 2; ++i)
        {
            const int a = cap(random);
            // b = (a + 1 + k) mod caps with k from 0 to caps - 2 is never a, so no link joins a
            // cap to itself; with caps 3, a 2 and k 1, b is (2+1+1) mod 3 = 1. Duplicate links can
            // still occur.
            const int b = (a + 1 + cap(random) % (caps - 1)) % caps;
            links.emplace_back(a, b);
        }
        const Board board(centres, links);
        std::vector<std::uint8_t> crossing;
        board.FindCrossings(crossing);
        for (std::size_t i = 0; i < links.size(); ++i)
        {
            bool expected = false;
            for (std::size_t j = 0; j < links.size(); ++j)
                expected = expected || (i != j && board.Crosses(static_cast<std::int32_t>(i),
                                                                static_cast<std::int32_t>(j)));
            ASSERT_EQ(expected, crossing[i] != 0) << "round " << round << " link " << i;
        }
    }
}

// Checks that each cap takes its position and offsets from the configuration and its sprites sit
// on layers 50+i, 80+i and 78+i, and that every star link starts crossed, showing its glow and
// hiding its plain line on layer 43.
TEST_F(TreasuryMinigameTest, CrossingLinksGlowAndTheCapsUseTheirFrames)
{
    Open();
    ASSERT_EQ(5u, Game().GetCapCount());
    for (int i = 0; i < 5; ++i)
    {
        const auto& cap = Game().GetCap(i);
        EXPECT_FLOAT_EQ(TreasuryContent::StarCaps()[i].position.x, cap.position.x);
        EXPECT_FLOAT_EQ(TreasuryContent::kUseOffset.x, cap.useOffset.x);
        EXPECT_FLOAT_EQ(TreasuryContent::kSelectOffset.y, cap.selectOffset.y);
        EXPECT_EQ(50 + i, cap.normalSprite->GetControl()->GetLayer());
        EXPECT_EQ(80 + i, cap.useSprite->GetControl()->GetLayer());
        EXPECT_EQ(78 + i, cap.selectSprite->GetControl()->GetLayer());
        const auto& link = Game().GetLink(i);
        EXPECT_TRUE(link.crossed);
        EXPECT_EQ(0.0f, link.lineSprite->GetColor().a);
        EXPECT_EQ(1.0f, link.glowSprite->GetColor().a);
        EXPECT_EQ(43, link.lineSprite->GetControl()->GetLayer());
    }
    EXPECT_TRUE(Game().IsCursorOwner());
    // The middle of a star's link lies on that link alone.
    const auto& link = Game().GetLink(0);
    const Vector2 middle = (link.first->GetCenter() + link.second->GetCenter()) * 0.5f;
    m_harness->System().Draw();
    // The pixel at the link's middle shows the glow shader's colour.
    EXPECT_EQ(kGlowColour, m_harness->System().At(middle.x, middle.y));
    // The caps show their pack frame's own colour over the links.
    for (int i = 0; i < 5; ++i)
    {
        const Vector2 centre = Game().GetCap(i).GetCenter();
        // Each cap's centre shows the pack frame's colour, so caps are drawn above the links.
        EXPECT_EQ(TreasuryContent::kNormalColour, m_harness->System().At(centre.x, centre.y))
            << "cap " << i;
    }
}

// Each cap in turn is held on its final place: untangled or not, nothing is
// judged while it is held, and 0.3 s after the release the game completes
// exactly when no link crosses.
TEST_F(TreasuryMinigameTest, UntanglingCompletesOnce0Point3SecondsAfterTheRelease)
{
    // Drags each cap to its final place and holds it for 30 frames; while it is held the phase
    // stays kDragging, closing is forbidden and the cursor is the finger. After release the phase
    // is still kReleased 17 frames later and the judgement comes at frame 20. The loop stops once
    // the game is completed.
    Open();
    const auto caps = TreasuryContent::StarCaps();
    for (int i = 0; i < 5 && !Game().IsCompleted(); ++i)
    {
        SCOPED_TRACE(i);
        Drag(i, ToVector(caps[i].final), false);
        m_harness->Step(30);
        bool untangled = true;
        for (int link = 0; link < 5; ++link)
            untangled = untangled && !Game().GetLink(link).crossed;
        EXPECT_EQ(Gameplay::kDragging, Game().GetPhase());
        EXPECT_EQ("no", m_harness->Var("_allow_to_close_mini_game"));
        EXPECT_EQ("finger", Game().GetCursorName());
        m_harness->Hold(false);
        m_harness->Step(kJudgeFrames - 3);
        EXPECT_EQ(Gameplay::kReleased, Game().GetPhase());
        m_harness->Step(3);
        EXPECT_EQ(untangled, Game().IsCompleted());
    }
    ASSERT_TRUE(Game().IsCompleted());
    EXPECT_FALSE(Game().WasSkipped());
    EXPECT_EQ(Gameplay::kDone, Game().GetPhase());
    EXPECT_EQ("default", Game().GetCursorName());
    // After completion the caps' select and use sprites fade in, and the link's middle draws the
    // plain line colour with no glow.
    m_harness->Step(70);
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    // The caps light up over a second.
    EXPECT_NEAR(1.0f, Game().GetCap(2).selectSprite->GetControl()->GetOwnAlpha(), 0.02f);
    EXPECT_NEAR(1.0f, Game().GetCap(2).useSprite->GetControl()->GetOwnAlpha(), 0.02f);
    m_harness->System().Draw();
    const auto& link = Game().GetLink(0);
    const Vector2 middle = (link.first->GetCenter() + link.second->GetCenter()) * 0.5f;
    EXPECT_EQ(kLineColour, m_harness->System().At(middle.x, middle.y));
}

// A 5-unit move still leaves the star tangled, so after the judging delay the game goes back to
// kFree and closing is allowed again.
TEST_F(TreasuryMinigameTest, ATangleStillCrossingGoesBackToFree)
{
    Open();
    Drag(0, PositionOf(0) + Vector2{5.0f, 0.0f});
    m_harness->Step(kJudgeFrames);
    EXPECT_EQ(Gameplay::kFree, Game().GetPhase());
    EXPECT_FALSE(Game().IsCompleted());
    EXPECT_EQ("yes", m_harness->Var("_allow_to_close_mini_game"));
}

// The Part's test counts links on one line as crossing wherever they lie:
// a solution with links in a row could never complete.
TEST_F(TreasuryMinigameTest, LinksInARowDoNotCross)
{
    // Each cap's position equals its final place; links 0-1 (100 to 200) and 2-3 (300 to 400) lie
    // on y = 100 without meeting. Dropping cap 3 where it already is starts the judgement.
    Restart(TreasuryContent::Config({{{100, 100}, {100, 100}},
                                     {{200, 100}, {200, 100}},
                                     {{300, 100}, {300, 100}},
                                     {{400, 100}, {400, 100}}},
                                    {{0, 1}, {2, 3}}));
    Open();
    Drag(3, PositionOf(3));
    m_harness->Step(kJudgeFrames);
    EXPECT_TRUE(Game().IsCompleted());
}

TEST_F(TreasuryMinigameTest, DraggingStopsAtTheMarginsAndBesideOtherCaps)
{
    // Caps 0 (100,100) and 1 (110,104) overlap, and cap 2 (300,300) is far away; only cap 0 is
    // linked to cap 2.
    Restart(TreasuryContent::Config(
        {{{100, 100}, {0, 0}}, {{110, 104}, {0, 0}}, {{300, 300}, {0, 0}}}, {{0, 2}}));
    Open();
    // Both caps lie under the cursor: the later one is taken.
    m_harness->MoveTo(120.0f, 110.0f);
    m_harness->Hold(true);
    m_harness->Step();
    EXPECT_EQ(1, Game().GetHeldCap());
    EXPECT_TRUE(Game().GetCap(1).held);
    EXPECT_FALSE(Game().GetCap(0).held);
    EXPECT_EQ(1.0f, Game().GetCap(1).useSprite->GetColor().a);
    // The cursor's reach is 30..620 by 30..460 inside the holder; the grab
    // offset (cap minus cursor) is added.
    const Vector2 offset = Vector2{110.0f, 104.0f} - Vector2{120.0f, 110.0f};
    m_harness->MoveTo(900.0f, -50.0f);
    m_harness->Step();
    EXPECT_NEAR(620.0f + offset.x, PositionOf(1).x, 1e-3f);
    EXPECT_NEAR(30.0f + offset.y, PositionOf(1).y, 1e-3f);
    // Onto cap 2: pushed back 49 units towards where the cursor asks.
    m_harness->MoveTo(300.0f - offset.x + 10.0f, 300.0f - offset.y);
    m_harness->Step();
    EXPECT_NEAR(349.0f, PositionOf(1).x, 1e-3f);
    EXPECT_NEAR(300.0f, PositionOf(1).y, 1e-3f);
    m_harness->Hold(false);
    m_harness->Step();
    // A release hides the use sprite and starts the judging phase.
    EXPECT_EQ(Gameplay::kReleased, Game().GetPhase());
    EXPECT_EQ(0.0f, Game().GetCap(1).useSprite->GetColor().a);
}

TEST_F(TreasuryMinigameTest, ASkipLetsGoAndFliesTheCapsToTheirPlacesInHalfASecond)
{
    Open();
    // Holds cap 1 so that the skip has to end the grab.
    Drag(1, PositionOf(1) + Vector2{0.0f, 40.0f}, false);
    ASSERT_TRUE(Game().IsGrabbing());
    // A skip during a drag ends the grab, allows closing and flies the caps home; the flight lasts
    // 30 frames, is still running after 29 and is done on the 30th, with every cap exactly on its
    // final place.
    Game().Complete(true);
    m_harness->Step();
    EXPECT_FALSE(Game().IsGrabbing());
    EXPECT_EQ("yes", m_harness->Var("_allow_to_close_mini_game"));
    EXPECT_EQ(Gameplay::kSkipFlight, Game().GetPhase());
    m_harness->Step(29);
    EXPECT_EQ(Gameplay::kSkipFlight, Game().GetPhase());
    m_harness->Step();
    EXPECT_EQ(Gameplay::kDone, Game().GetPhase());
    const auto caps = TreasuryContent::StarCaps();
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(caps[i].final.x, PositionOf(i).x) << i;
        EXPECT_FLOAT_EQ(caps[i].final.y, PositionOf(i).y) << i;
    }
    // The crossing marks are cleared one frame after the flight ends.
    m_harness->Step();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Game().GetLink(i).crossed) << i;
    m_harness->Hold(false);
    m_harness->Step(70);
    EXPECT_TRUE(Game().WasSkipped());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    // The check expects this variable to be left empty after a skip.
    EXPECT_EQ("", m_harness->Var("_complete_mini_game-" + std::string(kName)));
}

// The flags are kept beside the positions, so a finished treasury stays
// finished after a restart.
TEST_F(TreasuryMinigameTest, PositionsAndFlagsSurviveASaveAndRestart)
{
    // Cap 0 is read back after the drag rather than assumed to be at (60,400), since clamping and
    // Push can change where it lands.
    Open();
    Drag(0, {60.0f, 400.0f});
    const Vector2 moved = PositionOf(0);
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    std::vector<ContentKit::Point> expected;
    for (const auto& cap : TreasuryContent::StarCaps())
        expected.push_back(cap.position);
    expected[0] = {moved.x, moved.y};
    // Expects the state file to hold every star position with cap 0 replaced by where it was
    // dropped.
    EXPECT_EQ(TreasuryContent::State(expected), m_harness->ReadStateFile(kName, kStateFile));
    EXPECT_EQ(MiniGameStateWriter::BaseInfo(false, true, false),
              m_harness->ReadStateFile(kName, "base_info.mgs"));

    Restart(Star());
    // Completed by play: a skipped one would fly its caps home again.
    m_harness->WriteStateFile(kName, "base_info.mgs",
                              MiniGameStateWriter::BaseInfo(true, false, false));
    m_harness->WriteStateFile(kName, kStateFile, TreasuryContent::State(expected));
    // Clearing the log makes the error count below cover Open alone.
    m_harness->ClearLog();
    Open();
    EXPECT_EQ(0u, m_harness->CountLines(ZephraEngine::MESSAGE_ERROR));
    EXPECT_FLOAT_EQ(moved.x, PositionOf(0).x);
    EXPECT_FLOAT_EQ(moved.y, PositionOf(0).y);
    // The board's centre for cap 0 follows the loaded position.
    EXPECT_FLOAT_EQ(Game().GetCap(0).GetCenter().x, Game().GetBoard().GetCentre(0).x);
    EXPECT_TRUE(Game().IsCompleted());
}

// A file that cannot be read whole leaves the state empty with one error
// line; one that reads but does not fit the caps is refused by the game.
TEST_F(TreasuryMinigameTest, ADamagedFileKeepsTheStartWithOneError)
{
    // The five final positions form the valid file that each damaged variant is made from.
    std::vector<ContentKit::Point> five;
    for (const auto& cap : TreasuryContent::StarCaps())
        five.push_back(cap.final);
    m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 1, 0));
    for (const auto& file : MiniGameStateWriter::DamagedIntArrays(TreasuryContent::State(five)))
    {
        SCOPED_TRACE(file.name);
        m_harness->WriteStateFile(kName, kStateFile, file.bytes);
        m_harness->ClearLog();
        TheGame::TreasuryMinigame::TreasuryState state;
        // Two entries are put in beforehand, so the empty check shows that a failed Load clears
        // them.
        state.GetPositions().resize(2);
        // TreasuryState is loaded directly, without opening the game, so no Restart is needed
        // between these files.
        EXPECT_FALSE(state.Load(m_harness->StateFolder(kName)));
        EXPECT_TRUE(state.GetPositions().empty());
        EXPECT_EQ(1u, m_harness->CountLines(ZephraEngine::MESSAGE_ERROR));
    }

    std::vector<MiniGameStateWriter::DamagedFile> invalid;
    // Files that read whole but have the wrong cap count or a NaN or infinite coordinate. Each one
    // must be refused when the game opens, with exactly one error line, leaving every cap at its
    // configured start.
    invalid.push_back({"four caps", TreasuryContent::State({five.begin(), five.end() - 1})});
    invalid.push_back({"six caps", TreasuryContent::State(
                                       {five[0], five[1], five[2], five[3], five[4], five[0]})});
    five[3].y = std::numeric_limits<float>::quiet_NaN();
    invalid.push_back({"NaN", TreasuryContent::State(five)});
    five[3].y = std::numeric_limits<float>::infinity();
    invalid.push_back({"infinite", TreasuryContent::State(five)});
    for (const auto& file : invalid)
    {
        SCOPED_TRACE(file.name);
        Restart(Star());
        m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 1, 0));
        m_harness->WriteStateFile(kName, kStateFile, file.bytes);
        m_harness->ClearLog();
        Open();
        EXPECT_EQ(1u, m_harness->CountLines(ZephraEngine::MESSAGE_ERROR));
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(TreasuryContent::StarCaps()[i].position.y, PositionOf(i).y) << i;
    }
}

// Each case restarts with a bad configuration or config element and expects Open to abort with the
// given text. Apart from the cases with no usable config element or a missing file, the text must
// also quote the configuration file.
TEST_F(TreasuryMinigameTest, ConfigurationFaultsEndTheProgramNamingTheFile)
{
    const std::string file = "configuration 'data\\mini_games\\treasury.xml' ";
    struct Case
    {
        std::string config;
        std::vector<XmlElement> elements;
        std::wstring fault;
    };
    const Case cases[] = {
        {Star(), {}, L"has no 'config' element with a 'config_file_name'!"},
        {Star(),
         {{"config", {{"file", "x"}}, {}, {}}},
         L"has no 'config' element with a 'config_file_name'!"},
        {Star(), {ConfigElement("data\\mini_games\\missing.xml")}, L"missing.xml"},
        {"<!-- nothing -->", {ConfigElement()}, L"has no root element!"},
        {"<t caps_number=\"257\"/>", {ConfigElement()}, L"gives 257 caps (0 to 256)!"},
        {"<t links_number=\"-1\"/>", {ConfigElement()}, L"gives -1 links (0 to 256)!"},
        {"<t caps_number=\"2\"><cap0 position=\"1 1\" final=\"1 1\"/></t>",
         {ConfigElement()},
         L"has no element 'cap1' with 'position' and 'final'!"},
        {"<t caps_number=\"1\"><cap0 position=\"1 1\"/></t>",
         {ConfigElement()},
         L"has no element 'cap0' with 'position' and 'final'!"},
        {"<t links_number=\"1\" caps_number=\"2\"><cap0 position=\"1 1\" final=\"1 1\"/>"
         "<cap1 position=\"1 1\" final=\"1 1\"/></t>",
         {ConfigElement()},
         L"has no element 'link0' with 'caps'!"},
        {TreasuryContent::Config({{}, {}}, {{0, 2}}),
         {ConfigElement()},
         L"joins a cap 2 in 'link0' that it does not have!"},
        {TreasuryContent::Config({{}, {}}, {{-1, 1}}),
         {ConfigElement()},
         L"joins a cap -1 in 'link0' that it does not have!"},
        {TreasuryContent::Config({{}, {}}, {{1, 1}}),
         {ConfigElement()},
         L"joins cap 1 to itself in 'link0'!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.config);
        Restart(c.config, c.elements);
        const std::wstring fatal = SceneTestSystem::AbortMessage([&] { m_harness->Open(); });
        EXPECT_NE(std::wstring::npos, fatal.find(c.fault)) << ZephraEngine::WideToNarrow(fatal);
        if (c.fault.find(L"has no 'config'") == std::wstring::npos &&
            c.fault.find(L"missing") == std::wstring::npos)
        {
            EXPECT_NE(std::wstring::npos, fatal.find(ZephraEngine::NarrowToWide(file)));
        }
    }
    // The last check leaves out the holder layer and expects the abort to name the layer it cannot
    // find.
    Restart(Star(), {ConfigElement()}, false);
    const std::wstring fatal = SceneTestSystem::AbortMessage([&] { m_harness->Open(); });
    EXPECT_NE(std::wstring::npos, fatal.find(L"cannot find layer 'cap_holder'!"));
}

// Random drags through the mouse: each link's mark equals a recount over the
// caps' centres. Five caps all joined can never be untangled.
TEST_F(TreasuryMinigameTest, RandomDragsKeepTheMarksEqualToARecount)
{
    // All ten pairs of the five caps are linked, so no drag can ever complete the game.
    TreasuryContent::Links all;
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            all.emplace_back(a, b);
    Restart(TreasuryContent::Config(TreasuryContent::StarCaps(), all));
    Open();
    std::mt19937 random(118);
    std::uniform_int_distribution<int> pick(0, 4);
    // Targets are drawn over the 640 by 480 area, so many drags are clamped at the margins or
    // pushed away from other caps.
    std::uniform_real_distribution<float> x(0.0f, 640.0f);
    std::uniform_real_distribution<float> y(0.0f, 480.0f);
    for (int move = 0; move < 120; ++move)
    {
        Drag(pick(random), {x(random), y(random)});
        // One extra frame after the release lets the marks update before they are compared with
        // the recount.
        m_harness->Step();
        const std::vector<bool> expected = Recount();
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(expected[i], Game().GetLink(static_cast<int>(i)).crossed)
                << "move " << move << " link " << i;
        // Stepping the judging delay after each drag lets the game judge the board before the next
        // drag begins.
        m_harness->Step(kJudgeFrames);
    }
    EXPECT_FALSE(Game().IsCompleted());
}
