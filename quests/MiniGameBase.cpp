/*
 * Implements the shared minigame behaviour: construction reads the minigame's XML entry and
 * creates its own GUI window, Complete and Kill fire the per-name script functions in every scene
 * once each, and the state hooks copy the three flags to and from a MiniGameStateBase. The close
 * permission lives in the scene variable store, not in the object, so every minigame reads and
 * writes the same value. Layer lookups and sounds go through the context, whose optional members
 * are checked before use.
 */
#include "quests/MiniGameBase.h"

#include <cstdlib>

#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "quests/HintSystem.h"
#include "quests/MiniGameStateBase.h"
#include "quests/QuestLog.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneScriptManager.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVariableManager.h"
#include "tools/GUITextTool.h"
#include "tools/SoundCatalogue.h"
#include "tools/Sprite2D.h"

namespace VovizUrozez
{

MiniGameBase::MiniGameBase(const MiniGameContext& context) : m_context(context)
{
    m_window = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(m_context.layerWindow);
    // The own window covers the whole layer window it is a child of.
    m_window->SetSize(m_context.layerWindow->GetSize());
    m_name = m_context.node->GetName();
    m_completedVariable = kCompletedVariablePrefix + m_name;
    m_description = kDefaultDescription;
    // Without a key, or without a text tool, the default description stays.
    if (const char* key = m_context.node->GetAttribute("description");
        key != nullptr && m_context.textTool != nullptr)
        m_description = m_context.textTool->GetText(key);
    // Parsed as a base-10 integer: "1" or "2" gives true, while "0" or a non-number such as "yes"
    // gives false, since strtol yields 0 there.
    if (const char* softReset = m_context.node->GetAttribute("is_soft_reset"))
        m_softReset = std::strtol(softReset, nullptr, 10) != 0;
    // Looked up by name on every use: a handle into the variable store would
    // dangle once the store is cleared and reloaded.
    SetAllowToClose(true);
}

MiniGameBase::~MiniGameBase()
{
    SceneTools::ReleaseGUIWindow(m_window);
}

void MiniGameBase::Update(bool /*inputBlocked*/) {}

void MiniGameBase::Show(bool show)
{
    m_window->SetVisible(show);
}

void MiniGameBase::Complete(bool skipped)
{
    if (m_completed)
        return;
    // The flag is set before anyone is told, so a script that calls Complete again from its
    // completion handler returns at the first check.
    m_completed = true;
    m_skipped = skipped;
    if (m_context.hintSystem != nullptr)
        m_context.hintSystem->OnMiniGameCompleted(m_name);
    CallInEveryScene(kCompleteFunctionPrefix + m_name);
    SetActive(false);
}

bool MiniGameBase::IsCompleted() const
{
    return m_completed;
}

bool MiniGameBase::WasSkipped() const
{
    return m_skipped;
}

void MiniGameBase::Kill()
{
    if (!m_killPending)
        return;
    // Cleared before the scripts run for the same reason: a nested Kill does nothing.
    m_killPending = false;
    CallInEveryScene(kKillFunctionPrefix + m_name);
}

void MiniGameBase::SoftReset() {}

void MiniGameBase::SetAllowToClose(bool allow)
{
    // The variable is shared by all minigames, so the last call of any of them decides.
    m_context.variables->SetVar(kAllowToCloseVariable, allow ? "yes" : "no");
}

bool MiniGameBase::IsAllowedToClose() const
{
    return m_context.variables->GetVar(kAllowToCloseVariable) == "yes";
}

bool MiniGameBase::IsCursorOwner() const
{
    return m_cursorOwner;
}

void MiniGameBase::SetCursorOwner(bool owner)
{
    m_cursorOwner = owner;
}

const std::string& MiniGameBase::GetCursorName() const
{
    return m_cursorName;
}

bool MiniGameBase::IsCursorVisible() const
{
    return m_cursorVisible;
}

void MiniGameBase::SetCursorVisible(bool visible)
{
    m_cursorVisible = visible;
}

namespace
{

SceneTools::SceneLayer& FindLayer(const MiniGameBase& game, const std::string& path,
                                  bool withSprite)
{
    SceneTools::ScenePlayer* scene = game.GetContext().scenePlayer;
    SceneTools::SceneLayer* layer = scene != nullptr ? scene->GetLayer(path) : nullptr;
    const bool usable =
        layer != nullptr &&
        (withSprite ? layer->GetSprite() != nullptr && layer->GetSprite()->GetControl() != nullptr
                    : layer->GetControl() != nullptr);
    // A null scene, a missing layer or a layer lacking the needed control all end in QuestAbort;
    // the reference is taken only after this check.
    if (!usable)
        QuestAbort(L"Mini game '" + Wide(game.GetName()) + L"': cannot find layer '" + Wide(path) +
                   L"'!");
    return *layer;
}

} // namespace

SceneTools::SceneLayer& MiniGameBase::FindSpriteLayer(const std::string& path) const
{
    return FindLayer(*this, path, true);
}

SceneTools::SceneLayer& MiniGameBase::FindWindowLayer(const std::string& path) const
{
    return FindLayer(*this, path, false);
}

void MiniGameBase::PlaySound(const std::string& name, bool fadeIn, float fadeTime) const
{
    if (m_context.sounds != nullptr)
        m_context.sounds->PlaySound(name, fadeIn, fadeTime);
}

void MiniGameBase::SetActive(bool active)
{
    m_active = active;
}

std::unique_ptr<MiniGameStateBase> MiniGameBase::CreateState() const
{
    return std::make_unique<MiniGameStateBase>();
}

void MiniGameBase::GetState(MiniGameStateBase& state) const
{
    // Only the three flags travel; name, description and cursor settings come from the constructor
    // and the entry.
    state.SetActive(m_active);
    state.SetCompleted(m_completed);
    state.SetSkipped(m_skipped);
}

void MiniGameBase::SetState(const MiniGameStateBase& state)
{
    m_active = state.IsActive();
    m_completed = state.IsCompleted();
    m_skipped = state.IsSkipped();
}

void MiniGameBase::CallInEveryScene(const std::string& function) const
{
    if (m_context.scenes == nullptr)
        return;
    const auto& players = m_context.scenes->GetPlayers();
    // By index: a script may add a scene to the group.
    for (std::size_t i = 0; i < players.size(); ++i)
    {
        SceneTools::SceneScriptManager& scripts = players[i]->GetScripts();
        // Scenes without the function are skipped; none has to define it, and a scene added by a
        // called script is also reached in this sweep because size() is read on each pass.
        if (scripts.HasFunction(function))
            scripts.CallFunction(function);
    }
}

} // namespace VovizUrozez
