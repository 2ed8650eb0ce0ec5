/*
 * Tests the HoneyComb game through MiniGameHarness: board geometry, the player's slides towards
 * the full solution, dead ends and soft resets, skip replay, saving mid-slide, and how damaged
 * state files are handled. Install writes the test texture pack, registers it under
 * Gameplay::kPack, adds the board layer unless told not to, and prepares the game with
 * is_soft_reset set to 1. The fixture builds a fresh harness for each test through Restart.
 * OpenPlaying sets the activate variable before opening, so the game enters kPlay after a single
 * step. SaveAndReopen closes and saves, keeps both state files and the activate variable, builds a
 * new harness and writes them back before opening, so the reopened game sees only what was saved.
 */
#include "game/minigames/HoneyComb.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "tests/support/TexturePackFiles.h"
#include "tests/support/minigames/HoneyCombContent.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"
#include "tools/TexturePack.h"

using namespace TestSupport;
using TheGame::HoneyComb::CellPlace;
using TheGame::HoneyComb::Gameplay;

namespace
{

// kName is the instance name used for the state folder and abort messages; kType is the game type
// given to Prepare.
constexpr const char* kName = "honeycomb";
constexpr const char* kType = "honey_comb";
// The twelve slides' stops, from the start (2, 2).
const std::vector<CellPlace> kSolutionStops = {{2, 0}, {4, 2}, {3, 2}, {3, 3}, {2, 3}, {1, 4},
                                               {0, 4}, {0, 2}, {1, 2}, {0, 1}, {1, 1}, {0, 0}};

void Install(MiniGameHarness& harness, bool withBoard = true)
{
    WriteTexturePackFiles(harness.System().Gui().Gui().Resources().Folder(),
                          HoneyCombContent::kPackName, HoneyCombContent::PackLayers(),
                          {HoneyCombContent::PackAtlas()});
    harness.System().Keeper().AddTexturePack(
        Gameplay::kPack, std::make_unique<GameTools::TexturePack>(
                             std::string("packs\\") + HoneyCombContent::kPackName + ".gtp", false));
    if (withBoard)
        harness.AddLayers({Gameplay::kBoardLayer});
    harness.Prepare(kName, kType, {{"is_soft_reset", "1"}});
}

class HoneyCombTest : public testing::Test
{
protected:
    void SetUp() override { Restart(); }

    void Restart()
    {
        // The old harness is destroyed before the new one is built, so two harnesses never exist
        // at once.
        m_harness.reset();
        m_harness = std::make_unique<MiniGameHarness>();
        // An ASSERT inside this helper returns only from the helper, so callers that must stop
        // check HasFatalFailure themselves.
        ASSERT_TRUE(m_harness->Ok());
        Install(*m_harness);
    }
    // Opened with the cursor already active: the player's turn at once.
    void OpenPlaying()
    {
        m_harness->SetVar(Gameplay::kActivateVariable, "1");
        ASSERT_EQ(L"(no abort)", SceneTestSystem::AbortMessage([this] { m_harness->Open(); }));
        m_harness->Step();
        ASSERT_EQ(Gameplay::kPlay, Game().GetPhase());
    }
    Gameplay& Game() { return m_harness->GameAs<Gameplay>(); }
    // A slide towards the neighbour in that direction, run to its end.
    void Slide(std::int32_t direction)
    {
        const CellPlace to = Gameplay::Neighbour(Game().GetCurrent(), direction);
        // A direction that leads off the board is skipped without a click. The 200-frame cap keeps
        // a slide that never ends from hanging the test.
        if (!Gameplay::IsOnBoard(to))
            return;
        const HoneyCombContent::Point at = HoneyCombContent::CellPosition(to.x, to.y);
        m_harness->Click(at.x, at.y);
        for (int frame = 0; frame < 200 && Game().GetPhase() == Gameplay::kSlide; ++frame)
            m_harness->Step();
    }
    // Walks each row up to its own length and counts the cells in the given state.
    int Count(std::int32_t state)
    {
        int count = 0;
        for (int row = 0; row < Gameplay::kRows; ++row)
        {
            for (int column = 0; column < Gameplay::kRowLengths[row]; ++column)
                count += Game().GetCell({column, row}).state == state ? 1 : 0;
        }
        return count;
    }
    std::string AllowClose()
    {
        return Game().GetContext().scenePlayer->GetVar(Gameplay::kAllowCloseVariable);
    }
    bool Shown(Gameplay::MarkerSprite which)
    {
        return Game().GetMarker(which).GetControl()->IsOwnVisible();
    }
    void SaveAndReopen()
    {
        m_harness->Close();
        ASSERT_TRUE(m_harness->Save());
        const std::string base = m_harness->ReadStateFile(kName, "base_info.mgs");
        const std::string own = m_harness->ReadStateFile(kName, "honeycomb.mgs");
        const std::string activate = m_harness->Var(Gameplay::kActivateVariable);
        Restart();
        m_harness->SetVar(Gameplay::kActivateVariable, activate);
        m_harness->WriteStateFile(kName, "base_info.mgs", base);
        m_harness->WriteStateFile(kName, "honeycomb.mgs", own);
        m_harness->Open();
    }

