/*
 * Tests the gears minigame end to end through a MiniGameHarness. Install builds flat shaders, a
 * generated config file, the scene layers and the config entry. The fixture then opens the game,
 * lays out the tray layers and drives it with clicks and frame steps, reading the Gameplay
 * object's stage, pins, gears and tray sprites. Restart replaces the whole harness for each new
 * configuration, and SaveAndReopen carries the two state files across such a restart so
 * persistence can be checked. ExpectInvariants checks pin occupancy and speed propagation, and a
 * separate test checks the abort message for each config and layer fault.
 */
#include "game/minigames/GearsMinigame.h"

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "game/minigames/GearsState.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "tests/support/minigames/GearsContent.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"
#include "tools/Sprite2D.h"
#include "tools/XMLNode.h"

using namespace TestSupport;
using TheGame::GearsMinigame::Gameplay;
using TheGame::GearsMinigame::Gear;
using Point = ContentKit::Point;

namespace
{

constexpr const char* kName = "gears";
constexpr const char* kType = "gears_minigame";
constexpr const char* kConfigPath = "data/mini_games/gears.xml";
// Flat colour of the main_gear0 shader; the squeeze test finds the driver's pixels by comparing
// drawn pixels against it.
constexpr std::uint32_t kDriverColour = 0xC08020;

// Holder and panel layers plus two layers for each tray slot 1 to 5, twelve names in all; the
// fault test removes each one in turn and expects an abort naming it.
std::vector<std::string> AllLayers()
{
    std::vector<std::string> layers = {Gameplay::kHolderLayer, Gameplay::kPanelLayer};
    for (int slot = 1; slot <= 5; ++slot)
    {
        layers.push_back("gear_" + std::to_string(slot) + "_01");
        layers.push_back("gear_" + std::to_string(slot) + "_02");
    }
    return layers;
}

// configText empty: no file is written.
void Install(MiniGameHarness& harness, const std::string& configText,
             const std::vector<std::string>& layers = AllLayers(), bool withConfig = true)
{
    // Two main-gear shaders and four variants for each of five loose gears are made before
    // Prepare. Only main_gear0 gets kDriverColour, so a drawn frame can tell the driver apart from
    // every other gear.
    harness.System().MakeFlatShader("gears_minigame/main_gear0", kDriverColour);
    harness.System().MakeFlatShader("gears_minigame/main_gear1", 0x2080C0);
    for (int n = 0; n < 5; ++n)
    {
        const std::string name = "gears_minigame/gear" + std::to_string(n);
        for (const char* part : {"_normal", "_select", "_over", "_shadow"})
            harness.System().MakeFlatShader(name + part, 0x30A030);
    }
    if (!configText.empty())
        harness.WriteFile(kConfigPath, configText);
    harness.AddLayers(layers);
    harness.Prepare(kName, kType);
    // With withConfig false the entry gets no config child, which is the case the last abort in
    // ConfigurationFaultsAbortNamingTheFile expects.
    if (!withConfig)
        return;
    // The node names GearsContent::kConfigFile and is attached under the harness entry with
    // AppendChild.
    auto* config = new GameTools::XMLNode<char>("config", nullptr);
    config->SetAttribute("config_file_name", GearsContent::kConfigFile, true);
    config->AppendChild(&harness.Entry());
}

// The tray slots inside the panel along the bottom; the holder stays
// where the scene put it.
void PlaceLayers(MiniGameHarness& harness)
{
    SceneTools::ScenePlayer& scene = *harness.Game()->GetContext().scenePlayer;
    // The panel is 800 wide by kPanelHeight. Each slot's two layers share its position and a 100 x
    // 80 size, which is why ClickSlot aims at the offset (50, 40).
    scene.GetLayer(Gameplay::kPanelLayer)
        ->GetControl()
        ->SetSize({800.0f, GearsContent::kPanelHeight});
    for (int slot = 1; slot <= 5; ++slot)
    {
        const Point at = GearsContent::TraySlot(slot);
        for (const char* kind : {"_01", "_02"})
        {
            ZephraEngine::GUIWindow& control =
                *scene.GetLayer("gear_" + std::to_string(slot) + kind)->GetControl();
            control.SetPosition({at.x, at.y});
            control.SetSize({100.0f, 80.0f});
        }
    }
}

// Keeps one harness and the config it was built from. Tray slot s holds loose gear s + 1 and its
// tray icon has index s - 1; the tests below rely on both.
class GearsMinigameTest : public testing::Test
{
protected:
    void SetUp() override { Restart(); }

