/*
 * Wraps a binary stream as a line-oriented text stream with one 1024-byte buffer shared by reading
 * and writing. The constructor runs Initialize, which in write mode emits the encoding's
 * byte-order mark and in read mode picks the encoding from the first two or three bytes, rewinding
 * when none matches. Reading runs ReadByte, then ReadCodeUnit (UTF-8 or UTF-16 into UTF-16 code
 * units), then ReadLine, which converts each line to narrow text with the current TextCodec; ANSI
 * lines skip decoding. Writes collect in the buffer and go out when it fills, on Close, or from
 * the destructor. ReadLine carries the character that ended the previous line in a pending field,
 * so lines must be read in order through one object.
 */
#include "engine/core/FileTextual.h"

#include <cstring>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TextCodec.h"

namespace ZephraEngine
{
namespace
{

// Compared against decoded code units, so in UTF-16 they match only once both bytes are combined.
constexpr char16_t kCarriageReturn = 0x0D;
constexpr char16_t kLineFeed = 0x0A;

} // namespace

FileTextual::FileTextual(std::unique_ptr<FileBinary> stream, std::int32_t mode,
                         TextEncoding encoding)
    : m_mode(mode), m_encoding(encoding), m_stream(std::move(stream))
{
    // Must run after m_stream is set, since it reads or writes through it.
    Initialize();
}

FileTextual::~FileTextual()
{
    // Only a writer holds unsaved bytes; after Close the count is zero, so WriteWaitingBytes
    // returns at once.
    if (m_mode == kWrite && m_stream != nullptr)
    {
        // An exception must not leave a destructor: the failure is reported when a MessageManager
        // exists and is otherwise dropped.
        try
        {
            WriteWaitingBytes();
        }
        catch (const Error& error)
        {
            if (MessageManager::instance != nullptr)
                MessageManager::instance->Error(error.GetMessageText());
        }
    }
}

void FileTextual::Initialize()
{
    m_bufferPosition = 0;
    m_bufferFill = 0;
    m_readPointer = 0;
    m_endOfFile = false;
    m_noLineReadYet = true;
    m_pendingNarrow = false;
    m_pendingWide = false;
    m_pendingLowSurrogate = 0;

    // In write mode m_bufferPosition counts waiting bytes. The mark goes through WriteCodeUnit, so
    // 0xFEFF comes out as FE FF for UTF-16BE and FF FE for UTF-16LE; ANSI gets no mark.
    if (m_mode == kWrite)
    {
        if (m_encoding == TEXT_ENCODING_UTF16BE || m_encoding == TEXT_ENCODING_UTF16LE)
            WriteCodeUnit(0xFEFF);
        else if (m_encoding == TEXT_ENCODING_UTF8)
            WriteRaw("\xEF\xBB\xBF");
        return;
    }

    // Example: FF FE 41 00 selects UTF-16LE and reading resumes at byte 2. In a one-byte file the
    // second ReadByte sets m_endOfFile, every test fails and the file is ANSI. For EF BB 41 the
    // third byte is consumed, but the ANSI branch rewinds.
    const std::uint8_t first = ReadByte();
    const std::uint8_t second = ReadByte();
    if (!m_endOfFile && first == 0xFF && second == 0xFE)
        m_encoding = TEXT_ENCODING_UTF16LE;
    else if (!m_endOfFile && first == 0xFE && second == 0xFF)
        m_encoding = TEXT_ENCODING_UTF16BE;
    else if (!m_endOfFile && first == 0xEF && second == 0xBB && ReadByte() == 0xBF && !m_endOfFile)
        m_encoding = TEXT_ENCODING_UTF8;
    else
    {
        m_encoding = TEXT_ENCODING_ANSI;
        // Rewinding hands the sniffed bytes back as text; end of file is cleared because a short
        // file may have reached it while sniffing.
        m_stream->Seek(0, SEEK_ORIGIN_BEGIN);
        m_bufferPosition = 0;
        m_bufferFill = 0;
        m_endOfFile = false;
    }
}

// Refills when the buffer is used up; a FileError is treated as end of file. At the end it returns
// 0 and sets m_endOfFile, so callers must test the flag, not the byte.
std::uint8_t FileTextual::ReadByte()
{
    if (m_bufferPosition >= m_bufferFill)
    {
        std::uint32_t got = 0;
        try
        {
            m_stream->Read(m_buffer, kBufferSize, 1, &got);
        }
        catch (const FileError&)
        {
            got = 0;
        }
        // Both counters advance together; ReadContinuation steps both back by one to unread a
        // byte.
        m_readPointer = 0;
        if (got == 0)
        {
            m_endOfFile = true;
            return 0;
        }
        m_bufferFill = got;
        m_bufferPosition = 0;
    }
    ++m_bufferPosition;
    return m_buffer[m_readPointer++];
}

bool FileTextual::ReadContinuation(std::uint32_t& byte)
{
    byte = ReadByte();
    if (m_endOfFile || (byte != '\r' && byte != '\n'))
        return true;
    // The byte just read is still in the buffer: hand it out again.
    --m_readPointer;
    --m_bufferPosition;
    return false;
}

// In UTF-8 one call decodes one sequence into one code unit. A lead byte that starts no sequence
// (0x80 to 0xBF, or 0xF8 and above) costs one byte and gives U+FFFD.
char16_t FileTextual::ReadCodeUnit()
{
    if (m_encoding == TEXT_ENCODING_UTF8)
    {
        if (m_pendingLowSurrogate != 0)
        {
            const char16_t low = m_pendingLowSurrogate;
            m_pendingLowSurrogate = 0;
            return low;
        }
        const std::uint32_t lead = ReadByte();
        if (lead < 0x80)
            return static_cast<char16_t>(lead);
        if ((lead & 0xE0) == 0xC0)
        {
            std::uint32_t next = 0;
            if (!ReadContinuation(next))
                return 0xFFFD;
            // Multiplying by 64 shifts the lead's bits up six, and the mask drops its 110 prefix.
            // Example C3 A9: 0x30C0 & 0x7FF = 0x0C0, OR 0x29 gives U+00E9.
            return static_cast<char16_t>(((lead * 64) & 0x7FF) | (next & 0x3F));
        }
        if ((lead & 0xF0) == 0xE0)
        {
            std::uint32_t second = 0;
            std::uint32_t third = 0;
            if (!ReadContinuation(second) || !ReadContinuation(third))
                return 0xFFFD;
            // The 1110 prefix lands at bit 16 and above and the mask drops it. Example E2 82 AC:
            // 0xE2000 + 0x80 + 0x2C = 0xE20AC, masked to U+20AC.
            return static_cast<char16_t>((lead * 4096 + (second & 0x3F) * 64 + (third & 0x3F)) &
                                         0xFFFF);
        }
        if ((lead & 0xF8) == 0xF0)
        {
            // Past U+FFFF: handed on as a surrogate pair, joined again when
            // the line is converted.
            std::uint32_t second = 0;
            std::uint32_t third = 0;
            std::uint32_t fourth = 0;
            if (!ReadContinuation(second) || !ReadContinuation(third) || !ReadContinuation(fourth))
                return 0xFFFD;
            const std::uint32_t value =
                (lead & 0x07) << 18 | (second & 0x3F) << 12 | (third & 0x3F) << 6 | (fourth & 0x3F);
            if (value < 0x10000 || value > 0x10FFFF)
                return 0xFFFD;
            // The high half is returned now, the low half on the next call. Example U+1F600:
            // 0xF600 gives 0xD83D now and 0xDE00 next.
            m_pendingLowSurrogate = static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
            return static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
        }
        return 0xFFFD;
    }
    // A trailing odd byte is combined with the 0 that ReadByte returns at the end, with
    // m_endOfFile set.
    const std::uint32_t b0 = ReadByte();
    const std::uint32_t b1 = ReadByte();
    if (m_encoding == TEXT_ENCODING_UTF16LE)
        return static_cast<char16_t>(b0 + 256 * b1);
    return static_cast<char16_t>(256 * b0 + b1);
}

// Appends to line without clearing it. From the second line on, one CR and then one LF after the
// previous line's end are skipped, so "\r\n" is one break while "\n\n" or "\r\r" gives an empty
// line.
bool FileTextual::ReadLine(std::string& line)
{
    if (m_endOfFile)
        return false;

    if (m_encoding == TEXT_ENCODING_ANSI)
    {
        char c = 0;
        if (m_pendingNarrow)
        {
            c = m_pendingNarrowChar;
            m_pendingNarrow = false;
        }
        else
        {
            c = static_cast<char>(ReadByte());
        }
        // Here c is the file's first character, not a leftover line end, so nothing is skipped; a
        // file starting with a line break yields an empty first line.
        if (m_noLineReadYet)
        {
            m_noLineReadYet = false;
        }
        else
        {
            if (c == '\r')
                c = static_cast<char>(ReadByte());
            if (c == '\n')
                c = static_cast<char>(ReadByte());
        }
        while (!m_endOfFile && c != '\n' && c != '\r')
        {
            line.push_back(c);
            c = static_cast<char>(ReadByte());
        }
        // At end of file this holds the 0 from ReadByte, but m_endOfFile makes the next call
        // return false before it is used.
        m_pendingNarrow = true;
        m_pendingNarrowChar = c;
        return true;
    }

    char16_t unit = 0;
    if (m_pendingWide)
    {
        unit = m_pendingWideChar;
        m_pendingWide = false;
    }
    else
    {
        unit = ReadCodeUnit();
    }
    if (m_noLineReadYet)
    {
        m_noLineReadYet = false;
    }
    else
    {
        if (unit == kCarriageReturn)
            unit = ReadCodeUnit();
        if (unit == kLineFeed)
            unit = ReadCodeUnit();
    }
    std::u16string units;
    while (!m_endOfFile && unit != kCarriageReturn && unit != kLineFeed)
    {
        units.push_back(unit);
        unit = ReadCodeUnit();
    }
    m_pendingWide = true;
    m_pendingWideChar = unit;

    // Everything from the first NUL code unit on is dropped before conversion.
    const std::size_t zero = units.find(u'\0');
    if (zero != std::u16string::npos)
        units.erase(zero);
    // Each wide character is encoded in the current codec; one it cannot represent becomes '?'.
    const TextCodec& codec = TextCodec::Current();
    for (wchar_t each : Utf16ToWide(units))
    {
        if (!codec.Encode(each, line))
            line.push_back('?');
    }
    return true;
}

void FileTextual::ReadAllText(std::string& text)
{
    text.clear();
    // Only a capacity hint: the byte size, halved for UTF-16's two bytes per unit, plus 2.
    std::uint32_t size = m_stream->GetSize();
    if (m_encoding == TEXT_ENCODING_UTF16BE || m_encoding == TEXT_ENCODING_UTF16LE)
        size /= 2;
    text.reserve(static_cast<std::size_t>(size) + 2);
    bool first = true;
    while (!m_endOfFile)
    {
        // The break goes before every line but the first, so "a\r\nb" comes back unchanged and a
        // trailing break survives as a final empty line.
        if (!first)
            text += "\r\n";
        first = false;
        ReadLine(text);
    }
}

void FileTextual::WriteByte(std::uint8_t byte)
{
    // Flushes before the 1025th byte, so the buffer never overflows.
    if (m_bufferPosition >= kBufferSize)
        WriteWaitingBytes();
    m_buffer[m_bufferPosition++] = byte;
}

void FileTextual::WriteWaitingBytes()
{
    if (m_bufferPosition == 0)
        return;
    const std::uint32_t count = m_bufferPosition;
    // Reset before Write: if Write throws, the destructor finds nothing waiting and does not retry
    // those bytes.
    m_bufferPosition = 0;
    m_stream->Write(m_buffer, count, 1);
}

void FileTextual::WriteCodeUnit(char16_t unit)
{
    if (m_encoding == TEXT_ENCODING_UTF16BE)
    {
        WriteByte(static_cast<std::uint8_t>(unit >> 8));
        WriteByte(static_cast<std::uint8_t>(unit & 0xFF));
    }
    else if (m_encoding == TEXT_ENCODING_UTF16LE)
    {
        WriteByte(static_cast<std::uint8_t>(unit & 0xFF));
        WriteByte(static_cast<std::uint8_t>(unit >> 8));
    }
    else if (unit < 0x80)
    {
        WriteByte(static_cast<std::uint8_t>(unit));
    }
    else if (unit < 0x800)
    {
        WriteByte(static_cast<std::uint8_t>(0xC0 | (unit / 64)));
        WriteByte(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
    }
    else
    {
        WriteByte(static_cast<std::uint8_t>(0xE0 | ((unit / 4096) & 0x0F)));
        WriteByte(static_cast<std::uint8_t>(0x80 | ((unit / 64) & 0x3F)));
        WriteByte(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
    }
}

void FileTextual::WriteText(const std::string& text)
{
    // Bytes go out unchanged, with no codec conversion.
    if (m_encoding == TEXT_ENCODING_ANSI)
    {
        WriteRaw(text);
        return;
    }
    if (m_encoding == TEXT_ENCODING_UTF8)
    {
        for (wchar_t character : NarrowToWide(text))
        {
            const auto value = static_cast<std::uint32_t>(character);
            // Values above U+10FFFF become U+FFFD; those under U+10000 take the three-byte path of
            // WriteCodeUnit.
            if (value < 0x10000 || value > 0x10FFFF)
            {
                WriteCodeUnit(value < 0x10000 ? static_cast<char16_t>(value) : u'\uFFFD');
                continue;
            }
            // Example U+1F600: F0 9F 98 80.
            WriteByte(static_cast<std::uint8_t>(0xF0 | (value >> 18)));
            WriteByte(static_cast<std::uint8_t>(0x80 | ((value >> 12) & 0x3F)));
            WriteByte(static_cast<std::uint8_t>(0x80 | ((value >> 6) & 0x3F)));
            WriteByte(static_cast<std::uint8_t>(0x80 | (value & 0x3F)));
        }
        return;
    }
    // WideToUtf16 supplies surrogate pairs for characters past U+FFFF.
    for (char16_t unit : WideToUtf16(NarrowToWide(text)))
        WriteCodeUnit(unit);
}

void FileTextual::WriteNewLine()
{
    // Always CR LF, which ReadLine reads back as one break.
    if (m_encoding == TEXT_ENCODING_ANSI)
    {
        WriteByte(0x0D);
        WriteByte(0x0A);
        return;
    }
    WriteCodeUnit(kCarriageReturn);
    WriteCodeUnit(kLineFeed);
}

void FileTextual::WriteRaw(const std::string& text)
{
    for (char c : text)
        WriteByte(static_cast<std::uint8_t>(c));
}

void FileTextual::Close()
{
    if (m_mode == kWrite)
        WriteWaitingBytes();
    m_stream->Close();
}

} // namespace ZephraEngine
