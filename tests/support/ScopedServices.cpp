/*
 * Each helper saves what a global held when it is built, installs its own value, and puts the
 * saved value back in its destructor. Because each one restores only what it saw, nested scopes
 * must end in reverse order.
 */
#include "tests/support/ScopedServices.h"

#include <cstdlib>

#include "compat/win32/FileSystem.h"
#include "engine/core/FileManager.h"

namespace TestSupport
{

ScopedLog::ScopedLog()
    : m_log(std::make_unique<ZephraEngine::MessageManager>(L"test", L"test", false, false, L"")),
      m_previous(ZephraEngine::MessageManager::instance)
{
    ZephraEngine::MessageManager::instance = m_log.get();
}

ScopedLog::~ScopedLog()
{
    ZephraEngine::MessageManager::instance = m_previous;
}

bool ScopedLog::Contains(const std::wstring& text) const
{
    // Only messages from GetFrameMessages are searched, and a substring match anywhere in a
    // message counts.
    for (const ZephraEngine::LogMessage& message : m_log->GetFrameMessages())
    {
        if (message.text.find(text) != std::wstring::npos)
            return true;
    }
    return false;
}

ScopedFileManager::ScopedFileManager(const std::wstring& rootFolder, bool usePacks)
    : m_previous(ZephraEngine::FileManager::instance)
{
    // The new manager is built while the old instance is still published, and it is installed only
    // after construction finishes.
    m_files = std::make_unique<ZephraEngine::FileManager>(rootFolder, usePacks);
    ZephraEngine::FileManager::instance = m_files.get();
}

ScopedFileManager::~ScopedFileManager()
{
    ZephraEngine::FileManager::instance = m_previous;
}

ScopedEnvironment::ScopedEnvironment(const std::string& name,
                                     const std::optional<std::string>& value)
    : m_name(name)
{
    // The old value is copied into m_previous before setenv or unsetenv can change the
    // environment.
    if (const char* previous = std::getenv(name.c_str()))
        m_previous = previous;
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_previous)
        setenv(m_name.c_str(), m_previous->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

ScopedExecutablePath::ScopedExecutablePath(const std::wstring& path)
{
    compat::SetExecutablePathOverride(path);
}

ScopedExecutablePath::~ScopedExecutablePath()
{
    // Leaving the scope sets an empty path, not any override that was in place before.
    compat::SetExecutablePathOverride(L"");
}

} // namespace TestSupport