    // The config is stored first so that PinPoint and SaveAndReopen use the same layout. The old
    // harness is destroyed before a new one is made, and a failed Ok() assertion returns only from
    // this helper.
    void Restart(const GearsContent::Config& config = GearsContent::SolvableConfig())
    {
        m_config = config;
        m_harness.reset();
        m_harness = std::make_unique<MiniGameHarness>();
        ASSERT_TRUE(m_harness->Ok());
        Install(*m_harness, GearsContent::ConfigText(config));
    }
    void Open()
    {
        // AbortMessage returns "(no abort)" when opening completes, so any abort fails here and
        // shows its text; one frame is then stepped with the layers in place.
        ASSERT_EQ(L"(no abort)", SceneTestSystem::AbortMessage([this] { m_harness->Open(); }));
        PlaceLayers(*m_harness);
        m_harness->Step();
    }
    Gameplay& Game() { return m_harness->GameAs<Gameplay>(); }
    // Index 0 is the driver and 1 the output; the loose gears follow from 2.
    const Gear& GearAt(int index) { return *Game().GetGears()[static_cast<std::size_t>(index)]; }
    Point PinPoint(int pin) { return m_config.pins[static_cast<std::size_t>(pin)]; }
    void ClickSlot(int slot)
    {
        const Point at = GearsContent::TraySlot(slot);
        // Clicks the centre of the slot's 100 x 80 rectangle.
        m_harness->Click(at.x + 50.0f, at.y + 40.0f);
    }
    // Takes the gear of a tray slot to a pin and waits until it is down.
    void Place(int slot, int pin)
    {
        ClickSlot(slot);
        // Ten frames take the gear through kTake into kFollow, and four more let the drop settle
        // into kIdle. The ASSERTs stop only this helper, not the test.
        m_harness->Step(10);
        ASSERT_EQ(Gameplay::kFollow, Game().GetStage());
        m_harness->Click(PinPoint(pin).x, PinPoint(pin).y);
        m_harness->Step(4);
        ASSERT_EQ(Gameplay::kIdle, Game().GetStage());
    }
    // The gear index on each pin, -1 for none.
    std::vector<std::int32_t> PinGears()
    {
        std::vector<std::int32_t> gears;
        for (const auto& pin : Game().GetPins())
            gears.push_back(pin.gear != nullptr ? pin.gear->index : -1);
        return gears;
    }
    void SaveAndReopen()
    {
        m_harness->Close();
        ASSERT_TRUE(m_harness->Save());
        // The new harness starts with no files, so both state files are read out before Restart
        // and written back before Open. Restart(m_config) keeps the same pins and gears.
        const std::string base = m_harness->ReadStateFile(kName, "base_info.mgs");
        const std::string own = m_harness->ReadStateFile(kName, "Gears_minigame.mgs");
        Restart(m_config);
        m_harness->WriteStateFile(kName, "base_info.mgs", base);
        m_harness->WriteStateFile(kName, "Gears_minigame.mgs", own);
        Open();
    }
    // Each loose gear is on one pin at most; a turning gear other than the
    // driver meshes with a pinned gear whose speed gives it its own.
    void ExpectInvariants()
    {
        // Counts, for each gear index, how many pins hold that gear. Indexes 0 and 1 are the main
        // gears and are left out of the check below.
        std::vector<int> pinsOf(Game().GetGears().size());
        for (const auto& pin : Game().GetPins())
        {
            if (pin.gear != nullptr)
                ++pinsOf[static_cast<std::size_t>(pin.gear->index)];
        }
        for (std::size_t i = 2; i < pinsOf.size(); ++i)
            EXPECT_LE(pinsOf[i], 1) << "gear " << i;
        for (const auto& pin : Game().GetPins())
        {
            const Gear* gear = pin.gear;
            // The driver and still gears need no source of speed.
            if (gear == nullptr || gear->index == 0 || gear->speed == 0.0f)
                continue;
            bool driven = false;
            for (const auto& other : Game().GetPins())
            {
                const Gear* by = other.gear;
                if (by == nullptr || by == gear)
                    continue;
                // Two gears mesh when their centre distance is within 6 of the sum of their radii.
                // The driven speed is minus the source's speed times the radius ratio: a driver at
                // speed s with radius 50 turns a radius-30 gear at -s x 50 / 30.
                const float distance = std::hypot(by->GetCentre().x - gear->GetCentre().x,
                                                  by->GetCentre().y - gear->GetCentre().y);
                const float expected = -by->speed * by->GetRadius() / gear->GetRadius();
                driven =
                    driven || (std::abs(by->GetRadius() + gear->GetRadius() - distance) <= 6.0f &&
                               std::abs(expected - gear->speed) < 0.01f);
            }
            EXPECT_TRUE(driven) << "gear " << gear->index;
        }
    }

