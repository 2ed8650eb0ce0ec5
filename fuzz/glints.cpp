// The input as the glints file of a fixed location scene (whose quests name
// glints), then 100 frames of updates with the manager turned on and off and
// glints toggled. Content faults end in FatalError; nothing else may escape,
// crash or hang.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Error.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "fuzz/HeadlessGui.h"
#include "quests/Glint.h"
#include "quests/GlintManager.h"
#include "quests/HintSystem.h"
#include "quests/SubscreenManager.h"
#include "scenes/SceneEventManager.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/QuestFiles.h"
#include "tests/support/SceneFiles.h"
#include "tests/support/SceneXml.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"
#include "tools/SpriteManager.h"

using namespace VovizUrozez;

namespace
{

constexpr const char* kGlintsPath = "data\\scenes\\room\\glints.xml";

// The sprite manager, published while it lives; the scenes built after it
// go first and take their sprites off its list.
struct PublishedSprites
{
    PublishedSprites() { GameTools::SpriteManager::instance = &sprites; }
    ~PublishedSprites() { GameTools::SpriteManager::instance = nullptr; }

    GameTools::SpriteManager sprites;
};

struct Location
{
    Location()
    {
        files.Write("data\\scenes\\room\\room.xml",
                    TestSupport::SceneXml("room")
                        .Layer("lamp", {{"position", "200 300"}, {"size", "100 50"}})
                        .Layer("frame", {{"position", "10 10"}})
                        .Layer("frame/chest", {{"position", "5 5"}, {"size", "40 30"}})
                        .Layer("off", {{"enabled", "0"}})
                        .Layer("off/shelf", {{"size", "10 10"}})
                        .Text());
        scenes.AddScene("data\\scenes\\room\\room.xml", nullptr, "room").Play();
        files.Write("data\\hint_system\\quests.xml",
                    TestSupport::QuestFile(
                        "b", "<room><a type=\"dialog\" dialog=\"d\" glints=\"g|h\"/>"
                             "<b type=\"dialog\" dialog=\"d\" glints=\"h|lamp\"/></room>"));
        files.Write("data\\hint_system\\navigation.xml", TestSupport::NavigationFile("<room/>"));
        hints = std::make_unique<HintSystem>(variables, "data\\hint_system\\navigation.xml",
                                             "data\\hint_system\\quests.xml");
        entry.SetAttribute("place", "room", false);
        entry.SetAttribute("scene_folder", "room", false);
        entry.SetAttribute("glints_file", "glints.xml", false);
    }

    TestSupport::HeadlessGui gui;
    PublishedSprites published;
    GameTools::SpriteManager& sprites = published.sprites;
    TestSupport::SceneFiles files;
    GameTools::DataKeeper keeper;
    SceneTools::SceneVariableManager variables;
    SceneTools::SceneEventManager events;
    SceneTools::ScenePlayersGroup scenes{keeper, nullptr, nullptr, variables, events};
    SubscreenManager subscreens{nullptr, "data\\scenes\\", scenes, nullptr};
    std::unique_ptr<HintSystem> hints;
    GameTools::XMLNode<char> entry{"room", nullptr};
};

void Play(GlintManager& manager, Location& location)
{
    const std::size_t sprites = location.sprites.GetSprites().GetList().size();
    for (int frame = 0; frame < 100; ++frame)
    {
        location.gui.Clock().AdvanceMilliseconds(125);
        ZephraEngine::TimerManager::instance->Update();
        // The shaders' step, for the glints alone: the memory render system
        // makes no textures, and the texture manager's step would meet them.
        for (const auto& glint : manager.GetGlints())
        {
            if (ZephraEngine::AnimationControl* animation = glint->GetSprite().GetAnimation())
                animation->Update();
        }
        manager.SetEnabled(frame % 7 != 3);
        if (frame == 50 && !manager.GetGlints().empty())
            manager.ToggleGlint(manager.GetGlints().front()->GetName(), false);
        manager.Update();
        for (const auto& glint : manager.GetGlints())
        {
            const ZephraEngine::Vector2 position = glint->GetSprite().GetPosition();
            if (!std::isfinite(position.x) || !std::isfinite(position.y))
                __builtin_trap();
        }
    }
    if (location.sprites.GetSprites().GetList().size() != sprites)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Location location;
    const std::size_t sprites = location.sprites.GetSprites().GetList().size();
    location.files.Write(kGlintsPath, std::string(reinterpret_cast<const char*>(data), size));
    try
    {
        GlintManager manager(location.scenes, *location.hints, location.keeper, GlintTimings{},
                             location.subscreens, location.entry);
        Play(manager, location);
    }
    catch (const ZephraEngine::FatalError&)
    {
    }
    // Every glint takes its sprite and control with it.
    if (location.sprites.GetSprites().GetList().size() != sprites)
        __builtin_trap();
    location.gui.Log().ClearFrameMessages();
    return 0;
}
