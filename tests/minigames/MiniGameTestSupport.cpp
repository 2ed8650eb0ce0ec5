/*
 * Runs an action and returns the message of the FatalError it raises, or "(no fatal)" when it
 * returns normally.
 */
#include "tests/minigames/MiniGameTestSupport.h"

#include "engine/core/Error.h"

std::wstring FatalText(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const ZephraEngine::FatalError& error)
    {
        return error.GetMessageText();
    }
    return L"(no fatal)";
}
