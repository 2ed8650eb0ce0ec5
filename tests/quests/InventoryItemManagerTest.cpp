/*
 * Tests the state machine of an inventory entry: what entering each state does, how frames carry a
 * state on to the slot or to gone, animated and plain applications, counts with their labels and
 * pictures, and the icon fade. Each case builds a fresh manager through Entry on the shared test
 * system and drives time with Frames, which runs one engine frame and then one Update per step.
 * The checks read the big item and the icon through the manager's getters.
 */
#include "quests/InventoryItemManager.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "quests/InventoryItem.h"
#include "quests/InventoryItemIcon.h"
#include "quests/InventoryItemInfo.h"
#include "tests/quests/InventoryTestSystem.h"
#include "tests/quests/QuestTestSupport.h"
#include "tools/Sprite2D.h"

using namespace VovizUrozez;
using namespace TestSupport;
using State = InventoryItemManager::State;

namespace
{

class InventoryItemManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_root = m_system.System().Gui().Manager().GetRootWindow();
    }
    // Builds a manager from the catalogue node of the given name, passing null where
    // TestInventory::AddItem passes its text tool and notifier.
    std::unique_ptr<InventoryItemManager> Entry(const std::string& name)
    {
        auto entry = std::make_unique<InventoryItemManager>(m_system.Keeper(), &m_system.Sounds(),
                                                            m_system.Node(name), nullptr,
                                                            m_system.Variables(), nullptr);
        // Every manager hangs under the GUI root window, the same window the apply calls in these
        // tests receive.
        entry->SetParentWindow(m_root);
        return entry;
    }
    // The engine frame comes first so that Update sees the new frame time; the frame counts in the
    // tables assume 50 ms steps unless one is given.
    void Frames(InventoryItemManager& entry, int count, std::uint32_t milliseconds = 50)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            m_system.Frame(milliseconds);
            entry.Update();
        }
    }
    // Reads the item's own visibility flag, not the result of its parent chain.
    static bool BigItemShown(const InventoryItemManager& entry)
    {
        return entry.GetBigItem().GetControl()->IsOwnVisible();
    }
    static float IconAlpha(const InventoryItemManager& entry)
    {
        return entry.GetIcon().GetWindow()->GetOwnAlpha();
    }

    InventoryTestSystem m_system;
    ZephraEngine::GUIWindow* m_root = nullptr;
};

} // namespace

TEST_F(InventoryItemManagerTest, EnteringAStateRunsItsEntryActions)
{
    // Each row gives the state entered, whether an animated application was started first, and the
    // expected visibility, move state, animation state and fade-in flag.
    const struct
    {
        std::int32_t state;
        bool animated;
        bool shown;
        std::int32_t move;
        std::int32_t animation;
        bool fadeIn;
    } rows[] = {
        {State::STATE_ARRIVING, false, true, InventoryItem::MOVE_STILL,
         InventoryItem::ANIMATION_IDLE, false},
        {State::STATE_IN_SLOT, false, false, InventoryItem::MOVE_STILL,
         InventoryItem::ANIMATION_IDLE, false},
        {State::STATE_IN_HAND, false, true, InventoryItem::MOVE_FOLLOW_CURSOR,
         InventoryItem::ANIMATION_IDLE, true},
        {State::STATE_APPLYING, true, true, InventoryItem::MOVE_STILL,
         InventoryItem::ANIMATION_SHOW, false},
        {State::STATE_APPLYING, false, true, InventoryItem::MOVE_STILL,
         InventoryItem::ANIMATION_APPLY, false},
        {State::STATE_APPLYING_THEN_RETURNING, true, true, InventoryItem::MOVE_STILL,
         InventoryItem::ANIMATION_SHOW, false},
        {State::STATE_CONSUMED, false, true, InventoryItem::MOVE_STILL,
         InventoryItem::ANIMATION_SHOW, false},
        {State::STATE_RETURNING_WITH_FADE, false, true, InventoryItem::MOVE_PATH,
         InventoryItem::ANIMATION_IDLE, false},
        {State::STATE_RETURNING, false, true, InventoryItem::MOVE_PATH,
         InventoryItem::ANIMATION_IDLE, false},
        {State::STATE_GONE, false, false, InventoryItem::MOVE_STILL, InventoryItem::ANIMATION_IDLE,
         false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.state) + (row.animated ? " animated" : ""));
        const auto entry = Entry("key");
        // An animated StartApply before SetState is what makes the APPLYING rows differ: the test
        // expects the show range with it and the apply range without.
        if (row.animated)
            entry->StartApply(m_root, nullptr, true);
        // Gives the returning states a path to fly, so they can be checked for MOVE_PATH.
        entry->SetPath({10, 10}, InventoryItemManager::kMiddle, {400, 10});
        entry->SetState(row.state);
        EXPECT_EQ(row.state, entry->GetState());
        EXPECT_EQ(row.shown, BigItemShown(*entry));
        EXPECT_EQ(row.move, entry->GetBigItem().GetMoveState());
        EXPECT_EQ(row.animation, entry->GetBigItem().GetAnimationState());
        EXPECT_EQ(row.fadeIn, entry->GetBigItem().IsFadeIn());
    }
    // The test treats these values as outside the known states: each must end in the fatal message
    // and leave the entry in its starting state, STATE_ARRIVING.
    for (std::int32_t state : {8, 10, -1})
    {
        SCOPED_TRACE(state);
        const auto entry = Entry("key");
        EXPECT_EQ(L"Unknown item state in manager!", FatalText([&] { entry->SetState(state); }));
        EXPECT_EQ(State::STATE_ARRIVING, entry->GetState());
    }
}