    std::unique_ptr<MiniGameHarness> m_harness;
};

} // namespace

// Directions 0 and 1 are left and right, 2 and 3 the upper pair, 4 and 5 the lower pair. The upper
// pair is (x - 1, x) in rows 0 to 2 and (x, x + 1) below. The lower pair is (x, x + 1) in rows 0
// and 1 and (x - 1, x) from row 2 down. Cells off the board are still returned.
TEST(HoneyComb, NeighboursFromEveryRow)
{
    const struct
    {
        CellPlace from;
        std::array<CellPlace, 6> to;
    } rows[] = {
        {{0, 0}, {{{-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {0, 1}, {1, 1}}}},
        {{2, 1}, {{{1, 1}, {3, 1}, {1, 0}, {2, 0}, {2, 2}, {3, 2}}}},
        {{2, 2}, {{{1, 2}, {3, 2}, {1, 1}, {2, 1}, {1, 3}, {2, 3}}}},
        {{1, 3}, {{{0, 3}, {2, 3}, {1, 2}, {2, 2}, {0, 4}, {1, 4}}}},
        {{2, 4}, {{{1, 4}, {3, 4}, {2, 3}, {3, 3}, {1, 5}, {2, 5}}}},
    };
    for (const auto& row : rows)
    {
        for (std::int32_t d = 0; d < 6; ++d)
        {
            const CellPlace got = Gameplay::Neighbour(row.from, d);
            EXPECT_EQ(row.to[d].x, got.x) << row.from.x << "," << row.from.y << " d " << d;
            EXPECT_EQ(row.to[d].y, got.y) << row.from.x << "," << row.from.y << " d " << d;
        }
    }
    // On the board: rows 0 to 4 of 3, 4, 5, 4, 3 cells.
    EXPECT_TRUE(Gameplay::IsOnBoard({2, 0}));
    // Row 0 holds 3 cells, so x = 3 is one past its end.
    EXPECT_FALSE(Gameplay::IsOnBoard({3, 0}));
    EXPECT_TRUE(Gameplay::IsOnBoard({4, 2}));
    EXPECT_FALSE(Gameplay::IsOnBoard({3, 4}));
    EXPECT_FALSE(Gameplay::IsOnBoard({0, 5}));
    EXPECT_FALSE(Gameplay::IsOnBoard({-1, 2}));
}

// Of the 19 cells, 15 start free, 3 are obstacles and 1, the start, is passed. The twelve slides
// pass all 15 free cells, leaving 16 passed. Completion comes between 90 and 105 steps after the
// win.
TEST_F(HoneyCombTest, TheTwelveSlidesPassEveryFreeCellAndEndOnTheCorner)
{
    OpenPlaying();
    EXPECT_EQ(15, Count(Gameplay::kFree));
    EXPECT_EQ(3, Count(Gameplay::kObstacle));
    int passed = Count(Gameplay::kPassed);
    for (std::size_t i = 0; i < Gameplay::kSolution.size(); ++i)
    {
        SCOPED_TRACE(i);
        Slide(Gameplay::kSolution[i]);
        EXPECT_EQ(kSolutionStops[i].x, Game().GetCurrent().x);
        EXPECT_EQ(kSolutionStops[i].y, Game().GetCurrent().y);
        // Every slide of the solution must pass at least one new cell.
        EXPECT_GT(Count(Gameplay::kPassed), passed);
        passed = Count(Gameplay::kPassed);
    }
    EXPECT_EQ(0, Count(Gameplay::kFree));
    EXPECT_EQ(16, passed);
    m_harness->Step();
    EXPECT_EQ(Gameplay::kWon, Game().GetPhase());
    EXPECT_FALSE(Shown(Gameplay::kDeadEnd));
    EXPECT_FALSE(Game().IsDeadEndSounded());
    m_harness->Step(90);
    EXPECT_FALSE(Game().IsCompleted());
    m_harness->Step(15);
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_FALSE(Game().WasSkipped());
    EXPECT_EQ("1", AllowClose());
    EXPECT_EQ(1u, m_harness->CountText(L"HoneyComb Minigame called MiniGameBase::Complete(false)"));
    EXPECT_TRUE(Shown(Gameplay::kWonMarker));
}

TEST_F(HoneyCombTest, ADeadEndShowsItsMarkerAndSoundsOnceAndASoftResetLaysTheBoard)
{
    m_harness.reset();
    m_harness = std::make_unique<MiniGameHarness>();
    ASSERT_TRUE(m_harness->Ok());
    // Sounds are enabled before Install so that plays of the move and wrong sounds are counted
    // from the start.
    m_harness->EnableSounds({Gameplay::kMoveSound, Gameplay::kWrongSound});
    Install(*m_harness);
    OpenPlaying();
    // These four slides end on the corner (0, 0) with eight cells free
    // and none next to it.
    const std::int32_t toTheCorner[] = {5, 3, 0, 3};
    for (const std::int32_t d : toTheCorner)
        Slide(d);
    ASSERT_EQ(Gameplay::kPlay, Game().GetPhase());
    EXPECT_FALSE(Game().IsDeadEndSounded());
    EXPECT_EQ(4u, m_harness->Plays(Gameplay::kMoveSound));
    EXPECT_EQ(0u, m_harness->Plays(Gameplay::kWrongSound));
    m_harness->Step();
    // The dead end stays on screen; its sound plays once.
    m_harness->Step(90);
    EXPECT_EQ(1u, m_harness->Plays(Gameplay::kWrongSound));
    EXPECT_EQ(0, Game().GetCurrent().x);
    EXPECT_EQ(0, Game().GetCurrent().y);
    EXPECT_EQ(8, Count(Gameplay::kFree));
    ASSERT_TRUE(Shown(Gameplay::kDeadEnd));
    EXPECT_FALSE(Shown(Gameplay::kMarker));
    EXPECT_TRUE(Game().IsDeadEndSounded());

    // Setting _reset_mini_game makes the game lay the board again within two steps, with 15 free
    // cells and the marker back on the start cell (2, 2).
    m_harness->SetVar("_reset_mini_game", "1");
    m_harness->Step(2);
    EXPECT_EQ(Gameplay::kPlay, Game().GetPhase());
    EXPECT_EQ(15, Count(Gameplay::kFree));
    EXPECT_EQ(Gameplay::kStart.x, Game().GetCurrent().x);
    EXPECT_TRUE(Shown(Gameplay::kMarker));
    EXPECT_FALSE(Shown(Gameplay::kDeadEnd));
    const ZephraEngine::Vector2 marker = Game().GetMarkerWindow()->GetPosition();
    EXPECT_EQ(HoneyCombContent::CellPosition(2, 2).x, marker.x);
    EXPECT_EQ(HoneyCombContent::CellPosition(2, 2).y, marker.y);

    // Once per game: the same dead end again after the reset is silent.
    for (const std::int32_t d : toTheCorner)
        Slide(d);
    m_harness->Step(90);
    EXPECT_TRUE(Shown(Gameplay::kDeadEnd));
    // The second run adds four more move sounds, for 8 in total, but no second wrong sound.
    EXPECT_EQ(8u, m_harness->Plays(Gameplay::kMoveSound));
    EXPECT_EQ(1u, m_harness->Plays(Gameplay::kWrongSound));
}

TEST_F(HoneyCombTest, ASoftResetWaitsForTheStart)
{
    // Phase 1: the start cell hidden until "activate_cursor" reads 1.
    m_harness->Open();
    m_harness->Step();
    ASSERT_EQ(Gameplay::kWaiting, Game().GetPhase());
    EXPECT_FALSE(Game().IsActive());
    EXPECT_EQ(Gameplay::kHidden, Game().GetCell(Gameplay::kStart).state);
    // A reset while waiting, and again during the start fade, leaves the phase unchanged. After 30
    // steps the marker is about half faded in, and after 30 more the game is in play with the
    // start cell passed.
    m_harness->SetVar("_reset_mini_game", "1");
    m_harness->Step();
    EXPECT_EQ(Gameplay::kWaiting, Game().GetPhase());
    m_harness->SetVar(Gameplay::kActivateVariable, "1");
    m_harness->Step();
    EXPECT_EQ(Gameplay::kStartFade, Game().GetPhase());
    EXPECT_TRUE(Game().IsActive());
    m_harness->Step(30);
    EXPECT_NEAR(0.5f, Game().GetMarker(Gameplay::kMarker).GetColor().a, 0.05f);
    EXPECT_FALSE(Game().GetArrow(0, true).GetControl()->IsOwnVisible());
    EXPECT_TRUE(Game().GetArrow(0, false).GetControl()->IsOwnVisible());
    m_harness->SetVar("_reset_mini_game", "1");
    m_harness->Step();
    EXPECT_EQ(Gameplay::kStartFade, Game().GetPhase());
    m_harness->Step(30);
    EXPECT_EQ(Gameplay::kPlay, Game().GetPhase());
    EXPECT_EQ(Gameplay::kPassed, Game().GetCell(Gameplay::kStart).state);
}

// Complete(true) during a slide switches to replay on the next step, from step 0 on a freshly laid
// board. After 400 steps the whole solution has been replayed to (0, 0) without reaching kWon,
// Complete has been called once, and the Complete(false) message is absent.
TEST_F(HoneyCombTest, ASkipReplaysTheSolutionFromALaidBoard)
{
    OpenPlaying();
    Slide(0);
    // A skip in the middle of the player's slide down from (0, 2).
    const CellPlace to = Gameplay::Neighbour(Game().GetCurrent(), 5);
    m_harness->Click(HoneyCombContent::CellPosition(to.x, to.y).x,
                     HoneyCombContent::CellPosition(to.x, to.y).y);
    ASSERT_EQ(Gameplay::kSlide, Game().GetPhase());
    Game().Complete(true);
    m_harness->Step();
    EXPECT_EQ(Gameplay::kReplay, Game().GetPhase());
    EXPECT_EQ(0, Game().GetReplayStep());
    EXPECT_EQ(15, Count(Gameplay::kFree));
    m_harness->Step(400);
    EXPECT_EQ(12, Game().GetReplayStep() >= 12 ? 12 : Game().GetReplayStep());
    EXPECT_EQ(0, Count(Gameplay::kFree));
    EXPECT_EQ(0, Game().GetCurrent().x);
    EXPECT_EQ(0, Game().GetCurrent().y);
    EXPECT_EQ("1", AllowClose());
    EXPECT_NE(Gameplay::kWon, Game().GetPhase());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    EXPECT_EQ(0u, m_harness->CountText(L"HoneyComb Minigame called MiniGameBase::Complete(false)"));
}

TEST_F(HoneyCombTest, ASaveInTheMiddleOfASlideContinuesAfterReopening)
{
    OpenPlaying();
    // Up to (2, 0), then down-right over (3, 1) to (4, 2).
    Slide(3);
    const CellPlace to = Gameplay::Neighbour(Game().GetCurrent(), 5);
    m_harness->Click(HoneyCombContent::CellPosition(to.x, to.y).x,
                     HoneyCombContent::CellPosition(to.x, to.y).y);
    ASSERT_EQ(Gameplay::kSlide, Game().GetPhase());
    // The passed count is taken mid-slide; the reopened game must resume the slide with that count
    // and pass exactly one more cell by the end.
    const int passed = Count(Gameplay::kPassed);
    SaveAndReopen();
    EXPECT_EQ(Gameplay::kSlide, Game().GetPhase());
    EXPECT_EQ(passed, Count(Gameplay::kPassed));
    for (int frame = 0; frame < 200 && Game().GetPhase() == Gameplay::kSlide; ++frame)
        m_harness->Step();
    EXPECT_EQ(Gameplay::kPlay, Game().GetPhase());
    EXPECT_EQ(4, Game().GetCurrent().x);
    EXPECT_EQ(2, Game().GetCurrent().y);
    EXPECT_EQ(passed + 1, Count(Gameplay::kPassed));

    // A skipped replay saved halfway goes on from where it was.
    Game().Complete(true);
    m_harness->Step(60);
    ASSERT_EQ(Game().GetPhase() == Gameplay::kSlide ? Gameplay::kSlide : Gameplay::kReplay,
              Game().GetPhase());
    const std::int32_t step = Game().GetReplayStep();
    ASSERT_GT(step, 0);
    SaveAndReopen();
    // The replay step is saved too, so after reopening it is never behind the step reached before.
    EXPECT_GE(Game().GetReplayStep(), step);
    m_harness->Step(400);
    EXPECT_EQ(0, Count(Gameplay::kFree));
    EXPECT_EQ(0u, m_harness->CompleteCalls());
}

TEST_F(HoneyCombTest, ADamagedStateIsOneErrorAndTheStartingBoard)
{
    using HoneyCombContent::Blob;
    // Damaged files are built from the 520-byte start blob: cuts every 29 bytes up to 523, blobs
    // one byte short and one byte long, count prefixes (-1, 519, 521, 0x7FFFFFFF) that disagree
    // with the 520 bytes that follow, single fields out of range, and NaN or infinity in a fade
    // length and in the clock.
    const std::string whole = HoneyCombContent::BlobBytes(HoneyCombContent::StartBlob());
    ASSERT_EQ(520u, whole.size());
    std::vector<MiniGameStateWriter::DamagedFile> files;
    for (std::size_t cut = 0; cut < whole.size() + 4; cut += 29)
        files.push_back(
            {"cut at " + std::to_string(cut), HoneyCombContent::StateFile(whole).substr(0, cut)});
    files.push_back({"519 bytes", HoneyCombContent::StateFile(whole.substr(0, 519))});
    files.push_back({"521 bytes", HoneyCombContent::StateFile(whole + '\0')});
    for (const std::int32_t count : {-1, 519, 521, 0x7FFFFFFF})
        files.push_back(
            {"count " + std::to_string(count), MiniGameStateWriter::IntArray(count, {}) + whole});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* name;
        void (*change)(Blob&);
    } changes[] = {
        {"phase 0", [](Blob& b) { b.phase = 0; }},
        {"phase 7", [](Blob& b) { b.phase = 7; }},
        {"current off the board",
         [](Blob& b)
         {
             b.current[0] = 3;
             b.current[1] = 0;
         }},
        {"hovered (-1, 0)", [](Blob& b) { b.hovered[1] = 0; }},
        {"hovered (5, 2)",
         [](Blob& b)
         {
             b.hovered[0] = 5;
             b.hovered[1] = 2;
         }},
        {"state 0", [](Blob& b) { b.cells[4].state = 0; }},
        {"state 5", [](Blob& b) { b.cells[18].state = 5; }},
        {"mode 0", [](Blob& b) { b.cells[0].mode = 0; }},
        {"mode 3", [](Blob& b) { b.cells[7].mode = 3; }},
        {"fade length 0", [](Blob& b) { b.cells[2].fadeLength = 0.0f; }},
        {"fade length -1", [](Blob& b) { b.cells[2].fadeLength = -1.0f; }},
        {"slide length 0", [](Blob& b) { b.slideTimer[1] = 0.0f; }},
        {"start length -0.5", [](Blob& b) { b.startTimer[1] = -0.5f; }},
        {"replay step -1", [](Blob& b) { b.replayStep = -1; }},
        {"direction -1", [](Blob& b) { b.direction = -1; }},
        {"direction 6", [](Blob& b) { b.direction = 6; }},
        {"slide to off the board",
         [](Blob& b)
         {
             b.slideTo[0] = 4;
             b.slideTo[1] = 4;
         }},
        {"slide from off the board", [](Blob& b) { b.slideFrom[1] = -1; }},
    };
    for (const auto& change : changes)
    {
        Blob blob = HoneyCombContent::StartBlob();
        change.change(blob);
        files.push_back(
            {change.name, HoneyCombContent::StateFile(HoneyCombContent::BlobBytes(blob))});
    }
    for (const float bad : {nan, infinity})
    {
        Blob blob = HoneyCombContent::StartBlob();
        blob.cells[5].fadeLength = bad;
        files.push_back({"fade length " + std::to_string(bad),
                         HoneyCombContent::StateFile(HoneyCombContent::BlobBytes(blob))});
        blob = HoneyCombContent::StartBlob();
        blob.clock = bad;
        files.push_back({"clock " + std::to_string(bad),
                         HoneyCombContent::StateFile(HoneyCombContent::BlobBytes(blob))});
    }
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.name);
        Restart();
        m_harness->SetVar(Gameplay::kActivateVariable, "1");
        m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 0, 0));
        m_harness->WriteStateFile(kName, "honeycomb.mgs", file.bytes);
        m_harness->ClearLog();
        m_harness->Open();
        // Each damaged file must leave the starting board in play, inactive despite the activate
        // variable, with exactly one warning.
        EXPECT_EQ(Gameplay::kPlay, Game().GetPhase());
        EXPECT_EQ(15, Count(Gameplay::kFree));
        EXPECT_FALSE(Game().IsActive());
        EXPECT_EQ(1u, m_harness->CountLines(ZephraEngine::MESSAGE_WARNING))
            << ZephraEngine::WideToNarrow(m_harness->FirstLine(ZephraEngine::MESSAGE_WARNING));
        // Restart's ASSERT returns only from Restart, so the loop stops here after a fatal
        // failure.
        if (HasFatalFailure())
            return;
    }
    // An empty blob restores the flags only.
    Restart();
    m_harness->SetVar(Gameplay::kActivateVariable, "1");
    m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 0, 0));
    // An empty blob is accepted without a warning, and the game still opens inactive.
    m_harness->WriteStateFile(kName, "honeycomb.mgs", HoneyCombContent::StateFile(""));
    m_harness->ClearLog();
    m_harness->Open();
    EXPECT_FALSE(Game().IsActive());
    EXPECT_EQ(0u, m_harness->CountLines(ZephraEngine::MESSAGE_WARNING));
    // The writer's start blob is the game's own start.
    Restart();
    OpenPlaying();
    m_harness->MoveTo(5.0f, 5.0f);
    m_harness->Step();
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    const std::string saved = m_harness->ReadStateFile(kName, "honeycomb.mgs");
    // The saved file must equal the writer's start blob except for the clock, which is copied from
    // offset 4 + 20 + 19 * 24 = 480 because it depends on the frames run.
    ASSERT_EQ(524u, saved.size());
    Blob start = HoneyCombContent::StartBlob();
    std::memcpy(&start.clock, saved.data() + 4 + 20 + 19 * 24, sizeof start.clock);
    EXPECT_EQ(HoneyCombContent::StateFile(HoneyCombContent::BlobBytes(start)), saved);
}

