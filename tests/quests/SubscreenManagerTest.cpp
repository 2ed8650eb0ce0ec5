/*
 * Drives SubscreenManager against a live scene system: SetUp plays a "room" location filled with
 * the back shader, and each test writes subscreen scenes and a levels.xml, then builds the manager
 * on the location's layers window. Step and Click advance frames, updating the scene group and
 * then the manager, while the tests read window alpha, enabled state, pixels and log lines. The
 * tests cover depth-first construction on rising layers, staged loading, fading by frame time,
 * input handling between parent and child, scripts run on open and close, saving and loading the
 * open subscreen, and fatal content errors. A manager always needs LoadNext to return true before
 * its scenes all run, which Build handles.
 */
#include "quests/SubscreenManager.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "quests/SubscreenInfo.h"
#include "quests/SubscreenManagerState.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tests/support/LocationXml.h"
#include "tools/XMLParser.h"

using namespace VovizUrozez;
using namespace TestSupport;

namespace
{

// RGB colours of the location's shader and the subscreens' shader; the blend test mixes these two
// values channel by channel.
constexpr std::uint32_t kBack = 0xC00000;
constexpr std::uint32_t kCloseUp = 0x00C000;

class SubscreenManagerTest : public testing::Test
{
protected:
    // The location must be loaded and playing before any manager is built, because the manager
    // places subscreen windows in its layers window.
    void SetUp() override
    {
        ASSERT_TRUE(m_system.Ok());
        m_system.MakeFlatShader("flat", kCloseUp);
        m_system.MakeFlatShader("back", kBack);
        m_system.Write(SceneXml().Layer(
                           "back", {{"shader", "back"}, {"size", "800 600"}, {"color", "1 1 1 1"}}),
                       "data\\scenes\\room\\room.xml");
        m_location = &m_group.AddScene("data\\scenes\\room\\room.xml", nullptr, "room");
        m_location->Play();
    }
    // Destroys the manager while the scene group and system it refers to still exist.
    void TearDown() override { m_manager.reset(); }

    // data\scenes\<folder>\<folder>.xml recording its ON_OPEN and ON_CLOSE.
    void WriteSubscreen(const std::string& folder, SubscreenFault fault = SubscreenFault::None)
    {
        // The script goes through the resources folder with forward slashes, while the scene XML
        // goes through Write with backslashes; the tests expect each recorded call to log
        // "<folder> <function>".
        m_system.Gui().Gui().Resources().Folder().WriteFile(
            "data/scenes/" + folder + "/" + folder + ".lua",
            RecordingScript(folder, {"ON_OPEN", "ON_CLOSE", "ON_HINT"}));
        // A fault other than None writes a broken scene for ContentErrorsAreFatal.
        m_system.Write(SubscreenScene(folder + ".lua", fault),
                       "data\\scenes\\" + folder + "\\" + folder + ".xml");
    }
    // Wraps every entry in one subscreens root, writes it as levels.xml and parses it into
    // m_levels; each call replaces the tree held from the previous call.
    GameTools::XMLNode<char>& Parse(const std::vector<LevelEntry>& entries)
    {
        std::string text = "<subscreens>";
        for (const LevelEntry& entry : entries)
            text += entry.Text();
        m_system.Gui().Gui().Resources().Folder().WriteFile("data/levels/levels.xml",
                                                            text + "</subscreens>");
        GameTools::XMLParser().ParseFile("data\\levels\\levels.xml", m_levels);
        return *m_levels;
    }
    // LoadNext starts one scene per call and returns true only after the last one, so every
    // subscreen is running when Build returns.
    SubscreenManager& Build(const std::vector<LevelEntry>& entries)
    {
        GameTools::XMLNode<char>& node = Parse(entries);
        m_manager = std::make_unique<SubscreenManager>(&node, "data\\scenes\\", m_group,
                                                       m_location->GetLayers().GetLayersWindow());
        while (!m_manager->LoadNext())
        {
        }
        return *m_manager;
    }
    // desk holds drawer, which holds box; safe stands beside desk.
    SubscreenManager& BuildNested()
    {
        for (const char* folder : {"desk", "drawer", "box", "safe"})
            WriteSubscreen(folder);
        return Build(
            {SubscreenEntry("desk", "desk",
                            {SubscreenEntry("drawer", "drawer", {SubscreenEntry("box", "box")})}),
             SubscreenEntry("safe", "safe")});
    }
    // Clears the log first, so Logged and Count see only messages from this frame; the group
    // updates before the manager, with blocked passed through.
    void Step(std::uint32_t milliseconds = 20, bool blocked = false)
    {
        m_system.Log().Log().ClearFrameMessages();
        m_system.Frame(milliseconds);
        m_group.Update();
        m_manager->Update(blocked);
        m_system.EndFrame();
    }
    // Down in one frame, up in the next.
    void Click(float x, float y, bool blocked = false)
    {
        m_system.MoveTo(x, y);
        m_system.Mouse(true);
        Step(20, blocked);
        m_system.Mouse(false);
        Step(20, blocked);
    }
    // Dereferences FindSubscreen without checking, so use it only with names that exist; an
    // unknown name gives null.
    Subscreen& Get(const std::string& name) { return *m_manager->FindSubscreen(name); }
    // The window's own alpha is the fade value the tests check, from 0 when hidden to 1 when fully
    // shown.
    float Alpha(const std::string& name)
    {
        return Get(name).GetPlayer().GetSceneWindow()->GetOwnAlpha();
    }
    bool Logged(const std::wstring& line) { return Count(line) > 0; }
    // Lines of this frame with exactly that text.
    std::size_t Count(const std::wstring& line) { return CountText(m_system.Log(), line); }

