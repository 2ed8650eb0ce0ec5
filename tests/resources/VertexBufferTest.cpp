/*
 * Tests the creation forms, locking, colour packing and vertex-format use of VertexBuffer_D3D8. A
 * vertex is six floats of position and normal, an optional packed colour, and two floats of
 * texture coordinates, which gives strides of 36 and 32 bytes. Read and MakeSource both follow
 * that layout, so any change to it must be made in both. Most tests pass a null device and work
 * only on the data returned by GetData; the last one records the calls made through a test device.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/d3d8/D3D8Control.h"
#include "engine/resources/VertexBuffer_D3D8.h"
#include "tests/support/render/D3D8TestDevice.h"

using namespace ZephraEngine;

namespace
{

// The packed colour a coloured buffer gets when there is no source colour.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// The fields of one vertex, whatever its layout.
struct Fields
{
    // Six floats of position and normal, then two of texture coordinates. color stays 0 for
    // uncoloured vertices, so the defaulted comparison also checks that no colour was read.
    float values[8]; // position, normal, texture coordinates
    std::uint32_t color;
    bool operator==(const Fields&) const = default;
};

// Finds the vertex by index times stride and copies bytes 0 to 23 as the first six floats. A
// coloured vertex then has its colour at byte 24 and texture coordinates at byte 28; an uncoloured
// one has texture coordinates at byte 24.
Fields Read(const VertexBuffer& buffer, std::uint32_t index)
{
    const std::uint8_t* at = buffer.GetData() + std::size_t(index) * buffer.GetStride();
    Fields fields{};
    std::memcpy(fields.values, at, 24);
    if (buffer.IsColored())
    {
        std::memcpy(&fields.color, at + 24, 4);
        std::memcpy(fields.values + 6, at + 28, 8);
    }
    else
    {
        std::memcpy(fields.values + 6, at + 24, 8);
    }
    return fields;
}

// Distinct values in every field of every vertex.
Fields SourceFields(std::uint32_t index)
{
    // Field i of vertex n holds n * 10 + i + 0.25, so the fourth field of vertex 2 is 23.25.
    // Colours count up from 0x80402010 by index.
    Fields fields{};
    for (int i = 0; i < 8; ++i)
        fields.values[i] = float(index * 10 + i) + 0.25f;
    fields.color = 0x80402010u + index;
    return fields;
}

// Fills a buffer of count vertices through one Lock over the whole range, in the layout Read
// expects, then unlocks it.
std::unique_ptr<VertexBuffer> MakeSource(bool dynamic, bool colored, std::uint32_t count)
{
    auto buffer = std::make_unique<VertexBuffer_D3D8>(nullptr, dynamic, colored, count);
    auto* data = static_cast<std::uint8_t*>(buffer->Lock(0, count));
    for (std::uint32_t i = 0; i < count; ++i, data += buffer->GetStride())
    {
        const Fields fields = SourceFields(i);
        std::memcpy(data, fields.values, 24);
        if (colored)
        {
            std::memcpy(data + 24, &fields.color, 4);
            std::memcpy(data + 28, fields.values + 6, 8);
        }
        else
        {
            std::memcpy(data + 24, fields.values + 6, 8);
        }
    }
    buffer->Unlock();
    return buffer;
}

TEST(VertexBuffer, CreationForms)
{
    enum Form
    {
        kCount,
        kConverted,
        kExact
    };
    struct Case
    {
        const char* name;
        Form form;
        bool sourceColored;
        bool dynamic;
        bool colored;
    };
    // Converted buffers copy every field, add kWhite when the source had no colour, and drop the
    // colour when the target has none. New buffers start zeroed, with kWhite in each colour slot
    // when coloured.
    const Case cases[] = {
        {"new plain", kCount, false, true, false},    {"new coloured", kCount, false, false, true},
        {"36 to 36", kConverted, true, false, true},  {"36 to 32", kConverted, true, true, false},
        {"32 to 36", kConverted, false, false, true}, {"32 to 32", kConverted, false, true, false},
        {"exact 36", kExact, true, true, true},       {"exact 32", kExact, false, false, false},
    };
    constexpr std::uint32_t kCount3 = 3;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The source's dynamic flag is the opposite of the one asked for, so
        // only the exact copy takes it from the source.
        const auto source = MakeSource(!c.dynamic, c.sourceColored, kCount3);
        std::unique_ptr<VertexBuffer> buffer;
        switch (c.form)
        {
        case kCount:
            buffer = std::make_unique<VertexBuffer_D3D8>(nullptr, c.dynamic, c.colored, kCount3);
            break;
        case kConverted:
            buffer = std::make_unique<VertexBuffer_D3D8>(nullptr, c.dynamic, c.colored, *source);
            break;
        case kExact:
            buffer = std::make_unique<VertexBuffer_D3D8>(nullptr, *source);
            break;
        }
        // Only the exact copy inherits the source's dynamic flag; the other forms take the flag
        // passed in.
        const bool dynamic = c.form == kExact ? source->IsDynamic() : c.dynamic;
        EXPECT_EQ(dynamic, buffer->IsDynamic());
        EXPECT_EQ(c.colored, buffer->IsColored());
        EXPECT_EQ(c.colored ? 36 : 32, buffer->GetStride());
        EXPECT_EQ(kCount3, buffer->GetCount());
        EXPECT_FALSE(buffer->IsLocked());
        for (std::uint32_t i = 0; i < kCount3; ++i)
        {
            Fields expected = c.form == kCount ? Fields{} : SourceFields(i);
            if (!c.colored)
                expected.color = 0;
            else if (c.form == kCount || !c.sourceColored)
                expected.color = kWhite;
            EXPECT_EQ(expected, Read(*buffer, i)) << "vertex " << i;
        }
        // A new uncoloured buffer must be 96 zero bytes, three vertices of 32 each.
        if (!c.colored && c.form == kCount)
        {
            EXPECT_EQ(std::vector<std::uint8_t>(kCount3 * 32, 0),
                      std::vector<std::uint8_t>(buffer->GetData(), buffer->GetData() + 96));
        }
    }
}

// Lock returns the data pointer offset by start times stride, here 2 * 36 = 72 bytes, and records
// the range until Unlock.
TEST(VertexBuffer, LockRecordsTheRangeAndUnlockClearsTheFlag)
{
    VertexBuffer_D3D8 buffer(nullptr, true, true, 6);
    EXPECT_EQ(buffer.GetData() + 2 * 36, buffer.Lock(2, 3));
    EXPECT_TRUE(buffer.IsLocked());
    EXPECT_EQ(2u, buffer.GetLockStart());
    EXPECT_EQ(3u, buffer.GetLockCount());
    buffer.Unlock();
    EXPECT_FALSE(buffer.IsLocked());
}

// SetColor packs the colour once and writes it into every vertex, leaving the other fields alone.
// Alpha 0.25 * 255 = 63.75 rounds to 0x40, red 1.0 gives 0xFF, and green 127.5 rounds to 0x80.
// SetAlpha then replaces only the top byte, with 0.5 becoming 0x80. Both leave the buffer
// unlocked, and on an uncoloured buffer neither changes any bytes.
TEST(VertexBuffer, SetColorAndSetAlphaRewriteEveryColourOnly)
{
    const auto source = MakeSource(false, true, 4);
    VertexBuffer_D3D8 buffer(nullptr, *source);
    buffer.SetColor({1.0f, 0.5f, 0.0f, 0.25f});
    EXPECT_FALSE(buffer.IsLocked());
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        Fields expected = SourceFields(i);
        expected.color = 0x40FF8000;
        EXPECT_EQ(expected, Read(buffer, i)) << "vertex " << i;
    }
    buffer.SetAlpha(0.5f);
    EXPECT_FALSE(buffer.IsLocked());
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(0x80FF8000, Read(buffer, i).color) << "vertex " << i;

    const auto plain = MakeSource(false, false, 2);
    VertexBuffer_D3D8 uncolored(nullptr, *plain);
    uncolored.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    uncolored.SetAlpha(0.0f);
    EXPECT_EQ(0, std::memcmp(plain->GetData(), uncolored.GetData(), 2 * 32));
    EXPECT_FALSE(uncolored.IsLocked());
}

// PackColor clamps each channel to 0..1, scales it by 255 and rounds half up. Alpha goes in the
// top byte, then red, green and blue, so the first case clamps 1.2 to 0xFF and -0.1 to 0. NaN
// channels pack as 0. UnpackColor divides each byte by 255, so 0x80 gives 128 / 255.
TEST(VertexBuffer, PackUnpackAndAlpha)
{
    // A buffer with no vertices is enough, since packing uses no vertex data.
    const VertexBuffer_D3D8 buffer(nullptr, false, true, 0);
    struct PackCase
    {
        Color color;
        std::uint32_t packed;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const PackCase packCases[] = {
        {{1.2f, 0.5f, -0.1f, 1.0f}, 0xFFFF8000},
        // 127.5 rounds up, just below it rounds down.
        {{127.5f / 255.0f, 127.49f / 255.0f, 0.0f, 0.0f}, 0x00807F00},
        {{1.0f / 255.0f, 0.4f / 255.0f, 0.6f / 255.0f, 1.0f}, 0xFF010001},
        {{nan, 0.0f, 1.0f, nan}, 0x000000FF},
    };
    for (const PackCase& c : packCases)
        EXPECT_EQ(c.packed, buffer.PackColor(c.color))
            << c.color.r << ", " << c.color.g << ", " << c.color.b << ", " << c.color.a;

    const Color unpacked = buffer.UnpackColor(0xFF8000FF);
    EXPECT_FLOAT_EQ(0.5019608f, unpacked.r);
    EXPECT_EQ(0.0f, unpacked.g);
    EXPECT_EQ(1.0f, unpacked.b);
    EXPECT_EQ(1.0f, unpacked.a);
    // Every byte survives a round trip.
    for (std::uint32_t value = 0; value < 256; ++value)
    {
        // Each channel gets a different byte derived from value, so swapped channels would not
        // survive the round trip.
        const std::uint32_t packed =
            value << 24 | (255 - value) << 16 | value << 8 | (value ^ 0x5A);
        EXPECT_EQ(packed, buffer.PackColor(buffer.UnpackColor(packed))) << value;
    }

    struct AlphaCase
    {
        std::uint32_t packed;
        float alpha;
        std::uint32_t expected;
    };
    // SetPackedAlpha replaces only the top byte and clamps as PackColor does, so 2.0 becomes 0xFF.
    const AlphaCase alphaCases[] = {
        {0x12345678, 0.5f, 0x80345678},
        {0xFF345678, 0.0f, 0x00345678},
        {0x00ABCDEF, 2.0f, 0xFFABCDEF},
    };
    for (const AlphaCase& c : alphaCases)
        EXPECT_EQ(c.expected, buffer.SetPackedAlpha(c.packed, c.alpha)) << std::hex << c.packed;
}

// Recording brackets the two Use calls, so the call list holds just their SetVertexShader calls,
// in order. Each call names that buffer's vertex format, which differs between the coloured and
// plain layouts.
TEST(VertexBuffer, UseSendsTheVertexFormat)
{
    TestSupport::D3D8TestDevice test;
    ASSERT_TRUE(test.Ok());
    VertexBuffer_D3D8 colored(test.Device(), false, true, 1);
    VertexBuffer_D3D8 plain(test.Device(), false, false, 1);
    compat::StartD3D8Recording();
    colored.Use();
    plain.Use();
    compat::StopD3D8Recording();
    EXPECT_EQ((std::vector<std::string>{"SetVertexShader(0x152)", "SetVertexShader(0x112)"}),
              compat::TakeD3D8Calls());
}

} // namespace
