#pragma once

// Text files as bytes, in each encoding the text stream reads, and settings
// files made of lines.

#include <string>
#include <vector>

namespace TestSupport
{

enum class TextFileEncoding
{
    Ansi,    // the bytes as given, no mark
    Utf8,    // EF BB BF, then the bytes as given (UTF-8 already)
    Utf16LE, // FF FE, then each unit low byte first
    Utf16BE, // FE FF, then each unit high byte first
};

// units: UTF-16 code units for the UTF-16 encodings (each char16_t one unit).
std::string MakeTextFile(TextFileEncoding encoding, const std::u16string& units);
// bytes: for Ansi and Utf8.
std::string MakeTextFile(TextFileEncoding encoding, const std::string& bytes);

// Lines joined by "\r\n" (a trailing one too), with or without the UTF-8 mark.
std::string MakeSettingsFile(const std::vector<std::string>& lines, bool utf8Mark = true);

} // namespace TestSupport
