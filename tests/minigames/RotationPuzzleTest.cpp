/*
 * Tests the rotation puzzle at two levels: its static rules (`Snaps`, `KeepWithin`,
 * `CheckRecords`) are called directly, and the rest drives a whole game through `MiniGameHarness`.
 * For each game, `Restart` builds a fresh harness, writes the texture pack files and the XML
 * configuration, registers the pack and prepares the game under `kName`. After that, a test either
 * calls `Open` to inspect the game before it runs, or calls `Start` to play. Play goes through
 * cursor moves, button holds and frame steps, and the tests then read each piece's window,
 * rotation, angle, animation and level through `Game()`.
 */
#include "game/minigames/RotationPuzzle.h"

#include <algorithm>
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
#include "game/minigames/RotationPuzzleState.h"
#include "tests/support/TexturePackFiles.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"
#include "tests/support/minigames/RotationContent.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"
#include "tools/TexturePack.h"

using namespace TestSupport;
using TheGame::RotationPuzzle::Gameplay;
using ZephraEngine::Vector2;
namespace Content = TestSupport::RotationContent;
namespace Rotation = TheGame::RotationPuzzle;

namespace
{

// The game's name: it is passed to `Prepare`, picks the folder for state files and ends the
// completion variable `_complete_mini_game-turned_pieces`.
constexpr const char* kName = "turned_pieces";
// Handed to the game as `config_file_name`, and expected verbatim in the abort messages of
// `ConfigurationFaultsEndTheProgramNamingTheFile`. `Restart` writes the file itself at the
// forward-slash path.
constexpr const char* kConfigFile = "data\\mini_games\\rotation.xml";
constexpr int kPieces = Content::kPieces;
// The image's middle, from its window.
const Vector2 kMiddle{Content::kImageWidth / 2, Content::kImageHeight / 2};
// Long enough for any turn, snap or flight to end.
constexpr int kSettleFrames = 70;

// Converts the content helper's point into a `Vector2`, so it can be compared with window
// positions and added to offsets.
Vector2 RightPlace(int piece)
{
    const Content::Point at = Content::RightPlace(piece);
    return {at.x, at.y};
}

Vector2 StartPosition(int piece)
{
    const Content::Point at = Content::StartPosition(piece);
    return {at.x, at.y};
}

class RotationPuzzleTest : public testing::Test
{
protected:
    // Every test begins with the default `Spec`; tests that need another configuration call
    // `Restart` again, which throws the first harness away.
    void SetUp() override { Restart(Content::Spec{}); }

    void Restart(const Content::Spec& spec) { Restart(Content::Config(spec)); }
    // The old harness is released before the new one is made, so only one exists at a time.
    // Because this helper returns void, a failed `ASSERT_TRUE` ends only the helper, not the test.
    void Restart(const std::string& config, const char* configFile = kConfigFile)
    {
        m_harness.reset();
        m_harness = std::make_unique<MiniGameHarness>();
        ASSERT_TRUE(m_harness->Ok());
        // The atlas and layer files go into the GUI resources folder first. A pack built from
        // `packs\rotation.gtp` is then registered under `Content::kPackName`, the name the
        // configuration refers to.
        WriteTexturePackFiles(m_harness->System().Gui().Gui().Resources().Folder(), "rotation",
                              Content::PackLayers(), {Content::PackAtlas()});
        m_harness->System().Keeper().AddTexturePack(
            Content::kPackName,
            std::make_unique<GameTools::TexturePack>("packs\\rotation.gtp", false));
        m_harness->WriteFile("data/mini_games/rotation.xml", config);
        // This only prepares the game; nothing is opened until a test calls `Open` or `Start`.
        m_harness->Prepare(kName, "rotation_puzzle_minigame", {{"config_file_name", configFile}});
    }
    void Start()
    {
        // The value "done" both reveals every hidden piece and activates the game, as
        // `TheActivationVariableRevealsHiddenPiecesThenStarts` traces.
        m_harness->SetVar(Content::kActivationVariable, "done");
        m_harness->Open();
        // The frame that opens the game does not run it.
        m_harness->Step();
    }
    Gameplay& Game() { return m_harness->GameAs<Gameplay>(); }
    const Rotation::Piece& Piece(int piece) { return Game().GetPiece(piece); }
    // Adding `kMiddle` to this position gives the middle of the piece's image.
    Vector2 WindowOf(int piece) { return Piece(piece).window->GetPosition(); }
    // Press on the piece's middle, carry it so that its window stands at
    // `to`, and let go.
    void Drag(int piece, const Vector2& to)
    {
        // Press, carry and release each get their own `Step`, so the game sees three separate
        // frames of input rather than one.
        const Vector2 from = WindowOf(piece) + kMiddle;
        m_harness->MoveTo(from.x, from.y);
        m_harness->Hold(true);
        m_harness->Step();
        // The cursor target is shifted by `kMiddle`, so that the window, not the cursor, ends up
        // at `to`.
        m_harness->MoveTo(to.x + kMiddle.x, to.y + kMiddle.y);
        m_harness->Step();
        m_harness->Hold(false);
        m_harness->Step();
    }
    void ClickPiece(int piece)
    {
        // A click has no cursor travel, so on a started game that turns pieces it turns the piece
        // instead of dragging it.
        const Vector2 at = WindowOf(piece) + kMiddle;
        m_harness->Click(at.x, at.y);
    }
    void Place(int piece)
    {
        Drag(piece, RightPlace(piece));
        // Waiting `kSettleFrames` lets the snap animation finish, so callers see the piece in its
        // final state.
        m_harness->Step(kSettleFrames);
    }
    // Drawing levels of the pieces' windows, by piece.
    std::vector<int> Levels()
    {
        // Indexed by piece, not sorted, so a test can read which level each piece holds.
        std::vector<int> levels;
        for (int i = 0; i < kPieces; ++i)
            levels.push_back(Piece(i).window->GetLayer());
        return levels;
    }

