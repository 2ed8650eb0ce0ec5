/*
 * Tests the platform switcher minigame in two layers. The Board tests need no harness and check
 * neighbour order, stepping and stepping back, counter spending, restore validation and random
 * walks. The fixture tests build a harness with flat shaders for each colour's normal, hover and
 * pressed looks, plus the line and light shaders, a config file and field layers. They then click
 * cells and check the walk, lines, labels, skip replay, save and restore, damaged state files,
 * configuration faults and drawing. Restart has to precede Open, and Open steps one frame after
 * opening.
 */
#include "game/minigames/PlatformSwitcher.h"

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
#include "game/minigames/PlSwitcherState.h"
#include "game/minigames/StrokeBand.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"
#include "tests/support/minigames/SwitcherContent.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;
using TheGame::PlatformSwitcher::Board;
using TheGame::PlatformSwitcher::Gameplay;
using ZephraEngine::Vector2;
namespace Content = TestSupport::SwitcherContent;
namespace Switcher = TheGame::PlatformSwitcher;

namespace
{

// Names the game in Prepare, in the state file paths and in the completion variable.
constexpr const char* kName = "alley_switcher";
// Written with forward slashes. The start-colour abort text quotes the same path with backslashes.
constexpr const char* kConfigFile = "data/mini_games/portal_switcher/cfg.xml";
// Long enough for a replay step and its pause.
constexpr int kReplayFrames = 9;

// Maps each field character to a colour, in index order. The field string needs at least
// colours.size() characters.
Board::Colours FieldColours(const std::string& field = Content::kField)
{
    Board::Colours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = Switcher::Configuration::ColourOf(field[i]);
    return colours;
}

Board MakeBoard(const Board::Counters& counters = {Content::kRed, Content::kGreen, Content::kBlue})
{
    return Board(FieldColours(), counters);
}

// IndexOf gives -1 off the field, e.g. (0, 7). (7, 6) gives 55, which is column + row * 8.
std::int32_t At(int column, int row)
{
    return Board::IndexOf(column, row);
}

// The cells from the current one back along the walk to the start, or -1
// when the walk loops.
int ChainLength(const Board& board)
{
    // Counts the current cell, each previous cell, and the start. Example: start then (0, 2) gives
    // 2. After kCells + 1 cells without reaching the start, the walk counts as looping.
    int length = 0;
    for (std::int32_t at = board.GetCurrent(); length <= Board::kCells; ++length)
    {
        if (at == Board::kStart)
            return length + 1;
        const Switcher::Cell& cell = board.GetCell(at);
        // Follows the cell's stored previous column and row to the step before it.
        at = At(cell.prevColumn, cell.prevRow);
    }
    return -1;
}

// Where a line meets a cell, in the field's coordinates.
Vector2 LinePoint(int column, int row)
{
    // The point in field coordinates where walk lines meet this cell. Centre adds the field's
    // origin to get screen points.
    return Gameplay::CellPosition(At(column, row), Content::kFieldHeight) +
           Vector2{Gameplay::kLineOffsetX, Gameplay::kLineOffsetY};
}

class PlatformSwitcherTest : public testing::Test
{
protected:
    void SetUp() override { Restart(Content::Config()); }

    // Every test rebuilds the harness from scratch. The width sizes the field layers, so the width
    // cases can draw a warning.
    void Restart(const std::string& config, float fieldWidth = Content::kFieldWidth)
    {
        m_harness.reset();
        m_harness = std::make_unique<MiniGameHarness>();
        ASSERT_TRUE(m_harness->Ok());
        const std::string base = Gameplay::kShaderBase;
        for (const char* colour : {"red", "green", "blue"})
        {
            // Shader names are kShaderBase + colour + "_n", "_s" or "_p", each filled flat so
            // drawn pixels can be compared with the content colours.
            m_harness->System().MakeFlatShader(base + colour + "_n", Content::kBaseColour);
            m_harness->System().MakeFlatShader(base + colour + "_s", Content::kHoverColour);
            m_harness->System().MakeFlatShader(base + colour + "_p", Content::kPressedColour);
        }
        m_harness->System().MakeFlatShader(base + "line", Content::kLineColour);
        m_harness->System().MakeFlatShader(Content::kLightShader, Content::kLightColour);
        // An empty config writes no file, so opening aborts naming cfg.xml.
        if (!config.empty())
            m_harness->WriteFile(kConfigFile, config);
        for (const auto& [path, attributes] : Content::Layers(fieldWidth))
            m_harness->AddLayer(path, attributes);
        m_harness->Prepare(kName, "alley_platform_switcher_minigame");
    }
    void Open()
    {
        m_harness->Open();
        m_harness->Step();
    }
    Gameplay& Game() { return m_harness->GameAs<Gameplay>(); }
    const Board& GameBoard() { return Game().GetBoard(); }
    Vector2 Centre(int column, int row)
    {
        // Example: a cell's centre is the field origin plus the cell's position plus half of
        // kCellSize on each axis.
        return Vector2{Content::kFieldX, Content::kFieldY} +
               Gameplay::CellPosition(At(column, row), Content::kFieldHeight) +
               Vector2{Gameplay::kCellSize / 2, Gameplay::kCellSize / 2};
    }
    void ClickCell(int column, int row)
    {
        const Vector2 at = Centre(column, row);
        m_harness->Click(at.x, at.y);
    }
    std::vector<std::wstring> Labels()
    {
        // Labels 1 to 3 match GetCounter(1) to GetCounter(3), the red, green and blue counters.
        return {Game().GetLabelText(1), Game().GetLabelText(2), Game().GetLabelText(3)};
    }
    // Buttons whose pressed look shows, and cells on the walk, agree.
    void ExpectTogglesFollowTheWalk()
    {
        // Only ready buttons are compared. An uncoloured cell such as (3, 5) has no ready button.
        for (std::int32_t i = 0; i < Board::kCells; ++i)
            if (Game().GetButton(i).ready)
            {
                ASSERT_EQ(GameBoard().GetCell(i).onWalk, Game().GetButton(i).toggled) << i;
            }
    }

