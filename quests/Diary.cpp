/*
 * Runs the diary as its own scene player in an empty window under the given parent, and mirrors
 * its state into game variables the scripts can read. Construction starts the player, notes
 * whether ON_OPEN and ON_CLOSE exist, and creates the state and close-request variables. Update
 * steps the player and turns a click on the top layer under the cursor into an ON_CLICK_ call. It
 * then publishes the open state and consumes any close request. Open and Close play sounds and
 * call the handlers.
 */
#include "quests/Diary.h"

#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "quests/ProfileHOG.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneScriptManager.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneVariableManager.h"
#include "tools/SoundCatalogue.h"

namespace VovizUrozez
{

Diary::Diary(const std::string& name, const std::string& sceneFile, const std::string& openSound,
             const std::string& closeSound, ZephraEngine::GUIWindow* parentWindow,
             GUITools::GUITextTool* textTool, GameTools::DataKeeper& keeper,
             GameTools::SoundCatalogue* sounds, SceneTools::SceneVariableManager& variables)
    : m_name(name), m_sceneFile(sceneFile), m_openSound(openSound), m_closeSound(closeSound),
      m_keeper(&keeper), m_sounds(sounds), m_variables(&variables)
{
    m_window = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(parentWindow);
    // Its own player: not in a group, no shared events.
    m_player = std::make_unique<SceneTools::ScenePlayer>(sceneFile, keeper, m_window, textTool,
                                                         sounds, &variables, nullptr, false);
    m_player->Play();
    // The handlers are looked up once here, and Open and Close rely on these flags instead of
    // asking the scripts again.
    m_hasOpenHandler = m_player->GetScripts().HasFunction("ON_OPEN");
    m_hasCloseHandler = m_player->GetScripts().HasFunction("ON_CLOSE");
    // The returned references are kept as pointers, so the variable manager's storage for them
    // must outlive the diary.
    m_stateVar = &variables.GetOrCreateVar("_diary_state-" + name);
    m_closeVar = &variables.GetOrCreateVar("_diary_close-" + name);
    *m_stateVar = "closed";
}

Diary::~Diary()
{
    m_player.reset();
    SceneTools::ReleaseGUIWindow(m_window);
}

std::string Diary::ClickFunction(const std::string& layerPath)
{
    std::string function = "ON_CLICK_";
    // The layer path "page/button" becomes "ON_CLICK_page___button".
    for (const char letter : layerPath)
    {
        if (letter == '/')
            function += "___";
        else
            function += letter;
    }
    return function;
}

void Diary::CallIfDefined(bool defined, const char* function)
{
    if (defined)
        m_player->GetScripts().CallFunction(function);
}

void Diary::Update(bool inputBlocked)
{
    // Blocked input pauses the player and disables its window before this frame runs.
    m_player->SetPaused(inputBlocked);
    m_player->GetSceneWindow()->SetEnabled(!inputBlocked);
    m_player->Update();

    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    const SceneTools::SceneLayerContainer& layers = m_player->GetLayers();
    // A click counts only on a fresh press of MOUSE1, while the diary is open and its layers take
    // input. Controls may be absent.
    if (m_open && input != nullptr && input->IsKeyPressedOnce("MOUSE1") &&
        layers.IsInputEnabled() && !layers.GetUnderCursor().empty())
    {
        // Only the first layer under the cursor gets the click, and a function the scripts lack is
        // ignored.
        const std::string function = ClickFunction(layers.GetUnderCursor().front()->GetPath());
        if (m_player->GetScripts().HasFunction(function))
            m_player->GetScripts().CallFunction(function);
    }

    *m_stateVar = m_open ? "opened" : "closed";
    // The variable is emptied right after it is read, so one script write makes IsCloseRequested
    // true for a single update.
    m_closeRequested = !m_closeVar->empty();
    m_closeVar->clear();
}

void Diary::Open()
{
    if (m_open)
        return;
    m_open = true;
    // Sounds are optional, and the handler still runs without them.
    if (m_sounds != nullptr)
        m_sounds->PlaySound(m_openSound, false, 0.0f);
    CallIfDefined(m_hasOpenHandler, "ON_OPEN");
}

void Diary::Close()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_sounds != nullptr)
        m_sounds->PlaySound(m_closeSound, false, 0.0f);
    CallIfDefined(m_hasCloseHandler, "ON_CLOSE");
}

void Diary::SaveState(ProfileHOG& profile)
{
    profile.SaveScene(*m_player, m_name);
    // An empty value stands for closed, which is what the emptiness test in LoadState relies on.
    m_variables->SetVar("_profile_diary_state_" + m_name, m_open ? "1" : "");
}

void Diary::LoadState(ProfileHOG& profile)
{
    profile.LoadScene(*m_player, m_name);
    // Only the flag is restored here; no sound plays and no ON_OPEN or ON_CLOSE handler runs.
    m_open = !m_variables->GetVar("_profile_diary_state_" + m_name).empty();
}

} // namespace VovizUrozez
