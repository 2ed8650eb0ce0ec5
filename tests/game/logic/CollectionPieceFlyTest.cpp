/*
 * Tests a fly that lifts a scene layer's piece into a target GUI window. Start moves the piece's
 * window under the target and disables the piece. Each update then moves the sprite along a
 * quadratic Bézier curve from its on-screen position, through (512, 384), to an end point, with a
 * particle trail kept on the piece's centre. Once progress passes 1 the piece fades out. The
 * fixture builds a one-layer scene and a target window; Start must come before Step, which runs an
 * engine frame, updates the fly and ends the frame. The tests check that Destroy and the owner's
 * deletion release the trail exactly once.
 */
#include "game/logic/CollectionPieceFly.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/Model.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/ParticleSystemManager.h"
#include "engine/resources/SpriteGroup.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneServices.h"
#include "tests/quests/InventoryTestSystem.h"
#include "tests/support/SceneXml.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;
using TheGame::CollectionPieceFly;
using ZephraEngine::Vector2;

namespace
{

class CollectionPieceFlyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        // The flat shader gives the piece layer below a solid-colour sprite to fly.
        m_system.System().MakeFlatShader("piece", 0x40C0E0);
        SceneXml scene;
        // The piece is a 40 by 30 button nested in a zero-size room layer.
        scene.Layer("room", {{"position", "30 20"}, {"size", "0 0"}});
        scene.Layer("room/piece", {{"shader", "piece"},
                                   {"position", "300 400"},
                                   {"size", "40 30"},
                                   {"color", "1 1 1 1"},
                                   {"type", "button"}});
        m_scene = m_system.System().Load(scene);
        m_scene->Play();
        m_scene->Update();
        // Created without a parent and released in TearDown.
        m_target = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(nullptr);
        m_target->SetLayer(3);
    }
    void TearDown() override
    {
        // The fly is reset first, then the scene whose layer it moved. The target is released
        // last, since after Start the piece's window sits under it.
        m_fly.reset();
        m_scene.reset();
        SceneTools::ReleaseGUIWindow(m_target);
    }

    SceneTools::SceneLayer& Piece() const { return *m_scene->GetLayer("room/piece"); }
    CollectionPieceFly& Start()
    {
        m_fly = std::make_unique<CollectionPieceFly>();
        m_fly->Start(m_system.Keeper(), m_target, Piece());
        return *m_fly;
    }
    // One engine frame of milliseconds, then the fly's update.
    void Step(std::uint32_t milliseconds)
    {
        m_system.Frame(milliseconds);
        m_fly->Update();
        // Ending the frame after the update makes each Step one whole engine frame.
        m_system.System().EndFrame();
    }
    // Counts the particle systems in the pool; Start adds one for the trail and Destroy removes
    // it.
    std::size_t Trails() { return m_system.Particles().GetPool().GetList().size(); }

    InventoryTestSystem m_system;
    std::unique_ptr<SceneTools::ScenePlayer> m_scene;
    ZephraEngine::GUIWindow* m_target = nullptr;
    std::unique_ptr<CollectionPieceFly> m_fly;
};

} // namespace

TEST_F(CollectionPieceFlyTest, StartMovesThePieceIntoTheTargetWithItsTrailInFront)
{
    ZephraEngine::GUIWindow& window = *Piece().GetSprite()->GetControl();
    const std::size_t before = Trails();
    CollectionPieceFly& fly = Start();
    EXPECT_EQ(CollectionPieceFly::STATE_FLYING, fly.GetState());
    EXPECT_FALSE(fly.IsFinished());
    EXPECT_EQ(0.0f, fly.GetProgress());
    EXPECT_EQ(m_target, window.GetParent());
    // Not clickable while it flies.
    EXPECT_FALSE(Piece().GetControl()->IsOwnEnabled());
    // The end puts the piece's centre on (66, 84).
    EXPECT_EQ(46.0f, fly.GetEndPoint().x);
    EXPECT_EQ(69.0f, fly.GetEndPoint().y);
    EXPECT_EQ(40.0f, fly.GetPieceSize().x);
    EXPECT_EQ(30.0f, fly.GetPieceSize().y);
    // Now under the target, the start is where the window is on screen.
    EXPECT_EQ(window.GetAbsolutePosition().x, fly.GetStartPoint().x);
    EXPECT_EQ(window.GetAbsolutePosition().y, fly.GetStartPoint().y);

    ASSERT_EQ(before + 1, Trails());
    ZephraEngine::ParticleSystem& trail = *fly.GetTrail();
    EXPECT_STREQ("gameplay/ui/inventory/item_fly", CollectionPieceFly::kTrail);
    EXPECT_TRUE(trail.emitting);
    ZephraEngine::Model& model = trail.GetSpriteGroup().GetModel();
    EXPECT_NE(0u, model.GetFlags() & ZephraEngine::Model::kVisible);
    EXPECT_NE(0u, model.GetFlags() & ZephraEngine::Model::kNoDepthKey);
    // The trail's depth sits just below the target's, which the test name reads as in front of it.
    EXPECT_FLOAT_EQ(m_target->GetDepth() - 0.00001f, model.depth);
    EXPECT_EQ(ZephraEngine::GUIManager::instance->GetCamera(), model.GetCamera());
}

