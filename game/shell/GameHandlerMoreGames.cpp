/*
 * Watches "_open_game_site"; when a name appears, it is opened once and the variable is cleared.
 * Open turns the name into a ".url" file in the base folder and hands that file on disk to the
 * shell.
 */
#include "game/shell/GameHandlerMoreGames.h"

#include <cstdint>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Win32Shell.h"
#include "compat/win32/Win32Window.h"
#include "engine/core/ContentPath.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "game/shell/GameMainMenu.h"
#include "scenes/SceneVariableManager.h"

using namespace ZephraEngine;

namespace TheGame
{

GameHandlerMoreGames::GameHandlerMoreGames(GameMainMenu& menu)
    : m_menu(menu), m_site(menu.GetVariables().GetOrCreateVar("_open_game_site"))
{
}

void GameHandlerMoreGames::Update()
{
    if (m_site.empty())
        return;
    Open(m_site);
    // Cleared after Open whatever the outcome, so a failed open is not tried again on every frame.
    m_site.clear();
}

std::string GameHandlerMoreGames::GetName() const
{
    return "GameHandlerMoreGames";
}

void GameHandlerMoreGames::Open(const std::string& name) const
{
    MessageManager& log = *MessageManager::instance;
    // The name becomes a file name: one harmless component only.
    if (!IsSafeFileName(NarrowToWide(name)))
    {
        log.Error(L"MoreGames: refused '" + NarrowToWide(name) + L"'");
        return;
    }
    // A name such as "site" becomes "site.url", looked up directly in the base folder.
    const std::string file = name + ".url";
    const std::wstring diskPath =
        FileManager::instance->GetBaseFolder() + L"\\" + NarrowToWide(file);
    if (compat::GetPathKind(diskPath) != compat::PathKind::File)
    {
        // The desktop's handler reads files, not pack entries.
        if (FileManager::instance->FileExists(file))
            log.Error(L"MoreGames: '" + NarrowToWide(file) +
                      L"' is only in a pack; it is not opened");
        return;
    }
    log.Write(L"Opening URL from file: " + NarrowToWide(file), MESSAGE_INFORMATION);
    // ShellExecuteW returns an HINSTANCE; by the Win32 convention, values of 32 or less are error
    // codes, which are logged here.
    const auto result = reinterpret_cast<std::intptr_t>(
        ShellExecuteW(nullptr, L"open", diskPath.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32)
        log.Error(L"MoreGames: cannot open '" + NarrowToWide(file) + L"' (error " +
                  std::to_wstring(result) + L")");
}

} // namespace TheGame
