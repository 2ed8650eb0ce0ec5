/*
 * Exercises the ant minigame through the harness. Key presses or held on-screen arrows send the
 * ant sliding over a grid of cells, fog parts frame a clear hole that follows it, and reaching
 * cell (2, 0) wins. Restart builds a fresh harness, and Install gives it the texture pack, the two
 * ant shaders and every layer in Gameplay::kLayers, optionally drawing the fog parts with a flat
 * shader. Press holds a key for exactly one frame and Walk steps until the ant rests. Reopen
 * closes, saves and reloads both state files into a new harness, so saved positions can be
 * compared with live ones.
 */
#include "game/minigames/ColonyOfAntsMinigame.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls_DI8.h"
#include "quests/MiniGameStateBase.h"
#include "tests/support/TexturePackFiles.h"
#include "tests/support/minigames/ColonyOfAntsContent.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"
#include "tests/support/minigames/QuadColour.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"
#include "tools/TexturePack.h"

using namespace TestSupport;
using TheGame::Rect;
using TheGame::ColonyOfAntsMinigame::Gameplay;
using ZephraEngine::Vector2;

namespace
{

constexpr const char* kName = "hallway";
constexpr const char* kType = "university_hallway_ants_minigame";
constexpr const char* kFile = "ColonyOfAnts.mgs";
// Indexed by the key numbers Press takes: 0 left, 1 right, 2 up, 3 down, matching the arrow
// buttons' order.
constexpr const char* kKeys[4] = {"LEFTARROW", "RIGHTARROW", "UPARROW", "DOWNARROW"};
// Used only when Install shades the fog, so draws can tell fog pixels from everything else.
constexpr const char* kFogShader = "test/fog";
constexpr std::uint32_t kFogColour = 0x3060A0;
// Size of the drawn test screen; fog parts are clipped to it before pixels are sampled.
constexpr float kScreenWidth = 800.0f;
constexpr float kScreenHeight = 600.0f;

// With fogShaded the fog parts draw in kFogColour; otherwise every layer is
// plain.
void Install(MiniGameHarness& harness,
             std::vector<std::string> layers = {Gameplay::kLayers.begin(), Gameplay::kLayers.end()},
             bool fogShaded = false)
{
    // The pack files go into the GUI's resource folder and are registered under the name the game
    // loads, so the ant, hole and arrow pictures resolve.
    WriteTexturePackFiles(harness.System().Gui().Gui().Resources().Folder(), "ants_items",
                          ColonyOfAntsContent::PackLayers(), {ColonyOfAntsContent::PackAtlas()});
    harness.System().Keeper().AddTexturePack(
        Gameplay::kTexturePack,
        std::make_unique<GameTools::TexturePack>("packs\\ants_items.gtp", false));
    harness.System().MakeFlatShader(Gameplay::kStayingShader, 0x806040);
    harness.System().MakeFlatShader(Gameplay::kWalkingShader, 0x604080);
    std::vector<std::string> fog;
    // Takes every layer whose name starts with fog_part_ out of the plain list, then re-adds it
    // with the fog shader and a white colour.
    if (fogShaded)
    {
        harness.System().MakeFlatShader(kFogShader, kFogColour);
        std::erase_if(layers,
                      [&fog](const std::string& name)
                      {
                          // rfind from position 0 is a prefix test.
                          if (name.rfind("fog_part_", 0) != 0)
                              return false;
                          fog.push_back(name);
                          return true;
                      });
    }
    harness.AddLayers(layers);
    for (const std::string& name : fog)
        harness.AddLayer(name, {{"shader", kFogShader}, {"color", "1 1 1 1"}});
    harness.Prepare(kName, kType);
}

bool SameCell(const Gameplay::Cell& a, const Gameplay::Cell& b)
{
    return a.x == b.x && a.y == b.y;
}

std::string Text(const Gameplay::Cell& cell)
{
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

class ColonyOfAntsMinigameTest : public testing::Test
{
protected:
    void SetUp() override { Restart(); }

    void Restart()
    {
        m_harness.reset();
        m_harness = std::make_unique<MiniGameHarness>();
        ASSERT_TRUE(m_harness->Ok());
        Install(*m_harness);
    }
    void Open()
    {
        ASSERT_EQ(L"(no abort)", SceneTestSystem::AbortMessage([this] { m_harness->Open(); }));
    }
    Gameplay& Game() { return m_harness->GameAs<Gameplay>(); }
    // The key down for one frame.
    void Press(int key)
    {
        // The key is released after its frame, so the next Step does not see it again.
        m_harness->System().Gui().Input().SetKeyState(kKeys[key], true);
        m_harness->Step();
        m_harness->System().Gui().Input().SetKeyState(kKeys[key], false);
    }
    // Until the ant is at rest.
    void Walk()
    {
        // Capped at 600 frames, so a stuck ant fails the test instead of hanging.
        for (int frame = 0; frame < 600 && Game().IsMoving(); ++frame)
            m_harness->Step();
        m_harness->Step();
    }
    void Reopen()
    {
        // An ASSERT failing here returns from Reopen only.
        m_harness->Close();
        ASSERT_TRUE(m_harness->Save());
        const std::string base = m_harness->ReadStateFile(kName, "base_info.mgs");
        const std::string own = m_harness->ReadStateFile(kName, kFile);
        Restart();
        m_harness->WriteStateFile(kName, "base_info.mgs", base);
        m_harness->WriteStateFile(kName, kFile, own);
        Open();
    }
    void OpenWith(const std::string& own, bool completed = false)
    {
        // Base info is written from the completed flag, and the log is cleared, so warnings
        // counted afterwards come from this Open.
        m_harness->WriteStateFile(kName, "base_info.mgs",
                                  MiniGameStateWriter::BaseInfo(completed, !completed, false));
        m_harness->WriteStateFile(kName, kFile, own);
        m_harness->ClearLog();
        Open();
    }
    // The fog parts and the hole between them cover the play area once.
    void ExpectFogTiles()
    {
        // Parts are left, below, above and right of the hole.
        const std::array<Rect, 4> parts = Gameplay::FogRects(Game().GetPosition());
        float covered = 0.0f;
        for (const Rect& part : parts)
        {
            EXPECT_GE(part.width, 0.0f);
            EXPECT_GE(part.height, 0.0f);
            EXPECT_GE(part.minX, Gameplay::kFogLeft);
            EXPECT_LE(part.maxX, Gameplay::kFogRight);
            EXPECT_GE(part.minY, Gameplay::kFogBottom);
            EXPECT_LE(part.maxY, Gameplay::kFogTop);
            covered += part.width * part.height;
        }
        // The hole runs from the left part's right edge to the right part's left edge, and from
        // the top of the part below to the bottom of the part above; with the four part areas it
        // must add up to the 740 by 529 play area.
        const float holeWidth = parts[3].minX - parts[0].maxX;
        const float holeHeight = parts[2].minY - parts[1].maxY;
        covered += holeWidth * holeHeight;
        EXPECT_NEAR(740.0f * 529.0f, covered, 1.0f);
    }

    std::unique_ptr<MiniGameHarness> m_harness;
};

} // namespace

TEST_F(ColonyOfAntsMinigameTest, AMoveRunsToTheFirstSideOpeningAndAWallOnlyTurns)
{
    Open();
    EXPECT_TRUE(SameCell({14, 0}, Game().GetCell()));
    EXPECT_TRUE(Game().IsCursorOwner());
    // The cell jumps at once to the slide's end, (14, 2), while the ant is still walking there.
    Press(2);
    EXPECT_TRUE(SameCell({14, 2}, Game().GetCell()));
    EXPECT_TRUE(Game().IsMoving());
    // Two cells in 0.6 s.
    m_harness->Step(35);
    EXPECT_TRUE(Game().IsMoving());
    // Two frames more and it rests exactly on the cell centre.
    m_harness->Step(2);
    EXPECT_FALSE(Game().IsMoving());
    const Vector2 centre = Gameplay::CellCenter({14, 2});
    EXPECT_EQ(centre.x, Game().GetPosition().x);
    EXPECT_EQ(centre.y, Game().GetPosition().y);

    // Right of (14, 2) is the edge: the ant only turns.
    Press(1);
    EXPECT_TRUE(SameCell({14, 2}, Game().GetCell()));
    EXPECT_FALSE(Game().IsMoving());
    EXPECT_EQ(Gameplay::kRight, Game().GetDirection());

    // The up button, held, moves it on; over the button the cursor is a
    // finger.
    const ColonyOfAntsContent::Offset corner = ColonyOfAntsContent::ButtonCorner(2);
    // 16 pixels into the up button, whose corner is given as an offset from the ant's centre.
    m_harness->MoveTo(centre.x + corner.x + 16.0f, centre.y + corner.y + 16.0f);
    m_harness->Step();
    EXPECT_EQ("finger", Game().GetCursorName());
    // Held for one frame, the button turns the ant up and starts a move north.
    m_harness->Hold(true);
    m_harness->Step();
    m_harness->Hold(false);
    EXPECT_EQ(Gameplay::kUp, Game().GetDirection());
    EXPECT_GT(Game().GetCell().y, 2);
}

// Quads made in code start transparent black: the ant, the hole and every
// state of the arrows must be coloured to show their pictures.
TEST_F(ColonyOfAntsMinigameTest, TheAntTheHoleAndTheArrowsDrawInTheirOwnColours)
{
    Open();
    m_harness->Step();
    // The two ants and the hole, then each of the four buttons in all three sprite states.
    std::vector<std::pair<std::string, const ZephraEngine::GUIWindow*>> windows = {
        {"staying", Game().GetStaying().GetControl()},
        {"walking", Game().GetWalking().GetControl()},
        {"hole", Game().GetHole().GetControl()}};
    for (int button = 0; button < 4; ++button)
        for (int state = 0; state < 3; ++state)
            windows.emplace_back("button " + std::to_string(button) + " state " +
                                     std::to_string(state),
                                 Game().GetButton(button).sprites[state]->GetControl());
    for (const auto& [name, window] : windows)
    {
        const ZephraEngine::Color colour = QuadColour(*window);
        EXPECT_EQ(1.0f, colour.r) << name;
        EXPECT_EQ(1.0f, colour.g) << name;
        EXPECT_EQ(1.0f, colour.b) << name;
    }
    // At rest the staying ant shows and the walking one is clear.
    EXPECT_EQ(1.0f, Game().GetStaying().GetControl()->GetEffectiveAlpha());
    EXPECT_EQ(0.0f, Game().GetWalking().GetControl()->GetEffectiveAlpha());
    EXPECT_EQ(1.0f, Game().GetHole().GetControl()->GetEffectiveAlpha());
}

TEST_F(ColonyOfAntsMinigameTest, ASlideEndingOnTheColonyWins)
{
    // The saved blob places the ant at (3, 0) facing left, one cell from the colony.
    ColonyOfAntsContent::Blob blob;
    blob.cellX = 3;
    blob.direction = Gameplay::kLeft;
    OpenWith(ColonyOfAntsContent::State(blob));
    ASSERT_TRUE(SameCell({3, 0}, Game().GetCell()));
    // Pressing left moves onto (2, 0), which wins at once, before the walk ends.
    Press(0);
    EXPECT_TRUE(SameCell({2, 0}, Game().GetCell()));
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_FALSE(Game().WasSkipped());
    EXPECT_EQ(Gameplay::kWon, Game().GetPhase());
    EXPECT_FALSE(Game().AreArrowsVisible());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    // The location's cursor comes back at once.
    EXPECT_FALSE(Game().IsCursorOwner());
    EXPECT_EQ("default", Game().GetCursorName());
    // The last walk still finishes.
    Walk();
    const Vector2 centre = Gameplay::CellCenter({2, 0});
    EXPECT_EQ(centre.x, Game().GetPosition().x);

    // A reopened won game keeps the location's cursor and hides the arrows and their containers.
    Reopen();
    EXPECT_EQ(Gameplay::kWon, Game().GetPhase());
    EXPECT_FALSE(Game().IsCursorOwner());
    EXPECT_FALSE(Game().AreArrowsVisible());
    EXPECT_FALSE(Game().GetButton(0).container->IsOwnVisible());
}

TEST_F(ColonyOfAntsMinigameTest, TheSkipWalksTheMarkedPathToTheColony)
{
    Open();
    Press(2);
    // Complete(true) during the up-press walk starts the skip from the starting cell (14, 0).
    m_harness->Game()->Complete(true);
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_TRUE(Game().WasSkipped());
    EXPECT_FALSE(Game().IsCursorOwner());
    EXPECT_FALSE(Game().AreArrowsVisible());
    EXPECT_TRUE(SameCell({14, 0}, Game().GetCell()));
    Gameplay::Cell previous = Game().GetCell();
    for (int frame = 0; frame < 2000 && Game().GetPhase() == Gameplay::kSkipWalk; ++frame)
    {
        m_harness->Step();
        const Gameplay::Cell cell = Game().GetCell();
        if (SameCell(cell, previous))
            continue;
        // One cell a step, over a marked passage.
        EXPECT_EQ(1, std::abs(cell.x - previous.x) + std::abs(cell.y - previous.y)) << Text(cell);
        // Adding two neighbouring cells gives the doubled midpoint of the passage between them;
        // from (14, 0) to (14, 1) this checks (28, 1).
        EXPECT_TRUE(Gameplay::IsPassable(cell.x + previous.x, cell.y + previous.y)) << Text(cell);
        previous = cell;
    }
    // The walk ends on the colony after all kSkipSteps steps, sets the skipped variable and calls
    // complete once.
    EXPECT_EQ(Gameplay::kSkipDone, Game().GetPhase());
    EXPECT_EQ(Gameplay::kSkipSteps, Game().GetSkipStep());
    EXPECT_TRUE(SameCell({2, 0}, Game().GetCell())) << Text(Game().GetCell());
    EXPECT_EQ("1", m_harness->Var(Gameplay::kSkippedVariable));
    EXPECT_EQ(1u, m_harness->CompleteCalls());
}

TEST(ColonyOfAntsMinigame, FogPartsSurroundTheHoleWithinThePlayArea)
{
    const struct
    {
        const char* name;
        Vector2 ant;
        // Left, below, above, right: whether each part has an area.
        bool shown[4];
    } rows[] = {
        {"inside", {500.0f, 450.0f}, {true, true, true, true}},
        {"at the left edge", {200.0f, 450.0f}, {false, true, true, true}},
        {"at the right edge", {800.0f, 450.0f}, {true, true, true, false}},
        {"at the bottom edge", {500.0f, 250.0f}, {true, false, true, true}},
        {"at the top edge", {500.0f, 600.0f}, {true, true, false, true}},
        {"outside on the right", {2000.0f, 450.0f}, {true, false, false, false}},
        {"outside below", {500.0f, -400.0f}, {true, false, true, true}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // FogRects is static, so ant positions are given directly, including points outside the
        // play area.
        const std::array<Rect, 4> parts = Gameplay::FogRects(row.ant);
        float covered = 0.0f;
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(row.shown[i], parts[i].width > 0.0f && parts[i].height > 0.0f) << i;
            EXPECT_GE(parts[i].minX, Gameplay::kFogLeft);
            EXPECT_LE(parts[i].maxX, Gameplay::kFogRight);
            EXPECT_GE(parts[i].minY, Gameplay::kFogBottom);
            EXPECT_LE(parts[i].maxY, Gameplay::kFogTop);
            covered += parts[i].width * parts[i].height;
        }
        // The hole's part of the area fills the rest exactly.
        covered += (parts[3].minX - parts[0].maxX) * (parts[2].minY - parts[1].maxY);
        EXPECT_NEAR(740.0f * 529.0f, covered, 1.0f);
    }
    // Inside: the hole spans from its corner + 2 to + 206 and + 242.
    const std::array<Rect, 4> inside = Gameplay::FogRects({500.0f, 450.0f});
    // Ant (500, 450) puts the hole's corner at (397, 329). Then 397 + 2 = 399 and 397 + 206 = 603
    // bound the hole left and right, and 329 + 2 = 331 and 329 + 242 = 571 bound it below and
    // above.
    EXPECT_EQ(399.0f, inside[0].maxX);
    EXPECT_EQ(603.0f, inside[3].minX);
    EXPECT_EQ(331.0f, inside[1].maxY);
    EXPECT_EQ(571.0f, inside[2].minY);
    // The part below spans only the hole's width: half of 603 - 399 is 102, centred at 501.
    EXPECT_EQ(102.0f, inside[1].halfWidth);
    EXPECT_EQ(501.0f, inside[1].centreX);
}

TEST_F(ColonyOfAntsMinigameTest, AZeroSizedFogPartTurnsNearlyTransparent)
{
    Open();
    // At the start the hole leaves no fog below it and none to its right.
    EXPECT_FLOAT_EQ(0.0001f, Game().GetFogPart(1)->GetOwnAlpha());
    EXPECT_FLOAT_EQ(0.0001f, Game().GetFogPart(3)->GetOwnAlpha());
    const std::array<Rect, 4> parts = Gameplay::FogRects(Game().GetPosition());
    for (const int part : {0, 2})
    {
        EXPECT_EQ(1.0f, Game().GetFogPart(part)->GetOwnAlpha());
        EXPECT_EQ(parts[part].minX, Game().GetFogPart(part)->GetPosition().x);
        EXPECT_EQ(parts[part].height, Game().GetFogPart(part)->GetSize().y);
    }
    const Vector2 hole = Game().GetHole().GetPosition();
    // The hole sits at the ant's position minus (103, 121), the corner from which FogRects
    // measures.
    EXPECT_FLOAT_EQ(Game().GetPosition().x - 103.0f, hole.x);
    EXPECT_FLOAT_EQ(Game().GetPosition().y - 121.0f, hole.y);
}

// Drawn, the fog covers each part and leaves the hole round the ant clear,
// at the start (no fog below or right of the hole) and after a walk.
TEST_F(ColonyOfAntsMinigameTest, TheFogDrawsAroundAClearHoleThatFollowsTheAnt)
{
    // Built by hand because Restart installs the fog unshaded.
    m_harness.reset();
    m_harness = std::make_unique<MiniGameHarness>();
    ASSERT_TRUE(m_harness->Ok());
    Install(*m_harness, {Gameplay::kLayers.begin(), Gameplay::kLayers.end()}, true);
    Open();
    for (int walk = 0; walk < 2; ++walk)
    {
        m_harness->Step();
        m_harness->System().Draw();
        const std::array<Rect, 4> parts = Gameplay::FogRects(Game().GetPosition());
        int drawn = 0;
        for (std::size_t i = 0; i < parts.size(); ++i)
        {
            // What of the part the 800 x 600 test screen shows.
            const Rect& part = parts[i];
            // Fog parts can run past the right or top of the screen, so only their visible span is
            // sampled, and slivers under 2 pixels are skipped.
            const float right = std::min(part.maxX, kScreenWidth);
            const float top = std::min(part.maxY, kScreenHeight);
            if (right - part.minX < 2.0f || top - part.minY < 2.0f)
                continue;
            ++drawn;
            // Samples one pixel in from the lower-left and upper-right corners, and the middle.
            for (const auto& [x, y] :
                 {std::pair{part.minX + 1.0f, part.minY + 1.0f},
                  std::pair{(part.minX + right) / 2.0f, (part.minY + top) / 2.0f},
                  std::pair{right - 1.0f, top - 1.0f}})
                EXPECT_EQ(kFogColour, m_harness->System().At(x, y))
                    << "walk " << walk << " part " << i << " at " << x << ", " << y;
        }
        // At least two parts must be drawn in both positions.
        EXPECT_GE(drawn, 2) << walk;
        // The hole's middle, and just inside each of its sides.
        const float left = parts[0].maxX;
        const float right = parts[3].minX;
        const float bottom = parts[1].maxY;
        const float top = parts[2].minY;
        // Hole samples stay 2 pixels inside its sides, clear of the fog edges.
        for (const auto& [x, y] : {std::pair{(left + right) / 2.0f, (bottom + top) / 2.0f},
                                   std::pair{left + 2.0f, (bottom + top) / 2.0f},
                                   std::pair{(left + right) / 2.0f, top - 2.0f}})
            EXPECT_NE(kFogColour, m_harness->System().At(x, y))
                << "walk " << walk << " hole at " << x << ", " << y;
        // Walks up before the second pass, so the hole must have followed the ant.
        Press(2);
        Walk();
    }
}

TEST_F(ColonyOfAntsMinigameTest, ThePhaseIsLoggedOnChangeAndBlockedInputStopsAll)
{
    m_harness->ClearLog();
    Open();
    m_harness->Step(20);
    // Twenty frames with the phase unchanged log its value only once.
    EXPECT_EQ(1u, m_harness->CountText(L"0"));
    // Update(true) blocks input: even with the up arrow held, the ant stays on (14, 0).
    Game().Update(true);
    m_harness->System().Gui().Input().SetKeyState("UPARROW", true);
    Game().Update(true);
    EXPECT_TRUE(SameCell({14, 0}, Game().GetCell()));
    m_harness->System().Gui().Input().SetKeyState("UPARROW", false);
    m_harness->Game()->Complete(true);
    m_harness->Step(3);
    // The skip's phase change is logged once in the frames that follow.
    EXPECT_EQ(1u, m_harness->CountText(L"1"));
}

TEST_F(ColonyOfAntsMinigameTest, ASavedWalkReopensAtRestOnItsCell)
{
    Open();
    Press(2);
    // Saved ten frames into the walk to (14, 2); reopening puts the ant at rest on that target
    // cell, still facing up, with the arrows shown.
    m_harness->Step(10);
    ASSERT_TRUE(Game().IsMoving());
    Reopen();
    EXPECT_TRUE(SameCell({14, 2}, Game().GetCell()));
    EXPECT_FALSE(Game().IsMoving());
    EXPECT_EQ(Gameplay::kUp, Game().GetDirection());
    EXPECT_EQ(Gameplay::kPlay, Game().GetPhase());
    EXPECT_TRUE(Game().AreArrowsVisible());
    EXPECT_TRUE(Game().GetButton(0).container->IsOwnVisible());
    const Vector2 centre = Gameplay::CellCenter({14, 2});
    EXPECT_EQ(centre.x, Game().GetPosition().x);

    // A skip walk saved half way goes on from its step, arrows hidden.
    m_harness->Game()->Complete(true);
    // 100 frames into the skip walk; the step reached is saved and resumed after reopening.
    m_harness->Step(100);
    const std::int32_t step = Game().GetSkipStep();
    Reopen();
    EXPECT_EQ(Gameplay::kSkipWalk, Game().GetPhase());
    EXPECT_FALSE(Game().IsCursorOwner());
    EXPECT_EQ(step, Game().GetSkipStep());
    EXPECT_FALSE(Game().AreArrowsVisible());
    for (int frame = 0; frame < 2000 && Game().GetPhase() == Gameplay::kSkipWalk; ++frame)
        m_harness->Step();
    EXPECT_TRUE(SameCell({2, 0}, Game().GetCell()));
}

TEST_F(ColonyOfAntsMinigameTest, ADamagedStateIsOneErrorAndTheStartingPosition)
{
    Open();
    // Written once. Each damaged own file is then loaded into a fresh state object and applied
    // with SetState, without reopening.
    m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 1, 0));
    for (const auto& file : ColonyOfAntsContent::DamagedStates())
    {
        SCOPED_TRACE(file.name);
        m_harness->WriteStateFile(kName, kFile, file.bytes);
        m_harness->ClearLog();
        std::unique_ptr<VovizUrozez::MiniGameStateBase> state = Game().CreateState();
        state->Load(m_harness->StateFolder(kName));
        Game().SetState(*state);
        // Any damage resets to the start: (14, 0), playing, facing up, with exactly one warning.
        EXPECT_TRUE(SameCell({14, 0}, Game().GetCell()));
        EXPECT_EQ(Gameplay::kPlay, Game().GetPhase());
        EXPECT_EQ(Gameplay::kUp, Game().GetDirection());
        EXPECT_EQ(1u, m_harness->CountLines(ZephraEngine::MESSAGE_WARNING))
            << ZephraEngine::WideToNarrow(m_harness->FirstLine(ZephraEngine::MESSAGE_WARNING));
        // Stops at the first failing file to keep the output short.
        if (HasFailure())
            return;
    }
    // An empty blob restores the flags only.
    Restart();
    // An empty int array with completed base info gives no warning, a completed game and the ant
    // at the start.
    OpenWith(MiniGameStateWriter::IntArray({}), true);
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_TRUE(SameCell({14, 0}, Game().GetCell()));
    EXPECT_EQ(0u, m_harness->CountLines(ZephraEngine::MESSAGE_WARNING));
}

