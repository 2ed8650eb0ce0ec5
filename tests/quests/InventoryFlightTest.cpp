/*
 * Tests how an InventoryItemController flies a collected item from a pop-up into the inventory,
 * and how InventoryItemManager owns and ends such flights. A flight waits in the pop-up, fading
 * in, until the pop-up asks to close. It then moves to the root window and flies with a particle
 * trail that follows it, notifies once on landing and hands its trail back when destroyed. The
 * manager tests check that a landed flight is removed in the same update and that the item's icon
 * is chosen again once all flights have landed. The fixture builds each manager from the catalogue
 * node of the named item and shares one pop-up and one notifier.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/Model.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/ParticleSystemManager.h"
#include "engine/resources/SpriteGroup.h"
#include "quests/InventoryItem.h"
#include "quests/InventoryItemController.h"
#include "quests/InventoryItemIcon.h"
#include "quests/InventoryItemManager.h"
#include "tests/quests/InventoryTestSystem.h"
#include "tests/support/InventoryFiles.h"
#include "tools/Sprite2D.h"

using namespace VovizUrozez;
using namespace TestSupport;
using ZephraEngine::Model;
using ZephraEngine::ParticleSystem;

namespace
{

// A composite gem whose icon shines once "shine" is "1".
const char kGem[] = "<gem shader=\"gem\"><parts><gem_a shader=\"gem_a\"/><gem_b shader=\"gem_b\"/>"
                    "</parts><icon_by_condition><c condition=\"shine='1'\" shader=\"gem_shine\"/>"
                    "</icon_by_condition></gem>";

class InventoryFlightTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        // Flights are reparented to this root window once they leave the pop-up.
        m_root = m_system.System().Gui().Manager().GetRootWindow();
    }
    std::unique_ptr<InventoryItemManager> Entry(const std::string& name,
                                                InventoryNotifierBase* notifier)
    {
        // The notifier may be null; the landing test runs both with and without one.
        return std::make_unique<InventoryItemManager>(m_system.Keeper(), &m_system.Sounds(),
                                                      m_system.Node(name), nullptr,
                                                      m_system.Variables(), notifier);
    }
    static bool Shown(const ParticleSystem& trail)
    {
        // Visibility is read from the flag on the trail's model; the getters are non-const, hence
        // the cast.
        return (const_cast<ParticleSystem&>(trail).GetSpriteGroup().GetModel().GetFlags() &
                Model::kVisible) != 0;
    }
    // Counts live particle systems in the pool, one for each flight that still exists.
    std::size_t Trails() { return m_system.Particles().GetPool().GetList().size(); }

    InventoryTestSystem m_system;
    ZephraEngine::GUIWindow* m_root = nullptr;
    FakePopUp m_popUp;
    RecordingNotifier m_notifier;
};

} // namespace

TEST_F(InventoryFlightTest, WaitsInThePopUpFadingInUntilItIsClosed)
{
    const auto entry = Entry("key", &m_notifier);
    InventoryItemController flight("", *entry, entry->GetInfo(), m_system.Keeper());
    ASSERT_NE(nullptr, flight.GetTrail());
    EXPECT_FALSE(Shown(*flight.GetTrail()));
    // The trail's model carries the no-depth flag and is drawn with the GUI manager's camera.
    EXPECT_NE(0u, flight.GetTrail()->GetSpriteGroup().GetModel().GetFlags() & Model::kNoDepthKey);
    EXPECT_EQ(m_system.System().Gui().Manager().GetCamera(),
              flight.GetTrail()->GetSpriteGroup().GetCamera());

    // Starting attaches the flying item to the pop-up; it stays there until the pop-up asks to
    // close.
    flight.Start({300, 500}, m_popUp, m_root);
    ASSERT_EQ(1u, m_popUp.attached.size());
    EXPECT_EQ(&flight.GetItem(), m_popUp.attached[0]);
    EXPECT_EQ(InventoryItemController::kFromPopUp, flight.GetState());
    EXPECT_TRUE(flight.GetItem().IsFadeIn());
    for (int frame = 0; frame < 10; ++frame)
    {
        m_system.Frame(20);
        flight.Update();
    }
    // With no close request, ten frames leave the flight at step 0, the item still and fully faded
    // in, and the trail hidden and idle.
    EXPECT_EQ(0, flight.GetStep());
    EXPECT_NEAR(1.0f, flight.GetItem().GetControl()->GetOwnAlpha(), 1e-5f);
    EXPECT_EQ(InventoryItem::MOVE_STILL, flight.GetItem().GetMoveState());
    EXPECT_FALSE(Shown(*flight.GetTrail()));
    EXPECT_FALSE(flight.GetTrail()->emitting);
}

TEST_F(InventoryFlightTest, FliesFromTheItemPlaceWithItsTrailAndLandsOnce)
{
    const auto entry = Entry("key", &m_notifier);
    auto flight =
        std::make_unique<InventoryItemController>("", *entry, entry->GetInfo(), m_system.Keeper());
    flight->Start({530, 90}, m_popUp, m_root);
    // Requesting the close before the first update lets the flight leave the pop-up on that
    // update.
    m_popUp.closeRequested = true;
    m_system.Frame(50);
    flight->Update();
    // Item place (30, 40) + pop-up (100, 50); 400 units take 0.2 seconds.
    EXPECT_EQ(std::pair(130.0f, 90.0f), XY(flight->GetStart()));
    // The first update moves the flight to step 1 and under the root window.
    EXPECT_EQ(1, flight->GetStep());
    EXPECT_EQ(m_root, flight->GetItem().GetControl()->GetParent());
    ParticleSystem& trail = *flight->GetTrail();
    EXPECT_TRUE(Shown(trail));
    EXPECT_TRUE(trail.emitting);
    EXPECT_TRUE(trail.loop);
    // The trail starts where the flight starts, at x = 130.
    EXPECT_EQ(130.0f, trail.offset.x);
    // From x = 130 toward 530, one frame of 50 moves the item 100 units, to 230.
    EXPECT_NEAR(230.0f, flight->GetItem().GetPosition().x, 0.01f);

    for (int frame = 0; frame < 3; ++frame)
    {
        m_system.Frame(50);
        flight->Update();
        // The trail's offset stays 100 behind the item's x, as 130 against 230 on the first frame.
        EXPECT_EQ(flight->GetItem().GetPosition().x - 100.0f, trail.offset.x);
    }
    // After four frames of 50 the item has covered the 400 units, yet the flight is not finished
    // and nobody has been told.
    EXPECT_FALSE(flight->IsFinished());
    EXPECT_TRUE(m_notifier.told.empty());
    m_system.Frame(50);
    flight->Update();
    m_system.Frame(50);
    flight->Update();
    // It finishes on the sixth update; the trail stops emitting and the notifier is told once,
    // about this entry.
    EXPECT_TRUE(flight->IsFinished());
    EXPECT_FALSE(trail.emitting);
    ASSERT_EQ(1u, m_notifier.told.size());
    EXPECT_EQ(entry.get(), m_notifier.told[0]);
    // An update after the finish tells the notifier nothing more.
    flight->Update();
    EXPECT_EQ(1u, m_notifier.told.size());

    EXPECT_EQ(1u, Trails());
    // Destroying the controller hands its trail back to the pool.
    flight.reset();
    EXPECT_EQ(0u, Trails());
}

TEST_F(InventoryFlightTest, TheEntryDeletesALandedFlightInTheSameFrame)
{
    for (InventoryNotifierBase* notifier : {static_cast<InventoryNotifierBase*>(&m_notifier),
                                            static_cast<InventoryNotifierBase*>(nullptr)})
    {
        SCOPED_TRACE(notifier != nullptr ? "notifier" : "none");
        // The shared recorder is cleared so that each pass counts only its own notification.
        m_notifier.told.clear();
        const auto entry = Entry("key", notifier);
        // The count is raised before the flight starts, as when an item is collected.
        entry->IncrementCount();
        entry->AddFlyingItem(m_root, {530, 90}, "", m_popUp);
        EXPECT_EQ(std::pair(512.0f, 400.0f), XY(entry->GetPathStart()));
        m_popUp.closeRequested = true;
        // The loop stops as soon as the entry has no flights left; ten frames of 50 leave room for
        // the six updates a flight needs to land.
        for (int frame = 0; frame < 10 && !entry->GetFlights().empty(); ++frame)
        {
            m_system.Frame(50);
            entry->Update();
        }
        // The entry removes the flight, and with it the trail, in the same update in which it
        // lands.
        EXPECT_TRUE(entry->GetFlights().empty());
        EXPECT_EQ(0u, Trails());
        // The notifier is told only when one was given; a null notifier is skipped.
        EXPECT_EQ(notifier != nullptr ? 1u : 0u, m_notifier.told.size());
        m_system.Frame(50);
        entry->Update();
        // One more update leaves the entry in its slot state.
        EXPECT_EQ(InventoryItemManager::STATE_IN_SLOT, entry->GetState());
        // The close request is reset so the next pass starts with the pop-up open again.
        m_popUp.closeRequested = false;
    }
}

TEST_F(InventoryFlightTest, LandingsRefreshTheIconAfterTheWalk)
{
    for (const char* shaderName : {"gem", "gem_big", "gem_a", "gem_b", "gem_shine"})
        m_system.System().MakeFlatShader(shaderName, kIconColour);
    for (int landings : {1, 2})
    {
        SCOPED_TRACE(landings);
        // The catalogue is rebuilt and "shine" is cleared on each pass, so the second pass does
        // not inherit the first pass's state.
        m_system.Catalogue(InventoryXmlWith(kGem));
        m_system.Variables().SetVar("shine", "");
        const auto entry = Entry("gem", &m_notifier);
        for (int i = 0; i < landings; ++i)
        {
            entry->IncrementCount();
            entry->AddFlyingItem(m_root, {530, 90}, "gem_a", m_popUp);
        }
        // Before any landing the icon is the plain "gem", since "shine" is empty.
        EXPECT_EQ("gem", entry->GetIcon().GetShaderName());
        // A script makes the gem shine while the pieces fly.
        m_system.Variables().SetVar("shine", "1");
        m_popUp.closeRequested = true;
        for (int frame = 0; frame < 10 && !entry->GetFlights().empty(); ++frame)
        {
            m_system.Frame(50);
            entry->Update();
        }
        ASSERT_TRUE(entry->GetFlights().empty());
        // Whether one piece or two land, the icon is chosen again after the last flight is gone
        // and picks up the shine set in flight.
        EXPECT_EQ("gem_shine", entry->GetIcon().GetShaderName());
        m_popUp.closeRequested = false;
    }
}
