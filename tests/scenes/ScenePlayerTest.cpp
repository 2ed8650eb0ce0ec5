/*
 * Tests `ScenePlayer` through a full `SceneTestSystem`: the order of work inside a frame, the play
 * states, group players, event firing, abort texts, mouse and key queries, script path resolution
 * and GUI pool cleanup. The fixture's `Load` turns on script call recording and routes every
 * script call to `m_script`, so a test can react to "startup" or "update" and read the recorded
 * names through `Calls`. `Frame` and `EndFrame` are kept apart so that input queries can be made
 * between them. `m_player` is empty until `Load`, so every helper needs `Load` first.
 */
#include "scenes/ScenePlayer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls_DI8.h"
#include "scenes/SceneAnimation.h"
#include "scenes/SceneAnimationDescription.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/SceneScriptManager.h"
#include "scenes/SceneTimerManager.h"
#include "tests/scenes/SceneTestSystem.h"

using namespace SceneTools;
using namespace TestSupport;

namespace
{

class ScenePlayerTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    void Load(const SceneXml& scene, bool inGroup = false)
    {
        // The group flag is passed through unchanged; the group test shows that it stops timers
        // and scripts.
        m_player = m_system.Load(scene, nullptr, nullptr, inGroup);
        // Recording must be on before the first frame, or `Calls` would miss "init" and "startup".
        m_player->GetScripts().SetRecording(true);
        m_player->GetScripts().SetCallHandler(
            [this](const std::string& function, ScenePlayer& player)
            {
                // Calls are still recorded when no hook is set; the hook only adds the test's own
                // reaction.
                if (m_script)
                    m_script(function, player);
            });
    }

    // One engine frame: input, GUI and sprites, then the scene.
    void Frame()
    {
        m_system.Frame();
        m_player->Update();
    }
    void EndFrame() { m_system.EndFrame(); }

    const std::vector<std::string>& Calls() const { return m_player->GetScripts().GetCalls(); }
    // The layer lookup is dereferenced unchecked, so `path` must name an existing layer.
    std::uint32_t Changes(const std::string& path) const
    {
        return m_player->GetLayer(path)->GetAnimation()->GetChangeCount();
    }

    // Counts the current frame's messages that contain `text` anywhere, so a test can match on a
    // fragment.
    std::size_t LogLines(const std::wstring& text)
    {
        std::size_t count = 0;
        for (const auto& line : m_system.Log().Log().GetFrameMessages())
            count += line.text.find(text) != std::wstring::npos;
        return count;
    }

    // Bound to the configuration variable; outlives the configuration.
    std::int32_t m_printMemory = 0;
    SceneTestSystem m_system;
    // Members are destroyed in reverse order, so the player goes before the system it was loaded
    // into.
    std::unique_ptr<ScenePlayer> m_player;
    std::function<void(const std::string&, ScenePlayer&)> m_script;
};

// Layer "a" subscribes to map "m", which plays "spin" on the "_init" event.
SceneXml InitScene()
{
    SceneXml scene;
    scene.Layer("a", {{"maps", "m"}}).Animation("spin").Map("m", {{"_init", "spin"}});
    return scene;
}

