/*
 * Checks the circles mini game through a MiniGameHarness: ring clicks turn six chips one place,
 * the chip-to-place table is compared with ContentKit's expected positions after each turn, and
 * completion, skipping with its replay, saving and restoring, damaged state files, configuration
 * aborts and the drawn colours are each covered. Each fixture test builds its own harness from a
 * config and can Restart it to act as another program run. Tests must set the activation variable
 * before Open when they want clicks to count. Most checks happen only after enough frames for a
 * turn to end, because the place table changes only when a turn finishes.
 */
#include "game/minigames/CirclesMiniGame.h"

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "game/minigames/MiniGameCirclesState.h"
#include "tests/support/minigames/ContentKit.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;
using TheGame::CirclesMiniGame::Gameplay;
using Places = std::array<int, ContentKit::kCirclesPlaces>;

namespace
{

constexpr const char* kName = "workshop_sub_table_minigame";
constexpr const char* kConfigFile = "data\\mini_games\\circles.xml";
constexpr const char* kReported = "_complete_mini_game-workshop_sub_table_minigame";
// The rings that solve the board from its starting position. The solvable config's skip sequence
// is made from it, and skip replays run through it.
const std::vector<int> kSequence = {0, 6, 2, 5};
// Enough frames for any turn to end.
constexpr int kTurnFrames = 21;

// chip -> place, as the game holds it now.
Places ChipPlaces(const Gameplay& game)
{
    // Inverts the game's place table: if place 5 holds chip 2, then places[2] = 5.
    Places places{};
    for (int place = 0; place < ContentKit::kCirclesPlaces; ++place)
        places[game.GetPlaces()[place].chip] = place;
    return places;
}

Places StartPlaces()
{
    // No turns at all gives the starting position.
    return ContentKit::CirclesAfterTurns({});
}

std::vector<std::int32_t> ChipOnPlaces(const Places& chipPlaces)
{
    // The reverse of ChipPlaces, place to chip, which is the order the state file stores.
    std::vector<std::int32_t> values(chipPlaces.size());
    for (int chip = 0; chip < ContentKit::kCirclesPlaces; ++chip)
        values[chipPlaces[chip]] = chip;
    return values;
}

class CirclesMiniGameTest : public testing::Test
{
protected:
    void SetUp() override { Restart(ContentKit::SolvableCirclesConfig(kSequence)); }

    // A new harness, as another run of the program: the services are
    // single instances, so the old one goes first.
    void Restart(const std::string& config, const char* softReset = "0")
    {
        m_harness.reset();
        m_harness = std::make_unique<MiniGameHarness>();
        Build(*m_harness, config, softReset);
    }

    static void Build(MiniGameHarness& harness, const std::string& config,
                      const char* softReset = "0")
    {
        ASSERT_TRUE(harness.Ok());
        // The config goes in before Prepare, and softReset goes in as the game's is_soft_reset
        // parameter.
        harness.InstallCircles(config);
        harness.Prepare(kName, "workshop_sub_table_minigame",
                        {{"config_file_name", kConfigFile}, {"is_soft_reset", softReset}});
    }
    static void OpenActive(MiniGameHarness& harness)
    {
        // Set before Open so the game starts active; without it, clicks do nothing.
        harness.SetVar(Gameplay::kActivateVariable, "1");
        harness.Open();
    }
    Gameplay& Game() { return m_harness->GameAs<Gameplay>(); }
    void ClickRing(int ring)
    {
        // A click on the first place of the ring's list picks that ring.
        const ContentKit::Point centre =
            ContentKit::CirclesPlace(ContentKit::kCirclesRings[ring][0]);
        m_harness->Click(centre.x, centre.y);
    }
    void TurnRing(int ring)
    {
        ClickRing(ring);
        m_harness->Step(kTurnFrames);
    }
    // Every chip that is not moving rests on its place.
    void ExpectChipsOnPlaces()
    {
        // Checks both the table and the drawing: each sprite's position plus its offset must match
        // its place's coordinates exactly.
        for (int chip = 0; chip < ContentKit::kCirclesPlaces; ++chip)
        {
            const auto& record = Game().GetChip(chip);
            const auto& place = Game().GetPlaces()[record.place];
            EXPECT_EQ(chip, place.chip);
            const ZephraEngine::Vector2 at = record.sprite->GetPosition() + record.offset;
            EXPECT_FLOAT_EQ(place.x, at.x) << "chip " << chip;
            EXPECT_FLOAT_EQ(place.y, at.y) << "chip " << chip;
        }
    }

