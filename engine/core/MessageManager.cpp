/*
 * Writes messages into an HTML log whose header is written once at construction and whose footer
 * is written by the destructor. With reopenPerLine the file is closed between writes and reopened
 * in append mode around each one; otherwise it stays open. Every message also goes to the
 * in-memory frame list, even when the file is disabled or could not be opened, until
 * ClearFrameMessages empties it.
 */
#include "engine/core/MessageManager.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MathUtils.h"
#include "engine/core/StringUtils.h"

namespace ZephraEngine
{
namespace
{

struct Rgb
{
    float r;
    float g;
    float b;
};

constexpr Rgb kWhite = {1.0f, 1.0f, 1.0f};
constexpr Rgb kGreen = {0.0f, 1.0f, 0.0f};
constexpr Rgb kGrey = {0.5f, 0.5f, 0.5f};
constexpr Rgb kRed = {1.0f, 0.0f, 0.0f};
constexpr Rgb kBlack = {0.0f, 0.0f, 0.0f};

Rgb LevelColour(std::int32_t level)
{
    // Information and any unknown level fall to white, which Write emits without a FONT wrapper.
    switch (level)
    {
    case MESSAGE_HIGHLIGHT:
        return kGreen;
    case MESSAGE_WARNING:
        return kGrey;
    case MESSAGE_ERROR:
    case MESSAGE_FATAL:
        return kRed;
    default:
        return kWhite;
    }
}

bool IsWhite(const Rgb& colour)
{
    return Absolute(colour.r - 1.0f) < kTolerance && Absolute(colour.g - 1.0f) < kTolerance &&
           Absolute(colour.b - 1.0f) < kTolerance;
}

// "#" and each component * 255 in upper-case hex without padding: white is
// #FFFFFF, green #0FF0, black #000.
std::string ColourText(const Rgb& colour)
{
    char text[32];
    // Each product is truncated, so the grey 0.5 gives 127, hex 7F, and the text #7F7F7F.
    std::snprintf(text, sizeof text, "#%X%X%X", static_cast<unsigned>(colour.r * 255.0f),
                  static_cast<unsigned>(colour.g * 255.0f),
                  static_cast<unsigned>(colour.b * 255.0f));
    return text;
}

std::string ColourOpening(const Rgb& colour)
{
    return "<FONT color=\"" + ColourText(colour) + "\">";
}

constexpr const char* kColourClosing = "</FONT>";

// Message text becomes HTML: markup characters are escaped so that names and
// errors show as written, then every newline becomes <BR>.
std::string ToHtml(const std::wstring& text)
{
    std::string html = WideToNarrow(text);
    // "&" goes first; escaping it after "<" would turn "&lt;" into "&amp;lt;".
    ReplaceAll(html, "&", "&amp;");
    ReplaceAll(html, "<", "&lt;");
    ReplaceAll(html, ">", "&gt;");
    // Done after escaping, so the inserted tags stay markup.
    ReplaceAll(html, "\n", "<BR>");
    return html;
}

// The local date and time as ctime writes it, without its newline.
std::string TimeText()
{
    const std::time_t now = std::time(nullptr);
    char buffer[64] = {};
    // The 64-byte buffer exceeds ctime_r's 26-character output; a null result leaves the time
    // empty.
    if (ctime_r(&now, buffer) == nullptr)
        return std::string();
    std::string text = buffer;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

MessageManager::MessageManager(const std::wstring& name, const std::wstring& logName, bool enabled,
                               bool reopenPerLine, const std::wstring& logFolder)
    : m_name(name), m_enabled(enabled), m_reopenPerLine(reopenPerLine)
{
    if (!m_enabled)
        return;

    const std::wstring baseName = logName.empty() ? name : logName;
    // Example: name "Game", an empty logName and logFolder "logs" give logs\Game.html; an empty
    // logFolder gives just "Game", with no extension.
    m_path = logFolder.empty() ? baseName : logFolder + L"\\" + baseName + L".html";
    // Anchored now, so later reopens find the same file even if the current folder changes.
    if (!IsAbsolutePath(m_path))
        m_path = compat::CurrentDirectory() + L"\\" + m_path;

    // "wt" truncates any previous log; later reopens use "at".
    Open("wt");
    if (m_file == nullptr)
        return;

    const std::string title = ToHtml(m_name);
    WriteRaw("<HTML><HEAD><TITLE>" + title + " Log</TITLE></HEAD>");
    // This white FONT stays open until the destructor's lone closing tag.
    WriteRaw("<BODY bgcolor=\"" + ColourText(kBlack) + "\">");
    WriteRaw(ColourOpening(kWhite));
    WriteRaw(ColourOpening(kWhite) + "======== " + kColourClosing);
    WriteRaw(ColourOpening(kGreen) + title + " Log: " + TimeText() + kColourClosing);
    WriteRaw(ColourOpening(kWhite) + " ========<BR><BR>" + kColourClosing);
    std::fflush(m_file);
    if (m_reopenPerLine)
        CloseFile();
}

MessageManager::~MessageManager()
{
    if (m_enabled)
    {
        // Reopens for the footer; when that open fails, nothing more is written and no second
        // error is printed.
        if (m_reopenPerLine)
            OpenForAppend();
        if (m_file != nullptr)
        {
            WriteRaw(ColourOpening(kWhite) + "<BR>======== " + kColourClosing);
            WriteRaw(ColourOpening(kGreen) + ToHtml(m_name) + " Log end: " + TimeText() +
                     kColourClosing);
            WriteRaw(ColourOpening(kWhite) + " ========<BR>" + kColourClosing);
            WriteRaw(kColourClosing);
            WriteRaw("</BODY></HTML>");
            CloseFile();
        }
    }
    ClearFrameMessages();
}

void MessageManager::Write(const std::wstring& text, std::int32_t level)
{
    if (m_enabled)
    {
        const Rgb colour = LevelColour(level);
        if (m_reopenPerLine)
            OpenForAppend();
        if (m_file != nullptr)
        {
            // The newline is added before conversion, so each message ends in <BR> inside its
            // colour wrapper.
            const std::string line = ToHtml(text + L"\n");
            if (IsWhite(colour))
                WriteRaw(line);
            else
                WriteRaw(ColourOpening(colour) + line + kColourClosing);
            // Written through, so the log survives a kill or a crash.
            std::fflush(m_file);
        }
        if (m_reopenPerLine)
            CloseFile();
    }
    // The frame list keeps the text without the added newline or markup.
    m_frameMessages.push_back({level, text});
}

void MessageManager::Warning(const std::wstring& text)
{
    Write(L"\n" + text + L"!", MESSAGE_WARNING);
}

void MessageManager::Error(const std::wstring& text)
{
    Write(L"\n" + text + L"!", MESSAGE_ERROR);
}

void MessageManager::Abort(const std::wstring& text)
{
    // Logged before the throw, so the reason reaches the file before unwinding.
    Write(L"PROGRAM ABORTING: " + text + L"\n", MESSAGE_FATAL);
    throw FatalError(text);
}

void MessageManager::ClearFrameMessages()
{
    m_frameMessages.clear();
}

void MessageManager::OpenForAppend()
{
    if (m_file == nullptr && !m_path.empty())
        Open("at");
}

void MessageManager::Open(const char* mode)
{
    m_file = compat::OpenFile(m_path, mode);
    if (m_file != nullptr || m_openFailureReported)
        return;
    // Without its file the run would leave no trace at all.
    const int error = errno;
    // The error number was saved before the string conversions below, which could change errno.
    m_openFailureReported = true;
    std::fprintf(stderr, "%s: cannot open the log %s: %s\n", WideToNarrow(m_name).c_str(),
                 compat::NativePath(m_path).c_str(), std::strerror(error));
}

void MessageManager::CloseFile()
{
    if (m_file != nullptr)
    {
        std::fclose(m_file);
        // Nulled so OpenForAppend sees the file as closed.
        m_file = nullptr;
    }
}

void MessageManager::WriteRaw(const std::string& html)
{
    // fputs adds no newline, so line breaks in the page come only from <BR>.
    std::fputs(html.c_str(), m_file);
}

} // namespace ZephraEngine
