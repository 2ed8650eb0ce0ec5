/*
 * Tests the element-barrier minigame on two levels. First they check the pure board rules (element
 * completion, solving, block turns and slot offsets) on plain boards. Then they drive the Gameplay
 * object through MiniGameHarness: amulet start, clicks and turn animation timing, skipping, soft
 * reset, blocked input, the saved state file's bytes, rejection of damaged state, and drawn
 * pixels. Each test gets a fresh harness from Restart, then calls Open, Step and Click in frame
 * order. Saved files are moved between harnesses by reading them out and writing them into the
 * next one.
 */
#include "game/minigames/ElementsBarrier.h"

#include <algorithm>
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
#include "tests/support/minigames/ElementsBarrierContent.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;
using namespace TheGame::ElementsBarrier;
using ZephraEngine::Vector2;

namespace
{

// Name under which the harness keeps this minigame's state files; kOwnFile is the game's own file
// beside the shared base_info.mgs.
constexpr const char* kName = "barrier";
constexpr const char* kType = "orsa_barrier_minigame";
constexpr const char* kOwnFile = "ElemBarier.mgs";
// Indices passed to ButtonPoint; the tests below show kAirButton turning block 0 and kWhirligig
// turning block 5.
constexpr int kFireButton = 0;
constexpr int kAirButton = 2;
constexpr int kWhirligig = 4;

// The solved reference board: each slot holds the tile of the same index.
Board Identity()
{
    Board board{};
    for (int s = 0; s < kSlots; ++s)
        board[s] = s;
    return board;
}

TEST(ElementsBarrierRules, TheStartIsUnsolvedAndHomeIsSolvedPerElement)
{
    for (int e = 0; e < kElements; ++e)
    {
        EXPECT_FALSE(IsElementComplete(kStartLayout, e)) << e;
        EXPECT_TRUE(IsElementComplete(Identity(), e)) << e;
    }
    EXPECT_FALSE(IsSolved(kStartLayout));
    EXPECT_TRUE(IsSolved(Identity()));
    // Swapping two tiles of one element inside its quarter still solves it;
    // one tile across quarters spoils both.
    Board swapped = Identity();
    // Slots 0 and 5 are swapped, and the board stays solved per the assertion below.
    std::swap(swapped[0], swapped[5]);
    EXPECT_TRUE(IsSolved(swapped));
    Board crossed = Identity();
    // Slots 1 and 2 sit under different elements (Air and Earth), so both fail while Fire is
    // untouched.
    std::swap(crossed[1], crossed[2]);
    EXPECT_FALSE(IsElementComplete(crossed, kAir));
    EXPECT_FALSE(IsElementComplete(crossed, kEarth));
    EXPECT_TRUE(IsElementComplete(crossed, kFire));
    // The start offsets are the board's.
    for (int s = 0; s < kSlots; ++s)
    {
        // SlotOffset gives the tile's shift from its home, so start offsets are in whole tiles
        // scaled by the 70 by 83 tile size, negated.
        const Vector2 at = SlotOffset(kStartLayout[s], s);
        EXPECT_EQ(-kStartOffsets[s][0] * 70.0f, at.x) << s;
        EXPECT_EQ(-kStartOffsets[s][1] * 83.0f, at.y) << s;
    }
}

TEST(ElementsBarrierRules, RandomTurnsKeepAPermutationAndFourTurnsAreTheIdentity)
{
    // A fixed seed keeps the 5000 random turns the same on every run.
    std::mt19937 random(49);
    Board board = kStartLayout;
    for (int move = 0; move < 5000; ++move)
    {
        const std::int32_t block = kBlocks[random() % kBlocks.size()];
        const Board before = board;
        TurnBlock(board, block);
        ASSERT_TRUE(IsPermutation(board));
        Board again = board;
        // Three more quarter turns after the first must give back the board from before it.
        for (int turn = 0; turn < 3; ++turn)
            TurnBlock(again, block);
        ASSERT_EQ(before, again);
    }
    // The turn moves top-left to bottom-left, clockwise on the board.
    Board one = Identity();
    TurnBlock(one, 5);
    // A block is named by its top-left slot: block 5 covers slots 5, 6, 9 and 10. Traced from the
    // identity board: tile 5 goes to slot 9, 9 to 10, 10 to 6, and 6 to 5.
    EXPECT_EQ((std::array<std::int32_t, 4>{6, 10, 5, 9}),
              (std::array<std::int32_t, 4>{one[5], one[6], one[9], one[10]}));
}

class ElementsBarrierTest : public testing::Test
{
protected:
    void SetUp() override { Restart(); }

