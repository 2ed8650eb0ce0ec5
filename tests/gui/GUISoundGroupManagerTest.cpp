/*
 * Checks how the GUI sound group manager fills named groups and plays them. A test system
 * registers the groups, and the global SoundManager records each play request; each test reads
 * these requests and clears them after every play. The tests cover the round-robin order within a
 * group, input that is ignored, silence when no SoundManager exists, and the release of a
 * manager's sounds when it is destroyed.
 */
#include "engine/gui/GUISoundGroupManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SoundManager.h"
#include "engine/gui/GUIManager.h"
#include "tests/gui/GuiControlsSystem.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

TEST(GUISoundGroupManager, EachPlayTakesTheNextSoundStartingWithTheSecond)
{
    GuiControlsSystem system;
    ASSERT_TRUE(system.Ok());
    system.EnableSounds({"one", "three"});
    system.EnableSounds({"three"}, 2);
    GUISoundGroupManager& groups = system.Manager().GetSoundManager();
    // The two calls give "three" three sounds in total, so the four plays below wrap around the
    // group.
    ASSERT_EQ(3u, groups.GetGroups().at("three").sounds.size());
    const std::vector<Sound*>& three = groups.GetGroups().at("three").sounds;
    const std::vector<Sound*>& one = groups.GetGroups().at("one").sounds;
    SoundManager& sounds = *SoundManager::instance;

    std::vector<std::size_t> order;
    // Each play must leave exactly one request. Its sound's position in the group is recorded,
    // then the requests are cleared so the next play is seen on its own.
    for (int i = 0; i < 4; ++i)
    {
        groups.PlayGroup("three");
        ASSERT_EQ(1u, sounds.GetRequests().size());
        const auto queued = sounds.GetRequests().begin()->first;
        order.push_back(static_cast<std::size_t>(std::find(three.begin(), three.end(), queued) -
                                                 three.begin()));
        sounds.GetRequests().clear();
    }
    // Playback starts at index 1, not 0, and wraps after the last sound: 1, 2, 0, 1.
    EXPECT_EQ((std::vector<std::size_t>{1, 2, 0, 1}), order);

    // A group with one sound plays that sound every time.
    for (int i = 0; i < 2; ++i)
    {
        groups.PlayGroup("one");
        ASSERT_EQ(1u, sounds.GetRequests().count(one[0]));
        sounds.GetRequests().clear();
    }
    // An unknown group, an empty group name and an empty path each queue no request and add no
    // group.
    groups.PlayGroup("missing");
    groups.AddSound("", "data\\sounds\\one0.wav", true);
    groups.AddSound("empty name", "", true);
    EXPECT_TRUE(sounds.GetRequests().empty());
    EXPECT_EQ(2u, groups.GetGroups().size());
}

TEST(GUISoundGroupManager, IsSilentWithoutASoundManager)
{
    // Relies on no earlier test leaving a SoundManager alive.
    ASSERT_EQ(nullptr, SoundManager::instance);
    GUISoundGroupManager groups;
    groups.AddSound("gui_default_button_click", "data\\sounds\\click.wav", true);
    groups.PlayGroup("gui_default_button_click");
    EXPECT_TRUE(groups.GetGroups().empty());
}

TEST(GUISoundGroupManager, ReleasesItsSoundsWhenDeleted)
{
    GuiControlsSystem system;
    ASSERT_TRUE(system.Ok());
    system.EnableSounds({"a", "b"}, 2);
    // The new manager's sound joins the system's four live ids, and destroying the manager removes
    // only its own.
    ASSERT_EQ(4u, SoundManager::instance->GetLiveIds().size());
    auto groups = std::make_unique<GUISoundGroupManager>();
    groups->AddSound("c", "data\\sounds\\a0.wav", true);
    EXPECT_EQ(5u, SoundManager::instance->GetLiveIds().size());
    groups.reset();
    EXPECT_EQ(4u, SoundManager::instance->GetLiveIds().size());
}

} // namespace
