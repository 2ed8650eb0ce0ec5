/*
 * Runs the game inside the screen-saver window, using file-scope state shared by the window
 * procedure and the start and stop functions. WM_CREATE makes the loader and the game, then the
 * frame timer; each WM_TIMER ticks the game once; WM_DESTROY kills the timer and stops the game.
 * g_inFrame and g_closePending keep a timer or close message dispatched from inside a tick from
 * nesting that tick or destroying the game under it. Any failure goes through Fail, which tears
 * everything down and quits with status 1.
 */
#include "saver/ScreenSaverGame.h"

#include <cstdio>
#include <exception>
#include <string>

#include "compat/scrnsave/ScreenSaverRun.h"
#include "compat/scrnsave/ScrnSave.h"
#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/ScreenSaverWindow.h"
#include "saver/Game.h"
#include "saver/GameLoader.h"

using namespace ScenePlayer;

namespace ScenePlayer
{
namespace
{

HWND g_saverWindow = nullptr;
std::uintptr_t g_frameTimer = 0;
GameLoader* g_loader = nullptr;
// A frame's message pump can dispatch the next WM_TIMER: it is dropped.
bool g_inFrame = false;
// A close taken by a frame's own message pump waits for the frame's end:
// the game must not go while its frame runs.
bool g_closePending = false;
std::uint64_t g_framesRun = 0;
std::uint64_t g_nestedDropped = 0;

// Clears the loader's pointer before the delete, so GetGame returns null from the moment
// destruction begins.
void DeleteGame()
{
    if (g_loader != nullptr)
    {
        Game* game = g_loader->GetGame();
        g_loader->SetGame(nullptr);
        delete game;
    }
}

// A failure over a saver shows no box and writes no log: one line on
// stderr, then the window goes and the loop ends with status 1.
void Fail(HWND window, const std::string& message)
{
    std::fprintf(stderr, "quillmora_saver: %s\n", message.c_str());
    // Zeroing g_frameTimer here also makes the later WM_DESTROY skip StopScreenSaverGame, so the
    // quit status 1 is not replaced by 0.
    if (g_frameTimer != 0)
    {
        KillTimer(window, g_frameTimer);
        g_frameTimer = 0;
    }
    DeleteGame();
    delete g_loader;
    g_loader = nullptr;
    ZephraEngine::SetScreenSaverWindow(nullptr);
    PostQuitMessage(1);
}

} // namespace

void StartScreenSaverGame()
{
    // The new loader is allocated before the old one is deleted, so a failed allocation leaves the
    // old loader and game as they were.
    auto* loader = new GameLoader();
    if (g_loader != nullptr)
    {
        DeleteGame();
        delete g_loader;
    }
    g_loader = loader;
    g_loader->SetGame(new Game());
}

void StopScreenSaverGame()
{
    if (g_loader != nullptr)
    {
        DeleteGame();
        // Holds nothing more; deleted so a test's leak check stays quiet.
        delete g_loader;
        g_loader = nullptr;
    }
    ZephraEngine::SetScreenSaverWindow(nullptr);
    PostQuitMessage(0);
    compat::EndProcess(0);
}

HWND GetSaverWindow()
{
    return g_saverWindow;
}

std::uintptr_t GetFrameTimer()
{
    return g_frameTimer;
}

GameLoader* GetCurrentLoader()
{
    return g_loader;
}

std::uint64_t GetFramesRun()
{
    return g_framesRun;
}

std::uint64_t GetNestedTimersDropped()
{
    return g_nestedDropped;
}

} // namespace ScenePlayer

LRESULT ScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        g_saverWindow = window;
        g_closePending = false;
        ZephraEngine::SetScreenSaverWindow(window);
        try
        {
            StartScreenSaverGame();
        }
        catch (const ZephraEngine::Error& error)
        {
            Fail(window, ZephraEngine::WideToNarrow(error.GetMessageText()));
            return -1;
        }
        catch (const std::exception& error)
        {
            Fail(window, error.what());
            return -1;
        }
        // The timer starts only after the game exists. Its nonzero handle is what WM_TIMER and
        // WM_DESTROY test.
        g_frameTimer = SetTimer(window, kFrameTimerId, kFrameMilliseconds, nullptr);
        if (g_frameTimer == 0)
        {
            Fail(window, "cannot start the frame timer");
            return -1;
        }
        return 0;
    case WM_TIMER:
        // Reached when a tick pumps messages itself. Counting the message and returning keeps
        // ticks from nesting.
        if (g_inFrame)
        {
            ++g_nestedDropped;
            return 0;
        }
        if (g_frameTimer != 0 && g_loader != nullptr && g_loader->GetGame() != nullptr)
        {
            g_inFrame = true;
            ++g_framesRun;
            // failed starts true and is cleared only once Tick returns, so an exception caught by
            // either handler leaves it set.
            bool failed = true;
            std::string failure;
            try
            {
                g_loader->GetGame()->Tick();
                failed = false;
            }
            catch (const ZephraEngine::Error& error)
            {
                failure = ZephraEngine::WideToNarrow(error.GetMessageText());
            }
            catch (const std::exception& error)
            {
                failure = error.what();
            }
            // Cleared before Fail or DestroyWindow, so handlers reached from there do not treat
            // the frame as still running.
            g_inFrame = false;
            if (failed)
            {
                g_closePending = false;
                Fail(window, failure);
                DestroyWindow(window);
            }
            else if (g_closePending)
            {
                g_closePending = false;
                // The deferred close: the window is destroyed now that the tick has returned.
                DestroyWindow(window);
            }
        }
        return 0;
    case WM_CLOSE:
        if (g_inFrame)
        {
            g_closePending = true;
            return 0;
        }
        return DefScreenSaverProc(window, message, wParam, lParam);
    case WM_DESTROY:
        // A WM_CREATE that failed left the timer at zero, so no stop runs for it.
        if (g_frameTimer != 0)
        {
            KillTimer(window, g_frameTimer);
            g_frameTimer = 0;
            StopScreenSaverGame();
        }
        return 0;
    default:
        return DefScreenSaverProc(window, message, wParam, lParam);
    }
}

BOOL ScreenSaverConfigureDialog(HWND, UINT, WPARAM, LPARAM)
{
    return TRUE;
}

BOOL RegisterDialogClasses(HINSTANCE)
{
    return TRUE;
}