    std::unique_ptr<MiniGameHarness> m_harness;
};

} // namespace

// The right place is (100, 400) with a radius of 10. For example, (106, 408) lies sqrt(36 + 64) =
// 10 away and does not snap, while (106, 407.9) is just inside and does; (110, 400) is exactly 10
// away and fails. Any rotation other than 0 fails even at zero distance.
TEST(RotationPuzzleRules, APieceSnapsOnlyUprightAndStrictlyWithinTheRadius)
{
    const struct
    {
        Vector2 at;
        std::int32_t rotation;
        bool snaps;
    } cases[] = {
        {{100.0f, 400.0f}, 0, true},  {{109.9f, 400.0f}, 0, true},  {{110.0f, 400.0f}, 0, false},
        {{106.0f, 408.0f}, 0, false}, {{106.0f, 407.9f}, 0, true},  {{100.0f, 400.0f}, 1, false},
        {{100.0f, 400.0f}, 2, false}, {{100.0f, 400.0f}, 3, false}, {{95.0f, 395.0f}, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << " r" << c.rotation);
        EXPECT_EQ(c.snaps, Gameplay::Snaps(c.at, {100.0f, 400.0f}, c.rotation, 10.0f));
    }
}

TEST(RotationPuzzleRules, AFieldTooNarrowPinsTheLowEdge)
{
    // `KeepWithin` clamps the value into [lo, hi] when the range is ordered.
    EXPECT_EQ(5.0f, Gameplay::KeepWithin(5.0f, 0.0f, 10.0f));
    EXPECT_EQ(0.0f, Gameplay::KeepWithin(-3.0f, 0.0f, 10.0f));
    EXPECT_EQ(10.0f, Gameplay::KeepWithin(12.0f, 0.0f, 10.0f));
    // lo above hi: lo, whichever side the value lies.
    EXPECT_EQ(20.0f, Gameplay::KeepWithin(5.0f, 20.0f, 10.0f));
    EXPECT_EQ(20.0f, Gameplay::KeepWithin(30.0f, 20.0f, 10.0f));
}