    std::unique_ptr<MiniGameHarness> m_harness;
};

} // namespace

TEST(PlatformSwitcherRules, NeighboursFollowTheRowParity)
{
    const struct
    {
        int column;
        int row;
        std::vector<std::pair<int, int>> neighbours;
    } cases[] = {
        {0, 3, {{0, 2}, {0, 4}, {1, 3}, {-1, 3}, {-1, 2}, {-1, 4}}},
        {3, 2, {{4, 1}, {4, 3}, {4, 2}, {2, 2}, {3, 1}, {3, 3}}},
        {7, 0, {{8, -1}, {8, 1}, {8, 0}, {6, 0}, {7, -1}, {7, 1}}},
        {7, 6, {{8, 5}, {8, 7}, {8, 6}, {6, 6}, {7, 5}, {7, 7}}},
        {4, 5, {{4, 4}, {4, 6}, {5, 5}, {3, 5}, {3, 4}, {3, 6}}},
        {-1, 3, {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
        {8, 0, {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
    };
    // On even rows, neighbours 0 and 1 are in the next column and 4 and 5 in the same one. On odd
    // rows, 0 and 1 are in the same column and 4 and 5 in the one before. Off-field pairs go
    // through IndexOf, so they compare as -1, and an off-field origin has no neighbours at all.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        for (int k = 0; k < Board::kNeighbours; ++k)
        {
            const auto& [column, row] = c.neighbours[static_cast<std::size_t>(k)];
            EXPECT_EQ(Board::IndexOf(column, row), Board::NeighbourOf(c.column, c.row, k)) << k;
        }
    }
    EXPECT_EQ(-1, Board::IndexOf(0, 7));
    EXPECT_EQ(55, Board::IndexOf(7, 6));
}

TEST(PlatformSwitcherRules, AWalkSpendsStepsBackAndStartsAgain)
{
    Board board = MakeBoard();
    // The start is on the walk from the beginning and has already spent one counter of its colour,
    // red.
    EXPECT_EQ(Content::kRed - 1, board.GetCounter(1));
    EXPECT_TRUE(board.GetCell(Board::kStart).onWalk);
    // (0, 0) is not a neighbour of the start, and the start is on the walk, so neither is offered.
    EXPECT_FALSE(board.IsOffered(At(0, 0)));
    EXPECT_FALSE(board.IsOffered(Board::kStart));
    // Stepping onto (0, 2) spends one green.
    EXPECT_EQ(Board::Step::MOVED, board.StepTo(At(0, 2)));
    EXPECT_EQ(Content::kGreen - 1, board.GetCounter(2));
    EXPECT_EQ(Board::Step::NOT_OFFERED, board.StepTo(Board::kStart));
    // StepBack refunds the cell's counter and takes it off the walk. At the start there is nothing
    // left to step back from.
    EXPECT_TRUE(board.StepBack());
    EXPECT_EQ(Board::kStart, board.GetCurrent());
    EXPECT_EQ(Content::kGreen, board.GetCounter(2));
    EXPECT_FALSE(board.GetCell(At(0, 2)).onWalk);
    EXPECT_FALSE(board.StepBack());

    // A cell entered from (0, 0) has (0, 0) as its previous position and is
    // still on the walk: it is not offered again.
    for (const auto& [column, row] : {std::pair{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}})
        ASSERT_EQ(Board::Step::MOVED, board.StepTo(At(column, row)));
    EXPECT_EQ(0, board.GetCell(At(1, 0)).prevColumn);
    EXPECT_EQ(0, board.GetCell(At(1, 0)).prevRow);
    EXPECT_FALSE(board.IsOffered(At(1, 0)));
    EXPECT_EQ(Board::Step::NOT_OFFERED, board.StepTo(At(1, 0)));
    // Two steps back from (2, 0) pass (1, 0) and stop at (0, 0).
    EXPECT_TRUE(board.StepBack());
    EXPECT_TRUE(board.StepBack());
    EXPECT_EQ(At(0, 0), board.GetCurrent());

    // Restart returns to a walk of only the start, with every counter back except the one the
    // start spends.
    board.Restart();
    EXPECT_EQ(1, board.WalkCount());
    EXPECT_EQ(Content::kRed - 1, board.GetCounter(1));
    EXPECT_EQ(Content::kGreen, board.GetCounter(2));

    // No green left: (0, 2) is refused; a configured 0 for the start's
    // colour stays 0.
    Board empty = MakeBoard({0, 0, 3});
    EXPECT_EQ(0, empty.GetCounter(1));
    EXPECT_EQ(Board::Step::NO_COUNTER, empty.StepTo(At(0, 2)));
    EXPECT_EQ(Board::kStart, empty.GetCurrent());
}

TEST(PlatformSwitcherRules, RestoreRefusesWalksThatCannotBe)
{
    Board played = MakeBoard();
    for (const auto& [column, row] : {std::pair{0, 2}, {0, 1}, {0, 0}, {1, 0}})
        ASSERT_EQ(Board::Step::MOVED, played.StepTo(At(column, row)));
    // Copies the previous cells and counters of a walk played to (1, 0) as the restore input.
    Board::Previous walk{};
    for (std::int32_t i = 0; i < Board::kCells; ++i)
        walk[i] = {played.GetCell(i).prevColumn, played.GetCell(i).prevRow};
    const Board::Counters counters = {played.GetCounter(1), played.GetCounter(2),
                                      played.GetCounter(3)};
    struct Case
    {
        const char* name;
        // Cases that give only name, cell, counters and walk fall back to these defaults: cell (1,
        // 0), playing, and expected to be refused.
        int column = 1;
        int row = 0;
        Board::Counters counters;
        Board::Previous previous;
        bool playing = true;
        bool valid = false;
    };
    std::vector<Case> cases;
    cases.push_back({"as played", 1, 0, counters, walk, true, true});
    cases.push_back({"uncoloured cell", 3, 5, counters, walk});
    cases.push_back({"off the field", 8, 0, counters, walk});
    cases.push_back({"counter -1", 1, 0, {-1, counters[1], counters[2]}, walk});
    cases.push_back({"counter above", 1, 0, {Content::kRed + 1, counters[1], counters[2]}, walk});
    // Counters {4, 5, 4} do not match a walk of four steps, which is refused while playing. The
    // same counters are accepted for the replay.
    cases.push_back({"full counters while walking", 1, 0, {4, 5, 4}, walk});
    cases.push_back({"full counters in the replay", 1, 0, {4, 5, 4}, walk, false, true});
    Board::Previous offField = walk;
    // (5, 5) names a previous column 9, off the field.
    offField[At(5, 5)] = {9, 0};
    cases.push_back({"previous off the field", 1, 0, counters, offField});
    Board::Previous looping = walk;
    // (0, 1) naming (1, 0) closes the loop (1, 0), (0, 0), (0, 1), (1, 0).
    looping[At(0, 1)] = {1, 0};
    cases.push_back({"looping walk", 1, 0, counters, looping});
    Board::Previous orphan = walk;
    // (5, 5), off the walk, names (4, 4) as its previous cell.
    orphan[At(5, 5)] = {4, 4};
    cases.push_back({"a cell off the walk", 1, 0, counters, orphan});
    Board::Previous hole = walk;
    // The uncoloured (3, 5) names a previous cell.
    hole[At(3, 5)] = {1, 0};
    cases.push_back({"a hole naming a previous cell", 1, 0, counters, hole});
    Board::Previous replayStart{};
    // The start with all-default previous cells, not playing, is accepted as a replay reset.
    cases.push_back({"replay reset", 0, 3, counters, replayStart, false, true});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board board = MakeBoard();
        const std::wstring fault =
            board.Restore(c.column, c.row, c.counters, c.previous, c.playing);
        EXPECT_EQ(c.valid, fault.empty()) << ZephraEngine::WideToNarrow(fault);
        // A refused restore leaves the board at the start.
        if (!c.valid)
        {
            EXPECT_EQ(Board::kStart, board.GetCurrent());
        }
    }
    // The cell entered from (0, 0) is on the walk again.
    Board board = MakeBoard();
    // A valid restore rebuilds onWalk along the chain back from (1, 0): start, (0, 2), (0, 1), (0,
    // 0), (1, 0), five cells.
    ASSERT_EQ(L"", board.Restore(1, 0, counters, walk, true));
    EXPECT_TRUE(board.GetCell(At(1, 0)).onWalk);
    EXPECT_TRUE(board.GetCell(At(0, 0)).onWalk);
    EXPECT_FALSE(board.GetCell(At(1, 1)).onWalk);
    EXPECT_EQ(5, board.WalkCount());
}

// Thousands of seeded moves: counters are the configured ones less the walk
// by colour, the walk is a simple path back to the start, and solving
// happens.
TEST(PlatformSwitcherRules, RandomWalksKeepCountersAndTheWalkInStep)
{
    Board board = MakeBoard();
    std::mt19937 random(48);
    int ends = 0;
    for (int move = 0; move < 5000; ++move)
    {
        std::vector<std::int32_t> offered;
        for (int k = 0; k < Board::kNeighbours; ++k)
        {
            const std::int32_t n = Board::NeighbourOf(board.GetColumn(), board.GetRow(), k);
            if (board.IsOffered(n))
                offered.push_back(n);
        }
        // Steps back when stuck and on about one move in five, so the walk both grows and shrinks.
        if (offered.empty() || random() % 5 == 0)
            board.StepBack();
        else
            board.StepTo(offered[random() % offered.size()]);
        // Reaching the end restarts the board, so the loop also covers walks that start again.
        if (board.AtEnd())
        {
            ++ends;
            board.Restart();
        }
        const Board::Counters configured = {Content::kRed, Content::kGreen, Content::kBlue};
        for (int c = 1; c <= 3; ++c)
            ASSERT_EQ(configured[c - 1] - board.WalkCount(c), board.GetCounter(c)) << move;
        // The chain back from the current cell reaches the start in exactly WalkCount cells, so
        // the walk has no loop or gap.
        ASSERT_EQ(board.WalkCount(), ChainLength(board)) << move;
    }
    EXPECT_GT(ends, 0);
}

TEST_F(PlatformSwitcherTest, TheStartIsEnteredAndTheLabelsCount)
{
    Open();
    EXPECT_EQ(Switcher::PHASE_PLAYING, Game().GetPhase());
    EXPECT_TRUE(Game().IsCursorOwner());
    // Red shows one less than its configured value because the start has spent it.
    EXPECT_EQ((std::vector<std::wstring>{L"4", L"5", L"4"}), Labels());
    EXPECT_TRUE(Game().GetButton(Board::kStart).toggled);
    // (3, 5) has no colour, so its button is never ready.
    EXPECT_FALSE(Game().GetButton(At(3, 5)).ready);
    EXPECT_EQ(1u, m_harness->CountText(L"PlatformSwitcher Minigame started"));

    // Counters default to 8.
    Restart(Content::Config(Content::kField, "", "", ""));
    Open();
    EXPECT_EQ((std::vector<std::wstring>{L"7", L"8", L"8"}), Labels());
}

TEST_F(PlatformSwitcherTest, ClicksStepStepBackAndDrawTheWalk)
{
    Open();
    ClickCell(0, 2);
    EXPECT_EQ(At(0, 2), GameBoard().GetCurrent());
    // Entering (0, 2) takes green from 5 to 4.
    EXPECT_EQ((std::vector<std::wstring>{L"4", L"4", L"4"}), Labels());
    ASSERT_EQ(1u, Game().GetLineCount());
    // The first line joins the start (0, 3) to (0, 2).
    EXPECT_FLOAT_EQ(LinePoint(0, 3).x, Game().GetLine(0).GetFrom().x);
    EXPECT_FLOAT_EQ(LinePoint(0, 2).y, Game().GetLine(0).GetTo().y);
    EXPECT_NE(nullptr, Game().GetToken());
    ExpectTogglesFollowTheWalk();

    // Not a neighbour, or the start on the walk: nothing.
    ClickCell(5, 5);
    ClickCell(0, 3);
    EXPECT_EQ(At(0, 2), GameBoard().GetCurrent());

    // A line runs from its point with the smaller x.
    ClickCell(1, 2);
    ASSERT_EQ(2u, Game().GetLineCount());
    EXPECT_FLOAT_EQ(LinePoint(0, 2).x, Game().GetLine(1).GetFrom().x);
    // (1, 3) lies left of (1, 2), so this line runs from (1, 3) although the step went the other
    // way.
    ClickCell(1, 3);
    ASSERT_EQ(3u, Game().GetLineCount());
    EXPECT_FLOAT_EQ(LinePoint(1, 3).x, Game().GetLine(2).GetFrom().x);
    EXPECT_FLOAT_EQ(LinePoint(1, 2).x, Game().GetLine(2).GetTo().x);

    // The current cell takes the last step back.
    ClickCell(1, 3);
    ClickCell(1, 2);
    ClickCell(0, 2);
    EXPECT_EQ(Board::kStart, GameBoard().GetCurrent());
    EXPECT_EQ(0u, Game().GetLineCount());
    EXPECT_EQ((std::vector<std::wstring>{L"4", L"5", L"4"}), Labels());
    ExpectTogglesFollowTheWalk();
    // Clicking the start while it is current does nothing, since there is nothing to step back
    // from.
    ClickCell(0, 3);
    EXPECT_EQ(Board::kStart, GameBoard().GetCurrent());

    // The token flies to its label and goes.
    ClickCell(0, 4);
    ASSERT_NE(nullptr, Game().GetToken());
    // 120 frames are enough for the token to reach its label and go.
    m_harness->Step(120);
    EXPECT_EQ(nullptr, Game().GetToken());
}

TEST_F(PlatformSwitcherTest, AColourWithoutCounterCannotBeEntered)
{
    // Only one green is configured, so after (0, 2) green shows 0 and the next cell, (1, 2), is
    // refused.
    Restart(Content::Config(Content::kField, "5", "1", "4"));
    Open();
    ClickCell(0, 2);
    EXPECT_EQ(L"0", Game().GetLabelText(2));
    ClickCell(1, 2);
    EXPECT_EQ(At(0, 2), GameBoard().GetCurrent());
    EXPECT_EQ(1u, Game().GetLineCount());
}

TEST_F(PlatformSwitcherTest, ReachingTheEndWithCountersLeftStartsAgain)
{
    Open();
    // Walks along row 3 from the start to (6, 3), six steps and six lines.
    for (int column = 1; column < 7; ++column)
        ClickCell(column, 3);
    ASSERT_EQ(6u, Game().GetLineCount());
    // Reaching the end (7, 3) with counters left restarts the walk, clears lines and token, and
    // does not complete.
    ClickCell(7, 3);
    EXPECT_EQ(Switcher::PHASE_PLAYING, Game().GetPhase());
    EXPECT_EQ(Board::kStart, GameBoard().GetCurrent());
    EXPECT_EQ(0u, Game().GetLineCount());
    EXPECT_EQ(nullptr, Game().GetToken());
    EXPECT_EQ(1, GameBoard().WalkCount());
    EXPECT_EQ((std::vector<std::wstring>{L"4", L"5", L"4"}), Labels());
    ExpectTogglesFollowTheWalk();
    EXPECT_FALSE(Game().IsCompleted());
}

TEST_F(PlatformSwitcherTest, WalkingTheSolutionCompletesOnce)
{
    Open();
    for (const auto& [column, row] : Content::kSolution)
        ClickCell(column, row);
    // The solution spends every counter, so reaching the end finishes the game. Completion follows
    // one frame later.
    EXPECT_EQ(Switcher::PHASE_FINISHED, Game().GetPhase());
    EXPECT_EQ((std::vector<std::wstring>{L"0", L"0", L"0"}), Labels());
    m_harness->Step();
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_FALSE(Game().WasSkipped());
    EXPECT_FALSE(Game().IsCursorOwner());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    // A solved game sets the completion variable to "1", and further frames do not complete again.
    EXPECT_EQ("1", m_harness->Var("_complete_mini_game-" + std::string(kName)));
    m_harness->Step(30);
    EXPECT_EQ(1u, m_harness->CompleteCalls());
}

TEST_F(PlatformSwitcherTest, ASkipReplaysThePathStepByStep)
{
    Open();
    ClickCell(0, 4);
    ClickCell(1, 4);
    // A skip mid-walk throws the walk away and replays the configured path from its beginning.
    Game().Complete(true);
    EXPECT_TRUE(Game().WasSkipped());
    EXPECT_FALSE(Game().IsCompleted());
    EXPECT_EQ(Switcher::PHASE_REPLAY_STEP, Game().GetPhase());
    EXPECT_EQ(0, GameBoard().WalkCount());
    // The labels count down from the configured counters.
    EXPECT_EQ((std::vector<std::wstring>{L"4", L"5", L"4"}), Labels());
    m_harness->Step();
    // Each replay step moves the path position 4 characters on and pauses.
    EXPECT_EQ(4, Game().GetPathPosition());
    EXPECT_EQ(Switcher::PHASE_REPLAY_PAUSE, Game().GetPhase());
    EXPECT_EQ(L"4", Game().GetLabelText(2));

    // Blocked input pauses the replay.
    m_harness->BlockInput(true);
    m_harness->Step(30);
    EXPECT_EQ(4, Game().GetPathPosition());
    m_harness->BlockInput(false);
    m_harness->Step(kReplayFrames);
    EXPECT_EQ(8, Game().GetPathPosition());

    // Enough frames for the rest of the path. The replay ends finished and skipped, with every
    // counter spent.
    m_harness->Step(kReplayFrames * 13);
    EXPECT_EQ(Switcher::PHASE_FINISHED, Game().GetPhase());
    m_harness->Step();
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_TRUE(Game().WasSkipped());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    // A skipped completion leaves the completion variable empty.
    EXPECT_EQ("", m_harness->Var("_complete_mini_game-" + std::string(kName)));
    EXPECT_EQ((std::vector<std::wstring>{L"0", L"0", L"0"}), Labels());
    for (const auto& [column, row] : Content::kSolution)
        EXPECT_TRUE(Game().GetButton(At(column, row)).toggled) << column << "," << row;

    // A skipped game reopens skipped, with the replayed walk.
    m_harness->Close();
    m_harness->Open();
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_TRUE(Game().WasSkipped());
    // Reopened, the game is still completed and skipped and stands at the end (7, 3).
    EXPECT_EQ(At(7, 3), GameBoard().GetCurrent());
}

// A short tail, a non-digit, a cell off the field or without colour ends
// the replay; the game then completes, skipped.
TEST_F(PlatformSwitcherTest, TheReplayStopsAtAPathItCannotFollow)
{
    const struct
    {
        const char* path;
        int steps;
    } cases[] = {{"1,3,2", 1},       {"1,3,x,3", 1}, {"1,3,9,9", 1},
                 {"1,3,2,3,3,5", 2}, {"1,3,4,5", 1}, {"13", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // Each path is read in 4-character steps. The replay runs steps while it can follow them,
        // then finishes skipped.
        Restart(Content::Config(Content::kField, "5", "5", "4", c.path));
        Open();
        Game().Complete(true);
        m_harness->Step(kReplayFrames * 3);
        EXPECT_EQ(Switcher::PHASE_FINISHED, Game().GetPhase());
        EXPECT_TRUE(Game().IsCompleted());
        EXPECT_TRUE(Game().WasSkipped());
        EXPECT_EQ(c.steps, GameBoard().WalkCount());
        // The position stops at the start of the first step it could not follow: 4 times the steps
        // taken.
        EXPECT_EQ(4 * c.steps, Game().GetPathPosition());
    }

    // Without a path: finished on the next frame, complete on the one after.
    Restart(Content::Config(Content::kField, "5", "5", "4", ""));
    Open();
    Game().Complete(true);
    m_harness->Step();
    EXPECT_EQ(Switcher::PHASE_FINISHED, Game().GetPhase());
    EXPECT_FALSE(Game().IsCompleted());
    m_harness->Step();
    EXPECT_TRUE(Game().IsCompleted());
}

TEST_F(PlatformSwitcherTest, AWalkThroughTheCornerSurvivesASaveAndRestart)
{
    Open();
    for (const auto& [column, row] : {std::pair{0, 2}, {0, 1}, {0, 0}, {1, 0}})
        ClickCell(column, row);
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());

    // The expected blob records the cell stood on, the counters left, each walked cell's previous
    // cell and every line.
    MiniGameStateWriter::SwitcherBlob expected;
    expected.column = 1;
    expected.row = 0;
    expected.counters[0] = 3;
    expected.counters[1] = 3;
    expected.counters[2] = 3;
    // The start stores itself, (0, 3), as its previous cell.
    expected.previous[Board::kStart][0] = 0;
    expected.previous[Board::kStart][1] = 3;
    const std::pair<std::pair<int, int>, std::pair<int, int>> steps[] = {
        {{0, 2}, {0, 3}}, {{0, 1}, {0, 2}}, {{0, 0}, {0, 1}}, {{1, 0}, {0, 0}}};
    for (const auto& [cell, from] : steps)
    {
        expected.previous[At(cell.first, cell.second)][0] = from.first;
        expected.previous[At(cell.first, cell.second)][1] = from.second;
        Vector2 a = LinePoint(from.first, from.second);
        Vector2 b = LinePoint(cell.first, cell.second);
        // Each line is stored with the end of smaller x first. On equal x, the swap puts the
        // entered cell's point first.
        if (!(a.x < b.x))
            std::swap(a, b);
        expected.lines.push_back({a.x, a.y, b.x, b.y});
    }
    const std::string saved = m_harness->ReadStateFile(kName, "PlSwitcher.mgs");
    EXPECT_EQ(MiniGameStateWriter::SwitcherState(expected), saved);

    const std::string base = m_harness->ReadStateFile(kName, "base_info.mgs");
    // Rebuilds the harness and writes back both saved files before reopening.
    Restart(Content::Config());
    m_harness->WriteStateFile(kName, "base_info.mgs", base);
    m_harness->WriteStateFile(kName, "PlSwitcher.mgs", saved);
    Open();
    EXPECT_EQ(At(1, 0), GameBoard().GetCurrent());
    EXPECT_EQ(5, GameBoard().WalkCount());
    EXPECT_EQ(4u, Game().GetLineCount());
    EXPECT_EQ((std::vector<std::wstring>{L"3", L"3", L"3"}), Labels());
    ExpectTogglesFollowTheWalk();
    // (1, 0) came from (0, 0) and is still on the walk.
    ClickCell(2, 0);
    ClickCell(1, 0);
    EXPECT_EQ(At(2, 0), GameBoard().GetCurrent());
    // Clicking the current cell twice steps back twice, to (0, 0), leaving three lines.
    ClickCell(2, 0);
    ClickCell(1, 0);
    EXPECT_EQ(At(0, 0), GameBoard().GetCurrent());
    EXPECT_EQ(3u, Game().GetLineCount());
}

TEST_F(PlatformSwitcherTest, ADamagedFileKeepsTheStartingPositionWithOneError)
{
    // A good state stands at (0, 2) after one green step. It has counters 4, 4, 4, the start and
    // (0, 2) both pointing back to row 3, and one line.
    MiniGameStateWriter::SwitcherBlob good;
    good.column = 0;
    good.row = 2;
    good.counters[0] = 4;
    good.counters[1] = 4;
    good.counters[2] = 4;
    good.previous[Board::kStart][1] = 3;
    good.previous[At(0, 2)][1] = 3;
    good.lines.push_back({24.0f, 218.0f, 52.5f, 266.0f});
    const std::string whole = MiniGameStateWriter::SwitcherState(good);
    // Cut within the count, at the blob's start, inside it and one short.
    std::vector<MiniGameStateWriter::DamagedFile> damaged;
    for (const auto& file : MiniGameStateWriter::DamagedRecordArrays(whole, 1))
        if (file.name.rfind("count", 0) == 0 || file.name == "cut at 0" ||
            file.name == "cut at 3" || file.name == "cut at 4" || file.name == "cut at 250" ||
            file.name == "cut at " + std::to_string(whole.size() - 1))
            damaged.push_back(file);
    // Each case copies the good blob and changes one field, so any refusal comes from that field
    // alone.
    const auto with = [&good](const char* name, auto change)
    {
        MiniGameStateWriter::SwitcherBlob blob = good;
        change(blob);
        return MiniGameStateWriter::DamagedFile{name, MiniGameStateWriter::SwitcherState(blob)};
    };
    using Blob = MiniGameStateWriter::SwitcherBlob;
    damaged.push_back(with("phase 2", [](Blob& b) { b.phase = 2; }));
    damaged.push_back(with("on no colour", [](Blob& b) { b.column = 3, b.row = 5; }));
    // Red 6 is above its configured value.
    damaged.push_back(with("red 6", [](Blob& b) { b.counters[0] = 6; }));
    // Green 5 does not match the green cell already on the walk.
    damaged.push_back(with("green 5 after a green step", [](Blob& b) { b.counters[1] = 5; }));
    damaged.push_back(with("previous off the field", [](Blob& b) { b.previous[9][0] = 8; }));
    // (0, 2) naming itself as previous makes the walk loop.
    damaged.push_back(with("looping walk", [](Blob& b) { b.previous[At(0, 2)][1] = 2; }));
    damaged.push_back(
        with("a hole naming a previous cell", [](Blob& b) { b.previous[At(3, 5)][1] = 2; }));
    damaged.push_back(with("NaN in a line", [](Blob& b)
                           { b.lines[0][2] = std::numeric_limits<float>::quiet_NaN(); }));
    // 56 lines do not match a walk of two cells.
    damaged.push_back(with("56 lines",
                           [](Blob& b) {
                               b.lines.assign(56, {1.0f, 2.0f, 3.0f, 4.0f});
                           }));
    // Path positions 2, -4 and 56 are all refused for this state.
    damaged.push_back(with("path position 2", [](Blob& b) { b.pathPosition = 2; }));
    damaged.push_back(with("path position -4", [](Blob& b) { b.pathPosition = -4; }));
    damaged.push_back(with("path position past the path", [](Blob& b) { b.pathPosition = 56; }));
    // The count field claims one more record than 480, with the rest of the good file after it.
    damaged.push_back(
        {"count 480 + 1", MiniGameStateWriter::IntArray(481, {}) + whole.substr(4) + '\0'});
    for (const auto& file : damaged)
    {
        SCOPED_TRACE(file.name);
        Restart(Content::Config());
        m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 1, 0));
        m_harness->WriteStateFile(kName, "PlSwitcher.mgs", file.bytes);
        m_harness->ClearLog();
        Open();
        // Every damaged file logs exactly one error and opens at the plain starting position.
        EXPECT_EQ(1u, m_harness->CountLines(ZephraEngine::MESSAGE_ERROR));
        EXPECT_EQ(Board::kStart, GameBoard().GetCurrent());
        EXPECT_EQ(1, GameBoard().WalkCount());
        EXPECT_EQ(0u, Game().GetLineCount());
        EXPECT_EQ((std::vector<std::wstring>{L"4", L"5", L"4"}), Labels());
    }

    // The same file whole is taken.
    Restart(Content::Config());
    // The same data undamaged is taken, with no base_info file written after this Restart.
    m_harness->WriteStateFile(kName, "PlSwitcher.mgs", whole);
    Open();
    EXPECT_EQ(At(0, 2), GameBoard().GetCurrent());
}

