/*
 * Swaps the engine's global MessageManager::instance for a log owned by the capture and puts the
 * previous pointer back on destruction, so nested captures must end in reverse order of creation.
 * Lines, Contains and Count all read the manager's frame messages, and Clear empties them.
 */
#include "tests/support/LogCapture.h"

#include "engine/core/MessageManager.h"

namespace TestSupport
{

LogCapture::LogCapture()
    : m_log(std::make_unique<ZephraEngine::MessageManager>(L"Test", L"", false, false, L"")),
      m_previous(ZephraEngine::MessageManager::instance)
{
    ZephraEngine::MessageManager::instance = m_log.get();
}

LogCapture::~LogCapture()
{
    ZephraEngine::MessageManager::instance = m_previous;
}

std::vector<std::wstring> LogCapture::Lines() const
{
    std::vector<std::wstring> lines;
    for (const ZephraEngine::LogMessage& message : m_log->GetFrameMessages())
        lines.push_back(message.text);
    return lines;
}

bool LogCapture::Contains(const std::wstring& text) const
{
    for (const ZephraEngine::LogMessage& message : m_log->GetFrameMessages())
        if (message.text.find(text) != std::wstring::npos)
            return true;
    return false;
}

std::size_t LogCapture::Count() const
{
    return m_log->GetFrameMessages().size();
}

void LogCapture::Clear()
{
    m_log->ClearFrameMessages();
}

} // namespace TestSupport