// `CheckRecords` returns an empty string for a sound array and a message otherwise. Each record
// reads {placed, rotation, x, y}, as the case names show. The count must equal the piece count
// exactly, placed must be 0 or 1, rotation 0 to 3, and both coordinates finite. Without turning,
// any rotation other than 0 is rejected.
TEST(RotationPuzzleRules, SavedRecordsAreCheckedAgainstThePieces)
{
    using Rotation::PieceRecord;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A negative x passes, so coordinates are checked only for being finite, not for lying in any
    // range.
    const std::vector<PieceRecord> sound = {{1, 0, 1.0f, 2.0f}, {0, 3, -5.0f, 7.0f}};
    EXPECT_EQ(L"", Gameplay::CheckRecords(sound, 2, true));
    const struct
    {
        const char* name;
        std::vector<PieceRecord> records;
        bool needRotation;
    } bad[] = {
        {"one short", {{0, 0, 1.0f, 2.0f}}, true},
        {"one more", {{0, 0, 0.0f, 0.0f}, {0, 0, 0.0f, 0.0f}, {0, 0, 0.0f, 0.0f}}, true},
        {"placed 2", {{2, 0, 1.0f, 2.0f}, {0, 0, 0.0f, 0.0f}}, true},
        {"rotation 4", {{0, 4, 1.0f, 2.0f}, {0, 0, 0.0f, 0.0f}}, true},
        {"rotation -1", {{0, 0, 1.0f, 2.0f}, {0, -1, 0.0f, 0.0f}}, true},
        {"x NaN", {{0, 0, nan, 2.0f}, {0, 0, 0.0f, 0.0f}}, true},
        {"y infinite", {{0, 0, 1.0f, inf}, {0, 0, 0.0f, 0.0f}}, true},
        {"turned without turning", {{0, 0, 1.0f, 2.0f}, {0, 1, 0.0f, 0.0f}}, false},
    };
    for (const auto& c : bad)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NE(L"", Gameplay::CheckRecords(c.records, 2, c.needRotation));
    }
}

// Inspected after `Open` alone, so the game is inactive and the pieces are as configured. Levels
// run 1 to 4 in piece order, and the angle is the rotation times 90, so rotation 3 gives 270.
TEST_F(RotationPuzzleTest, PiecesStartWhereConfiguredAndTurned)
{
    Content::Spec spec;
    spec.pieces[1].startRotation = "3";
    spec.pieces[2].shown = false;
    Restart(spec);
    m_harness->Open();
    ASSERT_EQ(static_cast<std::size_t>(kPieces), Game().GetPieceCount());
    EXPECT_FALSE(Game().IsActive());
    EXPECT_FALSE(Game().IsCursorOwner());
    for (int i = 0; i < kPieces; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(StartPosition(i).x, WindowOf(i).x);
        EXPECT_FLOAT_EQ(StartPosition(i).y, WindowOf(i).y);
        EXPECT_FLOAT_EQ(RightPlace(i).x, Piece(i).rightPlace.x);
        EXPECT_EQ(i + 1, Piece(i).window->GetLayer());
        EXPECT_EQ(i == 1 ? 3 : 0, Piece(i).rotation);
        EXPECT_FLOAT_EQ(i == 1 ? 270.0f : 0.0f, Piece(i).angle);
        EXPECT_EQ(i != 2, Piece(i).shown);
        // The halo sits 5 units out from the image, inside the window.
        EXPECT_FLOAT_EQ(-5.0f, Piece(i).glowSprite->GetPosition().x);
        // The glow and light sprites sit at levels 100 and 101 for every piece, whatever the
        // piece's own level.
        EXPECT_EQ(100, Piece(i).glowSprite->GetControl()->GetLayer());
        EXPECT_EQ(101, Piece(i).lightSprite->GetControl()->GetLayer());
    }

    // Without turning, start_rotation is not even read.
    spec.needRotation = false;
    // An out-of-range value, which would abort in `ConfigurationFaultsEndTheProgramNamingTheFile`,
    // passes here because it is never read.
    spec.pieces[1].startRotation = "9";
    Restart(spec);
    m_harness->Open();
    EXPECT_EQ(0, Piece(1).rotation);
}

