#pragma once

// The three error objects of the engine, thrown and caught by value. A handler
// for Error also catches FileError and FatalError.

#include <string>
#include <utility>

namespace ZephraEngine
{

class Error
{
public:
    explicit Error(std::wstring message) : m_message(std::move(message)) {}

    const std::wstring& GetMessageText() const { return m_message; }

private:
    std::wstring m_message;
};

// Thrown by file readers and writers. A failure the system gave a reason for
// carries its error number (errno), 0 otherwise.
class FileError : public Error
{
public:
    explicit FileError(std::wstring message, int systemError = 0)
        : Error(std::move(message)), m_systemError(systemError)
    {
    }

    int GetSystemError() const { return m_systemError; }
    // The system's words for the cause ("No space left on device"); empty
    // when there is none.
    std::wstring GetCauseText() const;
    // The message with the cause after it ("...: No space left on device"),
    // for the log; the message alone when there is no cause.
    std::wstring GetTextWithCause() const;

private:
    int m_systemError = 0;
};

// Thrown only by MessageManager::Abort, after the message has been logged.
class FatalError : public Error
{
public:
    using Error::Error;
};

} // namespace ZephraEngine
