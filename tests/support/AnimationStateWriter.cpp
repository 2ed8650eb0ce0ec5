/*
 * Builds the byte image of one animation state record for tests. Two floats, four one-byte flags,
 * three 32-bit integers and a final float are appended in a fixed order, low byte first. Short
 * damage drops the last byte, giving 27 of the 28 bytes.
 */
#include "tests/support/AnimationStateWriter.h"

#include <bit>

namespace TestSupport
{
namespace
{

void AppendUInt32(std::string& bytes, std::uint32_t value)
{
    // Low byte first: 0x01020304 is appended as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(value >> shift));
}

void AppendFloat(std::string& bytes, float value)
{
    // The float's bit pattern is written unchanged: 1.0f becomes 00 00 80 3F.
    AppendUInt32(bytes, std::bit_cast<std::uint32_t>(value));
}

} // namespace

std::string MakeAnimationState(const AnimationStateRecord& record, AnimationStateDamage damage)
{
    std::string bytes;
    AppendFloat(bytes, record.speed);
    AppendFloat(bytes, record.time);
    // Each flag takes one byte, cast from the field value.
    bytes.push_back(static_cast<char>(record.loop));
    bytes.push_back(static_cast<char>(record.interpolate));
    bytes.push_back(static_cast<char>(record.playing));
    bytes.push_back(static_cast<char>(record.finished));
    AppendUInt32(bytes, record.rangeId);
    AppendUInt32(bytes, record.currentFrame);
    AppendUInt32(bytes, record.nextFrame);
    AppendFloat(bytes, record.blend);
    // The full record is 4 + 4 + 4 × 1 + 3 × 4 + 4 = 28 bytes; dropping one leaves the blend field
    // incomplete.
    if (damage == AnimationStateDamage::Short)
        bytes.pop_back();
    return bytes;
}

} // namespace TestSupport
