#pragma once

// The one game the game benchmarks share (the engine's services exist once
// per process): the sample content started at the menu with a player.

#include <filesystem>

namespace TheGame
{
class Game;
}

namespace GameBench
{

TheGame::Game& SharedGame();

// The stage of 40 textures the loading benchmark loads: the third stage of
// the first level, added to a copy of the sample content.
constexpr int kLoadingStage = 2;
void AddLoadingStage(const std::filesystem::path& install);

} // namespace GameBench
