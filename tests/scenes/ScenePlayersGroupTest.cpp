/*
 * Tests that a ScenePlayersGroup runs several scenes as one group. For each scene, Add writes a
 * Lua script and a scene XML, then registers the scene with the group. Frame clears the frame log,
 * advances the test system, updates the group and returns only the lines the scripts wrote. All
 * players share the fixture's variable manager and event manager, so a variable set once is seen
 * by every script, and an event fired by one scene reaches the layers of every scene. The tests
 * check the order of script calls against layer updates, how stopped and paused players still run
 * their scripts, and how players are listed and found.
 */
#include "scenes/ScenePlayersGroup.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "scenes/SceneAnimation.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/scenes/SceneTestSystem.h"

using namespace SceneTools;
using namespace TestSupport;

namespace
{

class ScenePlayersGroupTest : public testing::Test
{
protected:
    // Every test relies on the test system having started.
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    // Scene <name> at data\scenes\<name>.xml with a layer "door" that spins
    // on "open", and the script <name>.lua, which logs "<name> <function>"
    // for init, startup and update and then runs update's extra code.
    ScenePlayer& Add(const std::string& name, const std::string& update = "",
                     const std::string& groupName = "")
    {
        // Each Write in the script becomes an information line that Frame collects. The extra code
        // runs after update's own Write, so "<name> update" is logged before anything that code
        // does.
        m_system.Gui().Gui().Resources().Folder().WriteFile(
            "data/scenes/" + name + ".lua", "function init(p) Write('" + name +
                                                " init') end\n"
                                                "function startup(p) Write('" +
                                                name +
                                                " startup') end\n"
                                                "function update(p) Write('" +
                                                name + " update') " + update + " end\n");
        SceneXml scene(name);
        // The layer's map "m" ties the event "open" to the animation "spin", and Spins counts that
        // animation's changes.
        scene.Layer("door", {{"maps", "m"}}).Animation("spin").Map("m", {{"open", "spin"}});
        scene.Script(name + ".lua");
        // The path uses backslashes, and GetFileNames reports it in the same form.
        const std::string path = "data\\scenes\\" + name + ".xml";
        m_system.Write(scene, path);
        // With an empty group name, the group lists the scene under its own name (see
        // ScenesAreListedInOrderUnderTheirNames).
        return m_group.AddScene(path, nullptr, groupName);
    }

    // One frame; the lines the scripts wrote.
    std::vector<std::wstring> Frame()
    {
        // Clearing first keeps lines from earlier frames, and from the loading in Add, out of the
        // result.
        m_system.Log().Log().ClearFrameMessages();
        m_system.Frame();
        m_group.Update();
        std::vector<std::wstring> lines;
        for (const ZephraEngine::LogMessage& message : m_system.Log().Log().GetFrameMessages())
        {
            // Messages containing "Scene '" are dropped, so the result holds only what the scripts
            // wrote.
            if (message.level == ZephraEngine::MESSAGE_INFORMATION &&
                message.text.find(L"Scene '") == std::wstring::npos)
                lines.push_back(message.text);
        }
        return lines;
    }

    static std::uint32_t Spins(const ScenePlayer& player)
    {
        // Dereferences the layer and its animation without checks, so the scene must have a "door"
        // layer with an animation.
        return player.GetLayer("door")->GetAnimation()->GetChangeCount();
    }

