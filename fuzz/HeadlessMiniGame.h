#pragma once

// One minigame made by the game's factory on the headless GUI: a data keeper
// without the game's packs (every frame falls back to the keeper's default),
// the game variables, and a layer window to host it. Games that read content
// by a fixed name or look layers up in their scene get a scratch folder and
// a scene of plain layers. Frames are 1/60 s.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FileManager.h"
#include "engine/core/StringUtils.h"
#include "fuzz/HeadlessGui.h"
#include "fuzz/MiniGameAndAchievementFiles.h"
#include "game/minigames/MiniGamesFactory.h"
#include "quests/MiniGameBase.h"
#include "quests/MiniGameContext.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/SceneXml.h"
#include "tools/DataKeeper.h"
#include "tools/SpriteManager.h"
#include "tools/XMLNode.h"

namespace TestSupport
{

// For a game that reads its content from a fixed name: the text written
// there under a scratch base folder, whose file manager becomes the
// engine's.
inline void UseContentFile(const std::string& relativePath, const std::uint8_t* data,
                           std::size_t size)
{
    static const std::string root = FuzzSavedGame::ScratchFolder() + "/content";
    static ZephraEngine::FileManager files(ZephraEngine::NarrowToWide(root), false);
    const std::filesystem::path path = root + "/" + relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ZephraEngine::FileManager::instance = &files;
}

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
        m_scene.reset();
        if (m_ownFiles)
            ZephraEngine::FileManager::instance = m_previousFiles;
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
        context.scenePlayer = m_scene.get();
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

    // Writes a file at an engine path ("\" separated) of the scratch folder,
    // which a file manager of the host's own is rooted at from then on.
    void WriteContent(const std::string& path, const std::string& bytes)
    {
        if (!m_ownFiles)
        {
            m_ownFiles = true;
            m_previousFiles = ZephraEngine::FileManager::instance;
            ZephraEngine::FileManager::instance = &Files();
        }
        std::string native = ContentFolder() + "/" + path;
        for (char& character : native)
            character = character == '\\' ? '/' : character;
        std::filesystem::create_directories(std::filesystem::path(native).parent_path());
        std::ofstream file(native, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The next game's scene: plain layers of these names.
    void UseScene(const std::vector<std::string>& layers)
    {
        SceneXml scene("minigame");
        for (const std::string& layer : layers)
            scene.Layer(layer, {{"size", "800 600"}});
        WriteContent("data\\scenes\\minigame.xml", scene.Text());
        m_scene.reset();
        m_scene = std::make_unique<SceneTools::ScenePlayer>("data\\scenes\\minigame.xml", *m_keeper,
                                                            m_layerWindow, nullptr, nullptr,
                                                            &m_variables, nullptr, false);
        m_scene->Play();
    }

private:
    static const std::string& ContentFolder()
    {
        static const std::string folder = FuzzSavedGame::ScratchFolder() + "/content";
        return folder;
    }
    static ZephraEngine::FileManager& Files()
    {
        static ZephraEngine::FileManager files(ZephraEngine::NarrowToWide(ContentFolder()), false);
        return files;
    }

    HeadlessGui m_gui;
    std::unique_ptr<GameTools::SpriteManager> m_sprites;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    SceneTools::SceneVariableManager m_variables;
    ZephraEngine::GUIWindow* m_layerWindow = nullptr;
    bool m_ownFiles = false;
    ZephraEngine::FileManager* m_previousFiles = nullptr;
    std::unique_ptr<SceneTools::ScenePlayer> m_scene;
    std::unique_ptr<GameTools::XMLNode<char>> m_node;
    std::unique_ptr<VovizUrozez::MiniGameBase> m_game;
};

} // namespace TestSupport
