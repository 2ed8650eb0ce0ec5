/*
 * Tests the big, carried picture of an inventory item: how it is built, how it fades, its path
 * flight, its animation ranges, a separate animation per item, putting the cursor back after an
 * application, following the cursor, and the guard against far positions. The fixture loads item
 * info for the key and the amulet from catalogue nodes. Make builds a key item, optionally for a
 * named part, and Step runs one engine frame and then one Update of the item.
 */
#include "quests/InventoryItem.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "compat/win32/Win32Input.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "quests/InventoryItemInfo.h"
#include "tests/quests/InventoryTestSystem.h"
#include "tests/quests/QuestTestSupport.h"
#include "tools/Sprite2D.h"

using namespace VovizUrozez;
using namespace TestSupport;
using ZephraEngine::Vector2;

namespace
{

class InventoryItemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_key = std::make_unique<InventoryItemInfo>(nullptr, m_system.Node("key"));
        m_amulet = std::make_unique<InventoryItemInfo>(nullptr, m_system.Node("amulet"));
    }
    // An empty part means the item itself; the amulet rows below show which shader each part name
    // gives.
    std::unique_ptr<InventoryItem> Make(const std::string& part = "")
    {
        return std::make_unique<InventoryItem>(part, m_system.Keeper(), *m_key);
    }
    // An engine frame, then the item's.
    void Step(InventoryItem& item, std::uint32_t milliseconds)
    {
        m_system.Frame(milliseconds);
        item.Update();
    }
    // Dereferences the sprite's model animation without a check, so it needs an item whose sprite
    // has a model.
    static ZephraEngine::AnimationControl& Model(const InventoryItem& item)
    {
        return *item.GetSprite().GetModelAnimation();
    }

    InventoryTestSystem m_system;
    std::unique_ptr<InventoryItemInfo> m_key;
    std::unique_ptr<InventoryItemInfo> m_amulet;
};

} // namespace

TEST_F(InventoryItemTest, BuiltHiddenAtMinusTheOffsetWithTheShaderOfItsPart)
{
    const auto item = Make();
    // The key is expected to be placed at minus its offset, fully transparent yet marked visible,
    // still and not fading in, with a fade speed of 10.
    EXPECT_EQ(std::pair(-4.0f, -6.0f), XY(item->GetSprite().GetPosition()));
    EXPECT_EQ(0.0f, item->GetControl()->GetOwnAlpha());
    EXPECT_TRUE(item->GetControl()->IsOwnVisible());
    EXPECT_EQ(InventoryItem::MOVE_STILL, item->GetMoveState());
    EXPECT_FALSE(item->IsFadeIn());
    EXPECT_EQ(10.0f, item->GetFadeSpeed());
    // Range 0 is used for apply, 1 for show and 2 for hide, the one that runs from a higher frame
    // to a lower one. Range 3 is only checked for its bounds.
    const auto& ranges = Model(*item).GetRanges();
    EXPECT_EQ(std::pair(10u, 20u), ranges.at(0));
    EXPECT_EQ(std::pair(20u, 30u), ranges.at(1));
    EXPECT_EQ(std::pair(30u, 20u), ranges.at(2));
    EXPECT_EQ(std::pair(0u, 10u), ranges.at(3));

    const struct
    {
        const char* part;
        const char* shader;
    } rows[] = {
        {"", "amulet_big"}, {"amulet", "amulet_big"}, {"amulet_b", "amulet_b"}, {"nope", ""}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.part);
        InventoryItem part(row.part, m_system.Keeper(), *m_amulet);
        EXPECT_EQ(row.shader, part.GetShaderName());
    }
}