    SceneTestSystem m_system;
    SceneTools::SceneVariableManager m_variables;
    SceneTools::SceneEventManager m_events;
    // Built from m_system, m_variables and m_events, which are declared above it and so are
    // constructed first.
    SceneTools::ScenePlayersGroup m_group{m_system.Keeper(), nullptr, nullptr, m_variables,
                                          m_events};
    SceneTools::ScenePlayer* m_location = nullptr;
    std::unique_ptr<GameTools::XMLNode<char>> m_levels;
    std::unique_ptr<SubscreenManager> m_manager;
};

TEST_F(SubscreenManagerTest, BuildsDepthFirstOnRisingLayersAndStartsInStages)
{
    for (const char* folder : {"desk", "drawer", "box", "safe"})
        WriteSubscreen(folder);
    GameTools::XMLNode<char>& node =
        Parse({SubscreenEntry("desk", "desk",
                              {SubscreenEntry("drawer", "drawer", {SubscreenEntry("box", "box")})}),
               SubscreenEntry("safe", "safe")});
    // Constructed directly rather than through Build, so no scene is started yet.
    SubscreenManager manager(&node, "data\\scenes\\", m_group,
                             m_location->GetLayers().GetLayersWindow());

    const std::vector<std::string> names = {"desk", "drawer", "box", "safe"};
    const std::vector<std::string> parents = {"", "desk", "drawer", ""};
    ASSERT_EQ(names.size(), manager.GetSubscreens().size());
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        const Subscreen& subscreen = *manager.GetSubscreens()[i];
        EXPECT_EQ(names[i], subscreen.GetName());
        EXPECT_EQ(parents[i], subscreen.GetParent() ? subscreen.GetParent()->GetName() : "");
        const ZephraEngine::GUIWindow& window = *subscreen.GetPlayer().GetSceneWindow();
        // Layers rise by 500 in depth-first order: desk 500, drawer 1000, box 1500, safe 2000.
        EXPECT_EQ(static_cast<std::int32_t>(500 * (i + 1)), window.GetLayer());
        EXPECT_EQ(0.0f, window.GetOwnAlpha());
        EXPECT_FALSE(window.IsOwnEnabled());
        EXPECT_FALSE(subscreen.IsOpen());
        // The path joins the prefix passed to the constructor, the folder and the scene file.
        EXPECT_EQ("data\\scenes\\" + names[i] + "\\" + names[i] + ".xml",
                  subscreen.GetPlayer().GetFileName());
        EXPECT_EQ(names[i], manager.GetSubscreenName(subscreen.GetPlayer()));
    }
    // The location itself is no subscreen, so its name comes back empty.
    EXPECT_EQ("", manager.GetSubscreenName(*m_location));

