#pragma once

// The engine's log: an HTML file (white on black, warnings grey, errors red)
// and the lines of the current frame kept in memory for the console.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GlobalPointerHolder.h"

namespace ZephraEngine
{

enum MessageLevel : std::int32_t
{
    MESSAGE_INFORMATION = 0,
    MESSAGE_HIGHLIGHT = 1,
    MESSAGE_WARNING = 2,
    MESSAGE_ERROR = 3,
    MESSAGE_FATAL = 4,
};

// One line of the frame list: the text exactly as written.
struct LogMessage
{
    std::int32_t level = MESSAGE_INFORMATION;
    std::wstring text;
};

class MessageManager : public GlobalPointerHolder<MessageManager>
{
public:
    // The file is <logFolder>\<logName>.html (logName defaults to name); an
    // empty logFolder gives the bare base name in the current folder. Every
    // line is flushed as it is written. A file that cannot be opened leaves
    // the log without one, said once on stderr.
    MessageManager(const std::wstring& name, const std::wstring& logName, bool enabled,
                   bool reopenPerLine, const std::wstring& logFolder);
    virtual ~MessageManager();

    MessageManager(const MessageManager&) = delete;
    MessageManager& operator=(const MessageManager&) = delete;

    // Writes one message to the file (when enabled) and always to the frame list.
    void Write(const std::wstring& text, std::int32_t level = MESSAGE_INFORMATION);
    // "\n" + text + "!" in grey.
    void Warning(const std::wstring& text);
    // "\n" + text + "!" in red.
    void Error(const std::wstring& text);
    // Logs "PROGRAM ABORTING: " + text, then throws FatalError(text).
    [[noreturn]] void Abort(const std::wstring& text);

    void ClearFrameMessages();
    const std::vector<LogMessage>& GetFrameMessages() const { return m_frameMessages; }

    const std::wstring& GetPath() const { return m_path; }

private:
    void OpenForAppend();
    void Open(const char* mode);
    void CloseFile();
    void WriteRaw(const std::string& html);

    std::wstring m_name;
    bool m_enabled = false;
    bool m_reopenPerLine = false;
    std::wstring m_path;
    std::FILE* m_file = nullptr;
    bool m_openFailureReported = false;
    std::vector<LogMessage> m_frameMessages;
};

} // namespace ZephraEngine