    std::unique_ptr<MiniGameHarness> m_harness;
};

} // namespace

TEST_F(CirclesMiniGameTest, ARingTurnMovesItsSixChipsOnePlace)
{
    OpenActive(*m_harness);
    EXPECT_EQ(StartPlaces(), ChipPlaces(Game()));
    ExpectChipsOnPlaces();
    std::vector<int> turns;
    // Turns accumulate, so after ring k the board must equal all turns from 0 to k applied in
    // order.
    for (int ring = 0; ring < 7; ++ring)
    {
        SCOPED_TRACE(ring);
        TurnRing(ring);
        turns.push_back(ring);
        EXPECT_FALSE(Game().IsRotating());
        EXPECT_EQ(ContentKit::CirclesAfterTurns(turns), ChipPlaces(Game()));
        ExpectChipsOnPlaces();
    }
    // Six turns of one ring bring every chip back.
    const Places before = ChipPlaces(Game());
    for (int i = 0; i < 6; ++i)
        TurnRing(3);
    EXPECT_EQ(before, ChipPlaces(Game()));
}

TEST_F(CirclesMiniGameTest, WordsBetweenChipsAreNoChips)
{
    Restart(ContentKit::WithStrayWords(ContentKit::SolvableCirclesConfig(kSequence)));
    OpenActive(*m_harness);
    EXPECT_EQ(StartPlaces(), ChipPlaces(Game()));
    ExpectChipsOnPlaces();
    // With the stray words in the config, the sequence must still solve the board.
    for (const int ring : kSequence)
        TurnRing(ring);
    EXPECT_TRUE(Game().IsCompleted());
}

TEST_F(CirclesMiniGameTest, ATurnTakesAThirdOfASecondAndIgnoresClicks)
{
    OpenActive(*m_harness);
    ClickRing(0);
    EXPECT_TRUE(Game().IsRotating());
    // The place table changes only when the turn has ended.
    EXPECT_EQ(StartPlaces(), ChipPlaces(Game()));
    // A click while turning is ignored; the final check shows that only ring 0's turn was applied.
    ClickRing(1);
    m_harness->Step(15);
    // 19 frames of 1/60 s.
    EXPECT_TRUE(Game().IsRotating());
    EXPECT_TRUE(Game().GetChip(0).moving);
    // One more frame ends the turn and updates the table.
    m_harness->Step();
    EXPECT_FALSE(Game().IsRotating());
    EXPECT_EQ(ContentKit::CirclesAfterTurns({0}), ChipPlaces(Game()));
    ExpectChipsOnPlaces();
}

TEST_F(CirclesMiniGameTest, ClicksAreIgnoredWhileInactiveOrCompleted)
{
    // Opened without the activation variable, so the click has no effect.
    m_harness->Open();
    ClickRing(0);
    EXPECT_FALSE(Game().IsRotating());
    EXPECT_FALSE(Game().IsActive());

    m_harness->SetVar(Gameplay::kActivateVariable, "1");
    // Setting the variable after Open takes effect on the next frame.
    m_harness->Step();
    EXPECT_TRUE(Game().IsActive());
    Game().Complete(false);
    m_harness->Step();
    ClickRing(0);
    EXPECT_FALSE(Game().IsRotating());
    EXPECT_EQ(StartPlaces(), ChipPlaces(Game()));
}