    // One scene starts per step; a started scene stays as it is.
    manager.GetSubscreens()[2]->GetPlayer().Play();
    for (std::size_t step = 0; step < names.size(); ++step)
    {
        EXPECT_EQ(SceneTools::ScenePlayer::PLAY_STOPPED,
                  manager.GetSubscreens()[3]->GetPlayer().GetPlayState());
        // Before each call safe is still stopped, and only the fourth call returns true.
        EXPECT_EQ(step + 1 == names.size(), manager.LoadNext());
        EXPECT_EQ(SceneTools::ScenePlayer::PLAY_RUNNING,
                  manager.GetSubscreens()[step]->GetPlayer().GetPlayState());
    }
    EXPECT_TRUE(manager.LoadNext());
    // A null levels node means there are no subscreens, so the first LoadNext already reports
    // done.
    EXPECT_TRUE(SubscreenManager(nullptr, "data\\scenes\\", m_group, nullptr).LoadNext());
}

TEST_F(SubscreenManagerTest, FadesByTheFrameTimeAndTakesInputOnlyWhenVisible)
{
    BuildNested();
    m_manager->OpenSubscreen("desk");
    EXPECT_TRUE(Logged(L"Opening 'desk' subscreen..."));
    EXPECT_TRUE(Logged(L"desk ON_OPEN"));
    EXPECT_EQ(&Get("desk"), m_manager->GetCurrent());
    Step(125);
    // 125 ms raises alpha by 0.5, so a fade runs at 4 per second; at 250 ms it reaches 1 and then
    // stays clamped there.
    EXPECT_FLOAT_EQ(0.5f, Alpha("desk"));
    // Input is turned on while the window is still fading in.
    EXPECT_TRUE(Get("desk").GetPlayer().GetSceneWindow()->IsOwnEnabled());
    Step(125);
    EXPECT_FLOAT_EQ(1.0f, Alpha("desk"));
    Step(125);
    EXPECT_FLOAT_EQ(1.0f, Alpha("desk"));

    // Closed half way in, it fades out from there.
    m_manager->OpenSubscreen("safe");
    Step(125);
    EXPECT_FLOAT_EQ(0.5f, Alpha("safe"));
    m_manager->CloseSubscreen(Get("safe"));
    EXPECT_TRUE(Logged(L"Closing 'safe' subscreen..."));
    EXPECT_TRUE(Logged(L"safe ON_CLOSE"));
    // Closing safe leaves no current subscreen, even though desk is still open, because safe has
    // no parent.
    EXPECT_EQ(nullptr, m_manager->GetCurrent());
    Step(100);
    // Closing starts from 0.5, and 100 ms removes 0.4; the window stays enabled until the next 25
    // ms brings alpha to 0.
    EXPECT_NEAR(0.1f, Alpha("safe"), 1e-5f);
    EXPECT_TRUE(Get("safe").GetPlayer().GetSceneWindow()->IsOwnEnabled());
    Step(25);
    EXPECT_EQ(0.0f, Alpha("safe"));
    EXPECT_FALSE(Get("safe").GetPlayer().GetSceneWindow()->IsOwnEnabled());

    // Input stops at an alpha of 0.0001 and below: a closed subscreen loses
    // 0.08 in a 20 ms frame.
    const struct
    {
        float alpha;
        bool enabled;
    } rows[] = {{0.08005f, false}, {0.07f, false}, {0.0803f, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.alpha);
        Get("safe").GetPlayer().GetSceneWindow()->SetAlpha(row.alpha);
        Step(20);
        EXPECT_EQ(row.enabled, Get("safe").GetPlayer().GetSceneWindow()->IsOwnEnabled());
    }
}