    // Builds a new harness with all content layers; sounds turns on play counting for the two game
    // sounds, drawn gives tiles flat colours for pixel checks.
    void Restart(bool sounds = false, bool drawn = false)
    {
        // The old harness is destroyed before the new one is built, so two never exist at once.
        m_harness.reset();
        m_harness = std::make_unique<MiniGameHarness>();
        ASSERT_TRUE(m_harness->Ok());
        if (sounds)
            m_harness->EnableSounds({Gameplay::kRotateSound, Gameplay::kCompleteSound});
        for (auto [path, attributes] : ElementsBarrierContent::Layers())
        {
            // Drawn: each tile a flat colour, its parent at its home on the
            // board (the game places the tile itself by its slot).
            const auto tile = std::find(kTileLayers.begin(), kTileLayers.end(), path);
            if (drawn && tile != kTileLayers.end())
            {
                const int t = static_cast<int>(tile - kTileLayers.begin());
                m_harness->System().MakeFlatShader(path, TileColour(t));
                attributes.push_back({"shader", path});
                attributes.push_back({"color", "1 1 1 1"});
                // The parent layer is named by the path up to its first '/' and added before the
                // tile. Tile 5, for example, sits at 100+70*1, 100+83*1 = 170, 183.
                m_harness->AddLayer(path.substr(0, path.find('/')),
                                    {{"position", std::to_string(kBoardX + 70 * (t % 4)) + " " +
                                                      std::to_string(kBoardY + 83 * (t / 4))},
                                     {"size", "70 83"}});
            }
            m_harness->AddLayer(path, attributes);
        }
        m_harness->Prepare(kName, kType);
    }
    static constexpr int kBoardX = 100;
    static constexpr int kBoardY = 100;
    static std::uint32_t TileColour(int tile)
    {
        // Each channel grows by 8 per tile, so tile 15 gives 0x98B8D8 with no carry between bytes
        // and all 16 colours differ.
        return 0x204060u + static_cast<std::uint32_t>(tile) * 0x080808u;
    }
    // One step after all amulets are fully shown moves the game from waiting to playing.
    void OpenPlaying()
    {
        m_harness->Open();
        ShowAmulets(1.0f);
        m_harness->Step();
        ASSERT_EQ(Gameplay::kPlaying, Game().GetPhase());
    }
    void ShowAmulets(float alpha)
    {
        // The amulets are layer 0 of buttons 0 to 3; the game reads their alpha to decide when to
        // start.
        for (int a = 0; a < 4; ++a)
            Game().GetButtonLayer(a, 0).GetSprite()->SetAlpha(alpha);
    }
    Gameplay& Game() { return m_harness->GameAs<Gameplay>(); }
    void ClickButton(int button)
    {
        const auto [x, y] = ElementsBarrierContent::ButtonPoint(button);
        m_harness->Click(x, y);
    }
    // The base position is relative to its parent, so a tile at its home reads 0, 0.
    Vector2 TileAt(int tile) { return Game().GetTile(tile).base->GetPosition(); }
    // Every tile stands where its slot puts it.
    void ExpectPictureFollowsBoard()
    {
        for (int s = 0; s < kSlots; ++s)
        {
            const int tile = Game().GetBoard()[s];
            const Vector2 want = SlotOffset(tile, s);
            EXPECT_NEAR(want.x, TileAt(tile).x, 0.01f) << "slot " << s;
            EXPECT_NEAR(want.y, TileAt(tile).y, 0.01f) << "slot " << s;
        }
    }
    void RestoreFrom(const ElementsBarrierContent::Blob& blob, bool skipped = false)
    {
        Restart();
        m_harness->WriteStateFile(kName, "base_info.mgs",
                                  MiniGameStateWriter::BaseInfo(false, true, skipped));
        m_harness->WriteStateFile(
            kName, kOwnFile,
            ElementsBarrierContent::StateFile(ElementsBarrierContent::BlobBytes(blob)));
        m_harness->ClearLog();
        m_harness->Open();
    }