TEST_F(InventoryItemManagerTest, StatesEndInTheSlotOrGone)
{
    // Each row gives the state entered, the state it must end in, and the number of 50 ms frames
    // after which that end is first seen.
    const struct
    {
        const char* name;
        std::int32_t state;
        std::int32_t end;
        int frames;
    } rows[] = {
        // No flight: the item is in its slot at once.
        {"arriving", State::STATE_ARRIVING, State::STATE_IN_SLOT, 1},
        // Each end is seen by the frame after the one that reached it.
        // The show range (0.25 s), then hidden for good.
        {"consumed", State::STATE_CONSUMED, State::STATE_GONE, 6},
        // 390 units at 2000 a second.
        {"returning", State::STATE_RETURNING, State::STATE_IN_SLOT, 5},
        // The move, then 0.1 s of fading out.
        {"returning with fade", State::STATE_RETURNING_WITH_FADE, State::STATE_IN_SLOT, 7},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const auto entry = Entry("key");
        entry->SetPath({10, 10}, InventoryItemManager::kMiddle, {400, 10});
        // As carried: shown and fading in.
        entry->GetBigItem().SetAlpha(1.0f);
        entry->GetBigItem().SetFadeIn(true);
        entry->SetState(row.state);
        // One frame short of the end the state must still hold. For example, consumed: 0.25 s is
        // reached on the fifth frame and seen on the sixth; returning with fade: 0.195 s of flight
        // plus 0.1 s of fade is 0.295 s, reached on the sixth frame and seen on the seventh.
        Frames(*entry, row.frames - 1);
        EXPECT_EQ(row.state, entry->GetState());
        Frames(*entry, 1);
        EXPECT_EQ(row.end, entry->GetState());
        EXPECT_FALSE(BigItemShown(*entry));
    }
}

TEST_F(InventoryItemManagerTest, AnAnimatedApplicationWaitsForTheSceneAndTakesItsAnswer)
{
    const auto entry = Entry("key");
    // The manager keeps the address of this variable, so the test answers for the scene by writing
    // into it directly.
    std::string& completion = m_system.Variables().GetOrCreateVar("_apply_animation_compete");
    entry->SetState(State::STATE_IN_HAND);
    entry->StartApply(m_root, &completion, true);
    EXPECT_EQ(State::STATE_APPLYING, entry->GetState());
    EXPECT_FALSE(entry->GetBigItem().IsFadeIn());
    // Forty frames are two seconds, well past the show range, so apply step 1 here means the entry
    // is only waiting for the answer.
    Frames(*entry, 40);
    // The show range is over; the scene has not answered.
    EXPECT_EQ(1, entry->GetApplyStep());
    EXPECT_EQ(State::STATE_APPLYING, entry->GetState());

    // A value written into the variable counts as the scene's answer. On the next frame the
    // manager clears the variable, drops its pointer and starts hiding at fade speed 5.
    completion = "done";
    Frames(*entry, 1);
    EXPECT_EQ(2, entry->GetApplyStep());
    EXPECT_EQ("", m_system.Variables().GetVar("_apply_animation_compete"));
    EXPECT_EQ(nullptr, entry->GetCompletion());
    EXPECT_TRUE(entry->GetBigItem().IsFadeIn());
    EXPECT_EQ(5.0f, entry->GetBigItem().GetFadeSpeed());
    EXPECT_EQ(InventoryItem::ANIMATION_HIDE, entry->GetBigItem().GetAnimationState());

    // The hide range lasts 0.25 s: it is reached on the fifth frame and seen on the sixth. The
    // entry then goes back to the hand at the usual fade speed of 10.
    Frames(*entry, 5);
    EXPECT_EQ(State::STATE_APPLYING, entry->GetState());
    Frames(*entry, 1);
    EXPECT_EQ(State::STATE_IN_HAND, entry->GetState());
    EXPECT_FALSE(entry->IsAnimated());
    EXPECT_EQ(InventoryItem::MOVE_FOLLOW_CURSOR, entry->GetBigItem().GetMoveState());
    EXPECT_EQ(10.0f, entry->GetBigItem().GetFadeSpeed());
}

