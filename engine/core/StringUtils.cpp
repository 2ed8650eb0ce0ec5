/*
 * Implements the string helpers: case mapping, trimming, replacement, number formatting and
 * parsing, narrow/wide conversion and splitting. Narrow and wide variants share templates in the
 * anonymous namespace, which take the string type and a character test as parameters, so both
 * kinds follow one algorithm. All replacement goes through ReplaceMatches, which builds its result
 * in one pass. All token parsing goes through ParseTokens, which hands each token to a converter
 * for the target type. Number text comes from snprintf, sized by a first measuring call, and
 * narrow/wide conversion goes through the current TextCodec one character at a time.
 */
#include "engine/core/StringUtils.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/IntPoint.h"
#include "engine/core/TextCodec.h"
#include "engine/core/Vector2.h"

namespace ZephraEngine
{
namespace
{

// Tokens stop growing at this length; later characters of the same token are still read but
// dropped.
constexpr std::size_t kMaxTokenLength = 255;

bool IsSpaceW(wchar_t c)
{
    return std::iswspace(static_cast<std::wint_t>(c)) != 0;
}

template <typename String, typename IsSpaceFunction>
void TrimLeftImpl(String& text, IsSpaceFunction isSpace)
{
    // One erase after counting, rather than one per character; text that is all space ends up
    // empty.
    std::size_t first = 0;
    while (first < text.size() && isSpace(text[first]))
        ++first;
    text.erase(0, first);
}

template <typename String, typename IsSpaceFunction>
void TrimRightImpl(String& text, IsSpaceFunction isSpace)
{
    std::size_t end = text.size();
    while (end > 0 && isSpace(text[end - 1]))
        --end;
    text.erase(end);
}

// Replaces, left to right, each match of needle in haystack (the text itself
// or a lower-cased copy of the same length) at the same place in text. Built
// in one pass: each replacement in place would move the rest.
template <typename String>
int ReplaceMatches(String& text, const String& haystack, const String& needle, const String& with)
{
    // An empty needle would match everywhere, so it counts as no match and the text is left as it
    // is.
    std::size_t position = needle.empty() ? String::npos : haystack.find(needle);
    if (position == String::npos)
        return 0;
    int replaced = 0;
    String result;
    result.reserve(text.size());
    std::size_t copied = 0;
    do
    {
        // Copies from the text, not the haystack, up to the match, so a lower-cased search keeps
        // the original case outside matches. Example: text "aXbXc", needle "X" and with "--" give
        // "a--b--c" and return 2.
        result.append(text, copied, position - copied);
        result.append(with);
        copied = position + needle.size();
        ++replaced;
        // The search resumes after the match in the haystack, which never contains the inserted
        // text, so inserted text is never rescanned.
        position = haystack.find(needle, copied);
    } while (position != String::npos);
    result.append(text, copied, String::npos);
    text = std::move(result);
    return replaced;
}

template <typename String>
void ReplaceAllImpl(String& text, const String& what, const String& with, int* count)
{
    const int replaced = ReplaceMatches(text, text, what, with);
    if (count != nullptr)
        *count = replaced;
}

template <typename String, typename Lower>
void ReplaceAllNoCaseImpl(String& text, const String& what, const String& with, Lower lower)
{
    // Returns before lower-casing, which would copy the whole text only to find no match.
    if (what.empty())
        return;
    // Positions found in the lowered copies index the original text, which relies on lowering
    // keeping the length unit for unit: text "Hi HI" with what "hi" replaces both.
    ReplaceMatches(text, lower(text), lower(what), with);
}

template <typename String>
void RemoveAllImpl(String& text, const String& what)
{
    ReplaceMatches(text, text, what, String());
}

// Splits text into number tokens and hands each to store until it has taken
// n values.
template <typename Char, typename IsAlnum, typename Store>
void ParseTokens(const std::basic_string<Char>& text, int n, IsAlnum isAlnum, Store store)
{
    // An n of 0 or less takes nothing and leaves out untouched.
    if (n <= 0)
        return;
    std::string token;
    bool inToken = false;
    int stored = 0;
    auto finish = [&]()
    {
        store(stored, token);
        ++stored;
        token.clear();
        inToken = false;
    };
    for (Char c : text)
    {
        // Signs and dots count as token characters anywhere, so "1-2" is one token, not two.
        const bool isTokenChar = isAlnum(c) || c == '+' || c == '-' || c == '.';
        if (isTokenChar)
        {
            inToken = true;
            // Token characters outside ASCII convert to nothing numeric;
            // keep a placeholder so the value still reads as text.
            if (token.size() < kMaxTokenLength)
                token += static_cast<std::uint32_t>(c) < 0x80 ? static_cast<char>(c) : 'x';
        }
        else if (inToken)
        {
            finish();
            // Stops at n tokens: "1.5, -2 3" with n of 2 stores "1.5" and "-2" and never reaches
            // "3".
            if (stored >= n)
                return;
        }
    }
    // A token that runs to the end of the text is stored here, because no separator follows it.
    if (inToken && stored < n)
        finish();
}

bool IsAlnumWide(wchar_t c)
{
    return std::iswalnum(static_cast<std::wint_t>(c)) != 0;
}

std::string FormatInteger(long long value, int width, bool forceWidth)
{
    // A width is a printf precision: at least that many digits, and none at
    // all for the value 0 with precision 0.
    const bool padded = width != 0 || forceWidth;
    // The first call, with no buffer, only measures: width 3 with value 7 gives length 3 for
    // "007", and value -7 gives 4 for "-007".
    const int length = padded ? std::snprintf(nullptr, 0, "%.*lld", width, value)
                              : std::snprintf(nullptr, 0, "%lld", value);
    if (length < 0)
        return std::string();
    // One more byte for the terminator that snprintf writes; the resize afterwards drops it.
    std::string result(static_cast<std::size_t>(length) + 1, '\0');
    if (padded)
        std::snprintf(result.data(), result.size(), "%.*lld", width, value);
    else
        std::snprintf(result.data(), result.size(), "%lld", value);
    result.resize(static_cast<std::size_t>(length));
    return result;
}

bool IsSpace(char c)
{
    // Space, tab, line feed, vertical tab, form feed and carriage return, without consulting the
    // locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

// strtoul with a 32-bit unsigned long: Linux's 64-bit one would wrap a value
// past 4294967295 instead of saturating, and negate "-1" to 2^64 - 1.
std::uint32_t StrToUInt32(const std::string& text)
{
    const char* p = text.c_str();
    // Leading white space and one sign are consumed here, so strtoull sees only digits.
    while (IsSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // Anything but a digit after the optional sign reads as 0, as strtoul gives when nothing
    // converts.
    if (*p < '0' || *p > '9')
        return 0;
    errno = 0;
    const unsigned long long magnitude = std::strtoull(p, nullptr, 10);
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    // ERANGE, or a value above 4294967295, saturates whether negative or not: "-5000000000" gives
    // 4294967295.
    if (errno == ERANGE || magnitude > kMax)
        return kMax;
    const auto value = static_cast<std::uint32_t>(magnitude);
    // Negation wraps in 32 bits as strtoul does: "-1" gives 4294967295 and "-2" gives 4294967294.
    return negative ? 0u - value : value;
}

// atoi with a 32-bit int: strtol, clamped.
std::int32_t StrToInt32(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    constexpr long kLow = std::numeric_limits<std::int32_t>::min();
    constexpr long kHigh = std::numeric_limits<std::int32_t>::max();
    // Clamps to the int32 range: "3000000000" gives 2147483647 where long is 64-bit; with a 32-bit
    // long, strtol itself saturates.
    return static_cast<std::int32_t>(value < kLow ? kLow : value > kHigh ? kHigh : value);
}

bool IsNarrowSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsNarrowAlnum(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z');
}

bool IsNarrowGraphic(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte > ' ' && byte != 0x7F;
}

void ToLower(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void ToLowerW(std::wstring& text)
{
    LowerCaseRangeW(text.begin(), text.end(), text.begin());
}

std::string LowerCase(const std::string& text)
{
    std::string copy = text;
    ToLower(copy);
    return copy;
}

std::wstring LowerCaseW(const std::wstring& text)
{
    std::wstring copy = text;
    ToLowerW(copy);
    return copy;
}

void ToUpper(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void TrimLeft(std::string& text)
{
    TrimLeftImpl(text, IsNarrowSpace);
}

void TrimRight(std::string& text)
{
    TrimRightImpl(text, IsNarrowSpace);
}

void TrimLeftW(std::wstring& text)
{
    TrimLeftImpl(text, IsSpaceW);
}

void TrimRightW(std::wstring& text)
{
    TrimRightImpl(text, IsSpaceW);
}

void TrimLeftChar(char c, std::string& text)
{
    // For a text made only of c, find_first_not_of returns npos, and erase(0, npos) empties the
    // text.
    text.erase(0, text.find_first_not_of(c));
}

void TrimRightChar(char c, std::string& text)
{
    const std::size_t last = text.find_last_not_of(c);
    // No other character found means the text is all c, so it is erased from 0.
    text.erase(last == std::string::npos ? 0 : last + 1);
}

std::wstring TrimLeftWCopy(std::wstring text)
{
    TrimLeftW(text);
    return text;
}

std::wstring TrimRightWCopy(std::wstring text)
{
    TrimRightW(text);
    return text;
}

std::wstring TrimW(std::wstring text)
{
    TrimRightW(text);
    TrimLeftW(text);
    return text;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with, int* count)
{
    ReplaceAllImpl(text, what, with, count);
}

void ReplaceAllW(std::wstring& text, const std::wstring& what, const std::wstring& with)
{
    ReplaceAllImpl(text, what, with, nullptr);
}

void ReplaceAllNoCase(std::string& text, const std::string& what, const std::string& with)
{
    ReplaceAllNoCaseImpl(text, what, with, LowerCase);
}

void ReplaceAllNoCaseW(std::wstring& text, const std::wstring& what, const std::wstring& with)
{
    ReplaceAllNoCaseImpl(text, what, with, LowerCaseW);
}

void RemoveAll(std::string& text, const std::string& what)
{
    RemoveAllImpl(text, what);
}

void RemoveAllW(std::wstring& text, const std::wstring& what)
{
    RemoveAllImpl(text, what);
}

std::string IntToString(std::int32_t value, int width, bool forceWidth)
{
    return FormatInteger(value, width, forceWidth);
}

std::wstring IntToWString(std::int32_t value, int width, bool forceWidth)
{
    return NarrowToWide(IntToString(value, width, forceWidth));
}

std::string UIntToString(std::uint32_t value, int width, bool forceWidth)
{
    // Widened to long long so values above 2147483647 print as unsigned: 4294967295 stays
    // 4294967295.
    return FormatInteger(static_cast<long long>(value), width, forceWidth);
}

std::wstring UIntToWString(std::uint32_t value, int width, bool forceWidth)
{
    return NarrowToWide(UIntToString(value, width, forceWidth));
}

std::string UShortToString(std::uint16_t value)
{
    return UIntToString(value);
}

std::string FloatToString(float value, int precision)
{
    const double widened = value;
    char small[64];
    const int length = std::snprintf(small, sizeof small, "%.*f", precision, widened);
    if (length < 0)
        return std::string();
    // Most values fit the 64-byte stack buffer and are copied from it; length excludes the
    // terminator.
    if (static_cast<std::size_t>(length) < sizeof small)
        return std::string(small, static_cast<std::size_t>(length));
    // Large values and precisions: format again with room for all of it.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    // Room for length plus the terminator: 1.0 at precision 100 gives "1." followed by 100 zeros,
    // 102 characters.
    std::snprintf(buffer.data(), buffer.size(), "%.*f", precision, widened);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::wstring FloatToWString(float value, int precision)
{
    return NarrowToWide(FloatToString(value, precision));
}

std::string BoolToString(bool value)
{
    return value ? "1" : "0";
}

std::wstring BoolToWString(bool value)
{
    return value ? L"1" : L"0";
}

bool StringToBool(const std::string& text)
{
    // Whatever strtol reads, cast to 32 bits, decides the result: "2" is true, while "abc" and ""
    // are false.
    return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10)) != 0;
}

void ParseFloats(const std::string& text, float* out, int n)
{
    ParseTokens(text, n, IsNarrowAlnum,
                [out](int index, const std::string& token)
                {
                    // A plain decimal, the usual token, reads to the same double
                    // as atof without the C library's slower general parse; any
                    // other form (a sign "+", an exponent, hex, range errors)
                    // still goes through atof.
                    double value = 0.0;
                    const char* end = token.data() + token.size();
                    const auto [stop, error] =
                        std::from_chars(token.data(), end, value, std::chars_format::fixed);
                    // A token such as "1-2" stops early in from_chars and so goes to atof, which
                    // reads 1.
                    if (error != std::errc() || stop != end)
                        value = std::atof(token.c_str());
                    out[index] = static_cast<float>(value);
                });
}

void ParseUInts(const std::string& text, std::uint32_t* out, int n)
{
    ParseTokens(text, n, IsNarrowAlnum,
                [out](int index, const std::string& token) { out[index] = StrToUInt32(token); });
}

void ParseInts(const std::string& text, std::int32_t* out, int n)
{
    ParseTokens(text, n, IsNarrowAlnum,
                [out](int index, const std::string& token) { out[index] = StrToInt32(token); });
}

void ParseFloatsW(const std::wstring& text, float* out, int n)
{
    // The wide variant always uses atof; non-ASCII token characters have already become 'x'.
    ParseTokens(text, n, IsAlnumWide,
                [out](int index, const std::string& token)
                { out[index] = static_cast<float>(std::atof(token.c_str())); });
}

void ParseColor(Color& color, const std::string& text)
{
    float components[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Missing components stay 0: "1 0.5" gives 1, 0.5, 0, 0.
    ParseFloats(text, components, 4);
    color = {components[0], components[1], components[2], components[3]};
}

Vector2 ParseVec2(const std::string& text)
{
    float values[2] = {0.0f, 0.0f};
    // Zeroed first, so a single token gives its value and 0.
    ParseFloats(text, values, 2);
    return {values[0], values[1]};
}

void ParseIntPoint(IntPoint& point, const std::string& text)
{
    std::int32_t values[2] = {0, 0};
    ParseInts(text, values, 2);
    point = {values[0], values[1]};
}

std::string WideToNarrow(const std::wstring& text)
{
    return WCStrToNarrow(text.c_str());
}

std::string WCStrToNarrow(const wchar_t* text)
{
    std::string result;
    if (text == nullptr)
        return result;
    const TextCodec& codec = TextCodec::Current();
    for (; *text != L'\0'; ++text)
        codec.Encode(*text, result);
    return result;
}

std::wstring NarrowToWide(const std::string& text)
{
    return CStrToWide(text.c_str());
}

std::wstring CStrToWide(const char* text)
{
    std::wstring result;
    if (text == nullptr)
        return result;
    const TextCodec& codec = TextCodec::Current();
    const std::size_t length = std::strlen(text);
    std::size_t position = 0;
    while (position < length)
    {
        wchar_t character = 0;
        const int used = codec.Decode(text + position, length - position, character);
        // A byte the codec cannot decode, or a result of zero length, is skipped and decoding
        // resumes at the next byte, so the loop always advances.
        if (used <= 0)
        {
            ++position;
            continue;
        }
        result += character;
        position += static_cast<std::size_t>(used);
    }
    return result;
}

void Split(const std::string& text, char separator, std::vector<std::string>& out)
{
    out.clear();
    // Empty text gives no pieces, while text made only of separators strips to empty and gives one
    // empty piece.
    if (text.empty())
        return;
    std::string stripped = text;
    TrimLeftChar(separator, stripped);
    TrimRightChar(separator, stripped);
    std::size_t start = 0;
    std::size_t found = 0;
    // Runs of separators inside the text leave empty pieces: "  a  b " split on space gives "a",
    // "" and "b".
    while ((found = stripped.find(separator, start)) != std::string::npos)
    {
        out.push_back(stripped.substr(start, found - start));
        start = found + 1;
    }
    out.push_back(stripped.substr(start));
}

void RemoveNonGraphic(std::string& text)
{
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
    {
        if (IsNarrowGraphic(c))
            kept += c;
    }
    text.swap(kept);
}

std::string AddTrailingBackslash(const std::string& text)
{
    if (!text.empty() && text.back() == '\\')
        return text;
    return text + "\\";
}

} // namespace ZephraEngine
