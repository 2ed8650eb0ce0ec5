/*
 * Parses a scene's XML file into a tree, then makes and starts a scene player that draws into the
 * data's root window. Update advances that player once per call. A file error while parsing is
 * handed to the message manager's Abort.
 */
#include "saver/GameLogic.h"

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Timer.h"
#include "saver/GameData.h"
#include "scenes/ScenePlayer.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace ScenePlayer
{

GameLogic::GameLogic(const std::wstring& scenePath, Engine& engine, GameData& data,
                     GUITools::GUITextTool* textTool, GameTools::SoundCatalogue* sounds)
    : m_engine(engine), m_timer(std::make_unique<Timer>(0.0f, false, 1.0f)), m_data(data),
      m_scenePath(scenePath)
{
    const std::string path = WideToNarrow(m_scenePath);
    try
    {
        GameTools::XMLParser parser;
        parser.ParseFile(path, m_tree);
    }
    catch (const FileError& error)
    {
        MessageManager::instance->Abort(error.GetMessageText());
    }
    m_player = std::make_unique<SceneTools::ScenePlayer>(path, m_data, m_data.GetRootWindow(),
                                                         textTool, sounds, nullptr, nullptr, false);
    m_player->Play();
}

GameLogic::~GameLogic()
{
    // The destructor frees the timer first, then the player, then the tree. A default destructor
    // would free the timer last.
    m_timer.reset();
    m_player.reset();
    m_tree.reset();
}

void GameLogic::Update()
{
    m_player->Update();
}

} // namespace ScenePlayer
