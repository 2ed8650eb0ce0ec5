#pragma once

// The program's game built over an install folder as its loader builds it,
// for the suites and drivers that run the whole game in their process.

#include <filesystem>
#include <memory>

namespace TheGame
{
class Game;
}

namespace TestSupport
{

// The game of the loader's maker and title over install. An engine error is
// written to stderr (its text is wide, which gtest and what() do not show)
// and rethrown. flushEvents empties SDL's queue afterwards, so no event of
// an earlier test is left; a real window keeps its own.
std::unique_ptr<TheGame::Game> StartGame(const std::filesystem::path& install,
                                         bool flushEvents = true);

} // namespace TestSupport
