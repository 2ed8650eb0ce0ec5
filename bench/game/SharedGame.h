#pragma once

// The one game the game benchmarks share: the sample content with 500 quests
// in each gameplay, started at the menu with a player.

namespace TheGame
{
class Game;
}

TheGame::Game& SharedGame();