TEST_F(ScenePlayerTest, FrameOrderTimersScriptsInitSoundsLayersPurge)
{
    Load(InitScene());
    struct Seen
    {
        std::uint32_t changes;
        float layerTime;
        bool elapsed;
    };
    std::vector<Seen> seen;
    m_script = [&](const std::string& function, ScenePlayer& player)
    {
        if (function == "startup")
            player.CreateTimer("t", 0.05f);
        if (function == "update")
            seen.push_back(
                {Changes("a"), player.GetLayer("a")->GetLayerTime(), player.IsTimerElapsed("t")});
    };
    // A stopped player runs no scripts at all.
    Frame();
    EXPECT_TRUE(Calls().empty()); // stopped
    m_player->Play();
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ((std::vector<std::string>{"init", "startup", "update", "update", "update", "update",
                                        "update"}),
              Calls());
    // Five frames produce five "update" calls; "init" and "startup" come only in the first frame.
    ASSERT_EQ(5u, seen.size());
    // "_init" fires after the first frame's scripts, before the layers move.
    EXPECT_EQ(0u, seen[0].changes);
    EXPECT_EQ(1u, seen[1].changes);
    EXPECT_EQ(0.0f, m_player->GetLayer("a")->GetAnimation()->GetLastChange().layerTime);
    EXPECT_EQ(0.0f, seen[0].layerTime);
    EXPECT_FLOAT_EQ(0.02f, seen[1].layerTime);
    // Advanced before the scripts, purged after the layers: one frame only.
    const std::vector<bool> elapsed = {seen[0].elapsed, seen[1].elapsed, seen[2].elapsed,
                                       seen[3].elapsed, seen[4].elapsed};
    // The timer is made during frame 1's scripts and is advanced 0.02 at the start of each later
    // frame: 0.02, 0.04, then 0.06 in frame 4, which is past 0.05. It is purged at the end of
    // frame 4, so frame 5 no longer finds it.
    EXPECT_EQ((std::vector<bool>{false, false, false, true, false}), elapsed);
    EXPECT_EQ(nullptr, m_player->GetTimers().FindTimer("t"));
    // Five frames of 0.02 seconds each.
    EXPECT_FLOAT_EQ(0.1f, m_player->GetSceneTime());
    EXPECT_EQ(1u, Changes("a"));
}

TEST_F(ScenePlayerTest, PlayAndPauseMoveOnlyBetweenTheirStates)
{
    Load(InitScene());
    using Step = std::function<void()>;
    struct Case
    {
        const char* step;
        Step action;
        std::int32_t state;
    };
    // `Play` only moves a stopped player to running, and `SetPaused` only moves between running
    // and paused. Every other call leaves the state unchanged.
    const std::vector<Case> cases = {
        {"pause stopped", [&] { m_player->SetPaused(true); }, ScenePlayer::PLAY_STOPPED},
        {"resume stopped", [&] { m_player->SetPaused(false); }, ScenePlayer::PLAY_STOPPED},
        {"play", [&] { m_player->Play(); }, ScenePlayer::PLAY_RUNNING},
        {"resume running", [&] { m_player->SetPaused(false); }, ScenePlayer::PLAY_RUNNING},
        {"pause", [&] { m_player->SetPaused(true); }, ScenePlayer::PLAY_PAUSED},
        {"play paused", [&] { m_player->Play(); }, ScenePlayer::PLAY_PAUSED},
        {"pause paused", [&] { m_player->SetPaused(true); }, ScenePlayer::PLAY_PAUSED},
        {"resume", [&] { m_player->SetPaused(false); }, ScenePlayer::PLAY_RUNNING},
        {"play running", [&] { m_player->Play(); }, ScenePlayer::PLAY_RUNNING},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.step);
        c.action();
        EXPECT_EQ(c.state, m_player->GetPlayState());
        const float time = m_player->GetSceneTime();
        const std::size_t calls = Calls().size();
        Frame();
        EndFrame();
        const bool running = c.state == ScenePlayer::PLAY_RUNNING;
        // Scene time advances and scripts run only in the running state.
        EXPECT_EQ(running, m_player->GetSceneTime() > time);
        EXPECT_EQ(running, Calls().size() > calls);
    }
    // Play again on a running scene did not start it over.
    EXPECT_EQ(1u, Changes("a"));
    EXPECT_EQ(1, std::count(Calls().begin(), Calls().end(), "init"));
}

TEST_F(ScenePlayerTest, InGroupPlayerRunsNoTimersOrScripts)
{
    // Same scene as above, but loaded as a group member.
    Load(InitScene(), true);
    m_player->CreateTimer("t", 0.01f);
    m_player->Play();
    Frame();
    Frame();
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(m_player->IsTimerElapsed("t"));
    EXPECT_NE(nullptr, m_player->GetTimers().FindTimer("t"));
    // The rest of the frame still runs.
    EXPECT_EQ(1u, Changes("a"));
    // Two frames of 0.02 seconds: the layers still advance, although the timer never fires.
    EXPECT_FLOAT_EQ(0.04f, m_player->GetLayer("a")->GetLayerTime());
}