TEST_F(SubscreenManagerTest, AChildFreezesItsParentsCloseControlsUntilItCloses)
{
    BuildNested();
    m_manager->OpenSubscreen("desk");
    Step(300);
    m_manager->OpenSubscreen("drawer");
    Step(300);
    // While drawer is open, desk's close button and darkening control are both off, so a click can
    // only reach the child.
    EXPECT_FALSE(Get("desk").GetCloseButton().IsOwnEnabled());
    EXPECT_FALSE(Get("desk").GetDarkeningLayer().GetControl()->IsOwnEnabled());
    EXPECT_TRUE(Get("drawer").GetCloseButton().IsOwnEnabled());

    // The darkening layer outside the close-up closes only the child.
    Click(50, 50);
    EXPECT_FALSE(Get("drawer").IsOpen());
    EXPECT_TRUE(Get("desk").IsOpen());
    // Closing the child makes its parent current again and turns the parent's controls back on.
    EXPECT_EQ(&Get("desk"), m_manager->GetCurrent());
    EXPECT_TRUE(Get("desk").GetCloseButton().IsOwnEnabled());
    EXPECT_TRUE(Get("desk").GetDarkeningLayer().GetControl()->IsOwnEnabled());

    // A click on the close-up itself closes nothing; the button does.
    Step(300);
    Click(400, 300);
    EXPECT_TRUE(Get("desk").IsOpen());
    // (700, 525) lands on desk's close button.
    Click(700, 525);
    EXPECT_FALSE(Get("desk").IsOpen());
    EXPECT_EQ(nullptr, m_manager->GetCurrent());
}

TEST_F(SubscreenManagerTest, BlockedInputAndTheCloseFlagHoldClicksButNotFades)
{
    BuildNested();
    m_manager->OpenSubscreen("desk");
    Step(300);
    // A blocked click on the darkening layer does not close desk.
    Click(50, 50, true);
    EXPECT_TRUE(Get("desk").IsOpen());
    m_manager->CloseSubscreen(Get("desk"));
    Step(125, true);
    // Blocked input does not stop a fade that CloseSubscreen has started.
    EXPECT_FLOAT_EQ(0.5f, Alpha("desk"));

    m_manager->OpenSubscreen("desk");
    // With closing disallowed, neither the close button nor the darkening layer closes the
    // subscreen.
    m_manager->SetCloseAllowed(false);
    Step(300);
    EXPECT_FALSE(Get("desk").GetCloseButton().IsOwnEnabled());
    Click(700, 525);
    Click(50, 50);
    EXPECT_TRUE(Get("desk").IsOpen());
    m_manager->SetCloseAllowed(true);
    // A Step runs between allowing closing again and the click that closes desk.
    Step();
    Click(50, 50);
    EXPECT_FALSE(Get("desk").IsOpen());
}

TEST_F(SubscreenManagerTest, OpeningAndClosingCallTheScriptsAndCloseAllWalksUp)
{
    BuildNested();
    // Opening leaves the previous subscreen open; ON_OPEN runs again for
    // an open one.
    m_manager->OpenSubscreen("safe");
    m_manager->OpenSubscreen("desk");
    m_manager->OpenSubscreen("desk");
    EXPECT_TRUE(Logged(L"desk ON_OPEN"));
    // Opening desk does not close safe, so two unrelated subscreens can be open at once.
    EXPECT_TRUE(Get("safe").IsOpen());
    m_manager->OpenSubscreen("drawer");
    m_manager->OpenSubscreen("box");
    // A closed subscreen is not closed again.
    m_system.Log().Log().ClearFrameMessages();
    m_manager->CloseSubscreen(Get("box"));
    m_manager->CloseSubscreen(Get("box"));
    // The second CloseSubscreen on box logs nothing and calls no script.
    EXPECT_EQ(1u, Count(L"Closing 'box' subscreen..."));
    EXPECT_EQ(1u, Count(L"box ON_CLOSE"));
    // Closing box makes its parent drawer current.
    EXPECT_EQ(&Get("drawer"), m_manager->GetCurrent());

    m_system.Log().Log().ClearFrameMessages();
    // CloseAll follows the current subscreen up through its parents (drawer, then desk) and does
    // not touch safe, which is outside that chain.
    m_manager->CloseAll();
    EXPECT_EQ(nullptr, m_manager->GetCurrent());
    EXPECT_TRUE(Logged(L"drawer ON_CLOSE"));
    EXPECT_TRUE(Logged(L"desk ON_CLOSE"));
    EXPECT_FALSE(Logged(L"safe ON_CLOSE"));
    EXPECT_TRUE(Get("safe").IsOpen());

    m_system.Log().Log().ClearFrameMessages();
    // The function runs in every subscreen, whether open or closed, including the closed box.
    m_manager->CallScriptFunction("ON_HINT");
    for (const wchar_t* line :
         {L"desk ON_HINT", L"drawer ON_HINT", L"box ON_HINT", L"safe ON_HINT"})
        EXPECT_TRUE(Logged(line));
}