TEST_F(InventoryItemManagerTest, APlainApplicationReturnsToTheHandOrFliesToTheSlot)
{
    const auto entry = Entry("key");
    // A plain application gives the apply range and, once it ends, goes back to the hand.
    entry->StartApply(m_root, nullptr, false);
    EXPECT_EQ(InventoryItem::ANIMATION_APPLY, entry->GetBigItem().GetAnimationState());
    Frames(*entry, 6);
    EXPECT_EQ(State::STATE_IN_HAND, entry->GetState());

    entry->GetBigItem().SetPosition({100, 10});
    // The path must start at the item's current position, and the point given is where the item
    // finally rests in its slot.
    entry->StartApplyAt(false, nullptr, {300, 10}, m_root);
    EXPECT_EQ(State::STATE_APPLYING_THEN_RETURNING, entry->GetState());
    EXPECT_EQ(std::pair(100.0f, 10.0f), XY(entry->GetPathStart()));
    Frames(*entry, 6);
    EXPECT_EQ(1, entry->GetReturnStep());
    EXPECT_EQ(InventoryItem::MOVE_PATH, entry->GetBigItem().GetMoveState());
    Frames(*entry, 1);
    EXPECT_EQ(State::STATE_APPLYING_THEN_RETURNING, entry->GetState());
    Frames(*entry, 1);
    EXPECT_EQ(State::STATE_IN_SLOT, entry->GetState());
    EXPECT_FALSE(BigItemShown(*entry));
    EXPECT_EQ(std::pair(300.0f, 10.0f), XY(entry->GetBigItem().GetPosition()));
}

TEST_F(InventoryItemManagerTest, CountsStopAtTheTotalAndLabelsShowThem)
{
    // Each row gives the item, how many times it is received, the expected count, the label text
    // (null means the label is hidden) and the icon's picture. The key stops at 1 and the amulet
    // at 3, with a numbered picture for each count.
    const struct
    {
        const char* item;
        int received;
        std::int32_t count;
        const wchar_t* label;
        const char* picture;
    } rows[] = {
        {"key", 2, 1, nullptr, "key"},
        {"amulet", 1, 1, L"1/3", "amulet_1"},
        {"amulet", 2, 2, L"2/3", "amulet_2"},
        {"amulet", 4, 3, L"3/3", "amulet_3"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.item) + " x" + std::to_string(row.received));
        const auto entry = Entry(row.item);
        for (int i = 0; i < row.received; ++i)
            entry->IncrementCount();
        EXPECT_EQ(row.count, entry->GetCount());
        const ZephraEngine::GUITextLabel& label = *entry->GetIcon().GetCountLabel();
        EXPECT_EQ(row.label != nullptr, label.IsOwnVisible());
        EXPECT_EQ(row.label != nullptr ? row.label : L"", label.GetText());
        EXPECT_EQ(row.picture, entry->GetIcon().GetShaderName());
        // After each change of picture the sprite's control must still be a child of the icon
        // window.
        EXPECT_EQ(entry->GetIcon().GetWindow(),
                  entry->GetIcon().GetSprite().GetControl()->GetParent());
    }
}

TEST_F(InventoryItemManagerTest, TheIconShowsInTheSlotAndFadesInATenthOfASecond)
{
    const auto key = Entry("key");
    key->IncrementCount();
    // A new icon starts fully transparent.
    EXPECT_EQ(0.0f, IconAlpha(*key));
    Frames(*key, 1, 20);
    EXPECT_EQ(State::STATE_IN_SLOT, key->GetState());
    EXPECT_TRUE(key->GetIcon().IsShown());
    // At 10 per second, one 20 ms frame gives 0.2 alpha, and four more reach 1.
    EXPECT_NEAR(0.2f, IconAlpha(*key), 1e-5f);
    Frames(*key, 4, 20);
    EXPECT_NEAR(1.0f, IconAlpha(*key), 1e-5f);
    key->SetState(State::STATE_IN_HAND);
    Frames(*key, 1, 20);
    // Once the item is carried, the icon hides and fades back to 0 over the same five frames.
    EXPECT_FALSE(key->GetIcon().IsShown());
    Frames(*key, 4, 20);
    EXPECT_NEAR(0.0f, IconAlpha(*key), 1e-5f);

    // A composite item stays shown while carried as long as pieces fly in.
    const auto amulet = Entry("amulet");
    FakePopUp popUp;
    amulet->IncrementCount();
    amulet->IncrementCount();
    // The piece is sent flying toward (300, 10) with the fake pop-up, so it is still in the air
    // when the amulet is picked up.
    amulet->AddFlyingItem(m_root, {300, 10}, "amulet_b", popUp);
    amulet->SetState(State::STATE_IN_HAND);
    Frames(*amulet, 1, 20);
    EXPECT_TRUE(amulet->GetIcon().IsShown());
}
