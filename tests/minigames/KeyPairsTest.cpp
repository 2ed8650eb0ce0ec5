/*
 * Drives the key-pairs mini game (Gameplay) through a MiniGameHarness and checks it by clicking
 * the carriage buttons at fixed screen points, stepping frames and then reading sockets, sliders
 * and carriage state. The KeyPairsTest fixture owns one harness, which Restart rebuilds. Game() is
 * usable only once the harness has opened the game. Reopen is how save and load are checked: it
 * closes, saves, copies both state files into a new harness and opens again. ExpectEachFuseOnce is
 * the invariant most tests share: at every moment each fuse number is in exactly one place.
 */
#include "game/minigames/KeyPairs.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "quests/MiniGameStateBase.h"
#include "tests/support/TexturePackFiles.h"
#include "tests/support/minigames/KeyPairsContent.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"
#include "tests/support/minigames/QuadColour.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"
#include "tools/TexturePack.h"

using namespace TestSupport;
using TheGame::KeyPairs::Gameplay;
using TheGame::KeyPairs::Slider;
using ZephraEngine::Vector2;

namespace
{

constexpr const char* kName = "electroboard";
constexpr const char* kType = "sewer_electroboard_key_pairs_minigame";
constexpr const char* kFile = "KeyPairsState.mgs";
// Stands for an empty socket or a null fuse in the vectors that Sockets and Number return, so
// whole boards compare with plain vector equality.
constexpr std::int32_t kNone = Gameplay::kNone;
// A stroke up and down (0.4 s) and a little.
constexpr int kExchangeFrames = 26;
// A carriage move (0.1 s) and a little.
constexpr int kMoveFrames = 8;

// Writes the pack files into the GUI resource folder before the TexturePack that names them is
// created. It gives all four carriage shaders the same flat colour and calls Prepare last, after
// every resource is in place. Passing false leaves out the all-placed layer, which
// AMissingAllPlacedLayerIsFatal relies on.
void Install(MiniGameHarness& harness, bool withAllPlaced = true)
{
    WriteTexturePackFiles(harness.System().Gui().Gui().Resources().Folder(), "key_pairs_items",
                          KeyPairsContent::PackLayers(), {KeyPairsContent::PackAtlas()});
    harness.System().Keeper().AddTexturePack(
        Gameplay::kTexturePack,
        std::make_unique<GameTools::TexturePack>("packs\\key_pairs_items.gtp", false));
    for (const char* shader : {Gameplay::kEmptyShader, Gameplay::kRightShader,
                               Gameplay::kLeftShader, Gameplay::kChangeShader})
        harness.System().MakeFlatShader(shader, 0x303030);
    if (withAllPlaced)
        harness.AddLayers({Gameplay::kAllPlacedLayer});
    harness.Prepare(kName, kType);
}

class KeyPairsTest : public testing::Test
{
protected:
    void SetUp() override { Restart(); }

