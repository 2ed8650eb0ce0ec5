#pragma once

#include <cstdint>
#include <string>

#include "compat/win32/FileSystem.h"

namespace ZephraEngine
{

// One operating-system file under a stream. A file opened for writing
// receives its bytes in a temporary file that replaces the target only when
// the file is closed successfully.
class EngineFile
{
public:
    static constexpr std::int32_t kModeRead = 0;
    static constexpr std::int32_t kModeWrite = 2;

    EngineFile(const std::wstring& name, std::int32_t mode, std::int32_t flushOnClose);
    // Closes the file; a writing file that was not closed is committed
    // best-effort unless a write failed (the failure is logged, never thrown).
    virtual ~EngineFile();

    EngineFile(const EngineFile&) = delete;
    EngineFile& operator=(const EngineFile&) = delete;

    // Opens name in the file's mode. False when it cannot be opened or
    // created, or when a file for reading is 4 GiB or longer.
    bool Open();
    // Closes the file. For writing: commits the written bytes; false when they
    // could not be committed (the previous file is then kept).
    bool Close();
    // Marks a writing file as failed: closing it keeps the previous file.
    void Discard() { m_discard = true; }

    // Reads or writes at the file pointer; returns the bytes transferred.
    std::uint32_t Read(void* buffer, std::uint32_t count);
    std::uint32_t Write(const void* data, std::uint32_t count);
    bool SetPointer(std::uint64_t offset);
    std::uint64_t GetPointer() const { return m_pointer; }

    const std::wstring& GetName() const { return m_name; }
    std::int32_t GetMode() const { return m_mode; }
    std::uint32_t GetSize() const { return m_size; }
    // errno of the last open, write or close that failed; 0 when none did.
    int GetLastError() const { return m_lastError; }

private:
    std::wstring m_name;
    std::int32_t m_mode = kModeRead;
    std::int32_t m_flushOnClose = 0;
    std::uint32_t m_size = 0;
    compat::NativeFile m_handle;
    std::uint64_t m_pointer = 0;
    bool m_discard = false;
    int m_lastError = 0;
};

} // namespace ZephraEngine
