/*
 * Defines the abstract factory's virtual destructor out of line.
 */
#include "quests/MiniGamesFactoryBase.h"

namespace VovizUrozez
{

MiniGamesFactoryBase::~MiniGamesFactoryBase() = default;

} // namespace VovizUrozez