    GearsContent::Config m_config;
    std::unique_ptr<MiniGameHarness> m_harness;
};

} // namespace

TEST_F(GearsMinigameTest, GearsMeshWithinSixOfContactAtTheRatioOfTheirRadii)
{
    // Gear 2 (radius 30) on pin 1, straight above the driver (radius 50)
    // on pin 0: contact at 80. y is not squeezed, so the distances are
    // exact.
    const struct
    {
        float distance;
        bool meshes;
    } rows[] = {{80.0f, true}, {86.0f, true}, {74.0f, true}, {86.01f, false}, {73.99f, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.distance);
        GearsContent::Config config = GearsContent::SolvableConfig();
        config.pins[1] = {config.pins[0].x, config.pins[0].y + row.distance};
        // Pivot 33 gives gear 2 the radius 30 that the rows assume.
        config.gears[2].pivot = 33;
        config.gears[3].pivot = GearsContent::kRadius + 3;
        Restart(config);
        Open();
        TheGame::GearsMinigame::GearsState state;
        // Eleven entries, one per pin: the driver is on pin 0, gear 2 on pin 1 and the output on
        // pin 10. SetState lays this board without any clicks.
        state.GetPinGears() = {0, 2, -1, -1, -1, -1, -1, -1, -1, -1, 1};
        Game().SetState(state);
        // A meshing distance gives the ratio speed; otherwise gear 2 stands still. The driver's
        // speed is unchanged either way.
        EXPECT_EQ(row.meshes ? -GearsContent::kDriverSpeed * 50.0f / 30.0f : 0.0f, GearAt(2).speed);
        EXPECT_EQ(GearsContent::kDriverSpeed, GearAt(0).speed);
    }
}

TEST_F(GearsMinigameTest, OnlyTheOutputTurningForwardWins)
{
    // The output's pin moved beside pin 7, five meshes from the driver:
    // the output turns backwards, and the game goes on.
    GearsContent::Config config = GearsContent::SolvableConfig();
    config.pins[10] = {config.pins[7].x, config.pins[7].y - 100.0f};
    Restart(config);
    Open();
    // These are the solution's placements: slot 3 to pin 1, then slots 1, 2, 5 and 4.
    for (const auto& [slot, pin] :
         std::vector<std::pair<int, int>>{{3, 1}, {1, 4}, {2, 5}, {5, 7}, {4, 9}})
        Place(slot, pin);
    // Each mesh flips the sign, so five meshes leave the output running backwards and no win is
    // recorded.
    EXPECT_LT(GearAt(1).speed, 0.0f);
    EXPECT_FALSE(Game().IsCompleted());
    EXPECT_EQ(Gameplay::kIdle, Game().GetStage());
    ExpectInvariants();

    // The solution's chain: six meshes.
    Restart();
    Open();
    for (const auto& [slot, pin] : std::vector<std::pair<int, int>>{{3, 1}, {1, 4}, {2, 5}, {5, 7}})
        Place(slot, pin);
    EXPECT_FALSE(Game().IsCompleted());
    // With four of the five loose gears placed, the output has no source and stands at 0.
    EXPECT_EQ(0.0f, GearAt(1).speed);
    // The last placement is done by hand because Place asserts kIdle, while a win leaves the game
    // in kFinished.
    ClickSlot(4);
    m_harness->Step(10);
    m_harness->Click(PinPoint(9).x, PinPoint(9).y);
    m_harness->Step(4);
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_FALSE(Game().WasSkipped());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    EXPECT_EQ(Gameplay::kFinished, Game().GetStage());
    // Six meshes give an even number of sign flips, so the output turns forward, here at
    // kDriverSpeed within 0.01.
    EXPECT_NEAR(GearsContent::kDriverSpeed, GearAt(1).speed, 0.01f);
    ExpectInvariants();
    // Finished: nothing is picked any more, the gears keep turning.
    const float angle = GearAt(1).angle;
    // A click on pin 9 once the game is finished leaves gear 5 where it is.
    m_harness->Click(PinPoint(9).x, PinPoint(9).y);
    EXPECT_EQ(5, Game().GetPins()[9].gear->index);
    EXPECT_GT(GearAt(1).angle, angle);
}

