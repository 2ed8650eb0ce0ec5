/*
 * Wraps a compat native file handle with a tracked file pointer, a size for files opened for
 * reading, and the errno of the last failed open, write or close. Open replaces the target in
 * write mode and reads it otherwise. Close commits a written file unless Discard was called. The
 * destructor closes a file that is still open and logs a failed commit.
 */
#include "engine/core/EngineFile.h"

#include <cerrno>
#include <limits>

#include "engine/core/MessageManager.h"

namespace ZephraEngine
{

EngineFile::EngineFile(const std::wstring& name, std::int32_t mode, std::int32_t flushOnClose)
    : m_name(name), m_mode(mode), m_flushOnClose(flushOnClose)
{
}

EngineFile::~EngineFile()
{
    if (m_handle.descriptor >= 0 && !Close() && MessageManager::instance != nullptr)
        MessageManager::instance->Error(L"Failed to save '" + compat::DisplayPath(m_name) +
                                        L"' file");
}

bool EngineFile::Open()
{
    m_pointer = 0;
    m_size = 0;
    // errno is cleared so that a compat failure that sets no errno is recorded as 0 rather than as
    // a stale value.
    errno = 0;
    if (m_mode == kModeWrite)
    {
        if (compat::OpenFileForReplacing(m_name, m_handle))
            return true;
        m_lastError = errno;
        return false;
    }

    if (!compat::OpenFileForReading(m_name, m_handle))
    {
        m_lastError = errno;
        return false;
    }
    std::uint64_t size = 0;
    // m_size and every transfer are 32-bit, so a longer file is closed and the open fails.
    if (!compat::GetNativeFileSize(m_handle, size) ||
        size > std::numeric_limits<std::uint32_t>::max())
    {
        compat::CloseNativeFile(m_handle, false);
        return false;
    }
    m_size = static_cast<std::uint32_t>(size);
    return true;
}

bool EngineFile::Close()
{
    if (m_handle.descriptor < 0)
        return true;
    // Written files always reach the disk before they replace the old one;
    // flushOnClose adds nothing more on this system.
    (void)m_flushOnClose;
    // A reading file or a discarded writing file is closed without a commit.
    const bool commit = m_mode == kModeWrite && !m_discard;
    errno = 0;
    const bool closed = compat::CloseNativeFile(m_handle, commit);
    if (!closed && commit)
        m_lastError = errno;
    // A close that needs no commit counts as success even if the native close reports a failure.
    return closed || !commit;
}

std::uint32_t EngineFile::Read(void* buffer, std::uint32_t count)
{
    const std::int64_t got = compat::ReadNativeFile(m_handle, buffer, count);
    // End of file and read errors both return 0 and leave the pointer where it was.
    if (got <= 0)
        return 0;
    m_pointer += static_cast<std::uint64_t>(got);
    return static_cast<std::uint32_t>(got);
}

std::uint32_t EngineFile::Write(const void* data, std::uint32_t count)
{
    errno = 0;
    const std::int64_t put = compat::WriteNativeFile(m_handle, data, count);
    // A partial write (put greater than 0 but short) also records errno.
    if (put < static_cast<std::int64_t>(count))
        m_lastError = errno;
    if (put <= 0)
        return 0;
    m_pointer += static_cast<std::uint64_t>(put);
    return static_cast<std::uint32_t>(put);
}

bool EngineFile::SetPointer(std::uint64_t offset)
{
    // The tracked pointer changes only after a successful seek.
    if (!compat::SeekNativeFile(m_handle, offset))
        return false;
    m_pointer = offset;
    return true;
}

} // namespace ZephraEngine
