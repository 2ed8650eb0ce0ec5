/*
 * Routes the quest engine's messages to the published MessageManager at error, warning or
 * information level, and does nothing when no manager exists. QuestAbort also throws FatalError,
 * so a caller never continues past it.
 */
#include "quests/QuestLog.h"

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"

using ZephraEngine::MessageManager;

namespace VovizUrozez
{

void QuestAbort(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Abort(text);
    // The throw comes even if Abort returns, which keeps the noreturn promise.
    throw ZephraEngine::FatalError(text);
}

void QuestError(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Write(text, ZephraEngine::MESSAGE_ERROR);
}

void QuestWarning(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Write(text, ZephraEngine::MESSAGE_WARNING);
}

void QuestInfo(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Write(text, ZephraEngine::MESSAGE_INFORMATION);
}

std::wstring Wide(const std::string& text)
{
    return ZephraEngine::NarrowToWide(text);
}

} // namespace VovizUrozez