    void Restart()
    {
        // The old harness is destroyed before the new one is built, so two never exist at once.
        m_harness.reset();
        m_harness = std::make_unique<MiniGameHarness>();
        // ASSERT in a void helper leaves only this helper, not the calling test.
        ASSERT_TRUE(m_harness->Ok());
        Install(*m_harness);
    }
    // Opened with the player's fuses placed.
    void OpenStarted()
    {
        // Set before Open so the game starts active. AbortMessage yields "(no abort)" when Open
        // does not abort.
        m_harness->SetVar(Gameplay::kCanStartVariable, "1");
        ASSERT_EQ(L"(no abort)", SceneTestSystem::AbortMessage([this] { m_harness->Open(); }));
        // One update runs so the game takes in the variable before the test looks.
        m_harness->Step();
    }
    void OpenPlaying()
    {
        OpenStarted();
        ASSERT_TRUE(Game().IsActive());
    }
    Gameplay& Game() { return m_harness->GameAs<Gameplay>(); }
    // Each button's hover area is its lower-left 64 x 64.
    void Right() { m_harness->Click(584.0f, 587.0f); }
    void Left() { m_harness->Click(468.0f, 585.0f); }
    void Change() { m_harness->Click(532.0f, 591.0f); }
    // Lists the fuse number in each socket, in socket order, with kNone for an empty one.
    std::vector<std::int32_t> Sockets()
    {
        std::vector<std::int32_t> fuses;
        for (std::int32_t i = 0; i < Gameplay::kFuses; ++i)
        {
            const TheGame::KeyPairs::Fuse* fuse = Game().GetSocket(i).fuse;
            fuses.push_back(fuse != nullptr ? fuse->number : kNone);
        }
        return fuses;
    }
    static std::int32_t Number(const TheGame::KeyPairs::Fuse* fuse)
    {
        return fuse != nullptr ? fuse->number : kNone;
    }
    // Every fuse in one place, but the one a final stroke pushes back.
    void ExpectEachFuseOnce()
    {
        std::vector<int> places(Gameplay::kFuses);
        for (const std::int32_t fuse : Sockets())
        {
            if (fuse != kNone)
                ++places[static_cast<std::size_t>(fuse)];
        }
        for (const Slider* slider : {&Game().GetCarriage().sliderA, &Game().GetCarriage().sliderB})
        {
            if (slider->carried != nullptr)
                ++places[static_cast<std::size_t>(slider->carried->number)];
            // A fuse being pushed that already sits in its slider's socket is counted there, so
            // counting it again as in work would make it 2.
            const bool pushedBack = slider->socket != nullptr &&
                                    slider->socket->fuse == slider->fuseInWork &&
                                    slider->mode == Slider::kPush;
            if (slider->fuseInWork != nullptr && !pushedBack)
                ++places[static_cast<std::size_t>(slider->fuseInWork->number)];
        }
        EXPECT_EQ(std::vector<int>(Gameplay::kFuses, 1), places);
    }
    // Closed, saved and opened again in a fresh run from the files.
    void Reopen()
    {
        m_harness->Close();
        ASSERT_TRUE(m_harness->Save());
        const std::string base = m_harness->ReadStateFile(kName, "base_info.mgs");
        const std::string own = m_harness->ReadStateFile(kName, kFile);
        Restart();
        m_harness->WriteStateFile(kName, "base_info.mgs", base);
        m_harness->WriteStateFile(kName, kFile, own);
        OpenStarted();
    }
    void OpenWith(const std::string& own)
    {
        m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 0, 0));
        m_harness->WriteStateFile(kName, kFile, own);
        // Clears the log so later warning counts see only what this load writes.
        m_harness->ClearLog();
        OpenPlaying();
    }

    std::unique_ptr<MiniGameHarness> m_harness;
};

} // namespace

TEST_F(KeyPairsTest, ExchangesPullPushAndSwap)
{
    OpenPlaying();
    ASSERT_EQ(KeyPairsContent::kStartSockets, Sockets());
    const Slider& a = Game().GetCarriage().sliderA;
    const Slider& b = Game().GetCarriage().sliderB;

    // Two full sockets: both fuses come out.
    Change();
    m_harness->Step(kExchangeFrames);
    EXPECT_EQ((std::vector<std::int32_t>{kNone, kNone, 4, 2, 3, 0, 7, 1}), Sockets());
    EXPECT_EQ(6, Number(a.carried));
    EXPECT_EQ(5, Number(b.carried));
    // Two empty sockets: both go back in.
    Change();
    m_harness->Step(kExchangeFrames);
    EXPECT_EQ(KeyPairsContent::kStartSockets, Sockets());
    EXPECT_EQ(nullptr, a.carried);
    EXPECT_EQ(nullptr, b.carried);

    // A carried fuse under a full socket swaps; the other pushes into an
    // empty one.
    Change();
    m_harness->Step(kExchangeFrames);
    Right();
    m_harness->Step(kMoveFrames);
    ASSERT_EQ(1, Game().GetCarriage().index);
    Change();
    m_harness->Step(kExchangeFrames);
    EXPECT_EQ((std::vector<std::int32_t>{kNone, 5, 6, 2, 3, 0, 7, 1}), Sockets());
    EXPECT_EQ(4, Number(a.carried));
    EXPECT_EQ(nullptr, b.carried);

    // A dry stroke under an empty socket leaves it empty.
    Left();
    m_harness->Step(kMoveFrames);
    Change();
    m_harness->Step(kExchangeFrames);
    EXPECT_EQ((std::vector<std::int32_t>{kNone, 4, 6, 2, 3, 0, 7, 1}), Sockets());
    EXPECT_EQ(5, Number(a.carried));
    EXPECT_EQ(nullptr, b.carried);
    // Once the full stroke has run, the carriage takes buttons again.
    EXPECT_FALSE(Game().GetCarriage().busy);
    ExpectEachFuseOnce();
}

