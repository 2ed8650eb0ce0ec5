#pragma once

// What the scene player's classes ask of the engine's services, in one
// place: aborts and warnings through the log, the frame step, and handing a
// GUI window back to the GUI manager.

#include <string>

namespace ZephraEngine
{
class GUIWindow;
}

namespace SceneTools
{

// Logs "PROGRAM ABORTING: " + text and throws FatalError; without a log it
// only throws.
[[noreturn]] void AbortScene(const std::wstring& text);
void WarnScene(const std::wstring& text);
void LogSceneError(const std::wstring& text);
void LogSceneInformation(const std::wstring& text);
// The engine's step of this frame in seconds; 0 without a timer manager.
float SceneFrameTime();
// A window or control the GUI manager made: out of its pool and the modal
// list, then deleted. One the manager no longer holds is left alone.
void ReleaseGUIWindow(ZephraEngine::GUIWindow* window);

} // namespace SceneTools
