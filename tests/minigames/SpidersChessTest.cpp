/*
 * Tests the spiders chess minigame on two levels. First it tests the bare Field: move and attack
 * marking, the solved check, skip targets and random play. Then it tests the whole Gameplay
 * through a MiniGameHarness, which gets a texture pack, an XML configuration and the entry before
 * every open. The fixture's Restart rebuilds all of this from nothing, so each configuration or
 * state case starts clean, and OpenStarted sets the activate variable before opening so play
 * starts after one frame. Saved state is checked through SpidersChessState.mgs, the cell of each
 * chip in chip order, together with base_info.mgs. Configuration faults are checked through the
 * abort message text.
 */
#include "game/minigames/SpidersChess.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "game/minigames/SpidersChessField.h"
#include "game/minigames/SpidersChessState.h"
#include "tests/support/TexturePackFiles.h"
#include "tests/support/minigames/ContentKit.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"
#include "tests/support/minigames/SpidersChessContent.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"
#include "tools/TexturePack.h"

using namespace TestSupport;
using TheGame::SpidersChess::Field;
using TheGame::SpidersChess::Gameplay;
using ZephraEngine::Vector2;

namespace
{

constexpr const char* kName = "basement_chess";
constexpr const char* kType = "basement_spiders_chess";
// Path given to the entry as config_file_name; abort messages quote it, and Restart writes the
// file to the matching data/mini_games/chess.xml.
constexpr const char* kConfigFile = "data\\mini_games\\chess.xml";
// State file holding each chip's cell in chip order, e.g. {1, 6} after gold moves from cell 0 to
// cell 1 and silver stays on 6.
constexpr const char* kStateFile = "SpidersChessState.mgs";
// A move takes a third of a second, a flight 1.1 s.
constexpr int kMoveFrames = 25;
constexpr int kFlightFrames = 75;

// Gold on (0, 0) reaches its slot at (2, 0); silver on (0, 2) its slot at
// (1, 2) once gold no longer guards row 2... gold's column 2 guards (2, 2).
const std::vector<std::string> kBoard = {"G . 1", ". # .", "S 2 ."};

// Centre of a control in absolute coordinates, its position plus half its size; the tests click
// and sample pixels there.
Vector2 Middle(const ZephraEngine::GUIWindow& control)
{
    return control.GetAbsolutePosition() + control.GetSize() * 0.5f;
}

// Fixture whose harness Restart replaces for every configuration or state case.
class SpidersChessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Restart(SpidersChessContent::Config(kBoard, SpidersChessContent::kRook));
    }

    // Destroys the old harness before building the new one. Then it writes the chess texture pack,
    // registers it under Gameplay::kTexturePack, writes the configuration to the path kConfigFile
    // names, and prepares the entry. With named false the entry gets no config_file_name, so
    // opening aborts.
    void Restart(const std::string& config, bool named = true)
    {
        m_harness.reset();
        m_harness = std::make_unique<MiniGameHarness>();
        ASSERT_TRUE(m_harness->Ok());
        WriteTexturePackFiles(m_harness->System().Gui().Gui().Resources().Folder(), "chess",
                              SpidersChessContent::PackLayers(),
                              {SpidersChessContent::PackAtlas()});
        m_harness->System().Keeper().AddTexturePack(
            Gameplay::kTexturePack,
            std::make_unique<GameTools::TexturePack>("packs\\chess.gtp", false));
        m_harness->WriteFile("data/mini_games/chess.xml", config);
        if (named)
            m_harness->Prepare(kName, kType, {{"config_file_name", kConfigFile}});
        else
            m_harness->Prepare(kName, kType);
    }
    void OpenStarted()
    {
        // With the activate variable at "done" before Open, the game is active after one frame;
        // values such as "2" or "x" leave it waiting.
        m_harness->SetVar(Gameplay::kActivateVariable, "done");
        m_harness->Open();
        m_harness->Step();
    }
    Gameplay& Game() { return m_harness->GameAs<Gameplay>(); }
    void ClickChip(int chip)
    {
        // Clicks the middle of the chip's sprite control, where the chip is drawn.
        const Vector2 at = Middle(*Game().GetChip(chip).sprite->GetControl());
        m_harness->Click(at.x, at.y);
    }
    void ClickCell(int cell)
    {
        // Clicks the middle of the cell view's click area.
        const Vector2 at = Middle(*Game().GetCellView(cell).clickArea);
        m_harness->Click(at.x, at.y);
    }
    // The chip window's own position, compared with CellPlace to see where a chip is drawn, while
    // CellOf gives where the field holds it.
    Vector2 WindowOf(int chip) { return Game().GetChip(chip).window->GetPosition(); }
    int CellOf(int chip) { return Game().GetField().GetChipCell(chip); }

    std::unique_ptr<MiniGameHarness> m_harness;
};

