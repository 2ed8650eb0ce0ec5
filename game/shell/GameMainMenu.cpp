/*
 * Loads and runs the main menu scene. Load builds the resource keeper, the effects manager and the
 * scene player, then raises the reload variable and the start-pending flag; the next Update starts
 * the scene and lowers both. Each Update then runs the scene and its effects, copies a saved
 * difficulty into the current profile and publishes both gameplays' progress and play time through
 * ProgressVariables. The effects factory maker is one static that the menu and the game logic
 * share.
 */
#include "game/shell/GameMainMenu.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/SoundManager.h"
#include "engine/core/StringUtils.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/DifficultySettings.h"
#include "game/shell/Profile.h"
#include "quests/EffectBase.h"
#include "quests/EffectsFactoryBase.h"
#include "quests/EffectsManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

// Set to "1" by Load and to "0" after every Update, so scripts see "1" only until the first Update
// after a load.
constexpr const char* kReload = "_engine_reload_main_menu";
// Scripts set this to a non-empty value to ask that a difficulty choice be saved; ApplyDifficulty
// copies the choice and clears the request.
constexpr const char* kSaveDifficulty = "_difficulty_level_save_state_pls";
constexpr const char* kEffectsResources = "data\\scenes\\common\\resources_snow.xml";

// One maker for the whole program, created empty on first use.
GameMainMenu::EffectsFactoryMaker& Maker()
{
    static GameMainMenu::EffectsFactoryMaker maker;
    return maker;
}

// Loads everything queued at once and marks the keeper completely loaded.
void LoadAll(GameTools::DataKeeper& keeper)
{
    // Every queued step is loaded in a single call, and progress is then set to full.
    keeper.LoadResources(GameTools::DataKeeper::kAllSteps, 0.0f);
    keeper.FinishLoading(GameTools::DataKeeper::kAllSteps);
    keeper.SetProgress(1.0f);
    keeper.SetStep(keeper.GetFinishingSteps() + 102);
}

} // namespace

GameMainMenu::GameMainMenu(GUITools::GUITextTool* textTool,
                           SceneTools::SceneVariableManager& variables,
                           GameTools::SoundCatalogue* sounds,
                           GameFramework::ProfileManagerBase& profiles, GUIWindow* parent)
    : m_sounds(sounds), m_textTool(textTool), m_variables(variables), m_parent(parent),
      m_profiles(profiles), m_reload(variables.GetOrCreateVar(kReload)),
      m_saveDifficulty(variables.GetOrCreateVar(kSaveDifficulty)),
      m_mainProgress(variables, "MAIN_"), m_bonusProgress(variables, "BONUS_")
{
    // The constructor loads first, so the start-pending flag is already raised when the skip-menus
    // flag is published.
    Load();
    m_skipMenus = FileManager::instance->FileExists(kSkipMenusFile);
    m_variables.SetVar("_engine_skip_menus", m_skipMenus ? "1" : "0");
    if (SoundManager::instance == nullptr)
        m_variables.SetVar("_engine_no_sound_card", "1");
}

GameMainMenu::~GameMainMenu()
{
    Unload();
}

void GameMainMenu::SetEffectsFactoryMaker(EffectsFactoryMaker maker)
{
    Maker() = std::move(maker);
}

const GameMainMenu::EffectsFactoryMaker& GameMainMenu::GetEffectsFactoryMaker()
{
    return Maker();
}

void GameMainMenu::Load()
{
    // Each part is made only when it is missing, so a repeated Load keeps the parts that exist;
    // the keeper comes first because the scene player is built from it.
    if (m_keeper == nullptr)
    {
        m_keeper = std::make_unique<GameTools::DataKeeper>();
        m_keeper->AddResourceFile("data\\ui\\main_menu_resources_loaded.xml", true);
        m_keeper->AddResourceFile("data\\ui\\main_menu_resources_loaded_mn.xml", true);
        m_keeper->AddResourceFile("data\\scenes\\common\\resources.xml", false);
        LoadAll(*m_keeper);
    }
    if (m_effects == nullptr)
        m_effects = std::make_unique<VovizUrozez::EffectsManager>();
    if (m_scene == nullptr)
    {
        m_scene = std::make_unique<SceneTools::ScenePlayer>(
            kSceneFile, *m_keeper, m_parent, m_textTool, m_sounds, &m_variables, nullptr, false);
        // Effects are made after the scene because they are built from the scene's layers.
        MakeEffects();
    }
    // Even a Load that made nothing raises these again, so the next Update plays a scene that has
    // stopped.
    m_reload.assign("1");
    m_startPending = true;
}

void GameMainMenu::MakeEffects()
{
    // The effect resources get their own local keeper, loaded fully even when no maker is set.
    GameTools::DataKeeper effectsKeeper;
    effectsKeeper.AddResourceFile(kEffectsResources, false);
    LoadAll(effectsKeeper);
    if (!Maker())
        return;
    std::unique_ptr<VovizUrozez::EffectsFactoryBase> factory =
        Maker()(nullptr, effectsKeeper, nullptr, m_variables);
    if (factory == nullptr)
        return;
    // Only layers with an "effect" attribute are offered to the factory, and a layer for which it
    // returns null gets no effect.
    for (const auto& layer : m_scene->GetLayers().GetLayers())
    {
        if (!layer->GetNode().HasAttribute("effect"))
            continue;
        if (std::unique_ptr<VovizUrozez::EffectBase> effect = factory->Create(*layer))
            m_effects->AddEffect(std::move(effect));
    }
}

