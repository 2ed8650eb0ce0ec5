/*
 * Builds the game for tests over an install folder with the loader's maker and title. It prints an
 * engine error's wide text before rethrowing it, and can drain SDL's queue afterwards.
 */
#include "tests/support/game/GameStart.h"

#include <cstdio>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "framework/GameIdentity.h"
#include "game/shell/Game.h"
#include "game/shell/GameLoader.h"
#include "tests/support/platform/SdlEvents.h"

namespace TestSupport
{

std::unique_ptr<TheGame::Game> StartGame(const std::filesystem::path& install, bool flushEvents)
{
    GameFramework::GameIdentity identity;
    identity.maker = TheGame::GameLoader::kMaker;
    identity.title = TheGame::GameLoader::kTitle;
    identity.installFolder = install.wstring();
    // The path cache is emptied first, so files written into the install folder since the last
    // lookup are found.
    compat::InvalidatePathCache();
    std::unique_ptr<TheGame::Game> game;
    try
    {
        game = std::make_unique<TheGame::Game>(identity);
    }
    catch (const ZephraEngine::Error& error)
    {
        std::fprintf(stderr, "game: %ls\n", error.GetMessageText().c_str());
        throw;
    }
    if (flushEvents)
        FlushSdlEvents();
    return game;
}

} // namespace TestSupport