// The buttons' quads are made in code and start transparent black.
TEST_F(KeyPairsTest, TheCarriageButtonsDrawOpaqueInTheirShadersColours)
{
    OpenPlaying();
    const auto& carriage = Game().GetCarriage();
    for (const ZephraEngine::GUIWindow* button :
         {static_cast<ZephraEngine::GUIWindow*>(carriage.right),
          static_cast<ZephraEngine::GUIWindow*>(carriage.left),
          static_cast<ZephraEngine::GUIWindow*>(carriage.change)})
    {
        const ZephraEngine::Color colour = QuadColour(*button);
        EXPECT_EQ(1.0f, colour.r);
        EXPECT_EQ(1.0f, colour.g);
        EXPECT_EQ(1.0f, colour.b);
        // Alpha must be 1 as well, since a white colour alone would still hide a fully transparent
        // button.
        EXPECT_EQ(1.0f, button->GetEffectiveAlpha());
    }
}

TEST_F(KeyPairsTest, ButtonsKeepTheirLimitsAndTimes)
{
    OpenPlaying();
    const auto& carriage = Game().GetCarriage();
    // At index 0 Left is refused, and no move starts.
    Left();
    m_harness->Step(kMoveFrames);
    EXPECT_EQ(0, carriage.index);
    EXPECT_FALSE(carriage.moving);

    // A move takes 0.1 s: six frames.
    Right();
    m_harness->Step(2);
    EXPECT_TRUE(carriage.moving);
    EXPECT_EQ(0, carriage.index);
    // A second Right during the move leaves the target at 1, one place further, not two.
    Right();
    EXPECT_EQ(1, carriage.target);
    m_harness->Step(1);
    EXPECT_TRUE(carriage.moving);
    m_harness->Step(1);
    EXPECT_FALSE(carriage.moving);
    EXPECT_EQ(1, carriage.index);
    // Six more Right clicks, each given time to finish, must bring the carriage to kLastPosition.
    for (int i = 0; i < 6; ++i)
    {
        Right();
        m_harness->Step(kMoveFrames);
    }
    EXPECT_EQ(Gameplay::kLastPosition, carriage.index);

    // A stroke takes 0.2 s up: the fuse leaves its socket on the twelfth
    // frame, and no button acts until the stroke is down again.
    const std::int32_t above = Sockets()[6];
    Change();
    m_harness->Step(9);
    EXPECT_EQ(above, Sockets()[6]);
    // A click during the stroke is ignored: the index stays and no move starts.
    Left();
    EXPECT_EQ(Gameplay::kLastPosition, carriage.index);
    EXPECT_FALSE(carriage.moving);
    m_harness->Step(2);
    EXPECT_EQ(kNone, Sockets()[6]);
    // At kLastPosition it is slider B that works socket 6.
    EXPECT_EQ(above, Number(carriage.sliderB.fuseInWork));
    // Down again on the 24th frame.
    m_harness->Step(9);
    EXPECT_TRUE(carriage.busy);
    m_harness->Step(1);
    EXPECT_FALSE(carriage.busy);
    EXPECT_EQ(above, Number(carriage.sliderB.carried));
}