// Chips are added in list order, so the i-th pair becomes chip i; colour 1 is gold and 2 silver in
// these tests.
Field MakeField(std::uint32_t width, std::uint32_t rows,
                const std::vector<std::pair<int, int>>& chips,
                const SpidersChessContent::Directions& directions)
{
    Field field(width, rows, {directions.begin(), directions.end()});
    for (const auto& [cell, colour] : chips)
        field.AddChip(cell, colour);
    return field;
}

} // namespace

// 4 x 3, rook steps: gold on cell 0, silver on cells 3 and 9.
TEST(SpidersChessField, MarkMovesFindsReachAndAttackersInOrder)
{
    // Cells are numbered row by row, cell = row * 4 + column. Gold on 0 reaches 1 and 2 along row
    // 0, where silver on 3 stops it, and 4 and 8 down column 0. Silver on 3 attacks 2 and 1 to its
    // left and 7 and 11 below; silver on 9 attacks 8, 10 and 11 in its row and 5 and 1 above.
    Field field = MakeField(4, 3, {{0, 1}, {3, 2}, {9, 2}}, SpidersChessContent::kRook);
    field.MarkMoves(0);
    EXPECT_EQ(0, field.GetSelected());
    std::vector<int> reachable;
    std::vector<int> attacked;
    for (int i = 0; i < field.GetCellCount(); ++i)
    {
        if (field.GetCell(i).reachable)
            reachable.push_back(i);
        if (field.GetCell(i).attacked)
            attacked.push_back(i);
    }
    EXPECT_EQ((std::vector<int>{1, 2, 4, 8}), reachable);
    // Silver on 3 is stopped by the selected gold before cell 0; nothing
    // wraps from the last column into the next row (cell 4).
    EXPECT_EQ((std::vector<int>{1, 2, 5, 7, 8, 10, 11}), attacked);
    // attackers lists the cells of the chips that attack a cell: cell 1 lies on silver 3's row and
    // on silver 9's column.
    EXPECT_EQ((std::vector<std::int32_t>{3, 9}), field.GetCell(1).attackers);
    EXPECT_EQ((std::vector<std::int32_t>{3, 9}), field.GetCell(11).attackers);
    EXPECT_EQ((std::vector<std::int32_t>{9}), field.GetCell(8).attackers);

    // Moving the gold away opens silver 3's line to cell 0.
    field.MoveChip(0, 4);
    field.MarkMoves(4);
    EXPECT_TRUE(field.GetCell(0).attacked);
    EXPECT_FALSE(field.GetCell(4).reachable);
    // A cell can be reachable and attacked at once, as cells 0 and 5 are; MarkMoves marks both and
    // leaves the choice to its caller.
    EXPECT_TRUE(field.GetCell(0).reachable);
    EXPECT_TRUE(field.GetCell(5).reachable);
    EXPECT_TRUE(field.GetCell(6).reachable) << "past the attacked but empty cell 5";
    EXPECT_TRUE(field.GetCell(5).attacked);

    // Steps that leave the field on either side mark nothing.
    Field edges = MakeField(3, 3, {{4, 1}, {0, 2}}, {{-2, 0}, {0, -2}, {2, 0}, {0, 2}, {64, -64}});
    edges.MarkMoves(4);
    for (int i = 0; i < edges.GetCellCount(); ++i)
    {
        EXPECT_FALSE(edges.GetCell(i).reachable) << i;
        EXPECT_EQ(i == 2 || i == 6, edges.GetCell(i).attacked) << i;
    }
}

