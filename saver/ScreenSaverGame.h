#pragma once

// The saver layer's process-wide values and its start and stop. The
// screen-saver library's callbacks (compat/scrnsave/ScrnSave.h) are in
// ScreenSaverGame.cpp.

#include <cstdint>

#include "compat/win32/Win32Types.h"

namespace ScenePlayer
{

class GameLoader;

// The frame timer's identifier: SetTimer's answer, 0 while no timer runs
// (it doubles as the saver's running flag).
constexpr std::uintptr_t kFrameTimerId = 1;
constexpr std::uint32_t kFrameMilliseconds = 10;

// Makes a new loader and its game; an earlier loader is deleted with its
// game first, so there are never two engines.
void StartScreenSaverGame();
// Deletes the game, posts WM_QUIT and ends the process with 0.
void StopScreenSaverGame();

HWND GetSaverWindow();
std::uintptr_t GetFrameTimer();
GameLoader* GetCurrentLoader();
// Frames run, and WM_TIMERs dropped because a frame was running, since the
// process began.
std::uint64_t GetFramesRun();
std::uint64_t GetNestedTimersDropped();

} // namespace ScenePlayer
