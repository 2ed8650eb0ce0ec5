#pragma once

// Test helpers that publish engine services and environment settings for the
// life of a scope, restoring what was there before.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MessageManager.h"

namespace ZephraEngine
{
class FileManager;
}

namespace TestSupport
{

// A log without a file, published as MessageManager::instance.
class ScopedLog
{
public:
    ScopedLog();
    ~ScopedLog();

    ScopedLog(const ScopedLog&) = delete;
    ScopedLog& operator=(const ScopedLog&) = delete;

    ZephraEngine::MessageManager& Log() { return *m_log; }
    // True when a line of the frame list contains text.
    bool Contains(const std::wstring& text) const;

private:
    std::unique_ptr<ZephraEngine::MessageManager> m_log;
    ZephraEngine::MessageManager* m_previous = nullptr;
};

// A file manager on rootFolder, published as FileManager::instance.
class ScopedFileManager
{
public:
    ScopedFileManager(const std::wstring& rootFolder, bool usePacks);
    ~ScopedFileManager();

    ScopedFileManager(const ScopedFileManager&) = delete;
    ScopedFileManager& operator=(const ScopedFileManager&) = delete;

    ZephraEngine::FileManager& Files() { return *m_files; }
    ZephraEngine::FileManager* operator->() { return m_files.get(); }

private:
    std::unique_ptr<ZephraEngine::FileManager> m_files;
    ZephraEngine::FileManager* m_previous = nullptr;
};

// Sets (or, with nullopt, unsets) an environment variable for the scope.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const std::string& name, const std::optional<std::string>& value);
    ~ScopedEnvironment();

    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

// Points the program's own file at path for the scope.
class ScopedExecutablePath
{
public:
    explicit ScopedExecutablePath(const std::wstring& path);
    ~ScopedExecutablePath();
};

} // namespace TestSupport