TEST(SpidersChessField, SolvedWhenEverySlotHoldsItsColour)
{
    Field field = MakeField(3, 1, {{0, 1}, {2, 2}}, SpidersChessContent::kRook);
    // FindSlotCells has to run again after a slot changes, as the second call here does; with no
    // slots the field counts as solved.
    field.FindSlotCells();
    EXPECT_TRUE(field.IsSolved()) << "no slots";
    field.GetCell(1).slot = 1;
    field.FindSlotCells();
    EXPECT_FALSE(field.IsSolved());
    // Chip 1 is silver, so a chip of the wrong colour on cell 1's gold slot leaves the field
    // unsolved.
    field.MoveChip(1, 1);
    EXPECT_FALSE(field.IsSolved()) << "silver on a gold slot";
    field.MoveChip(1, 2);
    field.MoveChip(0, 1);
    EXPECT_TRUE(field.IsSolved());
}

// Skip targets never put two chips on one cell: chips beyond their colour's
// slots stay, and so does a chip whose slot such a chip holds.
TEST(SpidersChessField, SkipTargetsLeaveNoCellTwice)
{
    // targets holds one cell per chip, or Field::kNone for a chip that stays where it is.
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> chips;
        std::vector<int> slots; // per cell of a 5 x 1 field
        std::vector<std::int32_t> targets;
    };
    // Worked case "an extra silver on the gold slot": silver chip 1 takes the only silver slot,
    // cell 3, and silver chip 2 has no slot left, so it stays on cell 4. Cell 4 is the gold slot,
    // so gold chip 0 stays too.
    const Case cases[] = {
        {"one each", {{0, 1}, {1, 2}}, {0, 0, 0, 2, 1}, {4, 3}},
        {"swap", {{3, 1}, {4, 2}}, {0, 0, 0, 2, 1}, {4, 3}},
        {"two golds, one slot", {{0, 1}, {1, 1}}, {0, 0, 0, 0, 1}, {4, Field::kNone}},
        {"an extra silver on the gold slot",
         {{0, 1}, {2, 2}, {4, 2}},
         {0, 0, 0, 2, 1},
         {Field::kNone, 3, Field::kNone}},
        {"slot 3 nobody has", {{0, 1}}, {0, 0, 3, 0, 0}, {Field::kNone}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No directions are given; SkipTargets uses only chips and slots.
        Field field = MakeField(5, 1, c.chips, {});
        for (int i = 0; i < 5; ++i)
            field.GetCell(i).slot = c.slots[i];
        field.FindSlotCells();
        EXPECT_EQ(c.targets, field.SkipTargets());
    }
}

// Thousands of random moves through the rules: one chip per cell, and an
// accepted move never ends on a cell the other colour attacks.
TEST(SpidersChessField, RandomPlayKeepsOneChipPerCellAndNoneAttacked)
{
    // A fixed seed makes every run play the same moves, so a failure repeats.
    std::mt19937 random(115);
    SpidersChessContent::Directions directions = SpidersChessContent::kRook;
    directions.insert(directions.end(), SpidersChessContent::kDiagonal.begin(),
                      SpidersChessContent::kDiagonal.end());
    // Rook steps, diagonals and a {2, 1} jump, on a 6 x 5 field with three golds and three
    // silvers.
    directions.push_back({2, 1});
    Field field = MakeField(6, 5, {{0, 1}, {7, 1}, {14, 1}, {29, 2}, {22, 2}, {15, 2}}, directions);
    std::uniform_int_distribution<int> pick(0, field.GetChipCount() - 1);
    int accepted = 0;
    for (int move = 0; move < 5000; ++move)
    {
        const int chip = pick(random);
        field.MarkMoves(field.GetChipCell(chip));
        std::vector<int> reachable;
        for (int i = 0; i < field.GetCellCount(); ++i)
            if (field.GetCell(i).reachable)
                reachable.push_back(i);
        if (reachable.empty())
            continue;
        const int to =
            reachable[std::uniform_int_distribution<int>(0, int(reachable.size()) - 1)(random)];
        // The test itself skips attacked targets, since MarkMoves marks them reachable as well.
        if (field.GetCell(to).attacked)
            continue;
        field.MoveChip(chip, to);
        ++accepted;
        // Seen from the moved chip, no chip of the other colour attacks it.
        Field check = field;
        check.MarkMoves(to);
        for (const std::int32_t attacker : check.GetCell(to).attackers)
            ADD_FAILURE() << "move " << move << " attacked from " << attacker;
        // Each chip's cell must name that chip back, and no cell may be counted twice.
        std::vector<int> count(field.GetCellCount(), 0);
        for (int c = 0; c < field.GetChipCount(); ++c)
        {
            ASSERT_EQ(c, field.GetCell(field.GetChipCell(c)).chip);
            ASSERT_EQ(1, ++count[field.GetChipCell(c)]);
        }
    }
    // More than 300 of the 5000 tries must be accepted, so the checks ran on a real run of play.
    EXPECT_GT(accepted, 300);
}

