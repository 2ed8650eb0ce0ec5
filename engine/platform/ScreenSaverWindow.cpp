/*
 * Holds the screen saver's window handle in one unsynchronized global, null until
 * SetScreenSaverWindow writes it.
 */
#include "engine/platform/ScreenSaverWindow.h"

namespace ZephraEngine
{
namespace
{

HWND g_screenSaverWindow = nullptr;

} // namespace

void SetScreenSaverWindow(HWND window)
{
    g_screenSaverWindow = window;
}

HWND GetScreenSaverWindow()
{
    return g_screenSaverWindow;
}

} // namespace ZephraEngine
