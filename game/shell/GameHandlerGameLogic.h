#pragma once

#include <memory>
#include <string>

#include "framework/GameHandlerBase.h"

namespace GameFramework
{
class GameLogicBase;
class ProfileManagerBase;
} // namespace GameFramework

namespace GameTools
{
class SoundCatalogue;
}

namespace GUITools
{
class GUIFontTool;
class GUITextTool;
} // namespace GUITools

namespace TheGame
{

class GameData;
class GameLogicData;
class GameMainMenu;
class GUIGameCursor;
class GUIGameUI;
class LevelManager;
class MusicManager;
class PlayableGameLogic;

// Creates the location's game logic on "_engine_create_game_logic", loads it
// a step a frame, announces it ready ("game"), runs it, pauses and resumes
// it, and deletes it on "_engine_destroy_game_logic" (commands "1", cleared
// when taken). A finished one leaves play but stays in the slot until then.
class GameHandlerGameLogic : public GameFramework::GameHandlerGameLogicBase
{
public:
    // The slots are the game's; the game logic in its slot is owned there
    // and deleted here.
    GameHandlerGameLogic(GameFramework::ProfileManagerBase& profiles,
                         GameTools::SoundCatalogue* sounds, LevelManager& levels,
                         MusicManager& music, GUITools::GUIFontTool* fonts,
                         GUITools::GUITextTool* texts, GameData& data, GUIGameUI& ui,
                         GameMainMenu& menu, GUIGameCursor& cursor,
                         GameFramework::GameLogicBase*& gameLogic,
                         std::unique_ptr<GameLogicData>& resources);
    ~GameHandlerGameLogic() override;

    void Update() override;
    std::string GetName() const override;

    // Deletes the game logic in the slot (if any) and returns to "loading":
    // none is active or announced.
    void DeleteGameLogic();

    PlayableGameLogic* GetActive() const { return m_active; }
    PlayableGameLogic* GetCreated() const { return m_created; }
    // A game logic made but not yet through its staged load.
    bool IsLoadingGameLogic() const { return m_created != nullptr && !m_readyAnnounced; }
    // True once after a game logic was deleted: its location left the screen.
    bool TakeDeleted();

private:
    void Create();
    void Announce();
    void ReactToStatus();
    void OpenPauseWindow();
    // Back to the default cursor, shown, once no game logic is in play.
    void ReleaseCursor();

    GameFramework::ProfileManagerBase& m_profiles;
    GameTools::SoundCatalogue* m_sounds;
    LevelManager& m_levels;
    MusicManager& m_music;
    // Held with the game's other services; no step of the handler reads it.
    [[maybe_unused]] GUITools::GUIFontTool* m_fonts;
    GUITools::GUITextTool* m_texts;
    GameData& m_data;
    GUIGameUI& m_ui;
    GameMainMenu& m_menu;
    GUIGameCursor& m_cursor;
    GameFramework::GameLogicBase*& m_slot;
    std::unique_ptr<GameLogicData>& m_resources;
    // The slot's game logic as created (null when the slot is empty) and the
    // one in play, if any.
    PlayableGameLogic* m_created = nullptr;
    PlayableGameLogic* m_active = nullptr;
    std::string& m_create;
    std::string& m_destroy;
    std::string& m_state;
    std::string& m_pauseWindow;
    bool m_pausedHere = false;
    bool m_readyAnnounced = false;
    bool m_deleted = false;
};

} // namespace TheGame