TEST_F(CirclesMiniGameTest, TheBroughtChipShowsOnlyOnceUsed)
{
    OpenActive(*m_harness);
    const GameTools::Sprite2D& brought = *Game().GetChip(Gameplay::kBroughtChip).sprite;
    const GameTools::Sprite2D& other = *Game().GetChip(0).sprite;
    // Thirty frames in, the brought chip is still fully transparent while the others are opaque.
    m_harness->Step(30);
    EXPECT_EQ(0.0f, brought.GetColor().a);
    EXPECT_EQ(1.0f, other.GetColor().a);
    m_harness->SetVar(Gameplay::kUseChipVariable, "1");
    // The fade-in reaches half after 10 frames and full after 21.
    m_harness->Step(10);
    EXPECT_NEAR(0.5f, brought.GetColor().a, 0.01f);
    m_harness->Step(11);
    EXPECT_EQ(1.0f, brought.GetColor().a);
}

TEST_F(CirclesMiniGameTest, SolvedWhenTheLastTurnEnds)
{
    OpenActive(*m_harness);
    for (std::size_t i = 0; i + 1 < kSequence.size(); ++i)
        TurnRing(kSequence[i]);
    ClickRing(kSequence.back());
    // The click took two frames: 19 of the 20 a turn takes.
    m_harness->Step(17);
    EXPECT_FALSE(Game().IsCompleted());
    m_harness->Step(3);
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_FALSE(Game().WasSkipped());
    // A real solution reports completion once and sets the reported variable to "1".
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    EXPECT_EQ("1", m_harness->Var(kReported));
    // Nothing to replay after a solution; every chip glows.
    EXPECT_EQ(static_cast<std::int32_t>(kSequence.size()), Game().GetReplayStep());
    m_harness->Step(10);
    for (int chip = 0; chip < ContentKit::kCirclesPlaces; ++chip)
        EXPECT_GT(Game().GetChip(chip).pressGlow->GetColor().a, 0.9f);
    // Once completed, the game ignores clicks.
    ClickRing(0);
    EXPECT_FALSE(Game().IsRotating());
}

TEST_F(CirclesMiniGameTest, ARestoredSolvedPositionDoesNotCompleteByItself)
{
    // Written before Open so the game starts from this solved position, with its replay step at
    // the end of the sequence.
    m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 1, 0));
    m_harness->WriteStateFile(
        kName, "circles_states.mgs",
        MiniGameStateWriter::CirclesState(ChipOnPlaces(ContentKit::CirclesAfterTurns(kSequence)),
                                          static_cast<std::int32_t>(kSequence.size())));
    OpenActive(*m_harness);
    m_harness->Step(5);
    EXPECT_EQ(ContentKit::CirclesAfterTurns(kSequence), ChipPlaces(Game()));
    ExpectChipsOnPlaces();
    EXPECT_FALSE(Game().IsCompleted());
    // The next turn that ends on the solution completes it.
    for (int i = 0; i < 6; ++i)
        TurnRing(3);
    EXPECT_TRUE(Game().IsCompleted());
}

TEST_F(CirclesMiniGameTest, ASkipMakesAFreshGameThatReplaysTheSequence)
{
    // With soft resets the same game lays the starting position again; it
    // completed once already.
    for (const char* softReset : {"0", "1"})
    {
        SCOPED_TRACE(softReset);
        // Without soft reset the skip's replay reports completion a second time, so the expected
        // count is 2; with it the count is 1.
        const std::size_t completions = softReset[0] == '1' ? 1 : 2;
        Restart(ContentKit::SolvableCirclesConfig(kSequence), softReset);
        OpenActive(*m_harness);
        TurnRing(4);
        // A skip sets the reset variable and reports completion at once.
        Game().Complete(true);
        EXPECT_EQ("1", m_harness->Var(Gameplay::kResetVariable));
        EXPECT_EQ(1u, m_harness->CompleteCalls());

        // The game completes as skipped on its next frame and replays from
        // the starting position.
        m_harness->Step();
        EXPECT_EQ("", m_harness->Var(Gameplay::kResetVariable));
        EXPECT_EQ("", m_harness->Var(Gameplay::kSkipStartedVariable));
        EXPECT_EQ(completions, m_harness->CompleteCalls());
        EXPECT_TRUE(Game().IsCompleted());
        EXPECT_TRUE(Game().WasSkipped());
        EXPECT_EQ(0, Game().GetReplayStep());
        EXPECT_TRUE(Game().IsRotating());
        // 21 frames for each of the four replayed turns, 84 in all.
        m_harness->Step(kTurnFrames * static_cast<int>(kSequence.size()));
        EXPECT_FALSE(Game().IsRotating());
        EXPECT_EQ(static_cast<std::int32_t>(kSequence.size()), Game().GetReplayStep());
        EXPECT_EQ(ContentKit::CirclesAfterTurns(kSequence), ChipPlaces(Game()));
        ExpectChipsOnPlaces();
        EXPECT_EQ(completions, m_harness->CompleteCalls());
        // A skip never sets the reported variable.
        EXPECT_EQ("", m_harness->Var(kReported));
    }
}