TEST_F(InventoryItemTest, FadesInOneStepAFrameInATenthOfASecond)
{
    const auto item = Make();
    item->SetFadeIn(true);
    item->SetFading(true);
    // Before the first engine frame no time has passed: nothing changes and
    // the fade is not over.
    ASSERT_EQ(0.0f, ZephraEngine::TimerManager::instance->GetFrameTime());
    // With a frame time of zero the update must change nothing and keep the fade running.
    item->Update();
    EXPECT_EQ(0.0f, item->GetControl()->GetOwnAlpha());
    EXPECT_TRUE(item->IsFading());
    EXPECT_EQ(1, item->GetControl()->GetLayer());
    // Four 20 ms steps at speed 10 give 0.8 alpha. While visible the control sits on layer 100 and
    // is back on layer 1 once it is fully faded out.
    for (int frame = 1; frame <= 4; ++frame)
        Step(*item, 20);
    EXPECT_NEAR(0.8f, item->GetControl()->GetOwnAlpha(), 1e-5f);
    EXPECT_TRUE(item->IsFading());
    EXPECT_EQ(100, item->GetControl()->GetLayer());
    Step(*item, 20);
    EXPECT_NEAR(1.0f, item->GetControl()->GetOwnAlpha(), 1e-5f);
    // The sprite's colour alpha must follow the control's alpha.
    EXPECT_EQ(item->GetControl()->GetOwnAlpha(), item->GetSprite().GetColor().a);
    EXPECT_FALSE(item->IsFading());

    item->SetFadeIn(false);
    item->SetFading(true);
    for (int frame = 1; frame <= 5; ++frame)
        Step(*item, 20);
    EXPECT_NEAR(0.0f, item->GetControl()->GetOwnAlpha(), 1e-5f);
    EXPECT_FALSE(item->IsFading());
    EXPECT_EQ(1, item->GetControl()->GetLayer());
}

TEST_F(InventoryItemTest, FliesAThousandUnitsInHalfASecond)
{
    const auto item = Make();
    // The path runs from (0, 100) through (512, 386) to (1000, 100). The test expects x to grow at
    // 2000 units a second, so four 100 ms steps give x near 800, and the fifth snaps to the end
    // and stops. While flying the item is on layer 200.
    item->MoveTo(m_system.System().Gui().Manager().GetRootWindow(), {0, 100}, {512, 386},
                 {1000, 100});
    EXPECT_EQ(InventoryItem::MOVE_PATH, item->GetMoveState());
    EXPECT_EQ(200, item->GetControl()->GetLayer());
    for (int frame = 1; frame <= 4; ++frame)
        Step(*item, 100);
    EXPECT_NEAR(800.0f, item->GetPosition().x, 0.01f);
    EXPECT_EQ(InventoryItem::MOVE_PATH, item->GetMoveState());
    Step(*item, 100);
    EXPECT_EQ(std::pair(1000.0f, 100.0f), XY(item->GetPosition()));
    EXPECT_EQ(InventoryItem::MOVE_STILL, item->GetMoveState());
}

TEST_F(InventoryItemTest, AMoveToItsOwnStartEndsAtTheNextUpdateEvenWithoutTime)
{
    const auto item = Make();
    // The end is 0.00001 units from the start. With no time passed, the update must still finish
    // the move and give a position that is not NaN.
    item->MoveTo(nullptr, {50, 60}, {512, 386}, {50.00001f, 60});
    ASSERT_EQ(0.0f, ZephraEngine::TimerManager::instance->GetFrameTime());
    item->Update();
    EXPECT_EQ(InventoryItem::MOVE_STILL, item->GetMoveState());
    const Vector2 position = item->GetPosition();
    EXPECT_FALSE(std::isnan(position.x) || std::isnan(position.y));
    EXPECT_NEAR(50.0f, position.x, 0.001f);
    EXPECT_EQ(60.0f, position.y);
}