    std::unique_ptr<MiniGameHarness> m_harness;
};

TEST_F(ElementsBarrierTest, TheAmuletsStartItAndTheTilesStandByTheStartLayout)
{
    m_harness->Open();
    EXPECT_EQ(Gameplay::kWaiting, Game().GetPhase());
    EXPECT_FALSE(Game().IsActive());
    EXPECT_EQ(kStartLayout, Game().GetBoard());
    ExpectPictureFollowsBoard();
    ShowAmulets(0.6f);
    // An alpha of 0.6 keeps it waiting over three frames, while 0.61 starts it on the next frame.
    m_harness->Step(3);
    EXPECT_EQ(Gameplay::kWaiting, Game().GetPhase());
    ShowAmulets(0.61f);
    m_harness->Step();
    EXPECT_EQ(Gameplay::kPlaying, Game().GetPhase());
    EXPECT_TRUE(Game().IsActive());
    EXPECT_TRUE(Game().IsCursorOwner());
    EXPECT_EQ(1u, m_harness->CountText(L"All 4 amulets inserted"));
}

TEST_F(ElementsBarrierTest, OutsideClicksTurnNothingAndMidTurnClicksAreIgnored)
{
    Restart(true);
    OpenPlaying();
    // An outside click only sounds.
    m_harness->Click(700.0f, 100.0f);
    m_harness->Step(40);
    EXPECT_EQ(Gameplay::kPlaying, Game().GetPhase());
    EXPECT_EQ(kStartLayout, Game().GetBoard());
    // The outside click plays the rotate sound once but leaves the board and phase alone.
    EXPECT_EQ(1u, m_harness->Plays(Gameplay::kRotateSound));

    ClickButton(kWhirligig);
    EXPECT_EQ(Gameplay::kTurning, Game().GetPhase());
    EXPECT_EQ(5, Game().GetTurningBlock());
    EXPECT_EQ(2u, m_harness->Plays(Gameplay::kRotateSound));
    m_harness->Step(5);
    // During a turn this click neither changes the turning block nor plays a sound.
    ClickButton(kFireButton);
    EXPECT_EQ(5, Game().GetTurningBlock());
    m_harness->Step(40);
    EXPECT_EQ(Gameplay::kPlaying, Game().GetPhase());
    Board want = kStartLayout;
    TurnBlock(want, 5);
    EXPECT_EQ(want, Game().GetBoard());
    ExpectPictureFollowsBoard();
    EXPECT_EQ(2u, m_harness->Plays(Gameplay::kRotateSound)) << "the mid-turn click is silent";
    // The complete sound is expected once exactly when the turned board has some element complete,
    // and never otherwise.
    bool anyComplete = false;
    for (int e = 0; e < kElements; ++e)
        anyComplete = anyComplete || IsElementComplete(want, e);
    EXPECT_EQ(anyComplete ? 1u : 0u, m_harness->Plays(Gameplay::kCompleteSound));
}

TEST_F(ElementsBarrierTest, ATurnBowsOutwardAndEndsOnTheSlots)
{
    OpenPlaying();
    const int topLeft = Game().GetBoard()[0];
    const Vector2 start = TileAt(topLeft);
    ClickButton(kAirButton);
    ASSERT_EQ(0, Game().GetTurningBlock());
    // The click's second frame is the first of the turn; 14 more reach
    // half way, the bow's peak.
    m_harness->Step(14);
    // Fifteen frames bring the timer to 0.25, half the turn.
    EXPECT_NEAR(0.25f, Game().GetTimer(), 1e-4f);
    // Half way the tile has gone 41.5, half of the 83 height, down and bowed 14.6447 units left of
    // its start.
    EXPECT_NEAR(start.x - 14.6447f, TileAt(topLeft).x, 0.01f);
    EXPECT_NEAR(start.y + 41.5f, TileAt(topLeft).y, 0.01f);
    // Twenty more frames, 35 in all, finish the turn and leave every tile on its slot.
    m_harness->Step(20);
    ExpectPictureFollowsBoard();
    // Three more turns bring the block back.
    for (int turn = 0; turn < 3; ++turn)
    {
        ClickButton(kAirButton);
        m_harness->Step(35);
    }
    EXPECT_EQ(kStartLayout, Game().GetBoard());
    ExpectPictureFollowsBoard();
}

TEST_F(ElementsBarrierTest, RandomClicksKeepThePictureOnTheBoard)
{
    OpenPlaying();
    std::mt19937 random(119);
    for (int click = 0; click < 200; ++click)
    {
        // Value 5 clicks a point off the board, and each click is followed by 0 to 39 frames, so
        // clicks land both mid-turn and at rest.
        const int button = static_cast<int>(random() % 6);
        if (button == 5)
            m_harness->Click(10.0f, 590.0f);
        else
            ClickButton(button);
        m_harness->Step(static_cast<int>(random() % 40));
        if (Game().GetPhase() == Gameplay::kPlaying)
            ExpectPictureFollowsBoard();
        ASSERT_TRUE(IsPermutation(Game().GetBoard()));
        // The loop ends at the first failure or once a solve has started the finish.
        if (HasFailure() || Game().GetPhase() == Gameplay::kFinishing)
            return;
    }
}

TEST_F(ElementsBarrierTest, ASkipAssemblesHomeWithinThreeQuartersOfASecond)
{
    OpenPlaying();
    // Complete(true) is the skip: the tiles assemble home first, and the game is not completed
    // until that ends.
    Game().Complete(true);
    EXPECT_EQ(Gameplay::kAssembling, Game().GetPhase());
    EXPECT_FALSE(Game().IsCompleted());
    // 46 frames are enough to finish the skip's assembly; after it every tile is home, button 4's
    // layer 0 is fully shown and the cursor is released.
    m_harness->Step(46);
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_TRUE(Game().WasSkipped());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    for (int t = 0; t < kSlots; ++t)
    {
        EXPECT_NEAR(0.0f, TileAt(t).x, 0.01f) << t;
        EXPECT_NEAR(0.0f, TileAt(t).y, 0.01f) << t;
    }
    EXPECT_EQ(1.0f, Game().GetButtonLayer(4, 0).GetControl()->GetOwnAlpha());
    EXPECT_FALSE(Game().IsCursorOwner());
}

TEST_F(ElementsBarrierTest, AGameSkippedToTheEndReopensWithoutAnError)
{
    // One long frame (a slow machine) ends the assembly past the skip's time.
    OpenPlaying();
    Game().Complete(true);
    // 0.8 seconds on the clock go past kSkipTime in a single frame.
    m_harness->System().Gui().Clock().AdvanceNanoseconds(800000000);
    m_harness->Step(5);
    ASSERT_TRUE(Game().IsCompleted());
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    const std::string base = m_harness->ReadStateFile(kName, "base_info.mgs");
    const std::string own = m_harness->ReadStateFile(kName, kOwnFile);
    float timer = 0.0f;
    // The own file keeps the timer as a float at byte 8; even after the long frame it is saved as
    // exactly kSkipTime.
    std::memcpy(&timer, own.data() + 8, 4);
    EXPECT_EQ(Gameplay::kSkipTime, timer);
    Restart();
    m_harness->WriteStateFile(kName, "base_info.mgs", base);
    m_harness->WriteStateFile(kName, kOwnFile, own);
    m_harness->ClearLog();
    m_harness->Open();
    // Reopening that state must log no error and land in the finishing phase with all tiles home.
    EXPECT_EQ(0u, m_harness->CountLines(ZephraEngine::MESSAGE_ERROR));
    EXPECT_EQ(Gameplay::kFinishing, Game().GetPhase());
    EXPECT_TRUE(Game().WasSkipped());
    for (int t = 0; t < kSlots; ++t)
    {
        EXPECT_EQ(0.0f, TileAt(t).x) << t;
        EXPECT_EQ(0.0f, TileAt(t).y) << t;
    }
}

TEST_F(ElementsBarrierTest, ASolveCompletesUnskipped)
{
    // Three turns of the centre block from home: one more solves it.
    ElementsBarrierContent::Blob blob;
    Board board = Identity();
    for (int turn = 0; turn < 3; ++turn)
        TurnBlock(board, 5);
    ASSERT_FALSE(IsSolved(board));
    blob.phase = Gameplay::kPlaying;
    blob.board = board;
    RestoreFrom(blob);
    ExpectPictureFollowsBoard();
    ClickButton(kWhirligig);
    // One click on the whirligig and 35 frames finish the fourth turn, which solves the board.
    m_harness->Step(35);
    EXPECT_TRUE(IsSolved(Game().GetBoard()));
    EXPECT_EQ(Gameplay::kFinishing, Game().GetPhase());
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_FALSE(Game().WasSkipped());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
}

TEST_F(ElementsBarrierTest, ASoftResetLaysTheStartAgain)
{
    OpenPlaying();
    ClickButton(kWhirligig);
    m_harness->Step(40);
    ASSERT_NE(kStartLayout, Game().GetBoard());
    m_harness->ClearLog();
    // The log is cleared first so the reset message is counted once. The amulets stay shown, so
    // one step starts play again.
    Game().SoftReset();
    EXPECT_EQ(kStartLayout, Game().GetBoard());
    ExpectPictureFollowsBoard();
    EXPECT_FALSE(Game().IsActive());
    EXPECT_EQ(Gameplay::kWaiting, Game().GetPhase());
    EXPECT_EQ(1u, m_harness->CountText(L"Reset ElementsBarrier Minigame"));
    m_harness->Step();
    EXPECT_EQ(Gameplay::kPlaying, Game().GetPhase());
}

TEST_F(ElementsBarrierTest, BlockedInputFreezesLightsAndTiles)
{
    OpenPlaying();
    ClickButton(kFireButton);
    m_harness->Step(3);
    // The tile in slot 8 and the timer are taken three frames into the turn started by the fire
    // button.
    const Vector2 before = TileAt(Game().GetBoard()[8]);
    const float timer = Game().GetTimer();
    m_harness->BlockInput(true);
    const auto [x, y] = ElementsBarrierContent::ButtonPoint(kWhirligig);
    m_harness->MoveTo(x, y);
    // With input blocked, 20 frames move neither the timer nor the tile, and hovering the
    // whirligig leaves its light (layer 1) dark.
    m_harness->Step(20);
    EXPECT_EQ(timer, Game().GetTimer());
    EXPECT_EQ(before.x, TileAt(Game().GetBoard()[8]).x);
    EXPECT_EQ(0.0f, Game().GetButtonLayer(kWhirligig, 1).GetControl()->GetOwnAlpha());
    m_harness->BlockInput(false);
    // The cursor still rests on the whirligig, so once input is unblocked the light fades in above
    // 0.9.
    m_harness->Step(40);
    EXPECT_GT(Game().GetButtonLayer(kWhirligig, 1).GetControl()->GetOwnAlpha(), 0.9f);
}

TEST_F(ElementsBarrierTest, ATurnSavedMidwayResumesAfterARestart)
{
    OpenPlaying();
    ClickButton(kWhirligig);
    m_harness->Step(10);
    const Board board = Game().GetBoard();
    std::vector<Vector2> positions;
    for (int t = 0; t < kSlots; ++t)
        positions.push_back(TileAt(t));
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    const std::string base = m_harness->ReadStateFile(kName, "base_info.mgs");
    const std::string own = m_harness->ReadStateFile(kName, kOwnFile);
    // The own file is 116 bytes: StateFile around the 112-byte blob.
    ASSERT_EQ(116u, own.size());
    Restart();
    m_harness->WriteStateFile(kName, "base_info.mgs", base);
    m_harness->WriteStateFile(kName, kOwnFile, own);
    m_harness->ClearLog();
    m_harness->Open();
    EXPECT_EQ(0u, m_harness->CountLines(ZephraEngine::MESSAGE_WARNING));
    EXPECT_EQ(Gameplay::kTurning, Game().GetPhase());
    EXPECT_EQ(board, Game().GetBoard());
    // The open frame moved the turn on by one frame at most.
    for (int t = 0; t < kSlots; ++t)
    {
        // Opening runs one frame, so positions may differ by up to 5 units from those saved.
        EXPECT_NEAR(positions[t].x, TileAt(t).x, 5.0f) << t;
        EXPECT_NEAR(positions[t].y, TileAt(t).y, 5.0f) << t;
    }
    m_harness->Step(40);
    Board want = kStartLayout;
    TurnBlock(want, 5);
    EXPECT_EQ(want, Game().GetBoard());
    ExpectPictureFollowsBoard();
}

TEST_F(ElementsBarrierTest, TheStateFileHasItsByteLayoutAndASkipSurvivesARestart)
{
    OpenPlaying();
    // It closes right after the click, so the saved timer is small but positive.
    ClickButton(kAirButton);
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    const std::string saved = m_harness->ReadStateFile(kName, kOwnFile);
    ASSERT_EQ(116u, saved.size());
    ElementsBarrierContent::Blob blob;
    blob.phase = Gameplay::kTurning;
    // The timer as the turn left it, checked by its range.
    std::memcpy(&blob.timer, saved.data() + 8, 4);
    EXPECT_GT(blob.timer, 0.0f);
    EXPECT_LT(blob.timer, 0.1f);
    blob.block = 0;
    // Block 0 covers slots 0, 1, 4 and 5; the blob stores their tiles' start offsets as x, y pairs
    // in that order.
    const int slots[4] = {0, 1, 4, 5};
    for (int k = 0; k < 4; ++k)
    {
        const Vector2 at = SlotOffset(kStartLayout[slots[k]], slots[k]);
        blob.starts[2 * k] = at.x;
        blob.starts[2 * k + 1] = at.y;
    }
    // Every other byte must match the blob built from these fields, which pins down the whole
    // layout.
    EXPECT_EQ(ElementsBarrierContent::StateFile(ElementsBarrierContent::BlobBytes(blob)), saved);

    // Skipped and saved while assembling: it still completes as skipped.
    m_harness->Open();
    Game().Complete(true);
    m_harness->Step(5);
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    const std::string base = m_harness->ReadStateFile(kName, "base_info.mgs");
    const std::string own = m_harness->ReadStateFile(kName, kOwnFile);
    // The third BaseInfo flag is the skip, written as true after a skip.
    EXPECT_EQ(MiniGameStateWriter::BaseInfo(false, true, true), base);
    Restart();
    m_harness->WriteStateFile(kName, "base_info.mgs", base);
    m_harness->WriteStateFile(kName, kOwnFile, own);
    m_harness->Open();
    // The restored game is still assembling and completes as skipped within 50 frames.
    EXPECT_EQ(Gameplay::kAssembling, Game().GetPhase());
    m_harness->Step(50);
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_TRUE(Game().WasSkipped());
    EXPECT_EQ(0.0f, TileAt(3).x);
}

TEST_F(ElementsBarrierTest, ADamagedStateIsOneErrorAndTheStart)
{
    using ElementsBarrierContent::Blob;
    const std::string whole = ElementsBarrierContent::BlobBytes(Blob{});
    ASSERT_EQ(112u, whole.size());
    std::vector<MiniGameStateWriter::DamagedFile> files;
    // Cuts every 13 bytes from 0 to 104 give nine files shorter than a whole state file.
    for (std::size_t cut = 0; cut < whole.size() + 4; cut += 13)
        files.push_back({"cut at " + std::to_string(cut),
                         ElementsBarrierContent::StateFile(whole).substr(0, cut)});
    // A blob one byte short and one byte long are each wrapped whole, so only the blob size is
    // wrong.
    files.push_back({"111 bytes", ElementsBarrierContent::StateFile(whole.substr(0, 111))});
    files.push_back({"113 bytes", ElementsBarrierContent::StateFile(whole + '\0')});
    // Each case names a fault and a captureless lambda, stored as a plain function pointer, that
    // puts the fault into the blob.
    const struct
    {
        const char* name;
        void (*change)(Blob&);
    } changes[] = {
        {"phase 3", [](Blob& b) { b.phase = 3; }},
        {"phase -1", [](Blob& b) { b.phase = -1; }},
        {"phase 6", [](Blob& b) { b.phase = 6; }},
        {"block 1", [](Blob& b) { b.block = 1; }},
        {"block 16", [](Blob& b) { b.block = 16; }},
        {"tile 16", [](Blob& b) { b.board[3] = 16; }},
        {"tile -1", [](Blob& b) { b.board[0] = -1; }},
        {"a tile twice", [](Blob& b) { b.board[1] = b.board[0]; }},
        {"timer -0.1", [](Blob& b) { b.timer = -0.1f; }},
        {"timer 0.76", [](Blob& b) { b.timer = 0.76f; }},
        {"timer NaN", [](Blob& b) { b.timer = std::numeric_limits<float>::quiet_NaN(); }},
        {"start NaN", [](Blob& b) { b.starts[5] = std::numeric_limits<float>::quiet_NaN(); }},
        {"start infinite", [](Blob& b) { b.starts[0] = std::numeric_limits<float>::infinity(); }},
    };
    for (const auto& change : changes)
    {
        Blob blob;
        // Every change is made to a blob that is otherwise a turn of block 5, so the named field
        // is the only fault.
        blob.phase = Gameplay::kTurning;
        blob.block = 5;
        change.change(blob);
        files.push_back({change.name, ElementsBarrierContent::StateFile(
                                          ElementsBarrierContent::BlobBytes(blob))});
    }
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.name);
        Restart();
        m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 0, 0));
        m_harness->WriteStateFile(kName, kOwnFile, file.bytes);
        m_harness->ClearLog();
        m_harness->Open();
        // Every damaged file must give the untouched start, in the waiting phase, with exactly one
        // warning. The first warning is printed when the count is wrong.
        EXPECT_EQ(Gameplay::kWaiting, Game().GetPhase());
        EXPECT_EQ(kStartLayout, Game().GetBoard());
        ExpectPictureFollowsBoard();
        EXPECT_EQ(1u, m_harness->CountLines(ZephraEngine::MESSAGE_WARNING))
            << ZephraEngine::WideToNarrow(m_harness->FirstLine(ZephraEngine::MESSAGE_WARNING));
        // Stops at the first failing file so one fault does not flood the output.
        if (HasFailure())
            return;
    }
}