TEST_F(SpidersChessTest, ScriptsRevealHiddenChipsAndStartTheGame)
{
    // Chips 0 and 1 start hidden and chip 2 shown, as the counts below confirm.
    Restart(SpidersChessContent::Config({"g s G . ."}, SpidersChessContent::kRook));
    m_harness->Open();
    m_harness->Step();
    EXPECT_FALSE(Game().IsActive());
    EXPECT_FALSE(Game().IsCursorOwner());
    EXPECT_EQ(2u, Game().GetHiddenCount());
    EXPECT_TRUE(Game().GetChip(2).shown);
    // None of these values is "done", so the game stays inactive; after them chip 1 is shown and
    // chip 0 is still hidden.
    for (const char* value : {"2", "7", "0", "x"})
    {
        m_harness->SetVar(Gameplay::kActivateVariable, value);
        m_harness->Step();
    }
    EXPECT_FALSE(Game().GetChip(0).shown);
    EXPECT_TRUE(Game().GetChip(1).shown);
    EXPECT_FALSE(Game().IsActive());
    // Thirty frames finish the fades: alpha 0 for the hidden chip, 1 for the revealed one.
    m_harness->Step(30);
    EXPECT_FLOAT_EQ(0.0f, Game().GetChip(0).window->GetOwnAlpha());
    EXPECT_FLOAT_EQ(1.0f, Game().GetChip(1).window->GetOwnAlpha());
    // No slots: solved on the first active frame.
    m_harness->SetVar(Gameplay::kActivateVariable, "done");
    // One frame with "done" shows the last hidden chip and starts play; with no slots to fill,
    // that same frame completes the game with one call.
    m_harness->Step();
    EXPECT_TRUE(Game().GetChip(0).shown);
    EXPECT_EQ(0u, Game().GetHiddenCount());
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_FALSE(Game().IsActive());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
}

