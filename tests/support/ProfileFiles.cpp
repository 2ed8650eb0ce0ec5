/*
 * Writes the profile formats' bytes. WideString16 encodes a counted UTF-16LE string, and
 * ProfileBlockBytes lays out the base block's fields in declaration order. MakeProfileFile wraps a
 * block as a "QJ5PF" file with its sum flag true. MakeProfileListFile wraps the current profile's
 * name as an "FLPMF" file with that flag false. Both go through MakeHeaderFile.
 */
#include "tests/support/ProfileFiles.h"

namespace TestSupport
{
namespace
{

void PutInt32(std::string& bytes, std::int32_t value)
{
    // Casting to unsigned first keeps the two's-complement bits, so -1 is written as FF FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((bits >> shift) & 0xFF);
}

} // namespace

std::string WideString16(const std::u16string& text)
{
    std::string bytes;
    // The count byte is the number of units plus one for the terminator, so texts of 255 units or
    // more wrap it.
    bytes += static_cast<char>(text.size() + 1);
    for (char16_t unit : text)
    {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    // The terminator is one UTF-16 unit, which takes two zero bytes.
    bytes += std::string(2, '\0');
    return bytes;
}

std::string ProfileBlockBytes(const ProfileBlock& block)
{
    std::string bytes = WideString16(block.name);
    PutInt32(bytes, block.firstNumber);
    PutInt32(bytes, block.secondNumber);
    bytes += static_cast<char>(block.firstFlag ? 1 : 0);
    // The 32 data bytes go in raw, between the two flags.
    bytes.append(reinterpret_cast<const char*>(block.data.data()), block.data.size());
    bytes += static_cast<char>(block.secondFlag ? 1 : 0);
    return bytes;
}

std::string MakeProfileFile(const ProfileBlock& block, HeaderDamage damage, std::int32_t version)
{
    return MakeHeaderFile("QJ5PF", version, ProfileBlockBytes(block), true, damage);
}

std::string MakeProfileListFile(const std::u16string& current, std::int32_t version)
{
    return MakeHeaderFile("FLPMF", version, WideString16(current), false);
}

} // namespace TestSupport