TEST_F(KeyPairsTest, TheGameWaitsForThePlayersFuses)
{
    // Opened without the start variable, so the game waits inactive.
    m_harness->Open();
    const auto shown = [this](int fuse)
    { return Game().GetFuse(fuse).sprite->GetControl()->IsOwnVisible(); };
    EXPECT_FALSE(Game().IsActive());
    EXPECT_FALSE(Game().IsCursorOwner());
    for (const int fuse : Gameplay::kPlayerFuses)
        EXPECT_FALSE(shown(fuse)) << fuse;
    // Fuse 1 is not one of the player's and shows from the start.
    EXPECT_TRUE(shown(1));

    for (std::size_t i = 0; i < Gameplay::kPlayerFuses.size(); ++i)
    {
        m_harness->SetVar(Gameplay::kInventoryVariables[i], "1");
        m_harness->Step();
        EXPECT_TRUE(shown(Gameplay::kPlayerFuses[i])) << i;
    }
    // Clearing the second inventory variable hides fuse 4 again, so that fuse depends on that
    // variable.
    m_harness->SetVar(Gameplay::kInventoryVariables[1], "");
    m_harness->Step();
    EXPECT_FALSE(shown(4));
    // Inactive, the buttons do nothing.
    Change();
    EXPECT_FALSE(Game().GetCarriage().busy);

    m_harness->SetVar(Gameplay::kCanStartVariable, "1");
    m_harness->Step();
    // Starting shows every player fuse, even fuse 4, whose variable was cleared.
    EXPECT_TRUE(shown(4));
    EXPECT_TRUE(Game().IsActive());
    EXPECT_TRUE(Game().IsCursorOwner());
    Change();
    // Once active, the click alone makes the carriage busy, with no step needed.
    EXPECT_TRUE(Game().GetCarriage().busy);
}

TEST_F(KeyPairsTest, TheLastFuseCompletesOneUpdateAfterItEnters)
{
    KeyPairsContent::Slider carrying;
    carrying.carried = 7;
    // Sockets 0 to 6 are filled and socket 7 is empty. Slider A carries 7, slider B is empty and
    // the carriage is at index 6.
    OpenWith(KeyPairsContent::State({0, 1, 2, 3, 4, 5, 6, kNone}, carrying, {}, 6));
    ASSERT_EQ(0u, m_harness->CountLines(ZephraEngine::MESSAGE_WARNING));
    // The all-placed picture fades out first.
    m_harness->Step(40);
    EXPECT_EQ(0.0f, Game().GetAllPlacedWindow()->GetOwnAlpha());
    Change();
    // Slider B pushes fuse 6 back into its own socket.
    EXPECT_EQ(6, Number(Game().GetCarriage().sliderB.fuseInWork));
    ExpectEachFuseOnce();
    int frames = 0;
    // The frame bound keeps the loop finite if fuse 7 never arrives, and the ASSERT below then
    // reports it.
    while (Sockets()[7] != 7 && frames++ < 20)
        m_harness->Step();
    ASSERT_EQ(7, Sockets()[7]);
    // Completion is checked on the next update, not on the frame the fuse lands.
    EXPECT_FALSE(Game().IsCompleted());
    m_harness->Step();
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_FALSE(Game().WasSkipped());
    EXPECT_TRUE(Game().IsAllPlaced());
    EXPECT_FALSE(Game().IsActive());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    // The all-placed picture fades in at 2 a second, from the completing
    // frame on.
    m_harness->Step(14);
    // Counting the completing frame, 15 frames at 60 a second is 0.25 s, and 0.25 s at 2 a second
    // is 0.5.
    EXPECT_NEAR(0.5f, Game().GetAllPlacedWindow()->GetOwnAlpha(), 0.02f);
    m_harness->Step(30);
    // Further frames must not call Complete a second time.
    EXPECT_EQ(1u, m_harness->CompleteCalls());
}

