#pragma once

// The text stream over a binary stream: recognises the byte-order mark when
// reading and returns lines as narrow text in the current codec; writes the
// mark of the chosen encoding and text converted to it.

#include <cstdint>
#include <memory>
#include <string>

namespace ZephraEngine
{

class FileBinary;

enum TextEncoding : std::int32_t
{
    TEXT_ENCODING_ANSI = 0,
    TEXT_ENCODING_UTF16BE = 1,
    TEXT_ENCODING_UTF16LE = 2,
    TEXT_ENCODING_UTF8 = 3,
};

class FileTextual
{
public:
    static constexpr std::int32_t kRead = 0;
    static constexpr std::int32_t kWrite = 1;
    static constexpr std::uint32_t kBufferSize = 1024;

    // Takes the stream and initialises: writes the mark of encoding, or
    // detects the encoding (encoding is then ignored).
    FileTextual(std::unique_ptr<FileBinary> stream, std::int32_t mode, TextEncoding encoding);
    // A writer that was not closed writes its waiting bytes best-effort;
    // failures are logged, never thrown.
    virtual ~FileTextual();

    FileTextual(const FileTextual&) = delete;
    FileTextual& operator=(const FileTextual&) = delete;

    void Initialize();
    // Appends one line without its line end; false at the end of the file.
    bool ReadLine(std::string& line);
    // The whole text, lines joined with "\r\n".
    void ReadAllText(std::string& text);

    // ANSI: every byte of text, a NUL too, as reading gives them back. The
    // other encodings stop at the first NUL, as their reading does.
    void WriteText(const std::string& text);
    void WriteNewLine();
    void WriteCodeUnit(char16_t unit);
    void WriteRaw(const std::string& text);
    // Writes the waiting bytes and closes the stream beneath; throws
    // FileError when they cannot be saved (the previous file is kept).
    void Close();

    TextEncoding GetEncoding() const { return m_encoding; }
    FileBinary* GetStream() const { return m_stream.get(); }

private:
    std::uint8_t ReadByte();
    // The next byte of a UTF-8 sequence. Continuation bytes go unchecked, but
    // a line end is left unread (false), so a character cut at the end of a
    // line does not take the line break and the next line with it.
    bool ReadContinuation(std::uint32_t& byte);
    char16_t ReadCodeUnit();
    void WriteByte(std::uint8_t byte);
    void WriteWaitingBytes();

    std::int32_t m_mode = kRead;
    TextEncoding m_encoding = TEXT_ENCODING_ANSI;
    std::unique_ptr<FileBinary> m_stream;
    bool m_endOfFile = false;
    std::uint8_t m_buffer[kBufferSize] = {};
    std::uint32_t m_readPointer = 0;
    std::uint32_t m_bufferPosition = 0;
    std::uint32_t m_bufferFill = 0;
    bool m_noLineReadYet = true;
    bool m_pendingNarrow = false;
    char m_pendingNarrowChar = 0;
    bool m_pendingWide = false;
    char16_t m_pendingWideChar = 0;
    // The second half of a UTF-8 character past U+FFFF.
    char16_t m_pendingLowSurrogate = 0;
};

} // namespace ZephraEngine
