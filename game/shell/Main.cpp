// The game program: the loader's run is the exit status (0 normal end or
// another instance running, 1 an error was shown, 2 a crash was reported).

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

int main(int argc, char** argv)
{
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