// Pieces 0, 2 and 3 start hidden. A number n in the variable reveals the n-th of them counting
// from 1: "2" shows piece 2, and "1 more" is read as 1 and shows piece 0. "4" and "many" reveal
// nothing, and only "done" reveals the rest and activates the game.
TEST_F(RotationPuzzleTest, TheActivationVariableRevealsHiddenPiecesThenStarts)
{
    Content::Spec spec;
    for (int i : {0, 2, 3})
        spec.pieces[i].shown = false;
    Restart(spec);
    m_harness->Open();
    const struct
    {
        const char* value;
        std::vector<bool> shown;
        bool active;
    } steps[] = {
        {"", {false, true, false, false}, false},
        {"2", {false, true, true, false}, false},
        // Beyond the three hidden pieces, and not a number: nothing.
        {"4", {false, true, true, false}, false},
        {"many", {false, true, true, false}, false},
        {"1 more", {true, true, true, false}, false},
        {"done", {true, true, true, true}, true},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.value);
        m_harness->SetVar(Content::kActivationVariable, step.value);
        m_harness->Step();
        for (int i = 0; i < kPieces; ++i)
            EXPECT_EQ(step.shown[i], Piece(i).shown) << i;
        EXPECT_EQ(step.active, Game().IsActive());
    }
    // Twenty frames let the last revealed piece finish fading in to full alpha, and the whole
    // sequence must log no error.
    m_harness->Step(20);
    EXPECT_FLOAT_EQ(1.0f, Piece(3).window->GetOwnAlpha());
    EXPECT_EQ(0u, m_harness->CountLines(ZephraEngine::MESSAGE_ERROR));
}

TEST_F(RotationPuzzleTest, NothingMovesUntilStarted)
{
    m_harness->Open();
    // Before activation, neither a drag nor a click changes a piece.
    Drag(0, RightPlace(0));
    EXPECT_FLOAT_EQ(StartPosition(0).y, WindowOf(0).y);
    ClickPiece(1);
    EXPECT_EQ(0, Piece(1).rotation);
}

// A release within drag_radius of cursor travel turns the piece; further it
// is a drag. Clicks on a piece that is turning, snapping or in place do
// nothing.
TEST_F(RotationPuzzleTest, AShortClickTurnsAndALongerOneDrags)
{
    Start();
    const struct
    {
        float travel;
        bool turns;
    } cases[] = {{0.0f, true}, {5.0f, true}, {6.0f, false}, {40.0f, false}};
    // Each case takes a fresh piece, so every drag starts from an idle, upright piece.
    int piece = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.travel);
        const Vector2 from = WindowOf(piece);
        Drag(piece, from + Vector2{c.travel, 0.0f});
        EXPECT_EQ(c.turns ? 1 : 0, Piece(piece).rotation);
        EXPECT_EQ(c.turns ? Rotation::ANIM_TURNING : Rotation::ANIM_IDLE, Piece(piece).anim);
        m_harness->Step(kSettleFrames);
        EXPECT_FLOAT_EQ(c.turns ? 90.0f : 0.0f, Piece(piece).angle);
        // In both cases the piece stays where it was released; a turn does not undo the cursor
        // travel.
        EXPECT_FLOAT_EQ(from.x + c.travel, WindowOf(piece).x);
        ++piece;
    }

    // A third of a second a turn; four bring it back upright.
    ClickPiece(0);
    m_harness->Step(10);
    EXPECT_EQ(Rotation::ANIM_TURNING, Piece(0).anim);
    // The second click, made while the first turn is still running, still raises the rotation to
    // 2.
    ClickPiece(0);
    EXPECT_EQ(2, Piece(0).rotation);
    m_harness->Step(9);
    EXPECT_EQ(Rotation::ANIM_IDLE, Piece(0).anim);
    for (int turn = 0; turn < 2; ++turn)
    {
        ClickPiece(0);
        m_harness->Step(kSettleFrames);
    }
    // The fourth turn wraps the rotation from 3 back to 0, and the settled angle reads 0, not 360.
    EXPECT_EQ(0, Piece(0).rotation);
    EXPECT_FLOAT_EQ(0.0f, Piece(0).angle);

    // Without turning a click is only a drop where it lies.
    Content::Spec still;
    still.needRotation = false;
    Restart(still);
    Start();
    ClickPiece(0);
    m_harness->Step(kSettleFrames);
    EXPECT_EQ(0, Piece(0).rotation);
}