TEST_F(InventoryItemTest, RangesPlayAtFortyFramesASecond)
{
    const struct
    {
        const char* name;
        // Member pointer to the start call, so the same loop drives show, hide and apply.
        void (InventoryItem::*start)();
        std::int32_t state;
        std::uint32_t range;
        std::uint32_t frameAfter50ms;
    } rows[] = {
        {"show", &InventoryItem::StartShow, InventoryItem::ANIMATION_SHOW, 1, 22},
        {"hide", &InventoryItem::StartHide, InventoryItem::ANIMATION_HIDE, 2, 27},
        {"apply", &InventoryItem::StartApply, InventoryItem::ANIMATION_APPLY, 0, 12},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const auto item = Make();
        // With no window the item is not following the cursor, so each row can expect MOVE_STILL.
        item->AttachTo(nullptr);
        ((*item).*row.start)();
        EXPECT_EQ(row.state, item->GetAnimationState());
        EXPECT_EQ(InventoryItem::MOVE_STILL, item->GetMoveState());
        EXPECT_EQ(row.range, Model(*item).rangeId);
        // At 40 frames a second, 50 ms moves about two frames, as in 20 to 22 for show and 10 to
        // 12 for apply.
        Step(*item, 50);
        EXPECT_EQ(row.frameAfter50ms, Model(*item).currentFrame);
        // Ten frames take a quarter of a second.
        for (int frame = 2; frame <= 4; ++frame)
            Step(*item, 50);
        EXPECT_EQ(row.state, item->GetAnimationState());
        Step(*item, 50);
        EXPECT_EQ(InventoryItem::ANIMATION_IDLE, item->GetAnimationState());
    }
}

TEST_F(InventoryItemTest, TwoItemsOfOneModelAnimateApart)
{
    const auto first = Make();
    const auto second = Make();
    // Only the first item is started and stepped, while the second only updates. They must own
    // separate animation controls, so the first one's playing leaves the second idle.
    first->StartShow();
    Step(*first, 50);
    second->Update();
    EXPECT_NE(&Model(*first), &Model(*second));
    EXPECT_TRUE(Model(*first).playing);
    EXPECT_FALSE(Model(*second).playing);
    EXPECT_EQ(InventoryItem::ANIMATION_IDLE, second->GetAnimationState());
}

TEST_F(InventoryItemTest, ApplyingPutsTheCursorBackWhereItStarted)
{
    const auto item = Make();
    m_system.System().MoveTo(200, 300);
    m_system.Frame();
    POINT before{};
    GetCursorPos(&before);
    item->AttachTo(nullptr);
    // The cursor is moved during the apply range, and after the range ends both the OS cursor and
    // the GUI cursor of the next frame must be back at (200, 300).
    item->StartApply();
    m_system.System().MoveTo(600, 100);
    for (int frame = 0; frame < 5; ++frame)
        Step(*item, 50);
    ASSERT_EQ(InventoryItem::ANIMATION_IDLE, item->GetAnimationState());
    POINT after{};
    GetCursorPos(&after);
    EXPECT_EQ(std::pair(before.x, before.y), std::pair(after.x, after.y));
    m_system.Frame();
    EXPECT_EQ(std::pair(200.0f, 300.0f), XY(m_system.System().Gui().Manager().GetCursorPosition()));
}

TEST_F(InventoryItemTest, CarriedItemFollowsTheCursor)
{
    const auto item = Make();
    m_system.System().MoveTo(120, 80);
    m_system.Frame();
    // Attaching to a real window switches the item to following the cursor and places it at the
    // cursor at once.
    item->AttachTo(m_system.System().Gui().Manager().GetRootWindow());
    EXPECT_EQ(InventoryItem::MOVE_FOLLOW_CURSOR, item->GetMoveState());
    EXPECT_EQ(std::pair(120.0f, 80.0f), XY(item->GetPosition()));
    m_system.System().MoveTo(300, 250);
    Step(*item, 20);
    EXPECT_EQ(std::pair(300.0f, 250.0f), XY(item->GetPosition()));
}

TEST_F(InventoryItemTest, FarPositionsAreNeverReturned)
{
    const auto item = Make();
    item->SetPosition({7, 8});
    // The far value does reach the sprite, but GetPosition must answer with the last near
    // position, (7, 8), and log a line containing "HACK". The log is cleared first so only that
    // call's line is checked.
    item->SetPosition({20000, 5});
    EXPECT_EQ(20000.0f, item->GetSprite().GetPosition().x);
    m_system.Log().Log().ClearFrameMessages();
    EXPECT_EQ(std::pair(7.0f, 8.0f), XY(item->GetPosition()));
    EXPECT_TRUE(HasLine(m_system.Log(), L"HACK"));
}
