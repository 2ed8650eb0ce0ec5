/*
 * Tests the runes-on-the-floor minigame at two levels. The first three tests check the board rules
 * directly: FindChain is compared against a local breadth-first oracle, and HitsSegment is checked
 * against fixed points. The fixture tests drive the whole game through a MiniGameHarness with
 * clicks and frame steps. Restart builds a fresh harness, registers RunesContent's shaders and
 * layers, and prepares the game; Open must then run before any Game() call. Dot walks become rib
 * indices through RibBetween, and state tests compare saved files with bytes built by
 * RunesContent::State or feed such bytes back in.
 */
#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUIWindow.h"
#include "game/minigames/RunesOnTheFloorMinigame.h"
#include "game/minigames/RunesOnTheFloorState.h"
#include "game/minigames/StrokeBand.h"
#include "quests/QuestLog.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"
#include "tests/support/minigames/RunesContent.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;
using namespace TheGame::RunesOnTheFloorMinigame;
using ZephraEngine::Vector2;

namespace
{

// kName is both the instance passed to Prepare and the folder key for every state file written or
// read; kType picks the minigame kind.
constexpr const char* kName = "orsas_room";
constexpr const char* kType = "orsas_room_minigame";
constexpr const char* kCompleteGameSound = "sounds/mini_games/orsas_room_minigame/complite_game";
constexpr const char* kCompleteLineSound = "sounds/mini_games/orsas_room_minigame/complite_line";
// Wide because it is searched for inside the wide-string lines the harness logs at level 3.
constexpr const wchar_t* kFile = L"runes_on_the_floor.mgs";

// The ribs along a walk of dots.
std::vector<std::int32_t> RibsOf(const std::vector<std::int32_t>& dots)
{
    // Consecutive repeats are skipped, so a walk like {8, 8} adds no rib, and an empty or one-dot
    // walk gives no ribs; {1, 16, 10} gives RibBetween(1, 16) then RibBetween(16, 10).
    std::vector<std::int32_t> ribs;
    for (std::size_t i = 1; i < dots.size(); ++i)
        if (dots[i] != dots[i - 1])
            ribs.push_back(RibBetween(dots[i - 1], dots[i]));
    return ribs;
}

std::vector<std::int32_t> Reference(std::int32_t path)
{
    // Copies the reference dots of a path from kPathTable; the path id indexes the table directly,
    // so it must be in range.
    const auto& dots = kPathTable[static_cast<std::size_t>(path)].dots;
    return {dots.begin(), dots.end()};
}

// Whether a stroke chain of the colour joins the rune's dots, by breadth.
bool Connected(const Board& board, std::int32_t rune)
{
    // Oracle for FindChain: breadth-first search from the rune's first dot over ribs of its
    // colour, returning whether the second dot was reached. It only proves that some chain exists,
    // not which one FindChain should report.
    const RuneRow& row = kRuneTable[static_cast<std::size_t>(rune)];
    // Sized kDots + 1 because dot ids run from 1 to kDots and index the array directly.
    std::array<bool, kDots + 1> seen{};
    std::deque<std::int32_t> queue = {row.firstDot};
    seen[static_cast<std::size_t>(row.firstDot)] = true;
    while (!queue.empty())
    {
        const std::int32_t dot = queue.front();
        queue.pop_front();
        // Each dot taken from the queue scans all kRibs ribs, so the cost is about dots times ribs
        // per call, small enough to repeat thousands of times.
        for (std::int32_t rib = 0; rib < kRibs; ++rib)
        {
            const Board::Rib& r = board.GetRib(rib);
            // A rib is followed only if it has the rune's colour and one of its ends is the
            // current dot.
            if (r.colour != row.colour || (r.a != dot && r.b != dot))
                continue;
            const std::int32_t other = r.a == dot ? r.b : r.a;
            if (!seen[static_cast<std::size_t>(other)])
            {
                seen[static_cast<std::size_t>(other)] = true;
                queue.push_back(other);
            }
        }
    }
    return seen[static_cast<std::size_t>(row.secondDot)];
}

// A chain is a walk over strokes of the rune's colour between its dots.
void ExpectWalk(const Board& board, std::int32_t rune, const std::vector<std::int32_t>& chain)
{
    // Follows the chain from the rune's first dot. Each rib must be real, of the rune's colour and
    // touching the current end, and the walk must finish on the second dot. An ASSERT failure
    // leaves only this helper.
    const RuneRow& row = kRuneTable[static_cast<std::size_t>(rune)];
    std::int32_t at = row.firstDot;
    for (const std::int32_t rib : chain)
    {
        ASSERT_NE(kNoRib, rib);
        const Board::Rib& r = board.GetRib(rib);
        ASSERT_EQ(row.colour, r.colour);
        ASSERT_TRUE(r.a == at || r.b == at);
        at = r.a == at ? r.b : r.a;
    }
    EXPECT_EQ(row.secondDot, at);
}

TEST(RunesOnTheFloorRules, CheckRuneFindsTheFirstChainInRibOrder)
{
    // A second red walk from dot 1 to dot 8; in "first in rib order" it is drawn before the other,
    // yet the expected chain is the other one, so drawing order does not decide which chain is
    // found.
    const std::vector<std::int32_t> redAlternative = {1, 5, 6, 12, 13, 14, 8};
    struct Case
    {
        const char* name;
        std::int32_t rune;
        // (walk, colour) drawn in order
        std::vector<std::pair<std::vector<std::int32_t>, std::int32_t>> strokes;
        // The chain expected as dots; empty when not drawn.
        std::vector<std::int32_t> chain;
    };
    // Strokes are painted in order and a later stroke repaints shared ribs. In "broken by another
    // colour", 15-14 turns blue and cuts the red chain. "green reversed" expects the chain from
    // the rune's first dot, 20. "a dot twice" expects the loop through 5 and 10 to be kept and the
    // side branch 17-19 to be ignored.
    const Case cases[] = {
        {"direct", 1, {{Reference(kBluePath), kBlue}}, {2, 3, 9, 7, 13, 14, 18}},
        {"green reversed", 2, {{Reference(kGreenPath), kGreen}}, {20, 19, 17, 11, 6, 3, 4}},
        {"long", 0, {{{1, 16, 17, 19, 15, 12, 13, 7, 8}, kRed}}, {1, 16, 17, 19, 15, 12, 13, 7, 8}},
        {"broken by another colour", 0, {{Reference(kRedPath), kRed}, {{15, 14}, kBlue}}, {}},
        {"another colour only", 0, {{Reference(kRedPath), kGreen}}, {}},
        {"first in rib order",
         0,
         {{redAlternative, kRed}, {Reference(kRedPath), kRed}},
         {1, 16, 10, 11, 15, 14, 8}},
        // Found by a random search over the board: the walk enters 11 twice.
        {"a dot twice",
         0,
         {{{1, 16, 17, 11, 6, 5, 10, 11, 15, 14, 8}, kRed}, {{17, 19}, kRed}},
         {1, 16, 17, 11, 6, 5, 10, 11, 15, 14, 8}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board board;
        for (const auto& [walk, colour] : c.strokes)
            for (const std::int32_t rib : RibsOf(walk))
                board.SetColour(rib, colour);
        std::vector<std::int32_t> chain;
        // The chain is compared even on failure, against RibsOf of an empty list, so FindChain
        // must leave it empty when no chain exists.
        EXPECT_EQ(!c.chain.empty(), board.FindChain(c.rune, chain));
        EXPECT_EQ(RibsOf(c.chain), chain);
    }
}

TEST(RunesOnTheFloorRules, HitTestReachesTwelveUnitsBetweenTheDots)
{
    // Rib from (100, 100) to (200, 100). A point 11.9 off the line hits and 12.0 misses, so the
    // reach is strictly under 12. A point at x 99 misses although it is only 1 unit from the end,
    // so hits stop at the segment's span without round caps.
    const Vector2 a{100.0f, 100.0f};
    const Vector2 b{200.0f, 100.0f};
    struct Case
    {
        Vector2 point;
        bool hit;
    };
    const Case cases[] = {
        {{150.0f, 100.0f}, true},  {{150.0f, 111.9f}, true},  {{150.0f, 88.1f}, true},
        {{150.0f, 112.0f}, false}, {{150.0f, 130.0f}, false}, {{100.0f, 105.0f}, true},
        {{200.0f, 95.0f}, true},   {{99.0f, 100.0f}, false},  {{201.0f, 100.0f}, false},
        {{250.0f, 100.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hit, HitsSegment(a, b, c.point)) << c.point.x << ", " << c.point.y;
    // A rib whose ends coincide never hits, not even at that very point.
    EXPECT_FALSE(HitsSegment(a, a, a)); // a rib of no length
}

TEST(RunesOnTheFloorRules, RandomStrokesFindRunesExactlyWhenConnected)
{
    // A fixed seed makes all 5000 moves repeat run to run. Each move paints one random rib with a
    // value from 0 to 3, the range the state loader accepts for a rib colour.
    std::mt19937 random(4444);
    Board board;
    std::vector<std::int32_t> chain;
    int drawn = 0;
    for (int move = 0; move < 5000; ++move)
    {
        board.SetColour(static_cast<std::int32_t>(random() % kRibs),
                        static_cast<std::int32_t>(random() % 4));
        for (std::int32_t rune = 0; rune < kRunes; ++rune)
        {
            // After every move, each rune's result must agree with the oracle, and any chain found
            // must be a valid walk.
            const bool found = board.FindChain(rune, chain);
            ASSERT_EQ(Connected(board, rune), found) << "move " << move << " rune " << rune;
            if (found)
            {
                ++drawn;
                ExpectWalk(board, rune, chain);
            }
        }
    }
    // At least 21 found chains show the random board connected runes often enough for the
    // agreement check to mean something.
    EXPECT_GT(drawn, 20);
}

class RunesOnTheFloorTest : public testing::Test
{
protected:
    // Each test starts from a fresh harness; tests that call Restart again replace it.
    void SetUp() override { Restart(); }

    void Restart(const std::string& leaveOut = "", bool sounds = false)
    {
        // The old harness is destroyed before the new one is built, so the two never exist at
        // once.
        m_harness.reset();
        m_harness = std::make_unique<MiniGameHarness>();
        ASSERT_TRUE(m_harness->Ok());
        // Sounds are wired only on request, for the tests that count plays of these two sounds.
        if (sounds)
            m_harness->EnableSounds({kCompleteGameSound, kCompleteLineSound});
        for (const auto& [name, colour] : RunesContent::Shaders())
            m_harness->System().MakeFlatShader(name, colour);
        // leaveOut drops one layer by path, which lets MissingLayerEndsNamingIt check the abort
        // text.
        for (const auto& [path, attributes] : RunesContent::Layers())
            if (path != leaveOut)
                m_harness->AddLayer(path, attributes);
        // Prepare comes after the shaders and layers are registered.
        m_harness->Prepare(kName, kType);
    }
    void Open()
    {
        // AbortMessage returns the text L"(no abort)" when Open ran without aborting.
        ASSERT_EQ(L"(no abort)", SceneTestSystem::AbortMessage([this] { m_harness->Open(); }));
        ASSERT_NE(nullptr, m_harness->Game());
    }
    // Valid only after Open, once the harness holds a game.
    Gameplay& Game() { return m_harness->GameAs<Gameplay>(); }
    void Click(const RunesContent::Point& at) { m_harness->Click(at.x, at.y); }
    void ClickDot(std::int32_t id) { Click(RunesContent::DotCentre(id)); }
    void ClickLayer(const std::string& name) { Click(RunesContent::LayerCentre(name)); }
    void DrawWalk(const std::vector<std::int32_t>& dots)
    {
        for (const std::int32_t dot : dots)
            ClickDot(dot);
    }
    // A point that hits this rib first and lies on no dot.
    RunesContent::Point RibPoint(std::int32_t rib)
    {
        const Board::Rib& r = Game().GetBoard().GetRib(rib);
        const Vector2 a = Game().DotCentre(r.a);
        const Vector2 b = Game().DotCentre(r.b);
        for (const float t : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.25f, 0.75f})
        {
            const Vector2 p = Vector2::Lerp(a, b, t);
            bool first = true;
            for (std::int32_t dot = 1; dot <= kDots && first; ++dot)
                first = (Game().DotCentre(dot) - p).Length() > 34.0f;
            for (std::int32_t other = 0; other < rib && first; ++other)
            {
                const Board::Rib& o = Game().GetBoard().GetRib(other);
                first = !HitsSegment(Game().DotCentre(o.a), Game().DotCentre(o.b), p);
            }
            if (first)
                return {p.x, p.y};
        }
        // Returns the default point after recording a failure, so the caller's click is still
        // made.
        ADD_FAILURE() << "no clear point on rib " << rib;
        return {};
    }
    bool Visible(const GameTools::Sprite2D& sprite) { return sprite.GetControl()->IsVisible(); }
    // Until the chalk is home again.
    void WaitForEmptyHand()
    {
        // Steps at most 120 frames, about two seconds at the test's rate of 1/60 s per frame, then
        // asserts the chalk is home.
        for (int frame = 0; frame < 120 && Game().GetMode() != Gameplay::kEmptyHand; ++frame)
            m_harness->Step();
        ASSERT_EQ(Gameplay::kEmptyHand, Game().GetMode());
    }
    // The first of the system's pool sizes. Tests take it right after Open as a baseline and
    // expect one more for each stroke on the board.
    std::size_t Windows() { return m_harness->System().PoolSizes()[0]; }
    int ColouredRibs()
    {
        int count = 0;
        for (std::int32_t rib = 0; rib < kRibs; ++rib)
            count += Game().GetBoard().GetRib(rib).colour != kNoColour ? 1 : 0;
        return count;
    }
    // Writes the game's own file and the base info file; the completed flag goes only into the
    // base info.
    void WriteState(const std::string& bytes, bool completed = false)
    {
        m_harness->WriteStateFile(kName, "runes_on_the_floor.mgs", bytes);
        m_harness->WriteStateFile(kName, "base_info.mgs",
                                  MiniGameStateWriter::BaseInfo(completed, true, false));
    }

    std::unique_ptr<MiniGameHarness> m_harness;
};

TEST_F(RunesOnTheFloorTest, OpensEmptyHandedOnItsDots)
{
    Open();
    EXPECT_EQ(Gameplay::kEmptyHand, Game().GetMode());
    EXPECT_EQ(kNoRune, Game().GetRuneInHand());
    EXPECT_EQ(kNoColour, Game().GetSelectedColour());
    // The game opens with no tool in hand and a bare board.
    EXPECT_EQ(0, ColouredRibs());
    EXPECT_TRUE(Game().IsCursorOwner());
    EXPECT_TRUE(Game().IsCursorVisible());
    EXPECT_FALSE(Visible(Game().GetChalkSprite()));
    EXPECT_FALSE(Visible(Game().GetEraserSprite()));
    for (std::int32_t id = 1; id <= kDots; ++id)
    {
        EXPECT_FLOAT_EQ(RunesContent::DotCentre(id).x, Game().DotCentre(id).x);
        EXPECT_FLOAT_EQ(RunesContent::DotCentre(id).y, Game().DotCentre(id).y);
    }
    // The markers' points: each reference dot moved by (-4, -44).
    EXPECT_FLOAT_EQ(RunesContent::DotCentre(8).y - 44.0f, Game().GetPath(kRedPath).points[7].y);
}

TEST_F(RunesOnTheFloorTest, MissingLayerEndsNamingIt)
{
    // Each layer is left out in turn, and the abort text must name it in its wide form.
    for (const char* missing : {"parent_dots/d_20", "rglow_03", "tryapka", "active_zone_sub_book"})
    {
        SCOPED_TRACE(missing);
        Restart(missing);
        const std::wstring message = SceneTestSystem::AbortMessage([this] { m_harness->Open(); });
        EXPECT_NE(std::wstring::npos, message.find(VovizUrozez::Wide(missing))) << message;
    }
}

TEST_F(RunesOnTheFloorTest, ChalkDrawsStrokesBetweenNeighbours)
{
    Open();
    // Baseline pool size before any stroke, for the one-line-per-rib check at the end.
    const std::size_t bare = Windows();
    ClickLayer("chalk_red");
    EXPECT_EQ(Gameplay::kChalkInHand, Game().GetMode());
    EXPECT_EQ(kRed, Game().GetSelectedColour());
    // Picking up the red chalk makes rune 0 the rune in hand.
    EXPECT_EQ(0, Game().GetRuneInHand());
    EXPECT_FALSE(Game().IsCursorVisible());
    EXPECT_TRUE(Visible(Game().GetChalkSprite()));

    // A stroke between neighbours 1 and 16 colours rib 0 and makes 16 the start of the next
    // stroke.
    DrawWalk({1, 16});
    EXPECT_EQ(kRed, Game().GetBoard().GetRib(0).colour);
    ASSERT_NE(nullptr, Game().GetLine(0));
    EXPECT_EQ(16, Game().GetStartDot());
    // Not a neighbour: only the start moves; the same dot again restarts.
    DrawWalk({8, 8});
    EXPECT_EQ(8, Game().GetStartDot());
    EXPECT_EQ(1, ColouredRibs());
    // The preview follows the cursor from the start dot.
    m_harness->MoveTo(300.0f, 320.0f);
    m_harness->Step();
    EXPECT_FLOAT_EQ(300.0f, Game().GetPreviewLine().GetTo().x);
    EXPECT_FLOAT_EQ(RunesContent::DotCentre(8).x, Game().GetPreviewLine().GetFrom().x);

    // Another chalk draws over the red stroke: one line, now blue.
    ClickLayer("chalk_blue");
    EXPECT_EQ(kBlue, Game().GetSelectedColour());
    // Taking another chalk clears the start dot, so a new stroke must begin on a dot.
    EXPECT_EQ(kNoDot, Game().GetStartDot());
    DrawWalk({16, 1});
    EXPECT_EQ(kBlue, Game().GetBoard().GetRib(0).colour);
    // Repainting rib 0 blue reuses its line instead of adding one, so the pool is still one over
    // the baseline.
    EXPECT_EQ(bare + 1, Windows());
}

TEST_F(RunesOnTheFloorTest, SelectionAreaTargetsTheRuneDot)
{
    Open();
    ClickLayer("chalk_green");
    // Green's symbols are 4 (dot 20) and 1 (dot 4).
    ClickLayer("rune_selection_04");
    EXPECT_EQ(20, Game().GetStartDot());
    // The chalk stays in hand; only the start dot is cleared.
    ClickLayer("rune_selection_05"); // red's: no target, the stroke is abandoned
    EXPECT_EQ(kNoDot, Game().GetStartDot());
    EXPECT_EQ(Gameplay::kChalkInHand, Game().GetMode());
    // A click on empty floor with no stroke begun puts the chalk back.
    Click({650.0f, 120.0f});
    EXPECT_EQ(Gameplay::kChalkFlyingBack, Game().GetMode());
    EXPECT_TRUE(Game().IsCursorVisible());
    WaitForEmptyHand();
    EXPECT_EQ(kNoColour, Game().GetSelectedColour());
    EXPECT_FALSE(Visible(Game().GetChalkSprite()));
}

TEST_F(RunesOnTheFloorTest, DrawingTheRuneInHandSendsTheChalkBack)
{
    Open();
    ClickLayer("chalk_red");
    // Drawing the rune that belongs to the chalk finds it and at once sends the chalk home.
    DrawWalk(Reference(kRedPath));
    EXPECT_TRUE(Game().GetRune(0).found);
    EXPECT_EQ(Gameplay::kChalkFlyingBack, Game().GetMode());
    EXPECT_EQ(kNoRune, Game().GetRuneInHand());
    EXPECT_TRUE(Game().IsCursorVisible());
    for (const std::int32_t rib : RibsOf(Reference(kRedPath)))
        EXPECT_TRUE(Game().GetBoard().GetRib(rib).highlighted) << rib;
    // The chalk flies at 900 a second toward its place (a frame is about
    // 1/60 s on the timers' millisecond clock).
    const Vector2 before = Game().GetChalkSprite().GetPosition();
    m_harness->Step();
    const Vector2 moved = Game().GetChalkSprite().GetPosition() - before;
    // 900 units a second over one frame of about 1/60 s gives 15 units, within 0.5.
    EXPECT_NEAR(15.0f, moved.Length(), 0.5f);
    WaitForEmptyHand();
    EXPECT_EQ(kNoColour, Game().GetSelectedColour());
    // A single rune does not complete the game.
    EXPECT_FALSE(Game().IsCompleted());
}

TEST_F(RunesOnTheFloorTest, AllThreeRunesCompleteTheGame)
{
    // Sounds are enabled so the line and game sounds can be counted.
    Restart("", true);
    Open();
    for (const std::int32_t path : {kRedPath, kBluePath, kGreenPath})
    {
        ASSERT_FALSE(Game().IsCompleted());
        ClickLayer(kRuneTable[static_cast<std::size_t>(path)].chalkLayer);
        DrawWalk(Reference(path));
        // After the green rune the game is solved and the chalk never returns to empty hand, so no
        // wait is made.
        if (path != kGreenPath)
            WaitForEmptyHand();
    }
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_FALSE(Game().WasSkipped());
    EXPECT_EQ(Gameplay::kSolved, Game().GetMode());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    // The 0 matches WasSkipped being false; the skip test expects Complete(1).
    EXPECT_EQ(1u, m_harness->CountText(L"Orsa's room minigame Complete(0)"));
    // A line per rune, and the game once.
    m_harness->Step(5);
    EXPECT_EQ(3u, m_harness->Plays(kCompleteLineSound));
    EXPECT_EQ(1u, m_harness->Plays(kCompleteGameSound));
}

// The red rune is drawn and the chalk returned first, so the wipes start from a found rune and an
// empty hand.
TEST_F(RunesOnTheFloorTest, EmptyHandAndRagWipeStrokes)
{
    Open();
    ClickLayer("chalk_red");
    DrawWalk(Reference(kRedPath));
    WaitForEmptyHand();
    ASSERT_TRUE(Game().GetRune(0).found);

    // An empty hand wipes the stroke under a click and picks up nothing.
    const std::int32_t wiped = RibBetween(15, 14);
    Click(RibPoint(wiped));
    // The click both clears the colour and removes the rib's line, and it un-finds the rune that
    // ran through it.
    EXPECT_EQ(kNoColour, Game().GetBoard().GetRib(wiped).colour);
    EXPECT_EQ(nullptr, Game().GetLine(wiped));
    EXPECT_FALSE(Game().GetRune(0).found);
    EXPECT_EQ(Gameplay::kEmptyHand, Game().GetMode());

    ClickLayer("tryapka");
    EXPECT_EQ(Gameplay::kRagInHand, Game().GetMode());
    EXPECT_TRUE(Visible(Game().GetEraserSprite()));
    EXPECT_FALSE(Game().IsCursorVisible());
    // A stroke goes and the rag stays in hand.
    Click(RibPoint(RibBetween(1, 16)));
    EXPECT_EQ(kNoColour, Game().GetBoard().GetRib(RibBetween(1, 16)).colour);
    EXPECT_EQ(Gameplay::kRagInHand, Game().GetMode());
    // Empty floor puts it down.
    Click({650.0f, 120.0f});
    EXPECT_EQ(Gameplay::kEmptyHand, Game().GetMode());
    EXPECT_TRUE(Game().IsCursorVisible());
    EXPECT_FALSE(Visible(Game().GetEraserSprite()));

    // Drawing the wiped stroke again draws the rune again.
    ClickLayer("chalk_red");
    DrawWalk({1, 16});
    // Red in hand again: 1-16 alone leaves the gap at 15-14 open, and closing it finds the rune
    // once more.
    EXPECT_FALSE(Game().GetRune(0).found);
    DrawWalk({15, 14});
    EXPECT_TRUE(Game().GetRune(0).found);
}

TEST_F(RunesOnTheFloorTest, CursorZonesNameTheCursorAndHideTheTools)
{
    Open();
    ClickLayer("chalk_blue");
    ASSERT_TRUE(Visible(Game().GetChalkSprite()));
    const RunesContent::Point back = RunesContent::LayerCentre("active_zone_go_back");
    m_harness->MoveTo(back.x, back.y);
    // One step names the cursor. The chalk sprite is hidden only after a second step, so the test
    // steps twice before checking it.
    m_harness->Step();
    EXPECT_EQ("arrow_back", Game().GetCursorName());
    EXPECT_TRUE(Game().IsCursorVisible());
    m_harness->Step();
    EXPECT_FALSE(Visible(Game().GetChalkSprite()));
    const RunesContent::Point book = RunesContent::LayerCentre("active_zone_sub_book");
    m_harness->MoveTo(book.x, book.y);
    m_harness->Step();
    EXPECT_EQ("loupe", Game().GetCursorName());
    m_harness->MoveTo(400.0f, 300.0f);
    // Two steps are needed before the plain floor restores the default cursor.
    m_harness->Step(2);
    EXPECT_EQ("default", Game().GetCursorName());
}

TEST_F(RunesOnTheFloorTest, RuneSymbolsLightForTheChalkAndGlowWhenDrawn)
{
    Open();
    ClickLayer("chalk_red");
    // 30 frames let the symbol fades settle before their alpha is read.
    m_harness->Step(30);
    // Red's symbols are 5 and 2.
    EXPECT_FLOAT_EQ(1.0f, Game().GetRune(0).symbols[0]->GetColor().a);
    EXPECT_FLOAT_EQ(0.0f, Game().GetRune(1).symbols[0]->GetColor().a);
    EXPECT_FLOAT_EQ(0.0f, Game().GetRune(0).glows[1]->GetColor().a);
    DrawWalk(Reference(kRedPath));
    m_harness->Step(30);
    EXPECT_FLOAT_EQ(1.0f, Game().GetRune(0).glows[1]->GetColor().a);
}

TEST_F(RunesOnTheFloorTest, BlockedInputFreezesChalkAndMarkers)
{
    Open();
    ClickLayer("chalk_red");
    Click({650.0f, 120.0f});
    ASSERT_EQ(Gameplay::kChalkFlyingBack, Game().GetMode());
    // Input is blocked while the chalk is flying back, and one step is taken before its position
    // is sampled.
    m_harness->BlockInput(true);
    m_harness->Step();
    const Vector2 chalk = Game().GetChalkSprite().GetPosition();
    m_harness->Step(20);
    EXPECT_FLOAT_EQ(chalk.x, Game().GetChalkSprite().GetPosition().x);
    EXPECT_EQ(Gameplay::kChalkFlyingBack, Game().GetMode());

    // A skip started while input is blocked must also leave the chalk sprite still, in x and in y.
    Game().Complete(true);
    const Vector2 marker = Game().GetChalkSprite().GetPosition();
    m_harness->Step(20);
    EXPECT_FLOAT_EQ(marker.x, Game().GetChalkSprite().GetPosition().x);
    EXPECT_FLOAT_EQ(marker.y, Game().GetChalkSprite().GetPosition().y);
}

TEST_F(RunesOnTheFloorTest, SkipDrawsTheReferenceChains)
{
    Restart("", true);
    Open();
    ClickLayer("chalk_green");
    // This green stroke is wiped by the skip.
    DrawWalk({4, 7, 8}); // wiped by the skip
    Game().Complete(true);
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_TRUE(Game().WasSkipped());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    EXPECT_EQ(1u, m_harness->CountText(L"Orsa's room minigame Complete(1)"));
    EXPECT_EQ(Gameplay::kSkipping, Game().GetMode());
    EXPECT_EQ(0, ColouredRibs());
    EXPECT_FALSE(Game().IsCursorVisible());

    int frames = 0;
    // Steps at most 1200 frames while skipping. Each frame the marker index must stay at or below
    // the second-to-last point, so it never passes its last segment.
    for (; frames < 1200 && Game().GetMode() == Gameplay::kSkipping; ++frames)
    {
        m_harness->Step();
        // Each marker walks 200 a second between its points.
        for (std::int32_t path = 0; path < kPaths; ++path)
            ASSERT_LE(Game().GetPath(path).index, kPathPoints - 2);
    }
    ASSERT_EQ(Gameplay::kSkipDone, Game().GetMode());
    // The markers walk 200 a second; the longest chain sets the time.
    float longest = 0.0f;
    for (std::int32_t path = 0; path < kPaths; ++path)
    {
        const auto& points = Game().GetPath(path).points;
        float length = 0.0f;
        for (std::size_t i = 1; i < points.size(); ++i)
            length += (points[i] - points[i - 1]).Length();
        longest = std::max(longest, length);
    }
    // Expected frames are longest length / 200 * 60, so a chain 1000 long would take 300 frames,
    // within 3.
    EXPECT_NEAR(longest / 200.0f * 60.0f, static_cast<float>(frames), 3.0f);
    for (std::int32_t path = 0; path < kPaths; ++path)
    {
        SCOPED_TRACE(path);
        // Each path's rune must end up found, with every reference rib in the path's colour.
        EXPECT_TRUE(Game().GetRune(kPathTable[static_cast<std::size_t>(path)].rune).found);
        for (const std::int32_t rib : RibsOf(Reference(path)))
            EXPECT_EQ(kPathTable[static_cast<std::size_t>(path)].colour,
                      Game().GetBoard().GetRib(rib).colour);
    }
    // Counts all coloured ribs on the board, so nothing beyond the reference chains is left
    // coloured.
    EXPECT_EQ(18, ColouredRibs());
    // The markers stay on their last dots while the cursor moves on.
    const Vector2 end = Game().GetPath(kRedPath).points.back();
    m_harness->MoveTo(400.0f, 100.0f);
    m_harness->Step(5);
    // After the skip the chalk sprite stays on the red path's last point while the cursor moves.
    EXPECT_NEAR(end.x, Game().GetChalkSprite().GetPosition().x, 0.01f);
    EXPECT_NEAR(end.y, Game().GetChalkSprite().GetPosition().y, 0.01f);
    EXPECT_EQ(Gameplay::kSkipDone, Game().GetMode());
    // The skip's completion is not repeated as the frames go on, and the game sound plays once.
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    EXPECT_EQ(1u, m_harness->Plays(kCompleteGameSound));
}

TEST_F(RunesOnTheFloorTest, RandomPlayKeepsOneStrokePerColouredRib)
{
    Open();
    const std::size_t bare = Windows();
    // A fixed seed for repeatable play. Half the picks click a dot, a fifth a tool, a fifth a rib
    // and a tenth empty floor. A quarter of the clicks are followed by 0 to 29 frames.
    std::mt19937 random(114);
    const std::vector<std::string> places = {"chalk_red", "chalk_blue", "chalk_green", "tryapka"};
    for (int click = 0; click < 300 && !Game().IsCompleted(); ++click)
    {
        const unsigned pick = random() % 10;
        if (pick < 5)
            ClickDot(static_cast<std::int32_t>(random() % kDots) + 1);
        else if (pick < 7)
            ClickLayer(places[random() % places.size()]);
        else if (pick < 9)
            Click(RibPoint(static_cast<std::int32_t>(random() % kRibs)));
        else
            Click({650.0f, 120.0f});
        if (random() % 4 == 0)
            m_harness->Step(static_cast<int>(random() % 30));
        // After every click there must be exactly one line for each coloured rib, none leaked or
        // missing, and each found flag must match the oracle.
        ASSERT_EQ(bare + static_cast<std::size_t>(ColouredRibs()), Windows()) << "click " << click;
        for (std::int32_t rune = 0; rune < kRunes; ++rune)
            ASSERT_EQ(Connected(Game().GetBoard(), rune), Game().GetRune(rune).found)
                << "click " << click << " rune " << rune;
    }
}

TEST_F(RunesOnTheFloorTest, GoldenBytes)
{
    Open();
    // The game is closed before it is saved.
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    // The saved file of an untouched game must equal this fixed byte string exactly.
    std::string expected("\0\0\0\0\x20\0\0\0", 8);
    expected += std::string(128, '\0');
    expected += std::string("\0\0\0\0\x0A\0\0\0", 8);
    EXPECT_EQ(expected, m_harness->ReadStateFile(kName, "runes_on_the_floor.mgs"));
}

TEST_F(RunesOnTheFloorTest, StateRoundTripsWhileTheChalkFlies)
{
    Open();
    ClickLayer("chalk_blue");
    DrawWalk(Reference(kBluePath));
    WaitForEmptyHand();
    ClickLayer("chalk_red");
    DrawWalk({1, 16, 10});
    // Red strokes 1-16 and 16-10 are drawn, and the blue rune is already on the board.
    Click({650.0f, 120.0f}); // the stroke in progress ends
    Click({650.0f, 120.0f}); // the chalk goes back
    ASSERT_EQ(Gameplay::kChalkFlyingBack, Game().GetMode());
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    RunesContent::Blob blob;
    // Expected file contents: the six blue ribs plus red ribs 0 and 3. After an empty-floor
    // return, red is still selected and rune 0 is still in hand, unlike after a rune is finished.
    blob.mode = Gameplay::kChalkFlyingBack;
    for (const std::int32_t rib : RibsOf(Reference(kBluePath)))
        blob.ribColours[static_cast<std::size_t>(rib)] = kBlue;
    blob.ribColours[0] = kRed;
    blob.ribColours[3] = kRed;
    blob.selectedColour = kRed;
    blob.runeInHand = 0;
    const std::string bytes = m_harness->ReadStateFile(kName, "runes_on_the_floor.mgs");
    EXPECT_EQ(RunesContent::State(blob), bytes);

    Restart();
    WriteState(bytes);
    Open();
    EXPECT_EQ(Gameplay::kChalkFlyingBack, Game().GetMode());
    EXPECT_EQ(kRed, Game().GetSelectedColour());
    // 8 is the six blue ribs plus the two red ones. The blue rune's found flag and highlighting
    // are rebuilt on load.
    EXPECT_EQ(8, ColouredRibs());
    EXPECT_TRUE(Game().GetRune(1).found);
    EXPECT_TRUE(Game().GetBoard().GetRib(RibBetween(2, 3)).highlighted);
    WaitForEmptyHand();
}

TEST_F(RunesOnTheFloorTest, ARestoredSkipStartsAgain)
{
    RunesContent::Blob blob;
    // A saved skip with a stray red rib, under a completed flag.
    blob.mode = Gameplay::kSkipping;
    blob.ribColours[0] = kRed;
    WriteState(RunesContent::State(blob), true);
    Open();
    EXPECT_EQ(Gameplay::kSkipping, Game().GetMode());
    // The skip restarts from a bare board, ignoring the saved rib.
    EXPECT_EQ(0, ColouredRibs());
    // The base info already marks the game completed, so no Complete call is made.
    EXPECT_EQ(0u, m_harness->CompleteCalls()); // completed already
    m_harness->Step(400);
    EXPECT_EQ(Gameplay::kSkipDone, Game().GetMode());
    EXPECT_EQ(18, ColouredRibs());
}

TEST_F(RunesOnTheFloorTest, DamagedFilesAreRefusedWhole)
{
    RunesContent::Blob valid;
    valid.mode = Gameplay::kChalkInHand;
    valid.selectedColour = kGreen;
    valid.runeInHand = 2;
    valid.ribColours[5] = kBlue;
    const std::string whole = RunesContent::State(valid);
    std::vector<std::pair<std::string, std::string>> files;
    // Every prefix of the valid file, from empty to one byte short, is tried as a truncated file.
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        files.emplace_back("cut at " + std::to_string(cut), whole.substr(0, cut));
    files.emplace_back("one more byte", whole + std::string(1, '\0'));
    // The four bytes after the first four are replaced with all ones.
    files.emplace_back("count -1", whole.substr(0, 4) + "\xFF\xFF\xFF\xFF" + whole.substr(8));
    // Copies the valid blob, applies one change and serializes it, so each file differs from the
    // valid one in a single field.
    const auto changed = [&valid](const char* name, auto change)
    {
        RunesContent::Blob blob = valid;
        change(blob);
        return std::pair<std::string, std::string>(name, RunesContent::State(blob));
    };
    using Blob = RunesContent::Blob;
    files.push_back(changed("31 colours", [](Blob& b) { b.ribColours.pop_back(); }));
    files.push_back(changed("33 colours", [](Blob& b) { b.ribColours.push_back(0); }));
    files.push_back(changed("count huge", [](Blob& b) { b.count = 0x7FFFFFFF; }));
    files.push_back(changed("colour 4", [](Blob& b) { b.ribColours[7] = 4; }));
    files.push_back(changed("colour -1", [](Blob& b) { b.ribColours[7] = -1; }));
    files.push_back(changed("selected 4", [](Blob& b) { b.selectedColour = 4; }));
    files.push_back(changed("selected -1", [](Blob& b) { b.selectedColour = -1; }));
    files.push_back(changed("mode 1", [](Blob& b) { b.mode = 1; }));
    files.push_back(changed("mode 8", [](Blob& b) { b.mode = 8; }));
    files.push_back(changed("mode -1", [](Blob& b) { b.mode = -1; }));
    files.push_back(changed("rune 3", [](Blob& b) { b.runeInHand = 3; }));
    files.push_back(changed("rune 9", [](Blob& b) { b.runeInHand = 9; }));
    files.push_back(changed("rune 11", [](Blob& b) { b.runeInHand = 11; }));
    files.push_back(changed("chalk without colour", [](Blob& b) { b.selectedColour = 0; }));
    // Every file through the state alone; a few through the game.
    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE(name);
        WriteState(bytes, true);
        // Clearing the log makes CountLines see only this load's lines.
        m_harness->ClearLog();
        RunesOnTheFloorState state;
        // Each damaged file fails to load, leaves no rib colours behind and logs one level-3 line
        // naming the file. The completed flag from the base info still holds.
        EXPECT_FALSE(state.Load(m_harness->StateFolder(kName)));
        EXPECT_TRUE(state.ribColours.empty());
        EXPECT_TRUE(state.IsCompleted());
        EXPECT_EQ(1u, m_harness->CountLines(3));
        EXPECT_NE(std::wstring::npos, m_harness->FirstLine(3).find(kFile))
            << m_harness->FirstLine(3);
    }
    for (const char* name :
         {"cut at 70", "one more byte", "colour 4", "mode 1", "chalk without colour"})
    {
        SCOPED_TRACE(name);
        // A few damaged files are loaded by the game itself, which must start fresh with nothing
        // in hand.
        Restart();
        for (const auto& [file, bytes] : files)
            if (file == name)
                WriteState(bytes, true);
        Open();
        EXPECT_EQ(Gameplay::kEmptyHand, Game().GetMode());
        EXPECT_EQ(0, ColouredRibs());
        EXPECT_EQ(kNoRune, Game().GetRuneInHand());
        EXPECT_TRUE(Game().IsCompleted()); // the flags still apply
        EXPECT_EQ(1u, m_harness->CountLines(3));
    }
    // The valid file itself restores.
    Restart();
    // The valid file on its own restores mode and rib colours, which shows the refusals above come
    // from the damage.
    WriteState(whole);
    Open();
    EXPECT_EQ(Gameplay::kChalkInHand, Game().GetMode());
    EXPECT_EQ(kBlue, Game().GetBoard().GetRib(5).colour);
}

TEST_F(RunesOnTheFloorTest, AMissingOwnFileBesideTheFlagsKeepsTheStart)
{
    // Only the base info is written; the game's own file is absent.
    m_harness->WriteStateFile(kName, "base_info.mgs",
                              MiniGameStateWriter::BaseInfo(false, true, false));
    Open();
    EXPECT_EQ(Gameplay::kEmptyHand, Game().GetMode());
    EXPECT_EQ(1u, m_harness->CountLines(3));
    // A missing own file still logs one level-3 line naming it.
    EXPECT_NE(std::wstring::npos, m_harness->FirstLine(3).find(kFile)) << m_harness->FirstLine(3);
}

TEST_F(RunesOnTheFloorTest, StrokeBandsAreDrawnFromDotToDot)
{
    Open();
    ClickLayer("chalk_red");
    DrawWalk({1, 16});
    Click({650.0f, 120.0f}); // the stroke in progress ends
    Click({650.0f, 120.0f}); // the chalk goes back
    WaitForEmptyHand();
    // One more frame after the chalk is home, before the frame is drawn and read.
    m_harness->Step();
    // The band's middle, and a point 8 units aside.
    const Vector2 a = Game().DotCentre(1);
    const Vector2 b = Game().DotCentre(16);
    const Vector2 mid = Vector2::Lerp(a, b, 0.5f);
    // along is the unit direction from dot 1 to dot 16. Turning it to (-y, x) gives the
    // perpendicular, and aside lies 8 units from the band's centre line.
    const Vector2 along = (b - a) * (1.0f / (b - a).Length());
    const Vector2 aside = mid + Vector2{-along.y, along.x} * 8.0f;
    m_harness->System().Draw();
    EXPECT_EQ(RunesContent::StrokeColour(kRed, false), m_harness->System().At(mid.x, mid.y));
    // The pixel 8 units aside must read 0x101010, not the stroke colour, so the band does not
    // reach 8 units from its centre line.
    EXPECT_EQ(0x101010u, m_harness->System().At(aside.x, aside.y));

    ClickLayer("chalk_red");
    // Completing the red rune through 1-16 switches that band to its highlighted colour.
    DrawWalk({16, 10, 11, 15, 14, 8});
    WaitForEmptyHand();
    m_harness->Step();
    m_harness->System().Draw();
    EXPECT_EQ(RunesContent::StrokeColour(kRed, true), m_harness->System().At(mid.x, mid.y));
}

} // namespace