TEST_F(SubscreenManagerTest, SavesTheOpenSubscreenAndItsParent)
{
    BuildNested();
    SubscreenManagerState state;
    state.currentName = "stale";
    // With nothing open, SaveState overwrites the stale names with empty strings.
    m_manager->SaveState(state);
    EXPECT_EQ("", state.currentName);
    EXPECT_EQ("", state.parentName);

    m_manager->OpenSubscreen("desk");
    m_manager->OpenSubscreen("drawer");
    m_manager->OpenSubscreen("box");
    m_manager->SaveState(state);
    EXPECT_EQ("box", state.currentName);
    // Only the current subscreen and its direct parent are saved, not desk above drawer.
    EXPECT_EQ("drawer", state.parentName);

    BuildNested();
    m_system.Log().Log().ClearFrameMessages();
    // LoadState opens the saved pair without running ON_OPEN, and drawer's close button stays off
    // because box is open above it.
    m_manager->LoadState(state);
    EXPECT_EQ(&Get("box"), m_manager->GetCurrent());
    EXPECT_TRUE(Get("box").IsOpen());
    EXPECT_TRUE(Get("drawer").IsOpen());
    EXPECT_FALSE(Get("desk").IsOpen());
    EXPECT_FALSE(Get("drawer").GetCloseButton().IsOwnEnabled());
    EXPECT_FALSE(Logged(L"box ON_OPEN"));

    // An outdated save names subscreens the location lacks: one error line
    // and nothing of the record opens.
    const struct
    {
        const char* current;
        const char* parent;
        const wchar_t* error;
    } rows[] = {
        {"", "", nullptr},
        {"gone", "desk",
         L"SubscreenManager::LoadState: Current scene does not contain subscreen 'gone'!"},
        {"drawer", "gone",
         L"SubscreenManager::LoadState: Current scene does not contain subscreen (parent) "
         L"'gone'!"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.current);
        // Each row starts from a fresh manager, so nothing opened in an earlier row carries over.
        BuildNested();
        m_system.Log().Log().ClearFrameMessages();
        state.currentName = row.current;
        state.parentName = row.parent;
        m_manager->LoadState(state);
        EXPECT_EQ(nullptr, m_manager->GetCurrent());
        for (const auto& subscreen : m_manager->GetSubscreens())
            EXPECT_FALSE(subscreen->IsOpen());
        // Empty names are a valid save: nothing opens and no error is logged.
        if (row.error != nullptr)
            EXPECT_TRUE(HasLine(m_system.Log(), row.error, ZephraEngine::MESSAGE_ERROR));
        else
            EXPECT_EQ(0u, CountLines(m_system.Log(), ZephraEngine::MESSAGE_ERROR));
    }
}

