/*
 * Defines the virtual destructor out of line; the state holds only the two names.
 */
#include "quests/SubscreenManagerState.h"

namespace VovizUrozez
{

SubscreenManagerState::~SubscreenManagerState() = default;

} // namespace VovizUrozez