TEST_F(GearsMinigameTest, TrayGearsAreDraggedHalfSeenAndDropOnTheLowerPinOrBackOnThePanel)
{
    Open();
    // Slot 2 holds gear 3, and the first click enters kTake at once.
    ClickSlot(2);
    EXPECT_EQ(Gameplay::kTake, Game().GetStage());
    EXPECT_EQ(3, Game().GetSelected());
    m_harness->Step(10);
    ASSERT_EQ(Gameplay::kFollow, Game().GetStage());
    // A gear taken from the tray is drawn between 0.5 and 0.8 alpha and on layer 50, while that
    // slot's tray icon is hidden.
    EXPECT_GT(GearAt(3).GetAlpha(), 0.5f);
    EXPECT_LT(GearAt(3).GetAlpha(), 0.8f);
    EXPECT_EQ(0.0f, Game().GetTrayIcon(1).GetSprite()->GetColor().a);
    EXPECT_EQ(50, GearAt(3).normal->GetControl()->GetLayer());

    // Between pins, or on an occupied one: nothing.
    m_harness->Click(400.0f, 400.0f);
    // Pin 0 holds the driver, so a drop there is refused as well.
    m_harness->Click(PinPoint(0).x, PinPoint(0).y);
    EXPECT_EQ(Gameplay::kFollow, Game().GetStage());
    EXPECT_EQ(&GearAt(0), Game().GetPins()[0].gear);

    // Pins 2 and 3 are 20 apart: a drop 10 from each takes pin 2.
    m_harness->Click(310.0f, 480.0f);
    // The drop claims the pin at once, before the settling frames.
    EXPECT_EQ(&GearAt(3), Game().GetPins()[2].gear);
    EXPECT_EQ(nullptr, Game().GetPins()[3].gear);
    m_harness->Step(4);
    EXPECT_EQ(Gameplay::kIdle, Game().GetStage());
    EXPECT_EQ(1.0f, GearAt(3).GetAlpha());
    // Once settled, the gear is fully opaque and back on layer 2.
    EXPECT_EQ(2, GearAt(3).normal->GetControl()->GetLayer());

    // Lifted off again, it is dragged opaque; on the panel it goes back.
    m_harness->Click(300.0f, 480.0f);
    EXPECT_EQ(nullptr, Game().GetPins()[2].gear);
    m_harness->Step();
    EXPECT_EQ(Gameplay::kFollow, Game().GetStage());
    EXPECT_EQ(1.0f, GearAt(3).GetAlpha());
    m_harness->Click(GearsContent::kPanelSpot.x, GearsContent::kPanelSpot.y);
    // A drop on the panel starts kReturn. The tray icon shows again, and its highlight sits near
    // half alpha.
    EXPECT_EQ(Gameplay::kReturn, Game().GetStage());
    EXPECT_EQ(1.0f, Game().GetTrayIcon(1).GetSprite()->GetColor().a);
    EXPECT_NEAR(0.5f, Game().GetTrayHighlight(1).GetSprite()->GetColor().a, 0.1f);
    // No clicks for a second while it fades out.
    ClickSlot(2);
    EXPECT_EQ(Gameplay::kReturn, Game().GetStage());
    // Sixty frames let the return run out.
    m_harness->MoveTo(400.0f, 400.0f);
    m_harness->Step(60);
    EXPECT_EQ(Gameplay::kIdle, Game().GetStage());
    // The returned gear is hidden and nothing stays selected, so the slot can be taken again.
    EXPECT_EQ(0.0f, GearAt(3).GetAlpha());
    EXPECT_EQ(-1, Game().GetSelected());
    ClickSlot(2);
    EXPECT_EQ(Gameplay::kTake, Game().GetStage());
}