TEST_F(KeyPairsTest, ASkipFliesEveryFuseHome)
{
    OpenPlaying();
    Change();
    // On the way down: fuse 6 is in slider A's stroke.
    m_harness->Step(13);
    const Slider& a = Game().GetCarriage().sliderA;
    ASSERT_EQ(6, Number(a.fuseInWork));
    const Vector2 holder =
        a.holder->GetAbsolutePosition() - Game().GetWindow()->GetParent()->GetAbsolutePosition();
    // Complete(true) is a skip. It starts one flight per fuse, and the fuse in the stroke starts
    // from its slider's holder.
    m_harness->Game()->Complete(true);
    EXPECT_TRUE(Game().WasSkipped());
    ASSERT_EQ(8u, Game().GetFlights().size());
    EXPECT_EQ(holder.x, Game().GetFlights()[6].start.x);
    EXPECT_EQ(holder.y, Game().GetFlights()[6].start.y);
    // Saved solved at once.
    EXPECT_EQ((std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7}), Sockets());
    EXPECT_EQ(nullptr, a.fuseInWork);

    // After half a second each fuse is at its curve's middle: half way
    // between start and home, pushed 50 to the right.
    m_harness->Step(30);
    for (const auto& flight : Game().GetFlights())
    {
        const Vector2 at = flight.fuse->sprite->GetPosition();
        EXPECT_NEAR((flight.start.x + flight.target.x) / 2.0f + 50.0f, at.x, 0.5f);
        EXPECT_NEAR((flight.start.y + flight.target.y) / 2.0f, at.y, 0.5f);
    }
    // A fuse's home is its socket position offset by 10 on both axes.
    const Vector2 home5 = Game().GetSocket(5).position + Vector2{10.0f, 10.0f};
    EXPECT_EQ(home5.x, Game().GetFlights()[5].target.x);
    EXPECT_FALSE(Game().IsAllPlaced());
    // The 30 and 31 frames make 61 in all, about a second. The board counts as all placed only
    // once the flights end.
    m_harness->Step(31);
    EXPECT_TRUE(Game().IsAllPlaced());

    Reopen();
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_TRUE(Game().IsAllPlaced());
    EXPECT_EQ((std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7}), Sockets());
}

TEST_F(KeyPairsTest, AStrokeSavedHalfWayReopensCompleted)
{
    OpenPlaying();
    Right();
    m_harness->Step(kMoveFrames);
    Change();
    m_harness->Step(kExchangeFrames);
    // A carries 4, B carries 6; a swap under sockets 3 and 2, saved at the
    // top of the stroke.
    Right();
    m_harness->Step(kMoveFrames);
    Change();
    // Thirteen frames stop the stroke at its top, while the carriage is still busy.
    m_harness->Step(13);
    ASSERT_TRUE(Game().GetCarriage().busy);
    Reopen();
    // The half-done swap reopens as finished: 6 went into socket 2, 2 came out to slider A, and
    // B's stroke left 4 in socket 3.
    EXPECT_EQ((std::vector<std::int32_t>{5, kNone, 6, 4, 3, 0, 7, 1}), Sockets());
    EXPECT_EQ(2, Number(Game().GetCarriage().sliderA.carried));
    EXPECT_EQ(nullptr, Game().GetCarriage().sliderB.carried);
    EXPECT_EQ(2, Game().GetCarriage().index);
    // Loading leaves no stroke running: the carriage is not busy and each slider is idle with no
    // socket.
    EXPECT_FALSE(Game().GetCarriage().busy);
    for (const Slider* slider : {&Game().GetCarriage().sliderA, &Game().GetCarriage().sliderB})
    {
        EXPECT_EQ(Slider::kIdle, slider->mode);
        EXPECT_EQ(nullptr, slider->socket);
    }
    // The carried fuse hangs from its slider's holder.
    EXPECT_EQ(Game().GetCarriage().sliderA.holder,
              Game().GetFuse(2).sprite->GetControl()->GetParent());
    ExpectEachFuseOnce();
    // Play goes on.
    Change();
    m_harness->Step(kExchangeFrames);
    EXPECT_EQ((std::vector<std::int32_t>{5, kNone, kNone, 2, 3, 0, 7, 1}), Sockets());
    EXPECT_EQ(4, Number(Game().GetCarriage().sliderA.carried));
    EXPECT_EQ(6, Number(Game().GetCarriage().sliderB.carried));
}