TEST(HoneyComb, AMissingBoardLayerAborts)
{
    MiniGameHarness harness;
    ASSERT_TRUE(harness.Ok());
    // Install without the board layer means Open cannot find the layer named kBoardLayer.
    Install(harness, false);
    EXPECT_EQ(L"Mini game 'honeycomb': cannot find layer 'mini_game'!",
              SceneTestSystem::AbortMessage([&] { harness.Open(); }));
}

TEST_F(HoneyCombTest, RandomPlayPassesMoreCellsUntilTheBoardIsLaidAgain)
{
    OpenPlaying();
    // Seed 108 makes the 600 random moves repeat identically from run to run.
    std::mt19937 random(108);
    int passed = Count(Gameplay::kPassed);
    for (int move = 0; move < 600; ++move)
    {
        if (Game().GetPhase() == Gameplay::kWon)
        {
            Restart();
            OpenPlaying();
            passed = Count(Gameplay::kPassed);
            continue;
        }
        // A dead end, or a random 1 in 30, triggers a soft reset, after which only the start cell
        // is passed.
        if (Shown(Gameplay::kDeadEnd) || random() % 30 == 0)
        {
            m_harness->SetVar("_reset_mini_game", "1");
            m_harness->Step();
            EXPECT_EQ(1, Count(Gameplay::kPassed));
            passed = 1;
            continue;
        }
        // Picks a row first, then a column within that row's own length, so every click lands on a
        // board cell.
        const std::int32_t row = static_cast<std::int32_t>(random() % 5);
        const std::int32_t column =
            static_cast<std::int32_t>(random() % static_cast<unsigned>(Gameplay::kRowLengths[row]));
        const HoneyCombContent::Point at = HoneyCombContent::CellPosition(column, row);
        m_harness->Click(at.x, at.y);
        m_harness->Step(static_cast<int>(random() % 20));
        // The passed count never drops during play, and the three obstacles always stay.
        EXPECT_GE(Count(Gameplay::kPassed), passed);
        passed = Count(Gameplay::kPassed);
        EXPECT_EQ(3, Count(Gameplay::kObstacle));
        // A slide ends on the frame the game reopens in: saved at rest only.
        if (random() % 40 == 0 && Game().GetPhase() == Gameplay::kPlay)
        {
            const CellPlace current = Game().GetCurrent();
            const std::int32_t phase = Game().GetPhase();
            SaveAndReopen();
            ASSERT_EQ(phase, Game().GetPhase());
            ASSERT_EQ(current.x, Game().GetCurrent().x);
            ASSERT_EQ(current.y, Game().GetCurrent().y);
            ASSERT_EQ(passed, Count(Gameplay::kPassed));
        }
        if (HasFailure())
            return;
    }
}