// In kBoard, gold chip 0 stands on cell 0 and silver chip 1 on cell 6; the skip test confirms cell
// 2 as gold's slot and cell 7 as silver's.
TEST_F(SpidersChessTest, AWrongMoveReturnsEveryChipAndAGoodOneSlides)
{
    OpenStarted();
    ASSERT_TRUE(Game().IsActive());
    const Vector2 gold = WindowOf(0);
    const Vector2 silver = WindowOf(1);
    ClickChip(1);
    EXPECT_EQ(1, Game().GetSelectedChip());
    EXPECT_TRUE(Game().GetChip(1).push);
    // (2, 2) lies on gold's column once gold stands on (2, 0); from (0, 0)
    // gold guards (1, 0) and (2, 0) only... silver may not enter row 0.
    EXPECT_TRUE(Game().GetField().GetCell(3).attacked);
    // A click on an attacked cell is refused: silver goes there and back, gold lunges, and after
    // 90 frames both windows are back, silver is still on cell 6 and still selected.
    ClickCell(3);
    EXPECT_EQ(TheGame::SpidersChess::MOTION_THERE_AND_BACK, Game().GetChip(1).motion);
    EXPECT_EQ(TheGame::SpidersChess::MOTION_LUNGE, Game().GetChip(0).motion);
    m_harness->Step(90);
    EXPECT_FLOAT_EQ(gold.x, WindowOf(0).x);
    EXPECT_FLOAT_EQ(gold.y, WindowOf(0).y);
    EXPECT_FLOAT_EQ(silver.x, WindowOf(1).x);
    EXPECT_FLOAT_EQ(silver.y, WindowOf(1).y);
    EXPECT_EQ(6, CellOf(1));
    EXPECT_EQ(1, Game().GetSelectedChip());

    // Gold to its slot; a click on silver while gold slides changes nothing.
    ClickChip(0);
    EXPECT_EQ(0, Game().GetSelectedChip());
    // The field changes at the click; the window reaches the cell only after kMoveFrames.
    ClickCell(2);
    EXPECT_EQ(2, CellOf(0));
    ClickChip(1);
    EXPECT_EQ(0, Game().GetSelectedChip());
    m_harness->Step(kMoveFrames);
    EXPECT_NEAR(Game().CellPlace(2).x, WindowOf(0).x, 1e-3f);
    EXPECT_FALSE(Game().IsCompleted());
    // Silver to its slot solves it.
    ClickChip(1);
    // From cell 2, gold's column attacks 5 and 8 but not 7, so silver may enter its slot.
    ClickCell(7);
    m_harness->Step(kMoveFrames);
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_FALSE(Game().IsActive());
    EXPECT_FALSE(Game().IsCursorOwner());
    // Once the game is solved, gold's light is on.
    EXPECT_TRUE(Game().GetChip(0).light);
    EXPECT_EQ(1u, m_harness->CompleteCalls());
}

TEST_F(SpidersChessTest, ReachableCellsGlow)
{
    OpenStarted();
    ClickChip(0);
    m_harness->MoveTo(500.0f, 500.0f);
    m_harness->Step(30);
    // After 30 frames a reachable cell's selection sprite has settled near half alpha, while an
    // unreachable one stays at 0.
    const float reachable = Game().GetCellView(1).selectionSprite->GetControl()->GetOwnAlpha();
    EXPECT_NEAR(0.5f, reachable, 0.05f);
    EXPECT_EQ(0.0f, Game().GetCellView(8).selectionSprite->GetControl()->GetOwnAlpha());
    // The locked cell 4 has no selection sprite at all.
    EXPECT_EQ(nullptr, Game().GetCellView(4).selectionSprite) << "locked";
    // Draw renders the frame, so System().At can read its pixels.
    m_harness->System().Draw();
    // Half the selection's green over the host's dark grey; the unreachable
    // cell shows the host alone.
    const Vector2 at = Middle(*Game().GetCellView(1).clickArea);
    const std::uint32_t pixel = m_harness->System().At(at.x, at.y);
    EXPECT_NEAR(0x78, (pixel >> 8) & 0xFF, 8) << std::hex << pixel;
    EXPECT_LT(pixel >> 16, 0x30u) << std::hex << pixel;
    EXPECT_EQ(0x101010u, m_harness->System().At(Middle(*Game().GetCellView(8).clickArea).x,
                                                Middle(*Game().GetCellView(8).clickArea).y));
    // The chips show their own colours.
    const std::uint32_t colours[2] = {SpidersChessContent::kGoldColour,
                                      SpidersChessContent::kSilverColour};
    for (int chip = 0; chip < 2; ++chip)
    {
        const Vector2 middle = Middle(*Game().GetChip(chip).sprite->GetControl());
        EXPECT_EQ(colours[chip], m_harness->System().At(middle.x, middle.y)) << chip;
    }
}

