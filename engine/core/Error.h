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

// Thrown by file readers and writers.
class FileError : public Error
{
public:
    using Error::Error;
};

// Thrown only by MessageManager::Abort, after the message has been logged.
class FatalError : public Error
{
public:
    using Error::Error;
};

} // namespace ZephraEngine