TEST(ColonyOfAntsMinigame, AMissingLayerIsFatal)
{
    // Drops each required layer in turn and expects Open to abort naming it.
    for (const char* missing : Gameplay::kLayers)
    {
        SCOPED_TRACE(missing);
        MiniGameHarness harness;
        ASSERT_TRUE(harness.Ok());
        std::vector<std::string> layers;
        for (const char* layer : Gameplay::kLayers)
        {
            if (std::string(layer) != missing)
                layers.push_back(layer);
        }
        Install(harness, layers);
        EXPECT_EQ(L"Mini game 'hallway': cannot find layer '" +
                      ZephraEngine::NarrowToWide(missing) + L"'!",
                  SceneTestSystem::AbortMessage([&] { harness.Open(); }));
    }
}

TEST_F(ColonyOfAntsMinigameTest, RandomPlayKeepsTheAntOnTheFloorAndReopensTheSame)
{
    Open();
    // Fixed seed; runs up to 500 moves or until the ant wins.
    std::mt19937 random(106);
    for (int move = 0; move < 500 && !Game().IsCompleted(); ++move)
    {
        Press(static_cast<int>(random() % 4));
        // Zero to 24 frames between presses, so some presses arrive in the middle of a walk.
        m_harness->Step(static_cast<int>(random() % 25));
        const Gameplay::Cell cell = Game().GetCell();
        // The cell is doubled into passage coordinates; every cell the ant reaches must be floor.
        EXPECT_TRUE(Gameplay::IsPassable(2 * cell.x, 2 * cell.y)) << Text(cell);
        ExpectFogTiles();
        // About one move in sixty reopens, which must land at rest on the same cell even when
        // saved in the middle of a walk.
        if (random() % 60 == 0)
        {
            Reopen();
            ASSERT_TRUE(SameCell(cell, Game().GetCell()));
            ASSERT_FALSE(Game().IsMoving());
        }
        if (HasFailure())
            return;
    }
}