TEST_F(PlatformSwitcherTest, ConfigurationFaultsEndTheProgramAndOddFieldsWarn)
{
    std::string field = Content::kField;
    // The start cell (0, 3) with no colour aborts, naming the config file in backslash form.
    field[Board::kStart] = '.';
    Restart(Content::Config(field));
    EXPECT_NE(std::wstring::npos, SceneTestSystem::AbortMessage([&] { m_harness->Open(); })
                                      .find(L"configuration 'data\\mini_games\\portal_switcher\\"
                                            L"cfg.xml' gives the start cell (0, 3) no colour!"));
    Restart("");
    EXPECT_NE(std::wstring::npos,
              SceneTestSystem::AbortMessage([&] { m_harness->Open(); }).find(L"cfg.xml"));

    // Past 56 cells the field is ignored; a field too wide or narrow warns.
    const struct
    {
        std::string field;
        float width;
    } warned[] = {{std::string(Content::kField) + "rrrr", Content::kFieldWidth},
                  {Content::kField, 456.0f},
                  {Content::kField, 427.0f}};
    for (const auto& c : warned)
    {
        SCOPED_TRACE(c.width);
        Restart(Content::Config(c.field), c.width);
        m_harness->ClearLog();
        Open();
        EXPECT_EQ(1u, m_harness->CountLines(ZephraEngine::MESSAGE_WARNING));
        EXPECT_EQ(Switcher::PHASE_PLAYING, Game().GetPhase());
    }
}

