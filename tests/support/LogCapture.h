#pragma once

// A log without a file, installed as the engine's log for one test, whose
// lines the test can read.

#include <memory>
#include <string>
#include <vector>

namespace ZephraEngine
{
class MessageManager;
}

namespace TestSupport
{

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line written so far, as written (warnings and errors carry their
    // "\n" and "!").
    std::vector<std::wstring> Lines() const;
    // True when some line contains text.
    bool Contains(const std::wstring& text) const;
    std::size_t Count() const;
    void Clear();

private:
    std::unique_ptr<ZephraEngine::MessageManager> m_log;
    ZephraEngine::MessageManager* m_previous = nullptr;
};

} // namespace TestSupport
