#pragma once

// The game's inventory bar without a device: the headless services, controls
// that press nothing, the bar's test scene and pop-up script, its motion
// curves and an item catalogue given as text. No shaders or fonts: the keeper
// answers with its defaults.

#include <memory>
#include <string>

#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/platform/Controls.h"
#include "engine/resources/Model.h"
#include "fuzz/HeadlessGui.h"
#include "game/logic/Inventory.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/SceneFiles.h"
#include "tests/support/logic/InventoryBarFiles.h"
#include "tools/DataKeeper.h"
#include "tools/SpriteManager.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

namespace TestSupport
{

class HeadlessInventoryBar
{
public:
    explicit HeadlessInventoryBar(const std::string& catalogue)
    {
        ZephraEngine::Controls::instance = &m_controls;
        GameTools::SpriteManager::instance = &m_sprites;
        m_files.Write(TheGame::Inventory::kSceneFile, InventorySceneXml().Text());
        m_files.Write("data\\ingame_ui\\inventory.lua", InventoryPopUpScript());
        m_files.Write("catalogue.xml", catalogue);
        GameTools::XMLParser().ParseFile("catalogue.xml", m_catalogue);
        for (const auto& [name, curve] : BarCurveModels())
        {
            const std::string file = "models\\" + name.substr(name.rfind('/') + 1) + ".zml";
            const Bytes bytes = MakeZemlf(curve);
            m_files.Write(file, std::string(bytes.begin(), bytes.end()));
            m_keeper.AddModel(name, ZephraEngine::Model::Load(file, 0, false));
        }
        m_gui.Log().ClearFrameMessages();
    }
    ~HeadlessInventoryBar()
    {
        GameTools::SpriteManager::instance = nullptr;
        ZephraEngine::Controls::instance = nullptr;
    }

    HeadlessInventoryBar(const HeadlessInventoryBar&) = delete;
    HeadlessInventoryBar& operator=(const HeadlessInventoryBar&) = delete;

    // A bar under the GUI root, without sounds or texts.
    std::unique_ptr<TheGame::Inventory> MakeInventory()
    {
        return std::make_unique<TheGame::Inventory>(
            nullptr, ZephraEngine::GUIManager::instance->GetRootWindow(), m_catalogue.get(),
            m_keeper, m_variables, nullptr);
    }
    // The clock and the timers one frame on.
    void Advance(std::uint32_t milliseconds)
    {
        m_gui.Clock().AdvanceMilliseconds(milliseconds);
        ZephraEngine::TimerManager::instance->Update();
    }

    HeadlessGui& Gui() { return m_gui; }
    SceneFiles& Files() { return m_files; }
    SceneTools::SceneVariableManager& Variables() { return m_variables; }

private:
    HeadlessGui m_gui;
    ZephraEngine::Controls m_controls;
    GameTools::SpriteManager m_sprites;
    SceneFiles m_files;
    GameTools::DataKeeper m_keeper;
    SceneTools::SceneVariableManager m_variables;
    std::unique_ptr<GameTools::XMLNode<char>> m_catalogue;
};

} // namespace TestSupport
