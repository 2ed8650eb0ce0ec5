/*
 * Builds and drives the glint test rig: the constructor writes the room scene, the desk, drawer
 * and safe close-ups and their subscreen list, registers the flat shaders and the four-frame glint
 * shader, loads every subscreen, sets a quest file that holds only the safe's quest, and runs one
 * blank frame. Build reparses a level entry and replaces the GlintManager; Step runs one game
 * frame in a fixed order; Get, IsLit and IsShown look glints up by name in the current manager.
 * The players group is built from the variables and events members, which are declared before it
 * and so already exist.
 */
#include "tests/quests/GlintTestSystem.h"

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/ShaderManager.h"
#include "quests/Glint.h"
#include "quests/QuestLog.h"
#include "scenes/ScenePlayer.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/support/QuestFiles.h"
#include "tests/support/resources/GuiPictures.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"
#include "tools/XMLParser.h"

using namespace VovizUrozez;

namespace TestSupport
{

GlintTestSystem::GlintTestSystem()
    : m_scenes(m_system.Keeper(), nullptr, nullptr, m_variables, m_events)
{
    // When the offscreen system failed, nothing more is set up; the tests' SetUp assertion stops
    // them before use.
    if (!m_system.Ok())
        return;
    m_system.MakeFlatShader("flat", kLayer);
    m_system.MakeFlatShader("back", kBack);
    ZephraEngine::ShaderManager& shaders = *ZephraEngine::ShaderManager::instance;
    // The glint shader plays the four kGlintFrames colours in order, so a pixel's colour tells
    // which frame is showing.
    const ZephraEngine::ShaderDescriptor glint =
        RegisterFlatNet(shaders.GetTextureManager(), "glint_frames",
                        {kGlintFrames[0], kGlintFrames[1], kGlintFrames[2], kGlintFrames[3]});
    // Registered under Glint::kShaderName, the name the glints ask the keeper for.
    m_system.Keeper().AddShader(Glint::kShaderName, shaders.CreateShader(glint, 0, true, false));

    m_system.Write(GlintRoomScene(), "data\\scenes\\room\\room.xml");
    // AddScene hands back the scene it holds; the fixture keeps a pointer for Room().
    m_room = &m_scenes.AddScene("data\\scenes\\room\\room.xml", nullptr, "room");
    m_room->Play();

    for (const char* name : {"desk", "drawer", "safe"})
        WriteSubscreenScene(name);
    // The list nests drawer inside desk and keeps safe separate, matching the navigation file
    // written by SetQuests.
    WriteFile("data/levels/subscreens.xml",
              "<subscreens>" + Subscreen("desk", "", {Subscreen("drawer", "")}).Text() +
                  Subscreen("safe", "").Text() + "</subscreens>");
    GameTools::XMLParser().ParseFile("data\\levels\\subscreens.xml", m_subscreenList);
    m_subscreens = std::make_unique<SubscreenManager>(m_subscreenList.get(), "data\\scenes\\",
                                                      m_scenes, m_room->GetSceneWindow());
    // LoadNext is called until it reports done, so every subscreen is loaded before any test runs.
    while (!m_subscreens->LoadNext())
    {
    }
    // With an empty body only the safe's "final" quest exists, so the room's glints are held back
    // by no quest until a test sets its own.
    SetQuests("");
    // The timer's first frame has no length.
    m_system.Frame(kFrameMilliseconds);
    // The blank frame is closed and its log messages cleared, so tests start with an empty log.
    m_system.EndFrame();
    m_system.Log().Log().ClearFrameMessages();
}

GlintTestSystem::~GlintTestSystem()
{
    // The manager goes before the scenes it decorates.
    m_manager.reset();
}

void GlintTestSystem::WriteFile(const std::string& path, const std::string& text)
{
    m_system.Gui().Gui().Resources().Folder().WriteFile(path, text);
}

void GlintTestSystem::WriteGlints(const std::string& file, const std::vector<LevelEntry>& glints)
{
    // Glint files for the location go into the room scene's folder.
    WriteFile("data/scenes/room/" + file, GlintsXml(glints));
}

void GlintTestSystem::WriteSubscreenScene(const std::string& name)
{
    m_system.Write(SubscreenScene("", SubscreenFault::None, name),
                   "data\\scenes\\" + name + "\\" + name + ".xml");
}

void GlintTestSystem::SetQuests(const std::string& body)
{
    WriteFile("data/hint_system/navigation_se.xml",
              NavigationFile("<room><desk/></room><desk><room/><drawer/></desk><drawer><desk/>"
                             "</drawer><safe><room/></safe>"));
    // The caller's scene elements come first; the safe's final quest is appended to every quest
    // file.
    WriteFile("data/hint_system/quest_se.xml",
              QuestFile("final", body + "<safe><final type=\"dialog\" dialog=\"d\"/></safe>"));
    // A new hint system each call throws away any quest solved before it.
    m_hints = std::make_unique<HintSystem>(m_variables, "data\\hint_system\\navigation_se.xml",
                                           "data\\hint_system\\quest_se.xml");
}

void GlintTestSystem::Solve(const std::string& quest, bool solved)
{
    m_hints->GetQuestGraph().GetQuest(quest)->SetSolved(solved);
}

LevelEntry GlintTestSystem::Location(const std::string& glintsFile,
                                     std::vector<LevelEntry> subscreens)
{
    LevelEntry entry{
        "stage", {{"place", "room"}, {"scene_folder", "room"}, {"scene_file", "room.xml"}}, {}};
    // An empty name adds no glints_file attribute.
    if (!glintsFile.empty())
        entry.attributes.emplace_back("glints_file", glintsFile);
    // Close-up entries are wrapped in one "subscreens" child of the stage entry.
    if (!subscreens.empty())
        entry.children.push_back({"subscreens", {}, std::move(subscreens)});
    return entry;
}

LevelEntry GlintTestSystem::Subscreen(const std::string& name, const std::string& glintsFile,
                                      std::vector<LevelEntry> children)
{
    // The subscreen's name also names its scene folder.
    LevelEntry entry = SubscreenEntry(name, name, std::move(children));
    if (!glintsFile.empty())
        entry.attributes.emplace_back("glints_file", glintsFile);
    return entry;
}

GameTools::XMLNode<char>& GlintTestSystem::ParseLevel(const LevelEntry& location)
{
    WriteFile("data/levels/levels.xml", location.Text());
    // The parsed tree is held in m_level and replaced by the next parse.
    GameTools::XMLParser().ParseFile("data\\levels\\levels.xml", m_level);
    return *m_level;
}

GlintManager& GlintTestSystem::Build(const LevelEntry& location)
{
    // The previous manager is destroyed before the level is reparsed and before its replacement is
    // built, so two managers never exist at once.
    m_manager.reset();
    GameTools::XMLNode<char>& node = ParseLevel(location);
    m_manager = std::make_unique<GlintManager>(m_scenes, *m_hints, m_system.Keeper(),
                                               GlintTimings{}, *m_subscreens, node);
    return *m_manager;
}

std::wstring GlintTestSystem::BuildFailure(const LevelEntry& location)
{
    return FatalText([&] { Build(location); });
}

void GlintTestSystem::Step(bool enabled)
{
    // Order matters: the clock and scenes move first so that layers have their new positions and
    // the subscreen state is current when the glints update with this step's enabled flag.
    m_system.Log().Log().ClearFrameMessages();
    m_system.Frame(kFrameMilliseconds);
    m_scenes.Update();
    ZephraEngine::ShaderManager::instance->Update();
    m_subscreens->Update(false);
    m_manager->SetEnabled(enabled);
    m_manager->Update();
    m_system.EndFrame();
}

Glint& GlintTestSystem::Get(const std::string& glint)
{
    // An unknown name throws instead of returning null, so a misspelt glint fails the test loudly.
    Glint* found = m_manager->FindGlint(glint);
    if (found == nullptr)
        throw ZephraEngine::Error(L"no glint " + Wide(glint));
    return *found;
}

bool GlintTestSystem::IsLit(const std::string& glint)
{
    const ZephraEngine::AnimationControl* animation = Get(glint).GetSprite().GetAnimation();
    // A time of exactly zero while playing means the glint restarted in the last step.
    return animation != nullptr && animation->playing && animation->time == 0.0f;
}

bool GlintTestSystem::IsShown(const std::string& glint)
{
    // Only the control's own visibility flag is read, which the manager sets, not whether its
    // parents are visible.
    return Get(glint).GetSprite().GetControl()->IsOwnVisible();
}

} // namespace TestSupport