TEST_F(HoneyCombTest, TheMarkerStandsOnTheStartCell)
{
    OpenPlaying();
    m_harness->MoveTo(5.0f, 5.0f);
    m_harness->Step();
    m_harness->System().Draw();
    // After drawing, the start cell's middle shows the marker colour, 25 px to its right shows the
    // passed colour, (0, 0) is free and (1, 0) is an obstacle.
    const HoneyCombContent::Point start = HoneyCombContent::CellPosition(2, 2);
    EXPECT_EQ(HoneyCombContent::kMarkerColour, m_harness->System().At(start.x, start.y));
    EXPECT_EQ(HoneyCombContent::kPassedColour, m_harness->System().At(start.x + 25.0f, start.y));
    const HoneyCombContent::Point free = HoneyCombContent::CellPosition(0, 0);
    EXPECT_EQ(HoneyCombContent::kFreeColour, m_harness->System().At(free.x + 20.0f, free.y));
    const HoneyCombContent::Point obstacle = HoneyCombContent::CellPosition(1, 0);
    EXPECT_EQ(HoneyCombContent::kObstacleColour, m_harness->System().At(obstacle.x, obstacle.y));
    // The arrow towards (1, 2) bobs round that cell's middle.
    const HoneyCombContent::Point left = HoneyCombContent::CellPosition(1, 2);
    EXPECT_EQ(HoneyCombContent::kArrowColour, m_harness->System().At(left.x, left.y));
}
