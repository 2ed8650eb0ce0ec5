/*
 * Defaults for handlers: Update does nothing, and GetName returns a placeholder.
 */
#include "framework/GameHandlerBase.h"

namespace GameFramework
{

void GameHandlerBase::Update() {}

std::string GameHandlerBase::GetName() const
{
    return "override_me";
}

} // namespace GameFramework