TEST_F(CirclesMiniGameTest, ASaveDuringTheReplayContinuesIt)
{
    OpenActive(*m_harness);
    Game().Complete(true);
    // 21 + 10 = 31 frames: the first replayed turn has ended and the second is under way.
    m_harness->Step(kTurnFrames + 10);
    ASSERT_EQ(1, Game().GetReplayStep());
    // The game is closed before Save.
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    const std::string base = m_harness->ReadStateFile(kName, "base_info.mgs");
    const std::string own = m_harness->ReadStateFile(kName, "circles_states.mgs");
    // The turn under way is not in the file: it replays again.
    EXPECT_EQ(
        MiniGameStateWriter::CirclesState(ChipOnPlaces(ContentKit::CirclesAfterTurns({0})), 1),
        own);

    // The new harness starts empty, so the saved bytes are written back before Open reads them.
    Restart(ContentKit::SolvableCirclesConfig(kSequence));
    m_harness->WriteStateFile(kName, "base_info.mgs", base);
    m_harness->WriteStateFile(kName, "circles_states.mgs", own);
    OpenActive(*m_harness);
    EXPECT_TRUE(Game().WasSkipped());
    m_harness->Step(kTurnFrames * static_cast<int>(kSequence.size()));
    EXPECT_EQ(ContentKit::CirclesAfterTurns(kSequence), ChipPlaces(Game()));
    EXPECT_EQ(static_cast<std::int32_t>(kSequence.size()), Game().GetReplayStep());
    // The new harness has not reported any completion.
    EXPECT_EQ(0u, m_harness->CompleteCalls());
}

TEST_F(CirclesMiniGameTest, ADamagedStateIsOneErrorAndTheStartingPosition)
{
    // Every cut is refused by the state's reader (StateFiles); here a few of
    // them, the bad counts and the positions that read whole but break the
    // board, each through the manager.
    std::vector<MiniGameStateWriter::DamagedFile> files;
    for (const auto& file : MiniGameStateWriter::DamagedIntArrays(MiniGameStateWriter::CirclesState(
             ChipOnPlaces(ContentKit::CirclesAfterTurns({1})), 4)))
    {
        // Keeps the damaged files whose names begin with "count", plus three chosen cut lengths.
        if (file.name.rfind("count", 0) == 0 || file.name == "cut at 0" ||
            file.name == "cut at 3" || file.name == "cut at 79")
            files.push_back(file);
    }
    for (const auto& file : MiniGameStateWriter::InvalidCirclesStates(4))
        files.push_back(file);
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.name);
        Restart(ContentKit::SolvableCirclesConfig(kSequence));
        // A base whose flags leave the game inactive, checked below.
        m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 0, 0));
        m_harness->WriteStateFile(kName, "circles_states.mgs", file.bytes);
        m_harness->ClearLog();
        m_harness->Open();
        EXPECT_EQ(StartPlaces(), ChipPlaces(Game()));
        // The replay step reads as the end of the sequence, so there is nothing to replay.
        EXPECT_EQ(static_cast<std::int32_t>(kSequence.size()), Game().GetReplayStep());
        // The base's flags still apply.
        EXPECT_FALSE(Game().IsActive());
        // Exactly one warning per file, and its text is shown if the count is wrong.
        EXPECT_EQ(1u, m_harness->CountLines(ZephraEngine::MESSAGE_WARNING))
            << m_harness->FirstLine(ZephraEngine::MESSAGE_WARNING);
    }
}

