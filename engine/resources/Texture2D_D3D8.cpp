/*
 * Creates and fills the Direct3D 8 managed texture behind a Texture2D. CreateDeviceTexture loads
 * the texture image and creates a device texture with as many levels as the image has, capped at a
 * full chain for its size. It then calls Upload and frees the image's pixels. Upload copies each
 * level through LockRect: DXT data as it is, anything else converted to blue-green-red-alpha rows.
 * Release drops the device texture and zeroes the level count and memory size, so a later
 * CreateDeviceTexture starts over.
 */
#include "engine/resources/Texture2D_D3D8.h"

#include <algorithm>
#include <cstring>

#include "engine/core/RenderSystem.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/Image.h"

namespace ZephraEngine
{
namespace
{

const char* const kCallName = "Texture2D_D3D8::Texture2D_D3D8";

// Every device call's result goes through the render system's check under this one call name; the
// returned flag decides whether the caller goes on.
bool Succeeded(HRESULT result)
{
    return RenderSystem_D3D8::CheckResult(kCallName, result);
}

D3DFORMAT DeviceFormat(const TextureImage& image)
{
    switch (image.GetFormatCode())
    {
    case TEXTURE_FORMAT_DXT1:
        return D3DFMT_DXT1;
    case TEXTURE_FORMAT_DXT2:
        return D3DFMT_DXT2;
    case TEXTURE_FORMAT_DXT3:
        return D3DFMT_DXT3;
    case TEXTURE_FORMAT_DXT4:
        return D3DFMT_DXT4;
    case TEXTURE_FORMAT_DXT5:
        return D3DFMT_DXT5;
    default:
        // Non-DXT images become 32-bit textures, X8 for 24-bit images and A8 otherwise, matching
        // the four bytes per pixel that WritePixels writes.
        return image.GetBitsPerPixel() == 24 ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8;
    }
}

bool IsCompressed(std::uint32_t formatCode)
{
    return formatCode >= TEXTURE_FORMAT_DXT1 && formatCode <= TEXTURE_FORMAT_DXT5;
}

std::uint32_t FullChainLength(std::uint32_t width, std::uint32_t height)
{
    // One level plus one per halving of the larger side down to 1: 256 x 64 gives 9, and 1 x 1 or
    // 0 x 0 gives 1.
    std::uint32_t levels = 1;
    for (std::uint32_t size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

// Blue, green, red, alpha rows of width * 4 bytes (at pitch), image row 0
// first. With an alpha picture its alpha byte replaces the source's own.
void WritePixels(const Image& level, const Image* alpha, std::uint8_t* out, std::size_t pitch,
                 std::size_t rows)
{
    const std::uint32_t step = level.GetBytesPerPixel();
    if (step != 1 && step != 3 && step != 4)
        return;
    const std::uint32_t width = level.GetWidth();
    const std::uint32_t height =
        static_cast<std::uint32_t>(std::min<std::size_t>(level.GetHeight(), rows));
    // Rows are clipped to the pitch, so no row write goes beyond pitch bytes.
    const std::size_t rowBytes = std::min<std::size_t>(std::size_t(width) * 4, pitch);
    const std::uint32_t alphaStep = alpha != nullptr ? alpha->GetBytesPerPixel() : 0;
    // A four-byte alpha picture gives its fourth byte, and a picture of any other size gives its
    // first.
    const std::uint32_t alphaByte = alphaStep == 4 ? 3 : 0;
    for (std::uint32_t row = 0; row < height; ++row, out += pitch)
    {
        const std::uint8_t* in = level.GetRow(row);
        // A four-byte image with format code 5 and no alpha picture is copied row for row
        // unchanged.
        if (alpha == nullptr && step == 4 && level.GetFormatCode() == 5)
        {
            std::memcpy(out, in, rowBytes);
            continue;
        }
        const std::uint8_t* alphaIn = alpha != nullptr ? alpha->GetRow(row) : nullptr;
        std::uint8_t* pixel = out;
        const std::size_t count = rowBytes / 4;
        // The common pictures (RGBA and RGB without an alpha picture) take a
        // loop without per-pixel tests, which the compiler vectorises.
        if (alphaIn == nullptr && step == 4)
        {
            for (std::size_t x = 0; x < count; ++x, in += 4, pixel += 4)
            {
                const std::uint8_t red = in[0];
                // Swaps the first and third bytes, turning red-green-blue-alpha into
                // blue-green-red-alpha.
                pixel[0] = in[2];
                pixel[1] = in[1];
                pixel[2] = red;
                pixel[3] = in[3];
            }
            continue;
        }
        if (alphaIn == nullptr && step == 3)
        {
            for (std::size_t x = 0; x < count; ++x, in += 3, pixel += 4)
            {
                pixel[0] = in[2];
                pixel[1] = in[1];
                pixel[2] = in[0];
                pixel[3] = 255;
            }
            continue;
        }
        for (std::uint32_t x = 0; x < width && std::size_t(x) * 4 < pitch;
             ++x, in += step, pixel += 4)
        {
            // One-byte images repeat their byte into blue, green and red; pixel[2] takes byte 0 in
            // every case, which is red for three or four bytes and the grey value for one.
            pixel[0] = step == 1 ? in[0] : in[2];
            pixel[1] = step == 1 ? in[0] : in[1];
            pixel[2] = in[0];
            if (alphaIn != nullptr)
            {
                pixel[3] = alphaIn[alphaByte];
                alphaIn += alphaStep;
            }
            else
                pixel[3] = step == 4 ? in[3] : 255;
        }
    }
}

} // namespace

Texture2D_D3D8::Texture2D_D3D8(IDirect3DDevice8* device, const std::string& name, bool useMipLevels,
                               bool skipSizeQuery, bool deferred, bool showMipLevels)
    : Texture2D(name, useMipLevels, skipSizeQuery, deferred, showMipLevels), m_device(device)
{
    if (!deferred)
        CreateDeviceTexture();
}

Texture2D_D3D8::Texture2D_D3D8(IDirect3DDevice8* device, const std::string& name,
                               std::unique_ptr<Image> image, std::unique_ptr<Image> alpha,
                               bool useMipLevels, bool deferred, bool showMipLevels)
    : Texture2D(name, std::move(image), std::move(alpha), useMipLevels, deferred, showMipLevels),
      m_device(device)
{
    if (!deferred)
        CreateDeviceTexture();
}

Texture2D_D3D8::~Texture2D_D3D8()
{
    if (m_texture != nullptr)
        m_texture->Release();
}

void Texture2D_D3D8::Release()
{
    if (m_texture != nullptr)
    {
        m_texture->Release();
        m_texture = nullptr;
    }
    m_deviceLevels = 0;
    m_memorySize = 0;
}

void Texture2D_D3D8::CreateDeviceTexture()
{
    // A device is required; with no render system, the device alone counts as ready.
    const bool ready = m_device != nullptr &&
                       (RenderSystem::instance == nullptr || RenderSystem::instance->IsReady());
    if (m_texture != nullptr || !ready)
        return;
    m_memorySize = 0;
    m_image->Load();
    m_width = m_image->GetWidth();
    m_height = m_image->GetHeight();
    // Exactly the levels that will be uploaded, so no device level is left
    // undefined under mip filtering.
    const std::uint32_t levels = std::min(std::max<std::uint32_t>(m_image->GetLevelCount(), 1),
                                          FullChainLength(m_width, m_height));
    // An image reporting 12 levels at 256 x 64 gets 9 device levels; one reporting 0 gets 1.
    IDirect3DTexture8* texture = nullptr;
    if (Succeeded(m_device->CreateTexture(m_width, m_height, levels, 0, DeviceFormat(*m_image),
                                          D3DPOOL_MANAGED, &texture)))
    {
        m_texture = texture;
        m_deviceLevels = levels;
        // On failure, m_texture stays null and nothing is uploaded.
        Upload();
    }
    // The image's pixels are freed whether or not creation succeeded.
    m_image->FreeImages();
}

void Texture2D_D3D8::Upload()
{
    if (m_texture == nullptr)
        return;
    m_memorySize = 0;
    const bool compressed = IsCompressed(m_image->GetFormatCode());
    // Never more levels than the device texture was created with, nor more than the image holds.
    const std::uint32_t levels = std::min(m_image->GetLevelCount(), m_deviceLevels);
    for (std::uint32_t k = 0; k < levels; ++k)
    {
        const Image* level = m_image->GetLevel(k);
        D3DLOCKED_RECT locked{};
        // A level that cannot be locked is not written, and neither is any
        // level after it.
        if (level == nullptr || level->GetData() == nullptr ||
            !Succeeded(m_texture->LockRect(k, &locked, nullptr, 0)))
            break;
        const std::uint32_t levelWidth = std::max<std::uint32_t>(1, m_width >> k);
        // Level sizes halve with a floor of 1: level 7 of 256 x 64 is 2 x 1.
        const std::uint32_t levelHeight = std::max<std::uint32_t>(1, m_height >> k);
        auto* out = static_cast<std::uint8_t*>(locked.pBits);
        // A negative pitch is treated as 0, which makes both the compressed copy and the pixel
        // writer write nothing.
        const std::size_t pitch = static_cast<std::size_t>(std::max(locked.Pitch, 0));
        if (compressed)
        {
            // DXT stores 4 x 4 blocks, so a one-row level still takes one block row; the copy is
            // the smaller of the level's bytes and pitch times block rows.
            const std::size_t blockRows = (levelHeight + 3) / 4;
            const std::size_t bytes =
                std::min<std::size_t>(level->GetByteSize(), pitch * blockRows);
            std::memcpy(out, level->GetData(), bytes);
            m_memorySize += static_cast<std::uint32_t>(bytes);
        }
        else
        {
            // The separate alpha picture is applied to level 0 only.
            WritePixels(*level, k == 0 ? m_image->GetAlpha() : nullptr, out, pitch, levelHeight);
            // Counted as four bytes per pixel, whatever WritePixels wrote.
            m_memorySize += levelWidth * levelHeight * 4;
        }
        Succeeded(m_texture->UnlockRect(k));
    }
}

} // namespace ZephraEngine
