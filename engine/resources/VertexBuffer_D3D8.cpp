/*
 * Implements the Direct3D 8 side of the vertex buffer. Colours pack to 0xAARRGGBB with each
 * component rounded to a byte, and Use only sets the vertex format that matches the layout. The
 * constructors build the base storage and then either whiten every colour or copy a source buffer
 * through CopyVertices. CopyVertices converts between the coloured and plain layouts by keeping
 * the leading position and normal bytes and the trailing texture coordinates.
 */
#include "engine/resources/VertexBuffer_D3D8.h"

#include <cstring>

#include "engine/platform/RenderSystem_D3D8.h"

namespace ZephraEngine
{
namespace
{

// Position and normal lead both layouts; texture coordinates end both.
constexpr std::size_t kLeadBytes = VertexBuffer::kColorOffset;
// 32 - 24 = 8 bytes of texture coordinates end every record, whichever layout it has.
constexpr std::size_t kTailBytes = VertexBuffer::kPlainStride - kLeadBytes;

std::uint32_t PackComponent(float value)
{
    if (value >= 1.0f)
        return 255;
    // Written so that NaN packs as 0 too.
    if (!(value > 0.0f))
        return 0;
    // Rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
    return static_cast<std::uint32_t>(value * 255.0f + 0.5f);
}

} // namespace

VertexBuffer_D3D8::VertexBuffer_D3D8(IDirect3DDevice8* device, bool dynamic, bool colored,
                                     std::uint32_t count)
    : VertexBuffer(dynamic, colored, count), m_device(device)
{
    // The base left every colour zero, which packs as transparent black; this makes each one
    // opaque white.
    SetColor({1.0f, 1.0f, 1.0f, 1.0f});
}

VertexBuffer_D3D8::VertexBuffer_D3D8(IDirect3DDevice8* device, bool dynamic, bool colored,
                                     const VertexBuffer& source)
    : VertexBuffer(dynamic, colored, source.GetCount()), m_device(device)
{
    CopyVertices(source);
    // When the layouts differ, CopyVertices leaves the colour bytes at the base's zeros, so a
    // plain source's vertices are whitened here; a coloured source keeps its colours.
    if (colored && !source.IsColored())
        SetColor({1.0f, 1.0f, 1.0f, 1.0f});
}

VertexBuffer_D3D8::VertexBuffer_D3D8(IDirect3DDevice8* device, const VertexBuffer& source)
    : VertexBuffer(source.IsDynamic(), source.IsColored(), source.GetCount()), m_device(device)
{
    CopyVertices(source);
}

void VertexBuffer_D3D8::CopyVertices(const VertexBuffer& source)
{
    auto* out = static_cast<std::uint8_t*>(Lock(0, GetCount()));
    const std::uint8_t* in = source.GetData();
    const std::size_t outStride = GetStride();
    const std::size_t inStride = source.GetStride();
    if (outStride == inStride)
    {
        if (GetCount() != 0)
            std::memcpy(out, in, std::size_t(GetCount()) * outStride);
    }
    else
    {
        for (std::uint32_t i = 0; i < GetCount(); ++i, out += outStride, in += inStride)
        {
            std::memcpy(out, in, kLeadBytes);
            // The tail goes to the last 8 bytes of each record: byte 28 of a 36-byte record, byte
            // 24 of a 32-byte one, so colour bytes 24 to 27 are skipped either way.
            std::memcpy(out + outStride - kTailBytes, in + inStride - kTailBytes, kTailBytes);
        }
    }
    Unlock();
}

void VertexBuffer_D3D8::Use()
{
    RenderSystem_D3D8::CheckResult(
        "VertexBuffer_D3D8::Use",
        m_device->SetVertexShader(IsColored() ? kColoredFormat : kPlainFormat));
}

Color VertexBuffer_D3D8::UnpackColor(std::uint32_t packed) const
{
    // Bits 16, 8 and 0 hold red, green and blue and the top byte alpha, so 0xFF808080 unpacks to
    // about 0.502 grey with alpha 1.
    return {float((packed >> 16) & 0xFF) / 255.0f, float((packed >> 8) & 0xFF) / 255.0f,
            float(packed & 0xFF) / 255.0f, float(packed >> 24) / 255.0f};
}

std::uint32_t VertexBuffer_D3D8::PackColor(const Color& color) const
{
    return PackComponent(color.a) << 24 | PackComponent(color.r) << 16 |
           PackComponent(color.g) << 8 | PackComponent(color.b);
}

std::uint32_t VertexBuffer_D3D8::SetPackedAlpha(std::uint32_t packed, float alpha) const
{
    // The low 24 bits keep the colour; only the top byte is replaced.
    return (packed & 0x00FFFFFFu) | PackComponent(alpha) << 24;
}

} // namespace ZephraEngine