TEST_F(CirclesMiniGameTest, AFailedWriteFailsTheSaveAndKeepsTheOldFiles)
{
    OpenActive(*m_harness);
    TurnRing(2);
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    const std::string base = m_harness->ReadStateFile(kName, "base_info.mgs");
    const std::string own = m_harness->ReadStateFile(kName, "circles_states.mgs");

    m_harness->Open();
    TurnRing(5);
    m_harness->Close();
    // The one Save expected to fail runs with the setting at 0, and -1 is put back before any
    // check so the later saves run with it.
    compat::SetWriteFailureAfter(0);
    const bool saved = m_harness->Save();
    compat::SetWriteFailureAfter(-1);
    EXPECT_FALSE(saved);
    EXPECT_EQ(base, m_harness->ReadStateFile(kName, "base_info.mgs"));
    EXPECT_EQ(own, m_harness->ReadStateFile(kName, "circles_states.mgs"));

    // The game goes on, and the next save lands.
    m_harness->Open();
    // The failed save left the game's position as it was, with both turns applied.
    EXPECT_EQ(ContentKit::CirclesAfterTurns({2, 5}), ChipPlaces(Game()));
    m_harness->Close();
    EXPECT_TRUE(m_harness->Save());
    EXPECT_EQ(
        MiniGameStateWriter::CirclesState(ChipOnPlaces(ContentKit::CirclesAfterTurns({2, 5})), 4),
        m_harness->ReadStateFile(kName, "circles_states.mgs"));
}

TEST(CirclesMiniGame, ConfigurationFaultsAbortNamingTheFile)
{
    const Places all = StartPlaces();
    Places outside = StartPlaces();
    // 19 is one past the highest place index, 18.
    outside[3] = 19;
    const struct
    {
        const char* name;
        std::string config; // empty: no file
        const wchar_t* text;
    } rows[] = {
        {"empty file", " ",
         L"Mini game 'workshop_sub_table_minigame': configuration "
         L"'data\\mini_games\\circles.xml' has no root element!"},
        {"18 chips", ContentKit::CirclesConfig("0", all, 18),
         L"Mini game 'workshop_sub_table_minigame': configuration "
         L"'data\\mini_games\\circles.xml' has fewer than 19 chips!"},
        {"no sequence", ContentKit::CirclesConfig(nullptr, all),
         L"Mini game 'workshop_sub_table_minigame': configuration "
         L"'data\\mini_games\\circles.xml' has no 'skip_sequence'!"},
        {"ring 7", ContentKit::CirclesConfig("1 7", all),
         L"Mini game 'workshop_sub_table_minigame': configuration "
         L"'data\\mini_games\\circles.xml' names ring '7' in 'skip_sequence', not 0 to 6!"},
        {"ring -1", ContentKit::CirclesConfig("-1", all),
         L"Mini game 'workshop_sub_table_minigame': configuration "
         L"'data\\mini_games\\circles.xml' names ring '-1' in 'skip_sequence', not 0 to 6!"},
        {"dst_index 19", ContentKit::CirclesConfig("0", outside),
         L"Mini game 'workshop_sub_table_minigame': configuration "
         L"'data\\mini_games\\circles.xml' gives chip 3 the dst_index '19', not 0 to 18!"},
    };
    // Each row's harness is destroyed at the end of its iteration, before the next one is made.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        MiniGameHarness harness;
        ASSERT_TRUE(harness.Ok());
        harness.InstallCircles(row.config);
        harness.Prepare(kName, "workshop_sub_table_minigame", {{"config_file_name", kConfigFile}});
        EXPECT_EQ(row.text, SceneTestSystem::AbortMessage([&] { harness.Open(); }));
    }

    // A missing file and a path outside the data are the file layer's error.
    for (const char* file : {"data\\mini_games\\missing.xml", "..\\circles.xml"})
    {
        SCOPED_TRACE(file);
        MiniGameHarness harness;
        ASSERT_TRUE(harness.Ok());
        harness.InstallCircles(ContentKit::SolvableCirclesConfig(kSequence));
        harness.Prepare(kName, "workshop_sub_table_minigame", {{"config_file_name", file}});
        const std::wstring text = SceneTestSystem::AbortMessage([&] { harness.Open(); });
        // "(no abort)" is what the test takes as the result when nothing aborted.
        EXPECT_NE(L"(no abort)", text);
        // A file on the disk is named as the shell shows it.
        std::wstring native = ZephraEngine::NarrowToWide(file);
        // The slash form is also accepted: "..\circles.xml" becomes "../circles.xml".
        std::replace(native.begin(), native.end(), L'\\', L'/');
        EXPECT_TRUE(text.find(ZephraEngine::NarrowToWide(file)) != std::wstring::npos ||
                    text.find(native) != std::wstring::npos)
            << text;
    }
}