TEST_F(CollectionPieceFlyTest, QuarterSecondFramesFlyFourUpdatesThenFadeInTwo)
{
    CollectionPieceFly& fly = Start();
    GameTools::Sprite2D& sprite = *Piece().GetSprite();
    const Vector2 start = fly.GetStartPoint();
    // At 250 ms a frame progress rises by 0.25 an update and stays at 1 on the fifth.
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        Step(250);
        EXPECT_FLOAT_EQ(expected[i], fly.GetProgress());
        // Only passing 1 starts the fade.
        EXPECT_EQ(i < 4 ? CollectionPieceFly::STATE_FLYING : CollectionPieceFly::STATE_FADING,
                  fly.GetState());
        const float t = expected[i];
        const float u = 1.0f - t;
        // Bézier with control point (512, 384) and end (46, 69). For t = 0.5 the curve gives x =
        // 0.25 * start.x + 0.5 * 512 + 0.25 * 46 = 0.25 * start.x + 267.5.
        const Vector2 point{u * u * start.x + 2 * t * u * 512.0f + t * t * 46.0f,
                            u * u * start.y + 2 * t * u * 384.0f + t * t * 69.0f};
        EXPECT_NEAR(point.x, sprite.GetPosition().x, 0.001f);
        EXPECT_NEAR(point.y, sprite.GetPosition().y, 0.001f);
        // The trail follows the piece's centre.
        EXPECT_NEAR(point.x + 20.0f, fly.GetTrail()->offset.x, 0.001f);
        EXPECT_NEAR(point.y + 15.0f, fly.GetTrail()->offset.y, 0.001f);
        EXPECT_EQ(0.0f, fly.GetTrail()->offset.z);
    }
    EXPECT_EQ(1.0f, sprite.GetColor().a);
    Step(250);
    // Alpha falls by 0.5 per 250 ms, so the fade takes two steps.
    EXPECT_FLOAT_EQ(0.5f, sprite.GetColor().a);
    EXPECT_FALSE(fly.IsFinished());
    Step(250);
    EXPECT_TRUE(fly.IsFinished());
    // Once finished the trail stops emitting and its model is hidden, but it stays in the pool
    // until Destroy.
    EXPECT_FALSE(fly.GetTrail()->emitting);
    EXPECT_EQ(0u, fly.GetTrail()->GetSpriteGroup().GetModel().GetFlags() &
                      ZephraEngine::Model::kVisible);
    // Nothing moves once finished.
    Step(250);
    EXPECT_EQ(1.0f, fly.GetProgress());

    const std::size_t trails = Trails();
    // Destroy removes the trail from the pool and clears the fly's pointer to it.
    fly.Destroy();
    EXPECT_EQ(trails - 1, Trails());
    EXPECT_EQ(nullptr, fly.GetTrail());
}

TEST_F(CollectionPieceFlyTest, DestroyMidFlightLeavesThePieceHiddenAtTheEnd)
{
    const std::size_t before = Trails();
    CollectionPieceFly& fly = Start();
    Step(100);
    fly.Destroy();
    GameTools::Sprite2D& sprite = *Piece().GetSprite();
    // Destroying mid-flight jumps the sprite to the end point and zero alpha, whatever the
    // progress.
    EXPECT_EQ(46.0f, sprite.GetPosition().x);
    EXPECT_EQ(69.0f, sprite.GetPosition().y);
    EXPECT_EQ(0.0f, sprite.GetColor().a);
    EXPECT_FALSE(sprite.GetControl()->IsOwnVisible());
    EXPECT_EQ(0.0f, sprite.GetControl()->GetOwnAlpha());
    EXPECT_FALSE(Piece().GetControl()->IsOwnEnabled());
    EXPECT_EQ(before, Trails());
    // Deleting it afterwards frees nothing twice.
    m_fly.reset();
    EXPECT_EQ(before, Trails());

    // A running fly is destroyed with its owner.
    Start();
    Step(100);
    // Deleting a running fly removes its trail too.
    m_fly.reset();
    EXPECT_EQ(before, Trails());
}

TEST_F(CollectionPieceFlyTest, AnUnknownStateEndsTheProgram)
{
    CollectionPieceFly& fly = Start();
    // 7 is a state value Update does not handle. AbortMessage returns the fatal message that the
    // update raises.
    fly.SetState(7);
    EXPECT_EQ(L"Unknown item state in collection piece",
              SceneTestSystem::AbortMessage([&] { fly.Update(); }));
}