TEST_F(RotationPuzzleTest, ADraggedPieceStaysInsideTheField)
{
    Content::Spec spec;
    // Read as left, top, right and bottom edges: a window's x is kept in [50, 500 - width] and its
    // y in [100, 450 - height], as the cases below trace.
    spec.battleField = "50 100 500 450";
    // Piece 3 starts outside the field; the field for piece 0 is wide enough.
    Restart(spec);
    Start();
    const struct
    {
        Vector2 to;
        Vector2 kept;
    } cases[] = {
        {{10.0f, 200.0f}, {50.0f, 200.0f}},
        {{480.0f, 200.0f}, {500.0f - Content::kImageWidth, 200.0f}},
        {{200.0f, 20.0f}, {200.0f, 100.0f}},
        {{200.0f, 445.0f}, {200.0f, 450.0f - Content::kImageHeight}},
        {{300.0f, 300.0f}, {300.0f, 300.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
        Drag(0, c.to);
        EXPECT_FLOAT_EQ(c.kept.x, WindowOf(0).x);
        EXPECT_FLOAT_EQ(c.kept.y, WindowOf(0).y);
    }

    // Narrower than the image: pinned to the left and top edges.
    spec.battleField = "50 100 80 110";
    Restart(spec);
    Start();
    Drag(1, {400.0f, 300.0f});
    EXPECT_FLOAT_EQ(50.0f, WindowOf(1).x);
    EXPECT_FLOAT_EQ(100.0f, WindowOf(1).y);
}

TEST_F(RotationPuzzleTest, PlacingEveryPieceCompletesOnceWithPlacedPiecesDrawnLowest)
{
    Start();
    // Off by 6 and 8 units: 10 away, not within the radius.
    Drag(2, RightPlace(2) + Vector2{6.0f, 8.0f});
    EXPECT_FALSE(Piece(2).placed);
    Place(1);
    EXPECT_TRUE(Piece(1).placed);
    EXPECT_EQ(Rotation::ANIM_IN_PLACE, Piece(1).anim);
    EXPECT_FLOAT_EQ(RightPlace(1).x, WindowOf(1).x);
    // The placed piece 1 takes the lowest level, 2. The rest are renumbered densely above it, with
    // piece 2, the last one dragged, on top at 5.
    EXPECT_EQ((std::vector<int>{3, 2, 5, 4}), Levels());
    // In place it cannot be picked up again.
    Drag(1, StartPosition(1));
    EXPECT_FLOAT_EQ(RightPlace(1).y, WindowOf(1).y);
    // The in-place overlay is fully opaque once the snap has settled.
    EXPECT_FLOAT_EQ(1.0f, Piece(1).onPlaceSprite->GetColor().a);

    for (int i : {0, 2, 3})
        Place(i);
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_FALSE(Game().WasSkipped());
    EXPECT_FALSE(Game().IsActive());
    // Completion is reported once and sets the completion variable to "1"; five more frames must
    // not report it again.
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    EXPECT_EQ("1", m_harness->Var("_complete_mini_game-" + std::string(kName)));
    m_harness->Step(5);
    EXPECT_EQ(1u, m_harness->CompleteCalls());
}

TEST_F(RotationPuzzleTest, ATurnedPieceNeverSnaps)
{
    Content::Spec spec;
    spec.pieces[0].startRotation = "1";
    Restart(spec);
    Start();
    Drag(0, RightPlace(0));
    EXPECT_FALSE(Piece(0).placed);
    // The turned piece lands exactly where it was dropped, but it is not placed.
    EXPECT_FLOAT_EQ(RightPlace(0).x, WindowOf(0).x);
    // Three turns later it is upright, and a drop in place snaps.
    for (int turn = 0; turn < 3; ++turn)
    {
        ClickPiece(0);
        m_harness->Step(kSettleFrames);
    }
    // Two units off lies within the radius of 10, so the now-upright piece snaps.
    Drag(0, RightPlace(0) + Vector2{2.0f, 0.0f});
    EXPECT_TRUE(Piece(0).placed);
}

// A skip flies every piece home in a second, turning upright, also the one
// in the player's hand; a restored skipped game shows them in place.
TEST_F(RotationPuzzleTest, ASkipFliesEveryPieceHomeUpright)
{
    Content::Spec spec;
    spec.pieces[3].startRotation = "2";
    Restart(spec);
    Start();
    Place(0);
    const Vector2 from = WindowOf(1) + kMiddle;
    m_harness->MoveTo(from.x, from.y);
    m_harness->Hold(true);
    m_harness->Step();
    ASSERT_EQ(1, Game().GetDragged());
    // `Complete(true)` is the skip: it ends the drag and marks the game skipped.
    Game().Complete(true);
    EXPECT_EQ(-1, Game().GetDragged());
    EXPECT_TRUE(Game().WasSkipped());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    for (int i = 1; i < kPieces; ++i)
        EXPECT_EQ(Rotation::ANIM_FLYING_HOME, Piece(i).anim) << i;
    // Piece 3 starts at rotation 2 (180 degrees) and turns forward to 360 rather than back to 0,
    // so after 30 frames its angle lies between 180 and 360.
    EXPECT_FLOAT_EQ(360.0f, Piece(3).toAngle);
    m_harness->Step(30);
    EXPECT_GT(Piece(3).angle, 180.0f);
    EXPECT_LT(Piece(3).angle, 360.0f);
    m_harness->Hold(false);
    m_harness->Step(40);
    for (int i = 0; i < kPieces; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Rotation::ANIM_IN_PLACE, Piece(i).anim);
        EXPECT_EQ(0, Piece(i).rotation);
        EXPECT_FLOAT_EQ(RightPlace(i).x, WindowOf(i).x);
        EXPECT_FLOAT_EQ(RightPlace(i).y, WindowOf(i).y);
    }
    // A skip leaves the completion variable empty, unlike a solve, which sets it to "1".
    EXPECT_EQ("", m_harness->Var("_complete_mini_game-" + std::string(kName)));

    // Closing and reopening restores the completed, skipped state, with every piece placed.
    m_harness->Close();
    m_harness->Open();
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_TRUE(Game().WasSkipped());
    for (int i = 0; i < kPieces; ++i)
        EXPECT_TRUE(Piece(i).placed) << i;
}

TEST_F(RotationPuzzleTest, AMidPlayPositionSurvivesASaveAndRestart)
{
    Start();
    Place(2);
    Drag(0, {321.0f, 222.0f});
    ClickPiece(3);
    m_harness->Step(kSettleFrames);
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    const auto at = [](int piece) { return StartPosition(piece); };
    // Records come in piece order as {placed, rotation, x, y}: piece 0 where it was dragged, piece
    // 1 untouched, piece 2 placed at home, and piece 3 turned once.
    const std::string expected = MiniGameStateWriter::RotationState({
        {0, 0, 321.0f, 222.0f},
        {0, 0, at(1).x, at(1).y},
        {1, 0, RightPlace(2).x, RightPlace(2).y},
        {0, 1, at(3).x, at(3).y},
    });
    const std::string saved = m_harness->ReadStateFile(kName, "RotationPuzzleState.mgs");
    EXPECT_EQ(expected, saved);

    // The base info is read before `Restart`, because the new harness starts without it. Both
    // files are then written back before `Start` loads them.
    const std::string base = m_harness->ReadStateFile(kName, "base_info.mgs");
    Restart(Content::Spec{});
    m_harness->WriteStateFile(kName, "base_info.mgs", base);
    m_harness->WriteStateFile(kName, "RotationPuzzleState.mgs", saved);
    Start();
    EXPECT_FLOAT_EQ(321.0f, WindowOf(0).x);
    EXPECT_TRUE(Piece(2).placed);
    EXPECT_EQ(Rotation::ANIM_IN_PLACE, Piece(2).anim);
    EXPECT_EQ(1, Piece(3).rotation);
    EXPECT_FLOAT_EQ(90.0f, Piece(3).angle);
    EXPECT_TRUE(Game().IsActive());
    EXPECT_FALSE(Game().IsCompleted());
}

// Every damaged file must be rejected as a whole, with exactly one error line and every piece left
// at its start position.
TEST_F(RotationPuzzleTest, ADamagedFileKeepsTheStartingPositionWithOneError)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<MiniGameStateWriter::RotationPiece> good = {
        {1, 0, 0.0f, 0.0f}, {0, 2, 10.0f, 20.0f}, {0, 0, 30.0f, 40.0f}, {0, 0, 50.0f, 60.0f}};
    const std::string whole = MiniGameStateWriter::RotationState(good);
    // Cut within the count, at the first record, inside one and one short.
    std::vector<MiniGameStateWriter::DamagedFile> damaged;
    // Only the damaged files named after the count, and the cuts at 0, 2, 4, 27 and one byte
    // short, are kept from the writer's full set.
    for (const auto& file :
         MiniGameStateWriter::DamagedRecordArrays(whole, Rotation::State::kRecordSize))
        if (file.name.rfind("count", 0) == 0 || file.name == "cut at 0" ||
            file.name == "cut at 2" || file.name == "cut at 4" || file.name == "cut at 27" ||
            file.name == "cut at " + std::to_string(whole.size() - 1))
            damaged.push_back(file);
    const auto changed = [&good](int piece, const MiniGameStateWriter::RotationPiece& record)
    {
        auto records = good;
        records[static_cast<std::size_t>(piece)] = record;
        return MiniGameStateWriter::RotationState(records);
    };
    damaged.push_back(
        {"three pieces", MiniGameStateWriter::RotationState({good.begin(), good.begin() + 3})});
    damaged.push_back({"placed 2", changed(1, {2, 0, 1.0f, 1.0f})});
    damaged.push_back({"rotation 4", changed(1, {0, 4, 1.0f, 1.0f})});
    damaged.push_back({"x NaN", changed(2, {0, 0, nan, 1.0f})});
    // A single trailing byte is enough for the file to be rejected.
    damaged.push_back({"one byte more", MiniGameStateWriter::RotationState(good) + '\0'});
    for (const auto& file : damaged)
    {
        SCOPED_TRACE(file.name);
        Restart(Content::Spec{});
        m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 1, 0));
        m_harness->WriteStateFile(kName, "RotationPuzzleState.mgs", file.bytes);
        m_harness->ClearLog();
        m_harness->Open();
        EXPECT_EQ(1u, m_harness->CountLines(ZephraEngine::MESSAGE_ERROR));
        for (int i = 0; i < kPieces; ++i)
        {
            EXPECT_FALSE(Piece(i).placed) << i;
            EXPECT_FLOAT_EQ(StartPosition(i).x, WindowOf(i).x) << i;
        }
    }

    // Turned pieces in a file, for a configuration where nothing turns.
    Content::Spec still;
    still.needRotation = false;
    Restart(still);
    m_harness->WriteStateFile(kName, "RotationPuzzleState.mgs",
                              MiniGameStateWriter::RotationState(good));
    m_harness->ClearLog();
    m_harness->Open();
    EXPECT_EQ(0, Piece(1).rotation);
    EXPECT_FALSE(Piece(0).placed);
    EXPECT_NE(std::wstring::npos,
              m_harness->FirstLine(ZephraEngine::MESSAGE_ERROR).find(L"turned"));
}

