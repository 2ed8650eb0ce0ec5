/*
 * Tests SceneAnimation on layers loaded through SceneTestSystem into a ScenePlayer: which
 * sub-animation slots a layer gets for its control type, how those slots start, how unknown or
 * unsuitable animation kinds are rejected or logged, and which slots a saved state covers.
 * FindSubAnimationType, the name-to-id table that indexes the slots, is checked alongside.
 */
#include "scenes/SceneAnimation.h"

#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "scenes/SceneAnimationState.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SubAnimationTypeTable.h"
#include "tests/scenes/SceneTestSystem.h"

using namespace SceneTools;
using namespace TestSupport;

namespace
{

class SceneAnimationTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    // Dereferences both the layer and its animation, so a test must store a loaded player in
    // m_player before calling it.
    SceneAnimation& Animation(const std::string& path)
    {
        return *m_player->GetLayer(path)->GetAnimation();
    }

    // Counts this frame's messages that contain the text, one per message however often the text
    // appears in it.
    std::size_t CountFrameLines(const std::wstring& text) const
    {
        std::size_t count = 0;
        for (const auto& message : ZephraEngine::MessageManager::instance->GetFrameMessages())
            count += message.text.find(text) != std::wstring::npos ? 1 : 0;
        return count;
    }

    SceneTestSystem m_system;
    std::unique_ptr<ScenePlayer> m_player;
};

// Lookup is exact and case sensitive: 'Fade' and the empty name both come back unresolved.
TEST(SubAnimationTypeTableTest, NamesAreExactAndOrdered)
{
    EXPECT_EQ(SUB_ANIMATION_MOVEMENT, FindSubAnimationType("movement"));
    EXPECT_EQ(3u, FindSubAnimationType("movement"));
    EXPECT_EQ(4u, FindSubAnimationType("video"));
    EXPECT_EQ(11u, FindSubAnimationType("edit_box"));
    EXPECT_EQ(SUB_ANIMATION_UNRESOLVED, FindSubAnimationType("Fade"));
    EXPECT_EQ(SUB_ANIMATION_UNRESOLVED, FindSubAnimationType(""));
}

TEST_F(SceneAnimationTest, SlotsFollowTheControlType)
{
    struct Case
    {
        std::string type;
        std::string slots; // one per type id, '1' present
    };
    // Character i is slot i: the first seven are on every layer, and each GUI type adds one more,
    // button at 7 through edit_box at 11; an edit box gets only its own slot, not the text
    // label's.
    const std::vector<Case> cases = {
        {"", "111111100000"},       {"button", "111111110000"},     {"check_box", "111111101000"},
        {"slider", "111111100100"}, {"text_label", "111111100010"}, {"edit_box", "111111100001"},
    };
    SceneXml scene;
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        XmlAttributes attributes;
        if (!cases[i].type.empty())
            attributes.push_back({"type", cases[i].type});
        scene.Layer("l" + std::to_string(i), attributes);
    }
    m_player = m_system.Load(scene);
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].type);
        SceneAnimation& animation = Animation("l" + std::to_string(i));
        std::string slots;
        for (std::uint32_t typeId = 0; typeId < SUB_ANIMATION_TYPE_COUNT; ++typeId)
            slots += animation.GetSlot(typeId) != nullptr ? '1' : '0';
        EXPECT_EQ(cases[i].slots, slots);
        // The window kind and the layer's own GUI kind are changed at once
        // and play, except a label without a typing effect; the others wait
        // for an animation.
        for (std::uint32_t typeId = 0; typeId < SUB_ANIMATION_TYPE_COUNT; ++typeId)
        {
            if (const SceneSubAnimation* slot = animation.GetSlot(typeId))
            {
                EXPECT_EQ(typeId < SUB_ANIMATION_WINDOW, slot->IsInitial()) << typeId;
                const bool label =
                    typeId == SUB_ANIMATION_TEXT_LABEL || typeId == SUB_ANIMATION_EDIT_BOX;
                EXPECT_EQ(typeId >= SUB_ANIMATION_WINDOW && !label, slot->IsPlaying()) << typeId;
            }
        }
        EXPECT_TRUE(animation.IsPlayingSubAnimation(SUB_ANIMATION_WINDOW));
    }
    // Asking for an id the layer has no slot for aborts: 7 is the button slot on a text label
    // layer, and 12 is past the last id.
    EXPECT_EQ(L"IsSubAnimationComplete: Cannot find sub animation with type 7",
              SceneTestSystem::AbortMessage([&] { Animation("l4").IsSubAnimationComplete(7); }));
    EXPECT_EQ(L"IsPlayingSubAnimation: Cannot find sub animation with type 12",
              SceneTestSystem::AbortMessage([&] { Animation("l0").IsPlayingSubAnimation(12); }));
}

TEST_F(SceneAnimationTest, UnknownKindsAbortTheLoad)
{
    // The load fails on 'Fade' even though the 'fade' child before it in the same animation is
    // known.
    EXPECT_NE(
        std::wstring::npos,
        m_system.LoadFailure(SceneXml().Layer("a").Animation("spin", {{"fade", {}}, {"Fade", {}}}))
            .find(L"SceneSubAnimationDescription: Unknown 'Fade' animation type"));
}

TEST_F(SceneAnimationTest, KindsTheLayerLacksAreLoggedAndSkipped)
{
    m_player = m_system.Load(SceneXml()
                                 .Layer("picture")
                                 .Animation("mixed", {{"button", {}}, {"fade", {}}})
                                 .Animation("empty"));
    ScenePlayer& p = *m_player;
    p.PlayAnimationOnLayer("mixed", "picture");
    // The button child does not fit a plain picture layer, so it is logged once and skipped while
    // the fade child still plays and leaves its initial state.
    EXPECT_EQ(1u, CountFrameLines(L"(SceneAnimation::Change): it's not suitable animation"));
    EXPECT_TRUE(Animation("picture").IsPlayingSubAnimation(SUB_ANIMATION_FADE));
    EXPECT_FALSE(Animation("picture").GetSlot(SUB_ANIMATION_FADE)->IsInitial());

    // No children: nothing changes.
    SceneAnimation& animation = Animation("picture");
    p.PlayAnimationOnLayer("empty", "picture");
    EXPECT_EQ(1u, CountFrameLines(L"it's not suitable animation"));
    EXPECT_TRUE(animation.GetSlot(SUB_ANIMATION_MODEL)->IsInitial());
    // Both plays count as changes, including the one with no children, giving 2.
    EXPECT_EQ(2u, animation.GetChangeCount());
}

TEST_F(SceneAnimationTest, StatesCoverThePresentSlots)
{
    m_player = m_system.Load(SceneXml().Layer("ok", {{"type", "button"}}));
    const auto state = Animation("ok").CreateState();
    for (std::uint32_t typeId = 0; typeId < SUB_ANIMATION_TYPE_COUNT; ++typeId)
    {
        // A button layer has the seven common slots plus the button slot, so the state holds
        // entries for ids up to SUB_ANIMATION_BUTTON and nothing beyond.
        const bool present = typeId <= SUB_ANIMATION_BUTTON;
        ASSERT_EQ(present, state->slots[typeId] != nullptr) << typeId;
        if (present)
        {
            EXPECT_EQ(typeId, state->slots[typeId]->typeId);
        }
    }
}

} // namespace
