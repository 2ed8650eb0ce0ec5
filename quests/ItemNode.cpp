#include "quests/ItemNode.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <system_error>
#include <utility>

#include "engine/core/StringUtils.h"

namespace VovizUrozez
{

namespace
{

// How the shared float reader sees a byte: ASCII letters, bytes above 0x7F
// and signs are parts of numbers this reader leaves to it.
enum CharClass : std::uint8_t
{
    kSeparator,
    kDigit,
    kPoint,
    kOther,
    kEnd,
};

constexpr std::array<CharClass, 256> kClasses = []
{
    std::array<CharClass, 256> classes{};
    for (int byte = 0; byte < 256; ++byte)
    {
        const bool letter = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
        if (byte >= '0' && byte <= '9')
            classes[byte] = kDigit;
        else if (byte == '.')
            classes[byte] = kPoint;
        else if (letter || byte >= 0x80 || byte == '+' || byte == '-')
            classes[byte] = kOther;
        else
            classes[byte] = kSeparator;
    }
    classes[0] = kEnd;
    return classes;
}();

CharClass ClassOf(const char* at)
{
    return kClasses[static_cast<unsigned char>(*at)];
}

// ParseFloats' reading of numbers made of digits and points only; false
// for anything else (signs, letters, exponents, very long numbers).
bool ReadPlainFloats(const char* text, float* values, int count)
{
    // Whole numbers up to this many digits are exact in a double.
    constexpr std::ptrdiff_t kExactDigits = 9;
    // The shared reader cuts longer numbers.
    constexpr std::ptrdiff_t kLongestNumber = 254;
    int stored = 0;
    const char* at = text;
    while (stored < count)
    {
        while (ClassOf(at) == kSeparator)
            ++at;
        const char* start = at;
        // Whole numbers first: the usual case, without a table look-up.
        std::uint32_t whole = 0;
        for (auto digit = static_cast<unsigned char>(*at - '0'); digit < 10;
             digit = static_cast<unsigned char>(*++at - '0'))
            whole = whole * 10 + digit;
        CharClass next = ClassOf(at);
        if (next != kPoint && next != kOther && at != start && at - start <= kExactDigits)
        {
            values[stored++] = static_cast<float>(static_cast<double>(whole));
            continue;
        }
        while (next == kDigit || next == kPoint)
            next = ClassOf(++at);
        if (next == kOther)
            return false;
        if (at == start)
            break;
        if (at - start > kLongestNumber)
            return false;
        double value = 0.0;
        const auto [stop, error] = std::from_chars(start, at, value, std::chars_format::fixed);
        if (error != std::errc() || stop != at)
            return false;
        values[stored++] = static_cast<float>(value);
    }
    return true;
}

// Whether text is exactly the name, zero included; the comparison ends at
// text's first difference, so a shorter text is never read past its end.
// Unrolled into one compare with a constant per character: a loop (or a
// call to strcmp) cost several times that for every attribute of a file.
template <std::size_t N>
bool IsName(const char* text, const char (&name)[N])
{
    return [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        return ((text[I] == name[I]) && ...);
    }
    (std::make_index_sequence<N>{});
}

} // namespace

ItemNode::ItemNode(const GameTools::XMLNode<char>& node) : name(node.GetName())
{
    for (const Attribute* attribute : node.GetAttributes())
    {
        const char* text = attribute->name;
        const Attribute** slot = nullptr;
        // The first letter picks the one or two names to compare with.
        switch (text[0])
        {
        case 'g':
            if (IsName(text, "group"))
                slot = &group;
            else if (IsName(text, "group_font"))
                slot = &groupFont;
            break;
        case 'l':
            slot = IsName(text, "layer_full_name") ? &layerFullName : nullptr;
            break;
        case 's':
            slot = IsName(text, "silhouette_name") ? &silhouetteName : nullptr;
            break;
        case 'h':
            slot = IsName(text, "hint_position") ? &hintPosition : nullptr;
            break;
        case 'c':
            slot = IsName(text, "color") ? &color : nullptr;
            break;
        case 'r':
            slot = IsName(text, "revert_color_condition") ? &revertColorCondition : nullptr;
            break;
        default:
            break;
        }
        if (slot != nullptr && *slot == nullptr)
            *slot = attribute;
    }
    if (group != nullptr && group->value != nullptr)
        groupName = group->value;
}

std::string ItemNode::Text(const Attribute* attribute, const std::string& fallback)
{
    if (attribute == nullptr)
        return fallback;
    return attribute->value != nullptr ? attribute->value : std::string();
}

void ItemNode::ReadFloats(const char* text, float* values, int count)
{
    if (text != nullptr && !ReadPlainFloats(text, values, count))
    {
        for (int i = 0; i < count; ++i)
            values[i] = 0.0f;
        ZephraEngine::ParseFloats(text, values, count);
    }
}

} // namespace VovizUrozez
