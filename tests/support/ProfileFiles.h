#pragma once

// Profile files ("QJ5PF", 122, with sums) holding only the base block, and
// the profile list ("FLPMF", 101, no sums), written from the format with the
// header writer's damage options.

#include <array>
#include <cstdint>
#include <string>

#include "tests/support/HeaderWriter.h"

namespace TestSupport
{

struct ProfileBlock
{
    std::u16string name;
    std::int32_t firstNumber = 0;
    std::int32_t secondNumber = 0;
    bool firstFlag = false;
    std::array<std::uint8_t, 32> data{};
    bool secondFlag = false;
};

// Count byte of UTF-16 units including the terminating zero, the units, 0.
std::string WideString16(const std::u16string& text);
std::string ProfileBlockBytes(const ProfileBlock& block);
std::string MakeProfileFile(const ProfileBlock& block, HeaderDamage damage = HeaderDamage::None,
                            std::int32_t version = 122);
std::string MakeProfileListFile(const std::u16string& current, std::int32_t version = 101);

} // namespace TestSupport