TEST_F(SubscreenManagerTest, ContentErrorsAreFatal)
{
    WriteSubscreen("desk");
    WriteSubscreen("nobutton", SubscreenFault::NoCloseButton);
    WriteSubscreen("plain", SubscreenFault::CloseButtonNotButton);
    WriteSubscreen("nodark", SubscreenFault::NoDarkening);
    const struct
    {
        LevelEntry entry;
        const wchar_t* text;
    } rows[] = {
        {SubscreenEntry("a", "nobutton"), L"Subscreen 'a' does not contain close button"},
        {SubscreenEntry("b", "plain"),
         L"Close button layer 'close_button' in subscreen 'b' is not a GUIButton"},
        {SubscreenEntry("c", "nodark"), L"Subscreen 'c' does not contain 'vorlenik' layer"},
        {{"d", {{"scene_file", "desk.xml"}}, {}},
         L"levels.xml: 'd' has no 'scene_folder' attribute"},
        {{"e", {{"scene_folder", "desk"}}, {}}, L"levels.xml: 'e' has no 'scene_file' attribute"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.entry.name);
        EXPECT_EQ(row.text, FatalText([&] { Build({row.entry}); }));
    }

    Build({SubscreenEntry("desk", "desk")});
    // Opening a name that is not in levels.xml is fatal.
    EXPECT_EQ(L"Cannot open subscreen 'safe'. Subscreen does not exist in levels.xml!",
              FatalText([&] { m_manager->OpenSubscreen("safe"); }));
    // Name lookup is case-sensitive: "Desk" does not find desk.
    EXPECT_EQ(nullptr, m_manager->FindSubscreen("Desk"));

    // Nesting past the bound names the subscreen that goes too deep.
    LevelEntry deepest = SubscreenEntry("s" + std::to_string(SubscreenInfo::kMaxDepth), "desk");
    // Wraps s(kMaxDepth) in s(kMaxDepth-1) down to s0, kMaxDepth+1 levels in all, so exactly one
    // level is too deep.
    for (int depth = SubscreenInfo::kMaxDepth - 1; depth >= 0; --depth)
        deepest = SubscreenEntry("s" + std::to_string(depth), "desk", {deepest});
    EXPECT_EQ(L"Subscreen 's" + std::to_wstring(SubscreenInfo::kMaxDepth) +
                  L"' is nested too deeply",
              FatalText([&] { Build({deepest}); }));
}

TEST_F(SubscreenManagerTest, AHalfFadedSubscreenBlendsOverTheLocation)
{
    // Each channel of the location and the close-up mixed by the alpha.
    const auto mix = [](float alpha)
    {
        std::uint32_t pixel = 0;
        for (int shift : {16, 8, 0})
        {
            const float back = static_cast<float>(kBack >> shift & 0xFF);
            const float closeUp = static_cast<float>(kCloseUp >> shift & 0xFF);
            pixel |= static_cast<std::uint32_t>(std::lround(back + (closeUp - back) * alpha))
                     << shift;
        }
        return pixel;
    };
    // Allows up to 2 per channel to cover rounding in drawing.
    const auto near = [](std::uint32_t expected, std::uint32_t actual)
    {
        for (int shift : {16, 8, 0})
            if (std::abs(static_cast<int>(expected >> shift & 0xFF) -
                         static_cast<int>(actual >> shift & 0xFF)) > 2)
                return false;
        return true;
    };
    BuildNested();
    Step();
    m_system.Draw();
    // Before any subscreen opens, (50, 50) shows only the location.
    EXPECT_EQ(kBack, m_system.At(50, 50));

    // In by 0.2 every 50 ms, then out again from full.
    m_manager->OpenSubscreen("desk");
    for (int step = 0; step < 10; ++step)
    {
        // Closing after five 50 ms steps, at full alpha, makes the next five steps expect 0.8,
        // 0.6, 0.4, 0.2 and 0.
        if (step == 5)
            m_manager->CloseSubscreen(Get("desk"));
        Step(50);
        m_system.Draw();
        const float alpha = Alpha("desk");
        SCOPED_TRACE(alpha);
        EXPECT_NEAR(step < 5 ? 0.2f * static_cast<float>(step + 1) : 0.8f - 0.2f * (step - 5),
                    alpha, 1e-5f);
        EXPECT_PRED2(near, mix(alpha), m_system.At(50, 50));
    }
    // After the fade-out ends, the pixel is the location colour again.
    EXPECT_EQ(kBack, m_system.At(50, 50));
}

} // namespace