// `omit` drops the named element and `rotation` replaces piece 0's start rotation. Messages count
// pieces from 1, so piece 0 is reported as "piece 1".
TEST_F(RotationPuzzleTest, ConfigurationFaultsEndTheProgramNamingTheFile)
{
    const struct
    {
        std::string omit;
        std::string rotation;
        std::wstring fault;
    } cases[] = {
        {"activation_var", "", L"has no 'activation_var' element!"},
        {"battle_field", "", L"has no 'battle_field' element!"},
        {"pieces", "", L"has no 'pieces' element!"},
        {"sounds", "", L"has no 'sounds' element!"},
        {"right_place", "", L"has no 'right_place' element!"},
        {"pack_name", "", L"has no 'pack_name' on 'pieces'!"},
        {"glow", "", L"gives piece 1 no 'glow'!"},
        {"start_position", "", L"gives piece 1 no 'start_position'!"},
        {"", "4", L"gives piece 1 the start_rotation '4', not 0 to 3!"},
        {"", "-1", L"gives piece 1 the start_rotation '-1', not 0 to 3!"},
        {"", "1x", L"gives piece 1 the start_rotation '1x', not 0 to 3!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(ZephraEngine::WideToNarrow(c.fault));
        Content::Spec spec;
        spec.omit = c.omit;
        spec.pieces[0].startRotation = c.rotation;
        Restart(spec);
        // `AbortMessage` runs the lambda and returns the text of the abort it causes.
        const std::wstring fatal = SceneTestSystem::AbortMessage([&] { m_harness->Open(); });
        EXPECT_NE(std::wstring::npos,
                  fatal.find(L"configuration 'data\\mini_games\\rotation.xml' " + c.fault))
            << ZephraEngine::WideToNarrow(fatal);
    }

    // A missing file aborts with the file's own error; no root is a fault.
    Restart(Content::Config({}), "data\\mini_games\\missing.xml");
    EXPECT_NE(std::wstring::npos,
              SceneTestSystem::AbortMessage([&] { m_harness->Open(); }).find(L"missing.xml"));
    Restart("<!-- nothing -->");
    EXPECT_NE(
        std::wstring::npos,
        SceneTestSystem::AbortMessage([&] { m_harness->Open(); }).find(L"has no root element!"));
}

TEST_F(RotationPuzzleTest, APieceAtNinetyDegreesIsDrawnTurned)
{
    Content::Spec spec;
    spec.pieces[0].startRotation = "1";
    Restart(spec);
    Start();
    m_harness->MoveTo(790.0f, 590.0f);
    m_harness->Step();
    m_harness->System().Draw();
    // The 60 x 20 bar about its middle: upright it is wide, turned tall.
    const Vector2 turned = StartPosition(0) + kMiddle;
    const Vector2 upright = StartPosition(1) + kMiddle;
    // The bar is 60 by 20 about its middle, so a point 25 units from the middle lies inside the
    // half-length of 30 but outside the half-width of 10. Piece 0 is turned 90 degrees, so its
    // colour is found below the middle; upright piece 1 has its colour to the side.
    EXPECT_EQ(Content::kImageColour, m_harness->System().At(turned.x, turned.y + 25.0f));
    EXPECT_NE(Content::kImageColour, m_harness->System().At(turned.x + 25.0f, turned.y));
    EXPECT_NE(Content::kImageColour, m_harness->System().At(upright.x, upright.y + 25.0f));
    EXPECT_EQ(Content::kImageColour, m_harness->System().At(upright.x + 25.0f, upright.y));
}

// Seeded drags and clicks through input: rotations stay 0 to 3, placed
// pieces stay home, and after every drop the levels are dense from 2 with
// the placed pieces lowest.
TEST_F(RotationPuzzleTest, RandomPlayKeepsRotationsAndLevelsInOrder)
{
    Content::Spec spec;
    spec.pieces[0].startRotation = "2";
    spec.pieces[2].startRotation = "1";
    Restart(spec);
    Start();
    // The first drop makes the levels dense.
    ClickPiece(1);
    m_harness->Step(kSettleFrames);
    // The fixed seed makes every run replay the same moves.
    std::mt19937 random(4811);
    std::uniform_int_distribution<int> pick(0, kPieces - 1);
    // Action 0 clicks, action 1 drops near the right place, and actions 2 and 3 drop anywhere. A
    // drop near the right place is jittered by up to 15 units per axis, so it may fall inside or
    // outside the snap radius of 10.
    std::uniform_int_distribution<int> action(0, 3);
    std::uniform_real_distribution<float> jitter(-15.0f, 15.0f);
    for (int move = 0; move < 200 && !Game().IsCompleted(); ++move)
    {
        const int piece = pick(random);
        if (Piece(piece).placed)
            continue;
        switch (action(random))
        {
        case 0:
            ClickPiece(piece);
            break;
        case 1:
            Drag(piece, RightPlace(piece) + Vector2{jitter(random), jitter(random)});
            break;
        default:
            // These drops spread x over about 100 to 700 and y over about 100 to 400.
            Drag(piece, {jitter(random) * 20.0f + 400.0f, jitter(random) * 10.0f + 250.0f});
            break;
        }
        // Only every third move settles fully; the others check the invariants while animations
        // are still running.
        m_harness->Step(move % 3 == 0 ? kSettleFrames : 1);
        std::vector<int> levels = Levels();
        int placedCount = 0;
        for (int i = 0; i < kPieces; ++i)
        {
            ASSERT_GE(Piece(i).rotation, 0) << move;
            ASSERT_LE(Piece(i).rotation, 3) << move;
            if (!Piece(i).placed)
                continue;
            ++placedCount;
            // A placed piece may still be snapping, so its position is checked only once it is in
            // place.
            if (Piece(i).anim == Rotation::ANIM_IN_PLACE)
            {
                ASSERT_FLOAT_EQ(RightPlace(i).x, WindowOf(i).x) << move;
            }
        }
        for (int i = 0; i < kPieces; ++i)
            if (Piece(i).placed)
            {
                // With k pieces placed, the placed ones must hold levels 2 to k + 1, below every
                // unplaced piece.
                ASSERT_LT(levels[i], 2 + placedCount) << move;
            }
        // Sorted, the levels must read exactly 2, 3, 4 and 5.
        std::sort(levels.begin(), levels.end());
        for (int i = 0; i < kPieces; ++i)
            ASSERT_EQ(i + 2, levels[i]) << move;
    }
}