TEST_F(KeyPairsTest, ADamagedStateIsOneErrorAndTheStartingPosition)
{
    OpenPlaying();
    // Written once. Every damaged file below is loaded against the same base info.
    m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 1, 0));
    for (const auto& file : KeyPairsContent::DamagedStates())
    {
        SCOPED_TRACE(file.name);
        m_harness->WriteStateFile(kName, kFile, file.bytes);
        m_harness->ClearLog();
        // The state is loaded and applied in place, without Reopen, so each damaged file is tried
        // on the open game.
        std::unique_ptr<VovizUrozez::MiniGameStateBase> state = Game().CreateState();
        state->Load(m_harness->StateFolder(kName));
        Game().SetState(*state);
        EXPECT_EQ(KeyPairsContent::kStartSockets, Sockets());
        EXPECT_EQ(0, Game().GetCarriage().index);
        EXPECT_EQ(nullptr, Game().GetCarriage().sliderA.carried);
        // Each damaged file must give exactly one warning, and the first warning's text is printed
        // on failure.
        EXPECT_EQ(1u, m_harness->CountLines(ZephraEngine::MESSAGE_WARNING))
            << ZephraEngine::WideToNarrow(m_harness->FirstLine(ZephraEngine::MESSAGE_WARNING));
        // Stops at the first file that fails, so later files do not bury its message.
        if (HasFailure())
            return;
    }
    // A missing own file is logged, not fatal; the flags still apply.
    Restart();
    // Only base info is written here. The game's own file is missing, yet the completed and
    // all-placed flags still apply.
    m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(1, 0, 0));
    m_harness->ClearLog();
    EXPECT_EQ(L"(no abort)", SceneTestSystem::AbortMessage([this] { m_harness->Open(); }));
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_TRUE(Game().IsAllPlaced());
    EXPECT_EQ(KeyPairsContent::kStartSockets, Sockets());
}

TEST(KeyPairs, AMissingAllPlacedLayerIsFatal)
{
    MiniGameHarness harness;
    ASSERT_TRUE(harness.Ok());
    Install(harness, false);
    // Opening without the all-placed layer aborts with this exact message.
    EXPECT_EQ(L"Mini game 'electroboard': cannot find layer 'all_placed_copy'!",
              SceneTestSystem::AbortMessage([&] { harness.Open(); }));
}

TEST_F(KeyPairsTest, RandomPlayKeepsEachFuseInOnePlaceAndReopensTheSame)
{
    OpenPlaying();
    // The fixed seed makes the run repeat exactly. Changing how many numbers are drawn, or in what
    // order, changes every later move.
    std::mt19937 random(109);
    for (int move = 0; move < 400 && !Game().IsCompleted(); ++move)
    {
        // Right takes two of four cases, so the carriage tends to travel across the board rather
        // than stay near index 0.
        switch (random() % 4)
        {
        case 0:
            Left();
            break;
        case 1:
        case 2:
            Right();
            break;
        default:
            Change();
            break;
        }
        // Waits 0 to 19 frames, so the next click often lands mid-move or mid-stroke.
        m_harness->Step(static_cast<int>(random() % 20));
        ExpectEachFuseOnce();
        if (random() % 50 == 0)
        {
            // About one move in 50 first waits out a full stroke, so the saved state is at rest
            // and must come back unchanged.
            m_harness->Step(kExchangeFrames);
            const std::vector<std::int32_t> before = Sockets();
            const std::int32_t carriedA = Number(Game().GetCarriage().sliderA.carried);
            const std::int32_t carriedB = Number(Game().GetCarriage().sliderB.carried);
            const std::int32_t index = Game().GetCarriage().index;
            Reopen();
            ASSERT_EQ(before, Sockets());
            ASSERT_EQ(carriedA, Number(Game().GetCarriage().sliderA.carried));
            ASSERT_EQ(carriedB, Number(Game().GetCarriage().sliderB.carried));
            ASSERT_EQ(index, Game().GetCarriage().index);
        }
        else if (random() % 50 == 0)
        {
            // Mid-stroke: whatever the moment, each fuse stays in one place.
            Reopen();
            ExpectEachFuseOnce();
        }
        if (HasFailure())
            return;
    }
}

TEST_F(KeyPairsTest, FusesShowInTheirSockets)
{
    OpenPlaying();
    // Drawn once so the screen can be sampled at each socket.
    m_harness->System().Draw();
    for (std::int32_t i = 0; i < Gameplay::kFuses; ++i)
    {
        // Sockets start at x 338 and lie 48.5 apart. A fuse sits 10 in, and 16 more reaches inside
        // its sprite. For socket 2: 338 + 97 + 26 = 461, at y 254 + 26 = 280.
        const float x = 338.0f + 48.5f * static_cast<float>(i) + 10.0f + 16.0f;
        EXPECT_EQ(KeyPairsContent::FuseColour(KeyPairsContent::kStartSockets[i]),
                  m_harness->System().At(x, 254.0f + 10.0f + 16.0f))
            << i;
    }
}
