#pragma once

// The main menu: a scene played in the GUI with its own resources and scene
// effects. Its scripts do the work and talk to the code through game
// variables; the menu copies a difficulty choice into the current profile and
// publishes the profile's progress and play time for the menu's texts.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/ContentNames.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class DataKeeper;
class SoundCatalogue;
class Sprite2D;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class ScenePlayer;
class SceneVariableManager;
} // namespace SceneTools

namespace VovizUrozez
{
class EffectsFactoryBase;
class EffectsManager;
} // namespace VovizUrozez

namespace GameFramework
{
class ProfileManagerBase;
}

namespace TheGame
{

struct HintSkipTimings;
class Profile;

class GameMainMenu
{
public:
    static constexpr const char* kSceneFile = Content::kMainMenuScene;
    static constexpr const char* kSkipMenusFile = "data\\ui\\skip_menus.txt";

    // Makes the effects factory for one pass over a scene's layers: shaders
    // come from resources. The game logic also gives its game data and its
    // difficulty timings; the menu has neither (null).
    using EffectsFactoryMaker = std::function<std::unique_ptr<VovizUrozez::EffectsFactoryBase>(
        GameTools::DataKeeper* dataKeeper, GameTools::DataKeeper& resources,
        const HintSkipTimings* timings, SceneTools::SceneVariableManager& variables)>;

    // Loads the menu, reads the skip-menus flag and publishes it and whether
    // sound is missing.
    GameMainMenu(GUITools::GUITextTool* textTool, SceneTools::SceneVariableManager& variables,
                 GameTools::SoundCatalogue* sounds, GameFramework::ProfileManagerBase& profiles,
                 ZephraEngine::GUIWindow* parent);
    virtual ~GameMainMenu();

    GameMainMenu(const GameMainMenu&) = delete;
    GameMainMenu& operator=(const GameMainMenu&) = delete;

    // The program's effects; without a maker no layer gets an effect.
    static void SetEffectsFactoryMaker(EffectsFactoryMaker maker);
    // The maker the program set; the game logic makes its effects with it.
    static const EffectsFactoryMaker& GetEffectsFactoryMaker();

    // Makes what is missing of keeper, effects and scene; raises
    // "_engine_reload_main_menu" and the start-pending flag.
    void Load();
    void Unload();
    void Update();

    bool IsInExtrasWindow() const;
    std::string GetGameVar(const std::string& name) const;
    // The sprite of the menu scene's layer; a missing layer aborts.
    GameTools::Sprite2D& GetLayerSprite(const std::string& path) const;

    // Progress 0..1 as percent with two decimals.
    static std::string FormatProgress(float progress);
    // Whole seconds of a play time: 0 for a negative or non-finite time,
    // saturated at the largest 32-bit count.
    static std::uint32_t WholeSeconds(float seconds);

    // The three variables of one gameplay ("MAIN_" or "BONUS_"), published
    // every frame. They are created on the first publish; the game's
    // variables are never cleared, so the references then stay valid. Texts
    // are formatted again only when a value changes.
    class ProgressVariables
    {
    public:
        ProgressVariables(SceneTools::SceneVariableManager& variables, std::string prefix);
        void Publish(float progress, float playSeconds);

    private:
        SceneTools::SceneVariableManager& m_variables;
        std::string m_prefix;
        std::string* m_progress = nullptr;
        std::string* m_hours = nullptr;
        std::string* m_minutes = nullptr;
        std::optional<std::uint32_t> m_progressBits;
        std::optional<std::uint32_t> m_seconds;
        std::string m_progressText;
        std::string m_hoursText;
        std::string m_minutesText;
    };

    bool IsSkipMenus() const { return m_skipMenus; }
    bool IsStartPending() const { return m_startPending; }
    SceneTools::ScenePlayer* GetScenePlayer() const { return m_scene.get(); }
    VovizUrozez::EffectsManager* GetEffects() const { return m_effects.get(); }
    GameTools::DataKeeper* GetKeeper() const { return m_keeper.get(); }
    SceneTools::SceneVariableManager& GetVariables() const { return m_variables; }

private:
    void MakeEffects();
    void ApplyDifficulty(Profile& profile);

    GameTools::SoundCatalogue* m_sounds;
    GUITools::GUITextTool* m_textTool;
    SceneTools::SceneVariableManager& m_variables;
    ZephraEngine::GUIWindow* m_parent;
    GameFramework::ProfileManagerBase& m_profiles;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    std::unique_ptr<SceneTools::ScenePlayer> m_scene;
    std::unique_ptr<VovizUrozez::EffectsManager> m_effects;
    // The game's variables outlive the menu and are never cleared.
    std::string& m_reload;
    std::string& m_saveDifficulty;
    ProgressVariables m_mainProgress;
    ProgressVariables m_bonusProgress;
    bool m_skipMenus = false;
    bool m_startPending = false;
};

} // namespace TheGame
