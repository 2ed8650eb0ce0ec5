#include "game/minigames/CircuitState.h"

namespace TheGame::CircuitMinigame
{

State::State() : BlobState(kFileName) {}

} // namespace TheGame::CircuitMinigame