    SceneTestSystem m_system;
    SceneVariableManager m_variables;
    SceneEventManager m_events;
    // Members are built in declaration order, so the variable and event managers exist before the
    // group that takes them.
    ScenePlayersGroup m_group{m_system.Keeper(), nullptr, nullptr, m_variables, m_events};
};

TEST_F(ScenePlayersGroupTest, AllScriptsRunBeforeAnySceneUpdates)
{
    ScenePlayer& one = Add("one");
    // The second scene's script fires an event the first scene's layer
    // subscribes to: the first scene's layers update after it.
    ScenePlayer& two = Add("two", "if p:get_var('fire') == '1' then p:fire_event('open') end");
    one.Play();
    two.Play();
    // On the first frame, each played scene runs init, startup and update, one scene after another
    // in the order they were added.
    EXPECT_EQ((std::vector<std::wstring>{L"one init", L"one startup", L"one update", L"two init",
                                         L"two startup", L"two update"}),
              Frame());
    EXPECT_EQ(0u, Spins(one));
    // Set through the shared manager, the variable is what the script of "two" reads with get_var,
    // so the event fires on this frame.
    m_variables.SetVar("fire", "1");
    EXPECT_EQ((std::vector<std::wstring>{L"one update", L"two update"}), Frame());
    EXPECT_EQ(1u, Spins(one));
    // Both scenes map "open" to "spin", so the one event reaches the door of each.
    EXPECT_EQ(1u, Spins(two));
}

TEST_F(ScenePlayersGroupTest, StoppedAndPausedScenesKeepRunningTheirScripts)
{
    ScenePlayer& running = Add("running");
    ScenePlayer& stopped = Add("stopped");
    running.Play();
    Frame();
    // A scene that was never played still logs init and update on every frame, but never startup.
    EXPECT_EQ((std::vector<std::wstring>{L"running update", L"stopped init", L"stopped update"}),
              Frame());
    stopped.Play();
    // Playing it logs init once more, still without startup, and on later frames only update.
    EXPECT_EQ((std::vector<std::wstring>{L"running update", L"stopped init", L"stopped update"}),
              Frame());
    EXPECT_EQ((std::vector<std::wstring>{L"running update", L"stopped update"}), Frame());

    // Pausing the group sets every player to PLAY_PAUSED, the stopped one included, yet both
    // scripts keep logging update.
    m_group.SetPaused(true);
    EXPECT_EQ(ScenePlayer::PLAY_PAUSED, running.GetPlayState());
    EXPECT_EQ(ScenePlayer::PLAY_PAUSED, stopped.GetPlayState());
    EXPECT_EQ((std::vector<std::wstring>{L"running update", L"stopped update"}), Frame());
    m_group.SetPaused(false);
    // Unpausing brings the played scene back to PLAY_RUNNING.
    EXPECT_EQ(ScenePlayer::PLAY_RUNNING, running.GetPlayState());
}

TEST_F(ScenePlayersGroupTest, ScenesAreListedInOrderUnderTheirNames)
{
    Add("room", "", "");
    Add("closeup", "", "desk");
    // A group name, when given, replaces the scene's own name in the list, while the file name
    // stays the path passed to AddScene.
    EXPECT_EQ((std::vector<std::string>{"room", "desk"}), m_group.GetNames());
    EXPECT_EQ((std::vector<std::string>{"data\\scenes\\room.xml", "data\\scenes\\closeup.xml"}),
              m_group.GetFileNames());
    ASSERT_EQ(2u, m_group.GetPlayers().size());
    EXPECT_TRUE(m_group.GetPlayers()[1]->IsInGroup());
    EXPECT_EQ(&m_variables, &m_group.GetPlayers()[1]->GetVariables());
    EXPECT_EQ(&m_events, &m_group.GetPlayers()[0]->GetEvents());
    // A newly added player starts out stopped.
    EXPECT_EQ(ScenePlayer::PLAY_STOPPED, m_group.GetPlayers()[0]->GetPlayState());

    // Found by the listed name only; the first of a repeated name.
    Add("closeup", "", "desk");
    EXPECT_EQ(m_group.GetPlayers()[1].get(), m_group.FindPlayer("desk"));
    EXPECT_EQ(m_group.GetPlayers()[0].get(), m_group.FindPlayer("room"));
    EXPECT_EQ(nullptr, m_group.FindPlayer("closeup"));
    // An empty name matches no player, even though scenes added with an empty group name are
    // listed under their own name.
    EXPECT_EQ(nullptr, m_group.FindPlayer(""));
}

} // namespace