TEST_F(GearsMinigameTest, AClickNearTwoPinnedGearsLiftsOnlyTheFirst)
{
    Open();
    Place(1, 2);
    Place(2, 3);
    // (310, 480) is 10 from both pin 2 and pin 3. Only gear 2, on the lower pin, comes up, and
    // gear 3 stays put.
    m_harness->Click(310.0f, 480.0f);
    EXPECT_EQ(2, Game().GetSelected());
    EXPECT_EQ(nullptr, Game().GetPins()[2].gear);
    EXPECT_EQ(&GearAt(3), Game().GetPins()[3].gear);
    m_harness->Step(2);
    m_harness->Click(PinPoint(6).x, PinPoint(6).y);
    m_harness->Step(4);
    // Gear 2 ends on pin 6, and gear 3 is left on pin 3.
    EXPECT_EQ((std::vector<std::int32_t>{0, -1, -1, 3, -1, -1, 2, -1, -1, -1, 1}), PinGears());
}

TEST_F(GearsMinigameTest, ASkipLaysTheSolutionWhateverWasPlaced)
{
    Open();
    Place(1, 1);
    // Gear 2 sits on pin 1 and gear 3 is held in hand when the skip comes.
    ClickSlot(3);
    m_harness->Step(10);
    Game().Complete(true);
    // Each skip stage runs for a fixed number of frames here: 8 for the tray, 8 for the gears and
    // 20 for the solution.
    m_harness->Step();
    EXPECT_EQ(Gameplay::kSkipTray, Game().GetStage());
    m_harness->Step(8);
    EXPECT_EQ(Gameplay::kSkipGears, Game().GetStage());
    EXPECT_EQ(0.0f, Game().GetTrayIcon(0).GetSprite()->GetColor().a);
    m_harness->Step(8);
    EXPECT_EQ(Gameplay::kSkipSolution, Game().GetStage());
    // The solution replaces both the gear that was placed and the one that was held.
    EXPECT_EQ((std::vector<std::int32_t>{0, 4, -1, -1, 2, 3, -1, 6, -1, 5, 1}), PinGears());
    m_harness->Step(20);
    EXPECT_EQ(Gameplay::kFinished, Game().GetStage());
    // Gear 4, newly laid on pin 1, has faded fully in.
    EXPECT_NEAR(1.0f, GearAt(4).GetAlpha(), 1e-3f);
    EXPECT_NEAR(GearsContent::kDriverSpeed, GearAt(1).speed, 0.01f);
    EXPECT_TRUE(Game().WasSkipped());
    // The skip counts as exactly one completion.
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    ExpectInvariants();
}

TEST_F(GearsMinigameTest, ASavedBoardReopensTheSameWithItsFlags)
{
    Open();
    Place(1, 1);
    Place(5, 8);
    const std::vector<std::int32_t> placed = {0, 2, -1, -1, -1, -1, -1, -1, 6, -1, 1};
    ASSERT_EQ(placed, PinGears());
    SaveAndReopen();
    // The saved list matches GearsContent::PinGears byte for byte, with -1 for each empty pin.
    EXPECT_EQ(GearsContent::PinGears(placed),
              m_harness->ReadStateFile(kName, "Gears_minigame.mgs"));
    EXPECT_EQ(MiniGameStateWriter::BaseInfo(false, true, false),
              m_harness->ReadStateFile(kName, "base_info.mgs"));
    EXPECT_EQ(placed, PinGears());
    // Gear 2 is out of the tray, so slot 1's icon is hidden while slot 2's still shows.
    EXPECT_EQ(0.0f, Game().GetTrayIcon(0).GetSprite()->GetColor().a);
    EXPECT_EQ(1.0f, Game().GetTrayIcon(1).GetSprite()->GetColor().a);
    // Speeds are worked out again from the reopened board.
    EXPECT_EQ(-GearsContent::kDriverSpeed, GearAt(2).speed);
    EXPECT_TRUE(Game().IsActive());

    // A skipped game keeps its flags over a restart: no second completion,
    // and the solution is laid again.
    Game().Complete(true);
    m_harness->Step(60);
    // After the skip has run for 60 frames, its flags are saved along with the board.
    SaveAndReopen();
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_TRUE(Game().WasSkipped());
    m_harness->Step(60);
    EXPECT_EQ((std::vector<std::int32_t>{0, 4, -1, -1, 2, 3, -1, 6, -1, 5, 1}), PinGears());
    // The new harness counts no completion, so reopening a finished game reports none.
    EXPECT_EQ(0u, m_harness->CompleteCalls());
}

