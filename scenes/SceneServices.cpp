#include "scenes/SceneServices.h"

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"

using namespace ZephraEngine;

namespace SceneTools
{

void AbortScene(const std::wstring& text)
{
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

void ReleaseGUIWindow(GUIWindow* window)
{
    GUIManager* gui = GUIManager::instance;
    if (window == nullptr || gui == nullptr || !gui->GetWindows().Remove(window))
        return;
    gui->RemoveModal(window);
    delete window;
}

} // namespace SceneTools