TEST_F(CirclesMiniGameTest, RandomPlayKeepsTheBoardWhole)
{
    // Only chip 0 has a destination, one turn of ring 0 away, so random play
    // solves the board now and then; a reset starts it again.
    Places destinations{};
    // Every chip except chip 0 gets -1, so chip 0 on place 3 is the only condition for a solution.
    destinations.fill(-1);
    destinations[0] = 3;
    Restart(ContentKit::CirclesConfig("0", destinations));
    MiniGameHarness& harness = *m_harness;
    OpenActive(harness);
    // A fixed seed makes the 2000 clicks the same on every run.
    std::mt19937 random(46);
    int solutions = 0;
    for (int click = 0; click < 2000; ++click)
    {
        Gameplay& game = harness.GameAs<Gameplay>();
        // A value from 0 to 7; 7 clicks beside the rings, at (40, 40).
        const int ring = static_cast<int>(random() % 8);
        // Ring 7 stands for a click beside the rings.
        const ContentKit::Point at =
            ring < 7 ? ContentKit::CirclesPlace(ContentKit::kCirclesRings[ring][0])
                     : ContentKit::Point{40.0f, 40.0f};
        harness.Click(at.x, at.y);
        // Between 0 and 29 frames, so some checks land in the middle of a turn.
        harness.Step(static_cast<int>(random() % 30));
        const Places places = ChipPlaces(game);
        std::vector<int> sorted(places.begin(), places.end());
        std::sort(sorted.begin(), sorted.end());
        // The sorted places are compared with the starting place-to-chip list. This check
        // therefore expects that list to read 0 to 18 in order, meaning no chip is lost or
        // doubled.
        ASSERT_EQ(ChipOnPlaces(StartPlaces()),
                  std::vector<std::int32_t>(sorted.begin(), sorted.end()));
        // During a turn only the permutation check applies.
        if (game.IsRotating())
            continue;
        for (int chip = 0; chip < ContentKit::kCirclesPlaces; ++chip)
        {
            const auto& record = game.GetChip(chip);
            ASSERT_EQ(record.place, places[chip]);
            ASSERT_FALSE(record.moving);
        }
        // When no turn is running, completion must match chip 0 being on place 3 exactly.
        ASSERT_EQ(places[0] == 3, game.IsCompleted()) << "click " << click;
        if (game.IsCompleted())
        {
            ++solutions;
            // The reset variable and one frame lay the board out again for further play.
            harness.SetVar(Gameplay::kResetVariable, "1");
            harness.Step();
        }
    }
    EXPECT_GT(solutions, 10);
}

TEST_F(CirclesMiniGameTest, ChipsAreDrawnOnTheirPlaces)
{
    OpenActive(*m_harness);
    TurnRing(1);
    // The five extra frames after the turn let everything settle before drawing.
    m_harness->Step(5);
    m_harness->System().Draw();
    const Places places = ChipPlaces(Game());
    for (int chip = 0; chip < ContentKit::kCirclesPlaces; ++chip)
    {
        SCOPED_TRACE(chip);
        const ContentKit::Point at = ContentKit::CirclesPlace(places[chip]);
        // The brought chip is never used in this test, so a fixed value stands in for its chip
        // colour.
        const std::uint32_t expected =
            chip == Gameplay::kBroughtChip ? 0x101010 : ContentKit::CirclesChipColour(chip);
        // The sample point is 4 pixels right of and below each place centre.
        EXPECT_EQ(expected, m_harness->System().At(at.x + 4.0f, at.y + 4.0f));
    }
}