TEST_F(ScenePlayerTest, FireEventIgnoresCaseAndWarnsAsTheCallerSpelled)
{
    Load(SceneXml()
             .Layer("a", {{"maps", "m"}})
             .Layer("b")
             .Animation("spin")
             .Map("m", {{"open", "spin"}}));
    // "OPEN" matches the map's "open" and plays "spin". "_INIT" finds no mapping, so the count
    // stays at 1.
    m_player->FireEvent("OPEN");
    m_player->FireEvent("_INIT");
    EXPECT_EQ(1u, Changes("a"));
    m_player->FireEvent("NoSuch", "a", 1.0f);
    // The warning quotes the name as the caller wrote it.
    EXPECT_EQ(1u, LogLines(L"Scene 'scene': Trying to fire event 'NoSuch', but there are no "
                           L"layers subscribed to this event!"));
    // No warning is logged for an unmatched "_INIT".
    EXPECT_EQ(0u, LogLines(L"_INIT"));
}

TEST_F(ScenePlayerTest, QueriesAbortWithTheirTexts)
{
    Load(SceneXml()
             .Layer("a")
             .Layer("room/door")
             .Layer("ok", {{"type", "button"}})
             .Layer("tick", {{"type", "check_box"}})
             .Animation("spin"));
    ScenePlayer& p = *m_player;
    struct Case
    {
        std::function<void()> call;
        std::wstring message;
    };
    const std::vector<Case> cases = {
        // A missing layer is reported before an unknown type.
        {[&] { p.IsAnimationComplete("follow_mouse", "nope"); },
         L"Scene 'scene'. Function IsAnimationComplete(): Cannot find layer 'nope'!"},
        {[&] { p.IsAnimationComplete("follow_mouse", "a"); },
         L"Scene 'scene'. Function IsAnimationComplete(): Unknown sub animation type "
         L"'follow_mouse'!"},
        {[&] { p.IsPlayingAnimation("Fade", "a"); },
         L"Scene 'scene'. Function IsPlayingAnimation(): Unknown sub animation type 'Fade'!"},
        {[&] { p.IsPlayingAnimation("fade", "door"); },
         L"Scene 'scene'. Function IsPlayingAnimation(): Cannot find layer 'door'!"},
        // A text label's kind on layers that are not labels.
        {[&] { p.IsAnimationComplete("text_label", "ok"); },
         L"IsSubAnimationComplete: Cannot find sub animation with type 10"},
        {[&] { p.IsPlayingAnimation("text_label", "a"); },
         L"IsPlayingSubAnimation: Cannot find sub animation with type 10"},
        {[&] { p.PlayAnimationOnLayer("spin", "door"); },
         L"Scene 'scene'. Function PlayAnimationOnLayer(): Can't find layer with name 'door'!"},
        {[&] { p.PlayAnimationOnLayer("Spin", "a"); },
         L"Scene 'scene' . Function PlayAnimationOnLayer(): Can't find animation with name "
         L"'Spin'!"},
        {[&] { p.IsButtonPushed("nope"); },
         L"Scene 'scene'. FunctionIsButtonPushed(): Can't find button 'nope' in scene!"},
        {[&] { p.IsButtonPushed("room/door"); },
         L"Scene 'scene'. FunctionIsButtonPushed(): Layer 'door' is not a button!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.message.begin(), c.message.end()));
        // The message texts differ in spacing and wording from call to call, and they must match
        // exactly.
        EXPECT_EQ(c.message, SceneTestSystem::AbortMessage(c.call));
    }
    EXPECT_FALSE(p.IsButtonPushed("ok"));
    EXPECT_FALSE(p.IsButtonPushed("tick"));
    // Every layer has the kinds below the window.
    EXPECT_FALSE(p.IsPlayingAnimation("video", "room/door"));
    EXPECT_FALSE(p.IsAnimationComplete("movement", "a"));
    EXPECT_TRUE(p.IsLayer("room/door"));
    EXPECT_FALSE(p.IsLayer("door"));
}

TEST_F(ScenePlayerTest, PlayAnimationOnLayerPlaysAndShows)
{
    Load(SceneXml().Layer("a").Animation("spin"));
    m_player->Play();
    Frame();
    // The layer is hidden after one frame, so the change records a layer time of 0.02, and the
    // play is expected to show it again.
    m_player->GetLayer("a")->GetControl()->SetVisible(false);
    m_player->PlayAnimationOnLayer("spin", "a");
    const SceneAnimationChange& change = m_player->GetLayer("a")->GetAnimation()->GetLastChange();
    EXPECT_EQ("spin", change.description->GetName());
    EXPECT_FLOAT_EQ(0.02f, change.layerTime);
    EXPECT_EQ(0.0f, change.startTime);
    EXPECT_EQ(0.0f, change.startOffset);
    EXPECT_TRUE(m_player->GetLayer("a")->GetControl()->IsVisible());
}

TEST_F(ScenePlayerTest, MouseQueriesComparePathsAndFollowTheInputFlag)
{
    Load(SceneXml()
             .Layer("room", {{"size", "300 300"}})
             .Layer("room/door", {{"size", "50 50"}, {"position", "10 10"}, {"cursor", "hand"}}));
    m_player->Play();
    // The point 20,20 lies inside door (10 to 60) and inside room.
    m_system.MoveTo(20, 20);
    Frame();
    EndFrame();
    EXPECT_TRUE(m_player->IsMouseOnLayer("room/door"));
    // Layer queries need the full path; the bare name "door" does not match.
    EXPECT_FALSE(m_player->IsMouseOnLayer("door"));
    EXPECT_FALSE(m_player->IsMouseClickedOnLayer("room/door"));
    EXPECT_EQ("hand", m_player->GetHoveredLayerCursor());

    m_system.Mouse(true);
    Frame();
    // The click is reported for door only, not for the room beneath it.
    EXPECT_TRUE(m_player->IsMouseClickedOnLayer("room/door"));
    EXPECT_FALSE(m_player->IsMouseClickedOnLayer("room"));
    EXPECT_TRUE(m_player->IsKeyPressedOnce("MOUSE1"));
    EXPECT_TRUE(m_player->IsAnyKeyPressedOnce());

    // With input off, every mouse and key query answers false.
    m_player->GetLayers().SetInputEnabled(false);
    EXPECT_FALSE(m_player->IsMouseOnLayer("room/door"));
    EXPECT_FALSE(m_player->IsMouseClickedOnLayer("room/door"));
    EXPECT_FALSE(m_player->IsKeyPressed("MOUSE1"));
    EXPECT_FALSE(m_player->IsKeyPressedOnce("MOUSE1"));
    EXPECT_FALSE(m_player->IsAnyKeyPressed());
    EXPECT_FALSE(m_player->IsAnyKeyPressedOnce());
    // Not even looked up while input is off.
    EXPECT_FALSE(m_player->IsButtonPushed("nope"));
    m_player->GetLayers().SetInputEnabled(true);
    EndFrame();

    // The button is still held in this frame: it counts as pressed, but not as a new click.
    Frame();
    EXPECT_FALSE(m_player->IsMouseClickedOnLayer("room/door"));
    EXPECT_TRUE(m_player->IsKeyPressed("MOUSE1"));
    EndFrame();

    // Over the room alone: a layer without a cursor answers "".
    m_system.MoveTo(200, 200);
    Frame();
    EXPECT_EQ("", m_player->GetHoveredLayerCursor());
    EXPECT_TRUE(m_player->IsMouseOnLayer("room"));
}

TEST_F(ScenePlayerTest, ScriptPollingAButtonFiresAnEvent)
{
    Load(SceneXml()
             .Layer("ok", {{"type", "button"}, {"size", "50 50"}, {"position", "400 400"}})
             .Layer("secret", {{"maps", "m"}})
             .Animation("appear")
             .Map("m", {{"show", "appear"}}));
    std::vector<bool> pushed;
    m_script = [&](const std::string& function, ScenePlayer& player)
    {
        if (function != "update")
            return;
        pushed.push_back(player.IsButtonPushed("ok"));
        if (pushed.back())
            player.FireEvent("show");
    };
    m_player->GetLayer("secret")->GetControl()->SetVisible(false);
    m_player->Play();
    m_system.MoveTo(420, 420);
    // The button is reported pushed in the frame the mouse is released, so only the third poll is
    // true and the event fires once.
    for (bool down : {false, true, false, false})
    {
        m_system.Mouse(down);
        Frame();
        EndFrame();
    }
    EXPECT_EQ((std::vector<bool>{false, false, true, false}), pushed);
    EXPECT_EQ(1u, Changes("secret"));
    EXPECT_TRUE(m_player->GetLayer("secret")->GetControl()->IsVisible());
}

TEST_F(ScenePlayerTest, MemoryLineEveryFrameInEveryState)
{
    // The variable is bound to `m_printMemory`, and its starting value "0" logs nothing.
    ZephraEngine::Config::instance->AddVariable(
        "d_print_frame_scripts_memory", ZephraEngine::CONFIG_TYPE_INT, false, &m_printMemory, "0");
    Load(InitScene());
    const std::wstring line = L"Scene 'scene' Scripts Memory Used: 0.00 Mb";
    Frame();
    EXPECT_EQ(0u, LogLines(line));
    ZephraEngine::Config::instance->SetValue("d_print_frame_scripts_memory", "1");
    // Once enabled, the line is logged in the stopped, running and paused frames alike, which
    // gives three lines.
    Frame(); // stopped
    m_player->Play();
    Frame();
    m_player->SetPaused(true);
    Frame();
    EXPECT_EQ(3u, LogLines(line));
    // Stores the changed value back.
    ZephraEngine::Config::instance->StoreValue("d_print_frame_scripts_memory");
}

TEST_F(ScenePlayerTest, ScriptEntriesResolveUnderTheSceneFolder)
{
    for (const char* file : {"data/scenes/a.lua", "data/scenes/lib/x.lua", "scripts/b.lua",
                             "data/common.lua", "data/scenes/other/a.lua"})
        m_system.Gui().Gui().Resources().Folder().WriteFile(file, "");
    // Relative names resolve under data\scenes and a leading backslash resolves from the root.
    // Entries share a key by file name, so other\a.lua replaces a.lua along with its includes. The
    // empty script entry adds nothing, and the empty include is skipped with a log line.
    Load(SceneXml()
             .Script("a.lua", {"lib\\x.lua", ""})
             .Script("")
             .Script("\\scripts\\b.lua", {"..\\common.lua"})
             .Script("other\\a.lua"));
    const auto& scripts = m_player->GetScripts().GetScripts();
    ASSERT_EQ(2u, scripts.size());
    // The later a.lua replaced the first.
    EXPECT_EQ("a.lua", scripts[0].key);
    EXPECT_EQ("data\\scenes\\other\\a.lua", scripts[0].main);
    EXPECT_TRUE(scripts[0].includes.empty());
    EXPECT_EQ("b.lua", scripts[1].key);
    EXPECT_EQ("scripts\\b.lua", scripts[1].main);
    EXPECT_EQ((std::vector<std::string>{"data\\common.lua"}), scripts[1].includes);
    EXPECT_EQ(1u, LogLines(L"Scene 'data\\scenes\\scene.xml': script include 'include' has no "
                           L"'file_name' and is skipped"));

    m_player.reset();
    // A path that climbs above the root aborts the load, and the message names the file.
    const std::wstring message =
        SceneTestSystem::AbortMessage([&] { Load(SceneXml().Script("..\\..\\..\\x.lua")); });
    EXPECT_EQ(0u, message.find(L"Scene 'data\\scenes\\scene.xml': Error loading: ")) << message;
    EXPECT_NE(std::wstring::npos, message.find(L"x.lua")) << message;
}

TEST_F(ScenePlayerTest, DestructionRestoresTheGuiPools)
{
    // Pool sizes before any scene, compared after the player is destroyed.
    const auto before = m_system.PoolSizes();
    SceneXml scene;
    scene.Layer("w", {{"size", "10 10"}})
        .Layer("w/ok", {{"type", "button"}})
        .Layer("tick", {{"type", "check_box"}})
        .Layer("volume", {{"type", "slider"}})
        .Layer("pick", {{"external_selection", "w"}});
    Load(scene);
    EXPECT_NE(before, m_system.PoolSizes());
    m_player.reset();
    EXPECT_EQ(before, m_system.PoolSizes());
    // A scene that fails half-way leaves nothing behind either.
    scene.Layer("w/ok");
    EXPECT_NE(L"(no abort)", SceneTestSystem::AbortMessage([&] { Load(scene); }));
    EXPECT_EQ(before, m_system.PoolSizes());
}

} // namespace
