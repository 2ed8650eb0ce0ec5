/*
 * Routes scene aborts, warnings, errors and information to the engine's message manager, reads the
 * frame time from the timer manager, and gives GUI windows back to the GUI manager. Each function
 * checks its singleton for null before use.
 */
#include "scenes/SceneServices.h"

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"

using namespace ZephraEngine;

namespace SceneTools
{

void AbortScene(const std::wstring& text)
{
    // The log entry is optional, but FatalError is always thrown, so AbortScene never returns.
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Abort(text);
    throw FatalError(text);
}

void WarnScene(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Warning(text);
}

void LogSceneError(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Error(text);
}

void LogSceneInformation(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Write(text, MESSAGE_INFORMATION);
}

float SceneFrameTime()
{
    return TimerManager::instance != nullptr ? TimerManager::instance->GetFrameTime() : 0.0f;
}

namespace
{

template <typename Control>
bool RemoveFrom(ObjectManager<Control>& pool, GUIWindow* window)
{
    // dynamic_cast selects the pool by the control's runtime type; a window of another kind yields
    // false without touching this pool.
    auto* typed = dynamic_cast<Control*>(window);
    return typed != nullptr && pool.Remove(typed);
}

} // namespace

void ReleaseGUIWindow(GUIWindow* window)
{
    GUIManager* gui = GUIManager::instance;
    if (window == nullptr || gui == nullptr)
        return;
    // A control lives in its own kind's pool; one left there would outlive
    // what it points to.
    const bool held =
        gui->GetWindows().Remove(window) || RemoveFrom(gui->GetButtons(), window) ||
        RemoveFrom(gui->GetCheckBoxes(), window) || RemoveFrom(gui->GetTextLabels(), window) ||
        RemoveFrom(gui->GetEditBoxes(), window) || RemoveFrom(gui->GetSliders(), window);
    // A window that no pool held is neither taken off the modal list nor deleted.
    if (!held)
        return;
    // The window leaves the modal list before it is deleted, so the list keeps no pointer to freed
    // memory.
    gui->RemoveModal(window);
    delete window;
}

} // namespace SceneTools