TEST_F(GearsMinigameTest, ADamagedStateIsOneErrorAndTheStartingBoard)
{
    const std::vector<std::int32_t> valid = {0, 4, -1, -1, 2, 3, -1, 6, -1, 5, 1};
    // DamagedIntArrays supplies generic broken encodings; the rows added below are ones that only
    // this game rejects.
    std::vector<MiniGameStateWriter::DamagedFile> files =
        MiniGameStateWriter::DamagedIntArrays(GearsContent::PinGears(valid));
    const auto with = [&valid](int pin, std::int32_t value)
    {
        std::vector<std::int32_t> list = valid;
        list[static_cast<std::size_t>(pin)] = value;
        return GearsContent::PinGears(list);
    };
    std::vector<std::int32_t> shorter = valid;
    shorter.pop_back();
    files.push_back({"10 values", GearsContent::PinGears(shorter)});
    // shorter held 10 values; pushing 1 restores the valid 11, and pushing -1 makes 12.
    shorter.push_back(1);
    shorter.push_back(-1);
    files.push_back({"12 values", GearsContent::PinGears(shorter)});
    // 7 lies past the last gear index, 6.
    files.push_back({"gear 7", with(2, 7)});
    files.push_back({"value -2", with(2, -2)});
    // Pin 4 already holds gear 4, so it would appear twice.
    files.push_back({"gear 4 twice", with(2, 4)});
    files.push_back({"a loose gear on the driver's pin",
                     GearsContent::PinGears({3, 4, -1, -1, 2, -1, -1, 6, -1, 5, 1})});
    files.push_back({"a loose gear on the output's pin",
                     GearsContent::PinGears({0, 4, -1, -1, 2, -1, -1, 6, -1, 5, 3})});
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.name);
        Restart();
        // Base info is all zeros, so the game starts unfinished.
        m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 0, 0));
        m_harness->WriteStateFile(kName, "Gears_minigame.mgs", file.bytes);
        m_harness->ClearLog();
        Open();
        // Each damaged file is rejected whole. Only the driver and the output stay, on pins 0 and
        // 10; the game is not active, and exactly one warning is logged.
        EXPECT_EQ((std::vector<std::int32_t>{0, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1}),
                  PinGears());
        EXPECT_FALSE(Game().IsActive());
        EXPECT_EQ(1u, m_harness->CountLines(ZephraEngine::MESSAGE_WARNING))
            << ZephraEngine::WideToNarrow(m_harness->FirstLine(ZephraEngine::MESSAGE_WARNING));
        EXPECT_EQ(1.0f, Game().GetTrayIcon(0).GetSprite()->GetColor().a);
    }
    // Main gears and -1 restore nothing: the list may name them anywhere.
    Restart();
    m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 1, 0));
    // Main gears named on pins 0, 1 and 10, and -1 elsewhere, are passed over. Gear 2 on pin 9 is
    // restored, and the main gears keep their config pins.
    m_harness->WriteStateFile(kName, "Gears_minigame.mgs",
                              GearsContent::PinGears({1, 0, -1, -1, -1, -1, -1, -1, -1, 2, 0}));
    m_harness->ClearLog();
    Open();
    EXPECT_EQ((std::vector<std::int32_t>{0, -1, -1, -1, -1, -1, -1, -1, -1, 2, 1}), PinGears());
    EXPECT_EQ(0u, m_harness->CountLines(ZephraEngine::MESSAGE_WARNING));
}