TEST_F(PlatformSwitcherTest, TheWalkIsDrawnAsBandsEightUnitsWide)
{
    Open();
    ClickCell(1, 3);
    // Moves the cursor away from the field before drawing, so the sampled cell is not shown in its
    // hover look.
    m_harness->MoveTo(790.0f, 590.0f);
    m_harness->Step(20);
    m_harness->System().Draw();
    // Between the two cells, on the band and 6 units off it.
    const Vector2 middle =
        Vector2{Content::kFieldX, Content::kFieldY} + (LinePoint(0, 3) + LinePoint(1, 3)) * 0.5f;
    EXPECT_EQ(Content::kLineColour, m_harness->System().At(middle.x, middle.y));
    EXPECT_EQ(Content::kLineColour, m_harness->System().At(middle.x, middle.y + 3.0f));
    EXPECT_NE(Content::kLineColour, m_harness->System().At(middle.x, middle.y + 6.0f));
    EXPECT_NE(Content::kLineColour, m_harness->System().At(middle.x, middle.y - 6.0f));
    // The walked cell shows its pressed look.
    const Vector2 cell = Centre(1, 3);
    EXPECT_EQ(Content::kPressedColour, m_harness->System().At(cell.x, cell.y));
}

// Hundreds of seeded clicks on the cell stood on and its neighbours: the
// lines, the labels and the pressed looks follow the walk.
TEST_F(PlatformSwitcherTest, RandomClicksKeepLinesLabelsAndLooksInStep)
{
    Open();
    std::mt19937 random(4812);
    int clicks = 0;
    for (int move = 0; move < 300 && Game().GetPhase() == Switcher::PHASE_PLAYING; ++move)
    {
        // 0 to 5 pick a neighbour, and 6 clicks the cell stood on, which steps back.
        const int k = static_cast<int>(random() % 7);
        const std::int32_t target =
            k == 6 ? GameBoard().GetCurrent()
                   : Board::NeighbourOf(GameBoard().GetColumn(), GameBoard().GetRow(), k);
        // Off-field neighbours are -1 and are skipped without a click.
        if (target < 0)
            continue;
        // Turns the index back into column and row: index % kColumns and index / kColumns.
        ClickCell(target % Board::kColumns, target / Board::kColumns);
        ++clicks;
        if (Game().GetPhase() != Switcher::PHASE_PLAYING)
            break;
        // Lines are always one fewer than the cells on the walk, since the start has none.
        ASSERT_EQ(static_cast<std::size_t>(GameBoard().WalkCount() - 1), Game().GetLineCount())
            << move;
        for (int c = 1; c <= 3; ++c)
            ASSERT_EQ(std::to_wstring(GameBoard().GetCounter(c)), Game().GetLabelText(c)) << move;
        ExpectTogglesFollowTheWalk();
    }
    // More than 150 real clicks, so the skipped moves do not hollow out the run.
    EXPECT_GT(clicks, 150);
}
