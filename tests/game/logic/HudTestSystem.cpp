/*
 * Builds the interface panel's offscreen test system on top of the inventory bar's. The
 * constructor registers flat shaders for the hint arrows, comment box and description banner, a
 * rune net of several frames, two fonts, the texts file, the panel script, the scene and the
 * penalty clips, then clears the log so tests start with no messages. MakeUI and Groups hand out
 * objects wired to this shared state, and Groups returns the manager that MakeUI can take.
 */
#include "tests/game/logic/HudTestSystem.h"

#include "engine/gui/GUIManager.h"
#include "engine/resources/ShaderManager.h"
#include "game/logic/UI.h"
#include "quests/GroupManager.h"
#include "tests/support/HiddenObjectXml.h"
#include "tests/support/resources/GuiPictures.h"
#include "tools/DataKeeper.h"
#include "tools/GUITextTool.h"

namespace TestSupport
{

namespace
{

// The seven hint arrow shaders all share one flat colour.
const char* const kFlatShaders[] = {
    "gameplay/ui/hint/arrow_left",       "gameplay/ui/hint/arrow_left_up",
    "gameplay/ui/hint/arrow_right_down", "gameplay/ui/hint/arrow_back",
    "gameplay/ui/hint/arrow_forward",    "gameplay/ui/hint/arrow_up",
    "gameplay/ui/hint/arrow_down",
};

} // namespace

HudTestSystem::HudTestSystem()
{
    // If the bar system failed to start nothing is registered; tests check Ok() before use.
    if (!m_bar.Ok())
        return;
    SceneTestSystem& system = m_bar.System();
    for (const char* name : kFlatShaders)
        system.MakeFlatShader(name, 0x40A040);
    system.MakeFlatShader("gameplay/ui/comment_box", kCommentColour);
    system.MakeFlatShader("gameplay/ui/mini_game_description_back", kBannerColour);
    std::vector<std::uint32_t> colours;
    // With kRuneFrames of 4 the net's frames are 0x202020, 0x404040, 0x606060 and 0x808080.
    for (std::uint32_t i = 0; i < kRuneFrames; ++i)
        colours.push_back(0x202020 * (i + 1));
    const ZephraEngine::ShaderDescriptor runes =
        RegisterFlatNet(ZephraEngine::ShaderManager::instance->GetTextureManager(),
                        "gameplay/ui/hint/hint_runes", colours);
    Keeper().AddShader("gameplay/ui/hint/hint_runes",
                       ZephraEngine::ShaderManager::instance->CreateShader(runes, 0, true, false));

    const std::wstring letters =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz0123456789!+.,_";
    for (const char* font : {"comment_box", "mini_game_description"})
        system.Gui().LoadFont(font, letters);

    // The texts file is written before the text tool is constructed, so the file is in place when
    // the tool comes up.
    m_bar.Write("data/texts/texts.xml", TextsXml(HudTexts()));
    m_texts = std::make_unique<GUITools::GUITextTool>();
    m_bar.Write("data/ingame_ui/ui.lua", HudScript());
    WriteScene({});
    for (const auto& [path, bytes] : HudPenaltyClips())
        m_bar.Write(path, bytes);
    // Clears the setup messages so tests that count log messages see only their own.
    system.Log().Log().ClearFrameMessages();
}

HudTestSystem::~HudTestSystem()
{
    // Reset in the body, which runs before any member destructor, so the group manager goes while
    // m_texts and the bar it was built over still exist.
    m_groups.reset();
}

void HudTestSystem::WriteScene(const HudSceneFault& fault)
{
    m_bar.System().Write(HudSceneXml(fault), TheGame::UI::kSceneFile);
}

std::unique_ptr<TheGame::UI> HudTestSystem::MakeUI(VovizUrozez::GroupManager* groups)
{
    return std::make_unique<TheGame::UI>(Keeper(), *m_texts, &m_bar.Sounds(), groups,
                                         ZephraEngine::GUIManager::instance->GetRootWindow(),
                                         Variables());
}

VovizUrozez::GroupManager& HudTestSystem::Groups()
{
    // Each call rewrites the items file and replaces any previous manager with a new one of two
    // groups of three items.
    m_bar.Write("data/scenes/room/items.xml", ItemsXml(2, 3));
    m_groups = std::make_unique<VovizUrozez::GroupManager>("data\\scenes\\room\\items.xml",
                                                           *m_texts, "room");
    return *m_groups;
}

void HudTestSystem::FrameMicro(std::uint64_t microseconds)
{
    // Microseconds to nanoseconds: 1500 µs advances the clock by 1,500,000 ns; the bar frame then
    // runs with 0 ms, so only this advance counts.
    m_bar.System().Gui().Clock().AdvanceNanoseconds(microseconds * 1000);
    m_bar.Frame(0);
}

void HudTestSystem::Click(float x, float y)
{
    // The cursor moves first, so the press is registered at (x, y).
    MoveTo(x, y);
    Mouse(true);
}

} // namespace TestSupport
