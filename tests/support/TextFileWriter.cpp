/*
 * Turns text into the bytes of a file in the encoding under test: a byte-order mark where that
 * encoding has one, then the text with its bytes in that encoding's order. Settings files are
 * lines each ended by CRLF, optionally after the UTF-8 mark.
 */
#include "tests/support/TextFileWriter.h"

namespace TestSupport
{

std::string MakeTextFile(TextFileEncoding encoding, const std::u16string& units)
{
    std::string bytes;
    if (encoding == TextFileEncoding::Utf16LE)
        bytes = "\xFF\xFE";
    else if (encoding == TextFileEncoding::Utf16BE)
        bytes = "\xFE\xFF";
    for (char16_t unit : units)
    {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        if (encoding == TextFileEncoding::Utf16BE)
        {
            bytes.push_back(high);
            bytes.push_back(low);
        }
        else if (encoding == TextFileEncoding::Utf16LE)
        {
            bytes.push_back(low);
            bytes.push_back(high);
        }
        else
        {
            // Ansi and Utf8 keep only the low byte of each unit, and this overload writes no mark
            // for them.
            bytes.push_back(low);
        }
    }
    return bytes;
}

std::string MakeTextFile(TextFileEncoding encoding, const std::string& bytes)
{
    if (encoding == TextFileEncoding::Utf8)
        return "\xEF\xBB\xBF" + bytes;
    return bytes;
}

std::string MakeSettingsFile(const std::vector<std::string>& lines, bool utf8Mark)
{
    std::string file = utf8Mark ? "\xEF\xBB\xBF" : "";
    for (const std::string& line : lines)
        file += line + "\r\n";
    return file;
}

} // namespace TestSupport
