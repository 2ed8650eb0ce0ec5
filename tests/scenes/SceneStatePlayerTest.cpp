/*
 * Saves a running scene player's state to a file and restores it into a newly loaded player, then
 * checks what comes back. The fixture's Played sets up the source: a running scene with a hidden,
 * faded and moved door, a disabled lamp, a timer and a variable. SaveTo asks the player for an
 * empty state, fills it with SaveState and writes it. Restore reads the file into a state made by
 * the target player and applies it whether or not the read worked. The tests cover a full round
 * trip, a shared variable store, a state saved from another scene, and files that cannot be read.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUIWindow.h"
#include "scenes/SceneAnimation.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneScriptManager.h"
#include "scenes/SceneState.h"
#include "scenes/SceneTimer.h"
#include "scenes/SceneTimerManager.h"
#include "scenes/SceneVariableManager.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tools/Sprite2D.h"

using namespace SceneTools;
using namespace TestSupport;

namespace
{

// The door's name and the lamp's attributes can be changed, so a test can build a layer tree that
// differs from the one a file was saved from, while name changes only the scene's own name.
SceneXml StateScene(const std::string& name = "scene", const std::string& door = "door",
                    const XmlAttributes& lamp = {})
{
    SceneXml scene(name);
    scene.Layer("room", {{"maps", "m"}})
        .Layer("room/" + door)
        .Layer("lamp", lamp)
        .Animation("spin")
        .Map("m", {{"_init", "spin"}});
    return scene;
}

class SceneStatePlayer : public testing::Test
{
protected:
    // If the offscreen system did not start, the test stops here before any player is built.
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    std::unique_ptr<ScenePlayer> Load(const SceneXml& scene,
                                      SceneVariableManager* variables = nullptr)
    {
        std::unique_ptr<ScenePlayer> player = m_system.Load(scene, variables);
        // Recording is switched on straight after loading so that GetCalls later lists every
        // script call the player makes.
        player->GetScripts().SetRecording(true);
        return player;
    }
    // The system steps first (clock, timers, sprites) and the player updates after it, as the
    // engine does before the screens update.
    void Frame(ScenePlayer& player)
    {
        m_system.Frame();
        player.Update();
    }
    // Counts only the current frame's log messages, so tests clear the log just before the step
    // they measure.
    std::size_t Errors() { return m_system.Log().Log().GetFrameMessages().size(); }
    const TempDir& Folder() { return m_system.Gui().Gui().Resources().Folder(); }

    // A running scene whose door is hidden, faded and moved, whose lamp is
    // disabled, with a timer and a variable.
    std::unique_ptr<ScenePlayer> Played(const SceneXml& scene,
                                        SceneVariableManager* variables = nullptr)
    {
        std::unique_ptr<ScenePlayer> player = Load(scene, variables);
        player->Play();
        // Three frames give the scene time and the layer times values above zero before the
        // changes are made.
        for (int i = 0; i < 3; ++i)
            Frame(*player);
        player->CreateTimer("blink", 2.0f);
        player->SetVar("door", "open");
        // Index 1 is "room/door", the second layer the scene declares, which the restore tests
        // look up by that path.
        SceneLayer& door = *player->GetLayers().GetLayers()[1];
        door.GetControl()->SetVisible(false);
        door.GetSprite()->SetAlpha(0.4f);
        door.GetSprite()->SetPosition({12.0f, 34.0f});
        player->GetLayer("lamp")->GetControl()->SetEnabled(false);
        // One more frame runs with the timer and changes in place, so the timer has stepped once
        // before anything is saved.
        Frame(*player);
        return player;
    }
    bool SaveTo(const ScenePlayer& player, const std::wstring& path)
    {
        std::unique_ptr<SceneState> state = player.CreateState();
        // The state comes from the player itself and is filled before Save reports whether the
        // file was written.
        player.SaveState(*state);
        return state->Save(path);
    }
    // Reads path into the player's own tree and applies it.
    bool Restore(ScenePlayer& player, const std::wstring& path)
    {
        std::unique_ptr<SceneState> state = player.CreateState();
        // LoadState is called even after a failed read; the unreadable-file test expects the
        // player to refuse it and log a second error.
        const bool read = state->Load(path);
        player.LoadState(*state);
        return read;
    }

    SceneTestSystem m_system;
};

TEST_F(SceneStatePlayer, ASavedSceneComesBackInANewPlayer)
{
    std::unique_ptr<ScenePlayer> first = Played(StateScene());
    ASSERT_TRUE(SaveTo(*first, L"scene.scf"));
    // The values are read before reset destroys the first player, so after that only the file
    // carries the state.
    const float sceneTime = first->GetSceneTime();
    const float roomTime = first->GetLayer("room")->GetLayerTime();
    const float blinkElapsed = first->GetTimers().FindTimer("blink")->elapsed;
    first.reset();

    // Load rather than Played: the second player is as built and has never been played, so
    // everything checked below comes from the file.
    std::unique_ptr<ScenePlayer> second = Load(StateScene());
    ASSERT_TRUE(Restore(*second, L"scene.scf"));
    EXPECT_EQ(0u, Errors());
    SceneLayer& door = *second->GetLayer("room/door");
    EXPECT_FALSE(door.GetControl()->IsOwnVisible());
    EXPECT_FLOAT_EQ(0.4f, door.GetSprite()->GetColor().a);
    EXPECT_FLOAT_EQ(0.4f, door.GetControl()->GetOwnAlpha());
    EXPECT_FLOAT_EQ(12.0f, door.GetSprite()->GetPosition().x);
    EXPECT_FLOAT_EQ(34.0f, door.GetSprite()->GetPosition().y);
    EXPECT_FALSE(second->GetLayer("lamp")->GetControl()->IsOwnEnabled());
    EXPECT_TRUE(second->GetLayer("lamp")->GetControl()->IsOwnVisible());
    EXPECT_FLOAT_EQ(roomTime, second->GetLayer("room")->GetLayerTime());
    ASSERT_NE(nullptr, second->GetTimers().FindTimer("blink"));
    EXPECT_FLOAT_EQ(blinkElapsed, second->GetTimers().FindTimer("blink")->elapsed);
    EXPECT_EQ("open", second->GetVar("door"));
    EXPECT_FLOAT_EQ(sceneTime, second->GetSceneTime());
    // The running play state is restored too, although Play was never called on this player.
    EXPECT_EQ(ScenePlayer::PLAY_RUNNING, second->GetPlayState());

    // Neither "init" nor "_init" runs again; "startup" does, once.
    Frame(*second);
    EXPECT_EQ((std::vector<std::string>{"startup", "update"}), second->GetScripts().GetCalls());
    // The "spin" animation set by "_init" is left alone on restore: its change count stays 0.
    EXPECT_EQ(0u, second->GetLayer("room")->GetAnimation()->GetChangeCount());
}

TEST_F(SceneStatePlayer, ASharedStoreIsNotPartOfTheState)
{
    SceneVariableManager shared;
    std::unique_ptr<ScenePlayer> first = Played(StateScene(), &shared);
    // When the player uses an outside variable store, the state it creates has no variables member
    // to fill.
    EXPECT_EQ(nullptr, first->CreateState()->variables);
    ASSERT_TRUE(SaveTo(*first, L"scene.scf"));
    first.reset();

    // The store changes after the save; restoring must leave "shut" in place, not bring back
    // "open".
    shared.SetVar("door", "shut");
    std::unique_ptr<ScenePlayer> second = Load(StateScene(), &shared);
    ASSERT_TRUE(Restore(*second, L"scene.scf"));
    EXPECT_EQ("shut", shared.GetVar("door"));
    EXPECT_FALSE(second->GetLayer("room/door")->GetControl()->IsOwnVisible());
}

TEST_F(SceneStatePlayer, AnotherScenesNameIsLoggedAndTheLayersRestored)
{
    // The file comes from a scene named "other" that has the same layers.
    ASSERT_TRUE(SaveTo(*Played(StateScene("other")), L"scene.scf"));
    std::unique_ptr<ScenePlayer> player = Load(StateScene());
    // Cleared after loading so that only messages from the restore are counted.
    m_system.Log().Log().ClearFrameMessages();
    EXPECT_TRUE(Restore(*player, L"scene.scf"));
    // The name mismatch is one logged error, yet Restore reports a good read and the door is
    // restored hidden.
    EXPECT_EQ(1u, Errors());
    EXPECT_FALSE(player->GetLayer("room/door")->GetControl()->IsOwnVisible());
}

TEST_F(SceneStatePlayer, AnUnreadableStateLeavesTheSceneAsBuilt)
{
    ASSERT_TRUE(SaveTo(*Played(StateScene()), L"scene.scf"));
    const std::string saved = Folder().ReadFile("scene.scf");
    // The copy loses its last three bytes and gets the low byte of its new size as its first byte.
    std::string cut = saved.substr(0, saved.size() - 3);
    cut[0] = static_cast<char>(cut.size());
    Folder().WriteFile("cut.scf", cut);

    struct Case
    {
        const char* name;
        SceneXml scene;
        std::wstring file;
    };
    // A renamed layer, an extra button record, and a shortened file each make the read fail.
    const std::vector<Case> cases = {
        {"renamed layer", StateScene("scene", "gate"), L"scene.scf"},
        // The extra button layer expects a record the file does not have.
        {"wrong type id", StateScene("scene", "door", {{"type", "button"}}), L"scene.scf"},
        {"cut file", StateScene(), L"cut.scf"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ScenePlayer> player = Load(c.scene);
        m_system.Log().Log().ClearFrameMessages();
        EXPECT_FALSE(Restore(*player, c.file));
        // The read error, then the refusal to apply.
        EXPECT_EQ(2u, Errors());
        // Every layer keeps its built values, visible and at time 0, so nothing from the file was
        // applied.
        for (const auto& layer : player->GetLayers().GetLayers())
        {
            EXPECT_TRUE(layer->GetControl()->IsOwnVisible());
            EXPECT_FLOAT_EQ(0.0f, layer->GetLayerTime());
        }
        EXPECT_EQ("", player->GetVar("door"));
        EXPECT_EQ(nullptr, player->GetTimers().FindTimer("blink"));
        // Init is still pending and the player is stopped, as after a plain Load.
        EXPECT_TRUE(player->IsInitPending());
        EXPECT_EQ(ScenePlayer::PLAY_STOPPED, player->GetPlayState());
    }
}

} // namespace