// A skip flies each chip to its colour's slot and puts it there on the
// field, so the kept state shows the solution.
TEST_F(SpidersChessTest, ASkipFliesTheChipsToTheSlotsAndStaysSkipped)
{
    OpenStarted();
    // A skip moves both chips on the field at once, to cells 2 and 7, while their windows fly on a
    // curve.
    Game().Complete(true);
    EXPECT_EQ(2, CellOf(0));
    EXPECT_EQ(7, CellOf(1));
    EXPECT_EQ(TheGame::SpidersChess::MOTION_CURVE, Game().GetChip(0).motion);
    // kFlightFrames lets the flight end with silver's window on CellPlace(7).
    m_harness->Step(kFlightFrames);
    EXPECT_NEAR(Game().CellPlace(7).x, WindowOf(1).x, 1e-3f);
    EXPECT_NEAR(Game().CellPlace(7).y, WindowOf(1).y, 1e-3f);
    EXPECT_FALSE(Game().IsActive());
    EXPECT_FALSE(Game().IsCursorOwner());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    EXPECT_EQ(MiniGameStateWriter::IntArray({2, 7}), m_harness->ReadStateFile(kName, kStateFile));
    // Opened again with no frames stepped, the game reports the skip, and the windows already
    // stand on their slots with no new flight.
    m_harness->Open();
    EXPECT_TRUE(Game().WasSkipped());
    EXPECT_EQ(2, CellOf(0));
    EXPECT_NEAR(Game().CellPlace(7).x, WindowOf(1).x, 1e-3f);
}

TEST_F(SpidersChessTest, AMoveSurvivesASaveAndRestart)
{
    OpenStarted();
    ClickChip(0);
    // Gold moves from cell 0 to cell 1.
    ClickCell(1);
    m_harness->Step(kMoveFrames);
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    const std::string saved = m_harness->ReadStateFile(kName, kStateFile);
    EXPECT_EQ(MiniGameStateWriter::IntArray({1, 6}), saved);
    const std::string base = m_harness->ReadStateFile(kName, "base_info.mgs");
    // After a move without a completion, only the second flag is set.
    EXPECT_EQ(MiniGameStateWriter::BaseInfo(false, true, false), base);

    // A fresh harness, given both saved files before opening, restores the move: cell 1 holds chip
    // 0, cell 0 is empty and the window stands at CellPlace(1).
    Restart(SpidersChessContent::Config(kBoard, SpidersChessContent::kRook));
    m_harness->WriteStateFile(kName, "base_info.mgs", base);
    m_harness->WriteStateFile(kName, kStateFile, saved);
    OpenStarted();
    EXPECT_EQ(1, CellOf(0));
    EXPECT_EQ(0, Game().GetField().GetCell(1).chip);
    EXPECT_EQ(Field::kNone, Game().GetField().GetCell(0).chip);
    EXPECT_FLOAT_EQ(Game().CellPlace(1).x, WindowOf(0).x);
}

TEST_F(SpidersChessTest, ADamagedFileKeepsTheStartWithOneError)
{
    m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 1, 0));
    for (const auto& file :
         MiniGameStateWriter::DamagedIntArrays(MiniGameStateWriter::IntArray({1, 6})))
    {
        SCOPED_TRACE(file.name);
        m_harness->WriteStateFile(kName, kStateFile, file.bytes);
        m_harness->ClearLog();
        TheGame::SpidersChess::State state;
        EXPECT_FALSE(state.Load(m_harness->StateFolder(kName)));
        EXPECT_TRUE(state.GetCells().empty());
        EXPECT_EQ(1u, m_harness->CountLines(ZephraEngine::MESSAGE_ERROR));
    }
    // Each list breaks a rule on the 3 x 3 board: {1} is too short, {1, 6, 7} too long, 9 lies
    // past the last cell 8, -1 is below 0, and {6, 6} puts two chips on one cell.
    const std::vector<std::vector<std::int32_t>> invalid = {
        {1}, {1, 6, 7}, {1, 9}, {-1, 6}, {6, 6}};
    for (const auto& cells : invalid)
    {
        SCOPED_TRACE(testing::PrintToString(cells));
        Restart(SpidersChessContent::Config(kBoard, SpidersChessContent::kRook));
        m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 1, 0));
        m_harness->WriteStateFile(kName, kStateFile, MiniGameStateWriter::IntArray(cells));
        m_harness->ClearLog();
        // Every invalid list logs one error, and the chips stay on their start cells 0 and 6.
        OpenStarted();
        EXPECT_EQ(1u, m_harness->CountLines(ZephraEngine::MESSAGE_ERROR));
        EXPECT_EQ(0, CellOf(0));
        EXPECT_EQ(6, CellOf(1));
    }
}