TEST_F(ElementsBarrierTest, PixelsShowATileHalfWayOnItsBowOutOfTheBoard)
{
    Restart(false, true);
    OpenPlaying();
    const int topLeft = Game().GetBoard()[0];
    const Vector2 start = Game().GetTile(topLeft).base->GetAbsolutePosition();
    // The start layout's top-left tile is drawn at the board's left edge, kBoardX.
    ASSERT_EQ(static_cast<float>(kBoardX), start.x);
    // Left of the board, level with the tile's middle once it has gone half
    // way down: the bow carries it 14.6 units out.
    const float x = start.x - 10.0f;
    const float y = start.y + 41.5f + 41.5f;
    // Before any turn the probe point left of the board shows 0x101010 while the tile's middle
    // shows its own colour.
    m_harness->System().Draw();
    EXPECT_EQ(0x101010u, m_harness->System().At(x, y));
    EXPECT_EQ(TileColour(topLeft), m_harness->System().At(start.x + 35.0f, start.y + 41.5f));

    ClickButton(kAirButton);
    m_harness->Step(14);
    m_harness->System().Draw();
    // After 14 frames the tile has bowed 14.6 units out, past the probe 10 units left of the
    // board.
    EXPECT_EQ(TileColour(topLeft), m_harness->System().At(x, y));
    m_harness->Step(20);
    m_harness->System().Draw();
    // Once the turn is over the tile is back inside the board and the probe shows 0x101010 again.
    EXPECT_EQ(0x101010u, m_harness->System().At(x, y));
}

} // namespace
