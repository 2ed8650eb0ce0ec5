/*
 * Helpers that let the quest tests check fatal errors and the log. Each one reads only the frame
 * messages the ScopedLog currently holds, so a caller clears them before the action it checks.
 */
#include "tests/quests/QuestTestSupport.h"

#include "engine/core/Error.h"

std::wstring FatalText(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const ZephraEngine::FatalError& error)
    {
        // Only FatalError is turned into text; any other exception still reaches the test.
        return error.GetMessageText();
    }
    return L"(no fatal)";
}

bool HasLine(TestSupport::ScopedLog& log, const std::wstring& text, std::int32_t level)
{
    for (const auto& message : log.Log().GetFrameMessages())
    {
        if (message.text == text && message.level == level)
            return true;
    }
    return false;
}

std::size_t CountText(TestSupport::ScopedLog& log, const std::wstring& text)
{
    std::size_t count = 0;
    for (const auto& message : log.Log().GetFrameMessages())
    {
        if (message.text == text)
            ++count;
    }
    return count;
}

std::size_t CountLines(TestSupport::ScopedLog& log, std::int32_t level)
{
    std::size_t count = 0;
    for (const auto& message : log.Log().GetFrameMessages())
    {
        // Levels compare as numbers, with higher values counted as more severe.
        if (message.level >= level)
            ++count;
    }
    return count;
}

std::wstring FirstLine(TestSupport::ScopedLog& log, std::int32_t level)
{
    for (const auto& message : log.Log().GetFrameMessages())
    {
        if (message.level >= level)
            return message.text;
    }
    return L"";
}