TEST(GearsMinigame, ConfigurationFaultsAbortNamingTheFile)
{
    // Every config abort message starts with this prefix, with backslashes in the path.
    const std::wstring file = L"Gears configuration 'data\\mini_games\\gears.xml': ";
    const auto changed = [](const std::function<void(GearsContent::Config&)>& change)
    {
        GearsContent::Config config = GearsContent::SolvableConfig();
        change(config);
        return GearsContent::ConfigText(config);
    };
    const std::string solvable = GearsContent::ConfigText(GearsContent::SolvableConfig());
    const auto without = [&solvable](const std::string& part)
    {
        std::string text = solvable;
        // Removes the first copy of the fragment from the solvable text; each fragment passed is
        // expected to be present.
        text.erase(text.find(part), part.size());
        return text;
    };
    const auto replaced = [&solvable](const std::string& part, const std::string& by)
    {
        std::string text = solvable;
        text.replace(text.find(part), part.size(), by);
        return text;
    };
    // Each row pairs a config with its exact abort text. A missing pins_number reads as 0, and
    // pins_number 12 fails on the absent pin11 element.
    const struct
    {
        const char* name;
        std::string config;
        std::wstring text;
    } rows[] = {
        {"no root", " ", file + L"no root element"},
        {"10 pins", changed([](auto& c) { c.pins.pop_back(); }),
         file + L"pins_number 10 is below 11"},
        {"no pin count", without(" pins_number=\"11\""), file + L"pins_number 0 is below 11"},
        {"3 main gears", replaced("main_gears_number=\"2\"", "main_gears_number=\"3\""),
         file + L"main_gears_number 3 is not 2"},
        {"6 loose gears", replaced("gears_number=\"5\"", "gears_number=\"6\""),
         file + L"gears_number 6 is not 5"},
        {"4 loose gears", changed([](auto& c) { c.gears.pop_back(); }),
         file + L"gears_number 4 is not 5"},
        {"12 pins", replaced("pins_number=\"11\"", "pins_number=\"12\""),
         file + L"no <pin11> element"},
        {"pin0 without position", without(" position=\"60.000000 300.000000\""),
         file + L"<pin0> has no \"position\""},
        {"main_gear0 without pivot", without(" pivot=\"53 53\""),
         file + L"<main_gear0> has no \"pivot\""},
        {"main_gear0 without pin", without(" pin=\"0\""), file + L"<main_gear0> has no \"pin\""},
        {"pin 11", changed([](auto& c) { c.gears[4].pin = 11; }),
         file + L"<gear2> names pin 11, outside 0 to 10"},
        {"loose gear on pin -1", changed([](auto& c) { c.gears[2].pin = -1; }),
         file + L"<gear0> names pin -1, outside 0 to 10"},
        {"main gear on pin -2", changed([](auto& c) { c.gears[1].pin = -2; }),
         file + L"<main_gear1> names pin -2, outside 0 to 10"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh harness, so no file or layer carries over between cases.
        MiniGameHarness harness;
        ASSERT_TRUE(harness.Ok());
        Install(harness, row.config);
        EXPECT_EQ(row.text, SceneTestSystem::AbortMessage([&] { harness.Open(); }));
    }
    {
        MiniGameHarness harness;
        ASSERT_TRUE(harness.Ok());
        // Empty text writes no config file. Only the prefix of the resulting message is checked.
        Install(harness, "");
        const std::wstring text = SceneTestSystem::AbortMessage([&] { harness.Open(); });
        EXPECT_EQ(0u, text.find(file)) << ZephraEngine::WideToNarrow(text);
    }
    for (const std::string& missing : AllLayers())
    {
        SCOPED_TRACE(missing);
        MiniGameHarness harness;
        ASSERT_TRUE(harness.Ok());
        std::vector<std::string> layers = AllLayers();
        // std::erase removes the one missing layer name from the list.
        std::erase(layers, missing);
        Install(harness, solvable, layers);
        EXPECT_EQ(L"Mini game 'gears': cannot find layer '" + ZephraEngine::NarrowToWide(missing) +
                      L"'!",
                  SceneTestSystem::AbortMessage([&] { harness.Open(); }));
    }
    {
        MiniGameHarness harness;
        ASSERT_TRUE(harness.Ok());
        // Everything is in place except the config child.
        Install(harness, solvable, AllLayers(), false);
        EXPECT_EQ(L"Mini game 'gears': no <config config_file_name=...> element!",
                  SceneTestSystem::AbortMessage([&] { harness.Open(); }));
    }
}

TEST_F(GearsMinigameTest, AMainGearOnNoPinIsAWarningAndStandsAtTheOrigin)
{
    GearsContent::Config config = GearsContent::SolvableConfig();
    // Pin -1 on a main gear is only a warning, unlike -2, which aborts in the fault test.
    config.gears[1].pin = -1;
    Restart(config);
    m_harness->ClearLog();
    Open();
    EXPECT_EQ(L"Gears configuration 'data\\mini_games\\gears.xml': <main_gear1> is on no pin; it "
              L"stands at (0, 0).",
              m_harness->FirstLine(ZephraEngine::MESSAGE_WARNING));
    // The output stands at x 0, and pin 10 is left empty.
    EXPECT_EQ(0.0f, GearAt(1).position.x);
    EXPECT_EQ(nullptr, Game().GetPins()[10].gear);
    // The solution cannot win without the output on pin 10.
    for (const auto& [slot, pin] :
         std::vector<std::pair<int, int>>{{3, 1}, {1, 4}, {2, 5}, {5, 7}, {4, 9}})
        Place(slot, pin);
    EXPECT_FALSE(Game().IsCompleted());
}

TEST_F(GearsMinigameTest, RandomPlayKeepsEachGearInOnePlaceAndReopensTheSame)
{
    Open();
    // A fixed seed makes the run repeatable.
    std::mt19937 random(107);
    // The targets are every pin, the panel spot, a blank point and the centres of the five tray
    // slots.
    std::vector<Point> targets(m_config.pins);
    targets.push_back(GearsContent::kPanelSpot);
    targets.push_back({400.0f, 400.0f});
    for (int slot = 1; slot <= 5; ++slot)
        targets.push_back(
            {GearsContent::TraySlot(slot).x + 50.0f, GearsContent::TraySlot(slot).y + 40.0f});
    for (int move = 0; move < 1000; ++move)
    {
        const Point at = targets[random() % targets.size()];
        m_harness->Click(at.x, at.y);
        // Zero to seven frames pass between clicks, so clicks land mid-animation as well as on a
        // settled board.
        m_harness->Step(static_cast<int>(random() % 8));
        ExpectInvariants();
        if (Game().IsCompleted())
        {
            // A win ends play, so a new board is started.
            Restart();
            Open();
            continue;
        }
        // About one move in 40, and only while idle, the board is saved and reopened and must come
        // back unchanged.
        if (random() % 40 == 0 && Game().GetStage() == Gameplay::kIdle)
        {
            const std::vector<std::int32_t> before = PinGears();
            SaveAndReopen();
            ASSERT_EQ(before, PinGears());
        }
        // Stops at the first failure instead of repeating it for the remaining moves.
        if (HasFailure())
            return;
    }
}

TEST_F(GearsMinigameTest, ATurnedGearIsSqueezedToItsWidth)
{
    // Only the driver on screen: a 512 x 512 picture turning about its
    // middle on (400, 300).
    GearsContent::Config config = GearsContent::SolvableConfig();
    // Every other pin is moved far off screen.
    for (auto& pin : config.pins)
        pin = {3000.0f, 3000.0f};
    config.pins[0] = {400.0f, 300.0f};
    // Pivot 256 centres the 512 x 512 picture on the pin.
    config.gears[0].pivot = 256;
    Restart(config);
    Open();
    // Fifty-eight frames turn the driver about 90 degrees.
    m_harness->Step(58);
    ASSERT_NEAR(90.0f, GearAt(0).angle, 2.0f);
    // The half width is about 218 and the half height 256, so ±210 and ±250 fall inside while ±228
    // and 262 fall outside.
    m_harness->System().Draw();
    // 512 x 0.8533 = 437 wide, 512 tall.
    for (const auto& [dx, dy, inside] :
         std::vector<std::tuple<float, float, bool>>{{0.0f, 0.0f, true},
                                                     {210.0f, 0.0f, true},
                                                     {-210.0f, 0.0f, true},
                                                     {228.0f, 0.0f, false},
                                                     {-228.0f, 0.0f, false},
                                                     {0.0f, 250.0f, true},
                                                     {0.0f, -250.0f, true},
                                                     {0.0f, 262.0f, false}})
    {
        EXPECT_EQ(inside, m_harness->System().At(400.0f + dx, 300.0f + dy) == kDriverColour)
            << dx << " " << dy;
    }
}
