/*
 * Sends resource messages to MessageManager::instance at three levels and drops them when no
 * message manager exists; the two text helpers only build the quoted-name sentences.
 */
#include "engine/resources/ResourceLog.h"

#include "engine/core/MessageManager.h"

namespace ZephraEngine
{

void LogResourceError(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Error(text);
}

void LogResourceWarning(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Warning(text);
}

void LogResourceInfo(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Write(text, MESSAGE_INFORMATION);
}

std::wstring IncorrectFormatText(const std::wstring& file)
{
    // For example, tex.png gives Incorrect 'tex.png' file format.
    return L"Incorrect '" + file + L"' file format";
}

std::wstring UnsupportedFormatText(const std::wstring& file)
{
    return L"Unsupported '" + file + L"' file format";
}

} // namespace ZephraEngine
