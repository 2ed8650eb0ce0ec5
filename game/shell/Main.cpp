// The game program: the loader's run is the exit status (0 normal end or
// another instance running, 1 an error was shown, 2 a crash was reported).

#include <csignal>
#include <memory>
#include <string>

#include "compat/win32/Win32Window.h"
#include "game/logic/GameLogic.h"
#include "game/logic/GameLogicFactory.h"
#include "game/logic/HoAlternativeContext.h"
#include "game/logic/effects/EffectsFactory.h"
#include "game/shell/Game.h"
#include "game/shell/GameLoader.h"
#include "game/shell/GameMainMenu.h"
#include "quests/HoAlternativeMinigame.h"

namespace
{

extern "C" void OnTerminate(int)
{
    TheGame::Game::RequestTermination();
}

} // namespace

int main(int argc, char** argv)
{
    // A termination request ends the game as closing its window does.
    struct sigaction action
    {
    };
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    std::string commandLine;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    TheGame::GameLogicFactoryBase::SetCurrent(std::make_unique<TheGame::GameLogicFactory>());
    TheGame::GameMainMenu::SetEffectsFactoryMaker(&TheGame::EffectsFactory::Make);
    TheGame::GameLogic::SetCardPairsMaker(&TheGame::GameLogic::MakeCardPairs);
    auto* loader = new TheGame::GameLoader(commandLine, nullptr, nullptr, SW_SHOWNORMAL);
    const int status = loader->Run();
    delete loader;
    return status;
}