void GameMainMenu::Unload()
{
    // Parts are torn down in the reverse of their creation: the effects came from the scene's
    // layers, and the scene from the keeper.
    m_effects.reset();
    m_scene.reset();
    m_keeper.reset();
}

void GameMainMenu::Update()
{
    if (m_scene != nullptr)
    {
        // A scene that is already playing is not restarted; only a stopped one is played, and only
        // while the start is pending.
        if (m_startPending && m_scene->GetPlayState() == SceneTools::ScenePlayer::PLAY_STOPPED)
            m_scene->Play();
        m_scene->Update();
        for (const auto& effect : m_effects->GetEffects())
            effect->Update(false);
        // Without a current profile nothing is applied or published, and the variables keep their
        // last values.
        if (auto* profile = static_cast<Profile*>(m_profiles.GetCurrent()))
        {
            ApplyDifficulty(*profile);
            // Gameplay 0 is published with the "MAIN_" prefix and gameplay 1 with "BONUS_".
            m_mainProgress.Publish(profile->GetGameplayProgress(0), profile->GetPlayTime(0));
            m_bonusProgress.Publish(profile->GetGameplayProgress(1), profile->GetPlayTime(1));
        }
    }
    // Lowered even when there is no scene, so a Load counts as pending for one Update only.
    m_reload.assign("0");
    m_startPending = false;
}

void GameMainMenu::ApplyDifficulty(Profile& profile)
{
    // An empty variable means no request; clearing it afterwards applies each choice once.
    if (m_saveDifficulty.empty())
        return;
    DifficultySettings& settings = profile.GetDifficulty();
    // The mode comes from the scene's variable, and the remaining settings are read from the game
    // variables.
    settings.SetMode(m_scene->GetVar("_difficulty_level_mode"));
    DifficultySettings::ReadVariables(m_variables, settings);
    m_saveDifficulty.clear();
}

std::string GameMainMenu::FormatProgress(float progress)
{
    char text[64];
    // For example, 0.4567 becomes "45.67"; even the largest finite float times 100 needs only
    // about 44 characters, so it fits the buffer.
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(progress) * 100.0);
    return text;
}

std::uint32_t GameMainMenu::WholeSeconds(float seconds)
{
    // NaN, infinities, negatives and zero all give 0.
    if (!std::isfinite(seconds) || seconds <= 0.0f)
        return 0;
    // The comparison is done in double, which holds the 32-bit maximum exactly, and the floor is
    // taken before the cast; so 3725.9 gives 3725, and any value at or above the maximum saturates
    // instead of being cast.
    constexpr double kLargest = std::numeric_limits<std::uint32_t>::max();
    const double whole = std::floor(static_cast<double>(seconds));
    return whole >= kLargest ? std::numeric_limits<std::uint32_t>::max()
                             : static_cast<std::uint32_t>(whole);
}

GameMainMenu::ProgressVariables::ProgressVariables(SceneTools::SceneVariableManager& variables,
                                                   std::string prefix)
    : m_variables(variables), m_prefix(std::move(prefix))
{
}

void GameMainMenu::ProgressVariables::Publish(float progress, float playSeconds)
{
    if (m_progress == nullptr)
    {
        m_progress = &m_variables.GetOrCreateVar(m_prefix + "GAMEPLAY_PROGRESS");
        m_hours = &m_variables.GetOrCreateVar(m_prefix + "GAMEPLAY_TIME_HOURS");
        m_minutes = &m_variables.GetOrCreateVar(m_prefix + "GAMEPLAY_TIME_MINUTES");
    }
    // The raw bits are compared rather than the float values: NaN never equals itself, so
    // comparing values would reformat it every frame. The empty optional makes the first publish
    // format the text.
    const auto progressBits = std::bit_cast<std::uint32_t>(progress);
    if (m_progressBits != progressBits)
    {
        m_progressBits = progressBits;
        m_progressText = FormatProgress(progress);
    }
    const std::uint32_t seconds = WholeSeconds(playSeconds);
    if (m_seconds != seconds)
    {
        m_seconds = seconds;
        // For example, 3725 seconds gives hours "1" and minutes "2", since 3725 % 3600 = 125 and
        // 125 / 60 = 2.
        m_hoursText = std::to_string(seconds / 3600);
        m_minutesText = std::to_string(seconds % 3600 / 60);
    }
    // Assigned every frame all the same: a script may have written them.
    m_progress->assign(m_progressText);
    m_hours->assign(m_hoursText);
    m_minutes->assign(m_minutesText);
}

bool GameMainMenu::IsInExtrasWindow() const
{
    // A script marks the extras window by giving "_is_in_extras_window" a non-empty value.
    return m_scene != nullptr && !m_scene->GetVar("_is_in_extras_window").empty();
}

std::string GameMainMenu::GetGameVar(const std::string& name) const
{
    return m_variables.GetVar(name);
}

GameTools::Sprite2D& GameMainMenu::GetLayerSprite(const std::string& path) const
{
    // A menu without a scene, a missing layer, or a layer without a sprite each lead to the abort.
    SceneTools::SceneLayer* layer = m_scene != nullptr ? m_scene->GetLayer(path) : nullptr;
    if (layer == nullptr || layer->GetSprite() == nullptr)
        MessageManager::instance->Abort(L"GUI: Cannot find layer '" + NarrowToWide(path) + L"'!");
    return *layer->GetSprite();
}

} // namespace TheGame