TEST_F(SpidersChessTest, WordsBetweenElementsAreNoCellsOrDirections)
{
    const std::string plain = SpidersChessContent::Config(kBoard, SpidersChessContent::kRook);
    // (reachable, attacked) per cell, with chip 1 selected.
    std::vector<std::pair<bool, bool>> marks[2];
    // The same board is loaded with and without stray words between elements; the size and the
    // marks with silver selected must not differ.
    for (const int stray : {0, 1})
    {
        SCOPED_TRACE(stray);
        Restart(stray != 0 ? ContentKit::WithStrayWords(plain) : plain);
        OpenStarted();
        const Field& field = Game().GetField();
        EXPECT_EQ(3u, field.GetWidth());
        EXPECT_EQ(3u, field.GetRows());
        ClickChip(1);
        for (std::int32_t cell = 0; cell < field.GetCellCount(); ++cell)
            marks[stray].emplace_back(field.GetCell(cell).reachable, field.GetCell(cell).attacked);
    }
    // With silver selected, cell 3 is both reachable and attacked, so the compared marks hold both
    // kinds.
    EXPECT_TRUE(marks[0][3].first && marks[0][3].second);
    EXPECT_EQ(marks[0], marks[1]);
}

TEST_F(SpidersChessTest, ConfigurationFaultsEndTheProgramNamingTheFile)
{
    using SpidersChessContent::Config;
    using SpidersChessContent::kRook;
    const std::string big(64, '.');
    // 65 rows of two cells each, one row over the 64 limit.
    std::vector<std::string> tall(65, ". .");
    struct Case
    {
        std::string config;
        std::wstring fault;
    };
    // Each fault's text must follow the fixed prefix that names the configuration file; e.g. a
    // 2-cell row after a 3-cell first row gives "has row 1 of 2 cells, not 3!".
    const Case cases[] = {
        {Config({". . .", ". ."}, kRook), L"has row 1 of 2 cells, not 3!"},
        {Config({". . .", ". . . ."}, kRook), L"has row 1 of 4 cells, not 3!"},
        {Config(tall, kRook), L"has a field of 2 x 65 cells (at most 64 x 64)!"},
        {Config({". . ."}, {{65, 0}}), L"has a direction 65, 0 (steps -64 to 64)!"},
        {Config({". . ."}, {{0, -65}}), L"has a direction 0, -65 (steps -64 to 64)!"},
        {"<chess><window/><field><r><c chip=\"3\"/></r></field><directions/></chess>",
         L"puts chip 3 on row 0, cell 0 (0 to 2)!"},
        {"<chess><window/><field><r><c chip=\"-1\"/></r></field><directions/></chess>",
         L"puts chip -1 on row 0, cell 0 (0 to 2)!"},
        {"<chess><window/><directions/></chess>", L"has no 'field' element!"},
        {"<chess><window/><field/></chess>", L"has no 'directions' element!"},
        {"<!-- none -->", L"has no root element!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(ZephraEngine::WideToNarrow(c.fault));
        Restart(c.config);
        // AbortMessage runs Open and returns the message the program ended with.
        const std::wstring fatal = SceneTestSystem::AbortMessage([&] { m_harness->Open(); });
        EXPECT_NE(std::wstring::npos,
                  fatal.find(L"configuration 'data\\mini_games\\chess.xml' " + c.fault))
            << ZephraEngine::WideToNarrow(fatal);
    }
    // named false prepares the entry without config_file_name.
    Restart(Config({". . ."}, kRook), false);
    EXPECT_NE(std::wstring::npos, SceneTestSystem::AbortMessage([&] { m_harness->Open(); })
                                      .find(L"has no 'config_file_name'!"));
    // A file that cannot be read ends the program with its own message.
    Restart(Config({". . ."}, kRook));
    m_harness->WriteFile("data/mini_games/chess.xml", "<chess><window>");
    // Only a non-empty message is required here, since the reader's own text is not fixed by this
    // test.
    EXPECT_FALSE(SceneTestSystem::AbortMessage([&] { m_harness->Open(); }).empty());
}
