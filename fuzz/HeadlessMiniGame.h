#pragma once

// One minigame made by the game's factory on the headless GUI: a data keeper
// without the game's packs (every frame falls back to the keeper's default),
// the game variables, and a layer window to host it. Frames are 1/60 s.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/HeadlessGui.h"
#include "game/minigames/MiniGamesFactory.h"
#include "quests/MiniGameBase.h"
#include "quests/MiniGameContext.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/SceneXml.h"
#include "tools/DataKeeper.h"
#include "tools/SpriteManager.h"
#include "tools/XMLNode.h"

namespace TestSupport
{

class HeadlessMiniGame
{
public:
    HeadlessMiniGame()
    {
        m_sprites = std::make_unique<GameTools::SpriteManager>();
        GameTools::SpriteManager::instance = m_sprites.get();
        m_keeper = std::make_unique<GameTools::DataKeeper>();
        m_layerWindow = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(nullptr);
    }
    ~HeadlessMiniGame()
    {
        m_game.reset();
        m_keeper.reset();
        GameTools::SpriteManager::instance = nullptr;
        m_sprites.reset();
    }

    HeadlessMiniGame(const HeadlessMiniGame&) = delete;
    HeadlessMiniGame& operator=(const HeadlessMiniGame&) = delete;

    // The minigame of entry <name type="type" attributes...>children...</name>.
    // FatalError passes out.
    VovizUrozez::MiniGameBase& Make(const std::string& name, const std::string& type,
                                    const XmlAttributes& attributes,
                                    const std::vector<XmlElement>& children = {})
    {
        m_game.reset();
        m_node = std::make_unique<GameTools::XMLNode<char>>(name.c_str(), nullptr);
        m_node->SetAttribute("type", type.c_str(), true);
        for (const auto& [attribute, value] : attributes)
            m_node->SetAttribute(attribute.c_str(), value.c_str(), true);
        for (const XmlElement& child : children)
            Append(child, *m_node);
        VovizUrozez::MiniGameContext context;
        context.gameData = m_keeper.get();
        context.locationData = m_keeper.get();
        context.variables = &m_variables;
        context.node = m_node.get();
        context.layerWindow = m_layerWindow;
        m_game = TheGame::MiniGamesFactory().Create(type, context);
        return *m_game;
    }

    // Name and attributes of the element and its children, under parent,
    // which owns them.
    static void Append(const XmlElement& element, GameTools::XMLNode<char>& parent)
    {
        auto node = std::make_unique<GameTools::XMLNode<char>>(element.name.c_str(), nullptr);
        for (const auto& [attribute, value] : element.attributes)
            node->SetAttribute(attribute.c_str(), value.c_str(), true);
        for (const XmlElement& child : element.children)
            Append(child, *node);
        node.release()->AppendChild(&parent);
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_gui.Clock().AdvanceNanoseconds(16666667);
            ZephraEngine::TimerManager::instance->Update();
            m_game->Update(false);
        }
    }

    SceneTools::SceneVariableManager& Variables() { return m_variables; }

private:
    HeadlessGui m_gui;
    std::unique_ptr<GameTools::SpriteManager> m_sprites;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    SceneTools::SceneVariableManager m_variables;
    ZephraEngine::GUIWindow* m_layerWindow = nullptr;
    std::unique_ptr<GameTools::XMLNode<char>> m_node;
    std::unique_ptr<VovizUrozez::MiniGameBase> m_game;
};

} // namespace TestSupport
