/*
 * Tests the follow-mouse sub-animation on an item layer nested inside a room layer. Playing "pick"
 * moves the item's control under the top window while keeping its screen place. After that, each
 * frame centres the item on the cursor plus the offset. "drop" flies it back to its home position
 * over 25 frames and then puts it back under the room. "put" puts it back under the room at once,
 * where it is. Once any state has been played, the sub-animation stays playing and never reports
 * complete.
 */
#include "scenes/SceneFollowMouseSubAnimation.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/SceneAnimation.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SubAnimationTypeTable.h"
#include "tests/scenes/SubAnimationKindTest.h"
#include "tools/Sprite2D.h"

using namespace SceneTools;
using namespace TestSupport;
using ZephraEngine::GUIWindow;
using ZephraEngine::Vector2;

namespace
{

class SceneFollowMouseSubAnimationTest : public SubAnimationKindTest
{
protected:
    void SetUp() override
    {
        SubAnimationKindTest::SetUp();
        // The item sits inside the room, so picking it changes its parent's
        // offset.
        Load(SceneXml()
                 .Layer("room", {{"position", "100 50"}, {"size", "400 300"}})
                 .Layer("room/item", {{"position", "10 20"}, {"size", "40 30"}})
                 .Animation("pick", {{"follow_mouse", {{"state", "pick"}, {"offset", "5 -5"}}}})
                 .Animation("drop", {{"follow_mouse", {{"state", "drop"}}}})
                 .Animation("put", {{"follow_mouse", {{"state", "put"}}}})
                 .Animation("hold", {{"follow_mouse", {}}}));
        // The room's control is the item's home parent, and the tests compare against it after a
        // drop or put.
        m_room = m_player->GetLayer("room")->GetControl();
        m_item = m_player->GetLayer("room/item");
    }

    void Play(const char* animation) { m_player->PlayAnimationOnLayer(animation, "room/item"); }
    // Every frame here passes 20 to the shared helper. The 25 drop frames make the half second in
    // the drop test's name, so each frame is 0.02 s.
    void Frame() { SubAnimationKindTest::Frame(20); }
    GUIWindow* Control() { return m_item->GetControl(); }
    GUIWindow* Top() { return m_player->GetLayers().GetTopWindow(); }
    Vector2 Position() { return m_item->GetSprite()->GetPosition(); }
    SceneAnimation& Animation() { return *m_item->GetAnimation(); }
    // Where the item is after a frame picked up with the cursor at (x, y).
    Vector2 PickAndCarryTo(float x, float y)
    {
        Play("pick");
        m_system.MoveTo(x, y);
        Frame();
        return Position();
    }

    GUIWindow* m_room = nullptr;
    SceneLayer* m_item = nullptr;
};

void ExpectNear(const Vector2& expected, const Vector2& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-3f);
    EXPECT_NEAR(expected.y, actual.y, 1e-3f);
}

TEST_F(SceneFollowMouseSubAnimationTest, PickKeepsTheScreenPlaceThenFollowsTheCursor)
{
    // The screen position is read before the pick, so it can be checked as unchanged after the
    // control moves to a new parent.
    const Vector2 screen = Control()->GetAbsolutePosition();
    Play("pick");
    EXPECT_EQ(Top(), Control()->GetParent());
    ExpectNear(screen, Control()->GetAbsolutePosition());

    m_system.MoveTo(300, 200);
    Frame();
    // Centred on the cursor, plus the offset, on the screen.
    ExpectNear({300.0f - 20.0f + 5.0f, 200.0f - 15.0f - 5.0f}, Position());
    m_system.MoveTo(320, 210);
    Frame();
    // 320 − 20 + 5 = 305 and 210 − 15 − 5 = 190.
    ExpectNear({305.0f, 190.0f}, Position());
}

TEST_F(SceneFollowMouseSubAnimationTest, DropFliesHomeInHalfASecondThenReparents)
{
    const Vector2 dropped = PickAndCarryTo(420, 320);
    Play("drop");
    EXPECT_EQ(Top(), Control()->GetParent());
    // Home is the item's own position attribute.
    const Vector2 home{10.0f, 20.0f};
    for (int frame = 1; frame <= 25; ++frame)
    {
        SCOPED_TRACE(frame);
        Frame();
        const float progress = frame / 25.0f;
        // Frame n of 25 expects n / 25 of the way from the dropped point to home, which is exactly
        // home at frame 25.
        ExpectNear(Vector2::Lerp(dropped, home, progress), Position());
        // The control moves back under the room only on the last flight frame.
        EXPECT_EQ(frame < 25 ? Top() : m_room, Control()->GetParent());
    }
    // Home again, and it stays there whatever the cursor does.
    m_system.MoveTo(50, 50);
    Frame();
    ExpectNear(home, Position());
    EXPECT_EQ(m_room, Control()->GetParent());
}

TEST_F(SceneFollowMouseSubAnimationTest, PutGoesBackUnderTheHomeParentKeepingThePosition)
{
    const Vector2 placed = PickAndCarryTo(200, 100);
    Play("put");
    // "put" moves the control back under the room at once, while the sprite keeps the carried
    // position.
    EXPECT_EQ(m_room, Control()->GetParent());
    ExpectNear(placed, Position());
    m_system.MoveTo(10, 10);
    Frame();
    ExpectNear(placed, Position());
}

TEST_F(SceneFollowMouseSubAnimationTest, PlaysForGoodOnceChanged)
{
    // Nothing plays before the first follow-mouse animation is played.
    EXPECT_FALSE(Animation().IsPlayingSubAnimation(SUB_ANIMATION_FOLLOW_MOUSE));
    // No state: nothing moves, and it plays all the same.
    Play("hold");
    // "hold" is played first and has no state; each of the three states then keeps the
    // sub-animation playing for 30 frames.
    for (const char* animation : {"pick", "drop", "put"})
    {
        Play(animation);
        for (int i = 0; i < 30; ++i)
        {
            Frame();
            ASSERT_TRUE(Animation().IsPlayingSubAnimation(SUB_ANIMATION_FOLLOW_MOUSE));
            ASSERT_FALSE(Animation().IsSubAnimationComplete(SUB_ANIMATION_FOLLOW_MOUSE));
        }
    }
}

} // namespace
