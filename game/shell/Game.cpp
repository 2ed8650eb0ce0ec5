#include "game/shell/Game.h"

#include <csignal>
#include <cstdlib>
#include <memory>

#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISoundGroupManager.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineSettings.h"
#include "game/shell/GameHandlerPreview.h"
#include "game/shell/LevelManager.h"
#include "game/shell/ProfileManager.h"
#include "tools/GUITextTool.h"
#include "tools/SoundCatalogue.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

constexpr const char* kGuiSoundsFile = "data\\audio\\gui_sounds.xml";

volatile std::sig_atomic_t g_terminationRequested = 0;

} // namespace

Game::Game(const GameFramework::GameIdentity& identity) : GameBase(identity)
{
    Initialize();
    Window::instance->SetTitle(m_textTool->GetText("game_title/mn_full"));
    m_preview = new GameHandlerPreview(*this);
    m_handlers.push_back(m_preview);
}

Game::~Game() = default;

void Game::FillEngineSettings(EngineSettings& settings)
{
    GameBase::FillEngineSettings(settings);
    settings.iconId = kIconId;
    settings.defaultVideoMode = "1024x768x32";
}

void Game::SetGUIVirtualScreen()
{
    GUIManager::instance->SetVirtualScreen(1024.0f, 768.0f);
}

void Game::LoadGameResources()
{
    if (FileManager::instance->FileExists(kGuiSoundsFile))
    {
        std::unique_ptr<GameTools::XMLNode<char>> root;
        try
        {
            GameTools::XMLParser().ParseFile(kGuiSoundsFile, root);
        }
        catch (const FileError& error)
        {
            MessageManager::instance->Abort(error.GetMessageText());
        }
        if (root != nullptr)
        {
            for (const auto* child : root->GetChildren())
            {
                const char* file = child->node->GetAttribute("file_name");
                const char* memory = child->node->GetAttribute("store_in_memory");
                if (file == nullptr)
                    continue;
                m_guiSoundManager->AddSound(child->name, file,
                                            memory != nullptr && std::atoi(memory) != 0);
            }
        }
    }
    m_soundCatalogue->Load();
}

GameFramework::LevelManagerBase* Game::CreateLevelManager()
{
    auto manager = std::make_unique<LevelManager>();
    manager->Load();
    return manager.release();
}

GameFramework::ProfileManagerBase* Game::CreateProfileManager()
{
    auto manager = std::make_unique<ProfileManager>(m_userFolder);
    manager->Load();
    return manager.release();
}

float Game::GetDefaultMusicVolume()
{
    return kDefaultVolume;
}

float Game::GetDefaultEnvironmentVolume()
{
    return kDefaultVolume;
}

float Game::GetDefaultSoundVolume()
{
    return kDefaultVolume;
}

float Game::GetDefaultVoiceVolume()
{
    return kDefaultVolume;
}

void Game::FrameHookA()
{
    if (g_terminationRequested != 0)
        m_engine->RequestExit();
}

void Game::RequestTermination()
{
    g_terminationRequested = 1;
}

} // namespace TheGame
