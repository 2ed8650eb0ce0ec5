/*
 * Owns the scene players of one group and drives them in separate passes each frame. Name, file
 * and player sit at the same index in three parallel vectors. Every player is built on the group's
 * shared keeper, text tool, sounds, variables and events.
 */
#include "scenes/ScenePlayersGroup.h"

#include "scenes/ScenePlayer.h"
#include "scenes/SceneTimerManager.h"

namespace SceneTools
{

ScenePlayersGroup::ScenePlayersGroup(GameTools::DataKeeper& keeper, GUITools::GUITextTool* textTool,
                                     GameTools::SoundCatalogue* sounds,
                                     SceneVariableManager& variables, SceneEventManager& events)
    : m_keeper(&keeper), m_textTool(textTool), m_sounds(sounds), m_variables(&variables),
      m_events(&events)
{
}

ScenePlayersGroup::~ScenePlayersGroup() = default;

ScenePlayer& ScenePlayersGroup::AddScene(const std::string& fileName,
                                         ZephraEngine::GUIWindow* parentWindow,
                                         const std::string& name)
{
    // The player is built before the lists grow, because its own name is needed when no name is
    // given.
    auto player = std::make_unique<ScenePlayer>(fileName, *m_keeper, parentWindow, m_textTool,
                                                m_sounds, m_variables, m_events, true);
    // All three vectors are pushed in the same order, so index i names one scene; duplicate names
    // are accepted.
    m_names.push_back(name.empty() ? player->GetName() : name);
    m_fileNames.push_back(fileName);
    m_players.push_back(std::move(player));
    return *m_players.back();
}

void ScenePlayersGroup::Update()
{
    for (const auto& player : m_players)
    {
        // Only running scenes advance their timers.
        if (player->GetPlayState() == ScenePlayer::PLAY_RUNNING)
            player->GetTimers().Advance();
    }
    // Stopped and paused scenes too: their "init" repeats until they run.
    for (const auto& player : m_players)
        player->UpdateScripts();
    for (const auto& player : m_players)
        player->Update();
    // Elapsed timers are purged only after every scene's scripts and update, so a timer that ran
    // out this frame stays visible for the whole frame.
    for (const auto& player : m_players)
        player->GetTimers().PurgeElapsed();
}

void ScenePlayersGroup::SetPaused(bool paused)
{
    for (const auto& player : m_players)
        player->SetPaused(paused);
}

ScenePlayer* ScenePlayersGroup::FindPlayer(const std::string& name) const
{
    // A linear search, with the index shared by m_names and m_players.
    for (std::size_t i = 0; i < m_names.size(); ++i)
    {
        if (m_names[i] == name)
            return m_players[i].get();
    }
    return nullptr;
}

} // namespace SceneTools
