/*
 * Implements the test device and in-memory file that the particle kit's tests run on.
 * CreateVertexBuffer records the buffer's count, stride and format and hands out a plain byte
 * buffer. CreateTexture copies a bitmap's RGBA pixels under a new serial, and SetTexture and
 * SetBlend set the state that each Draw copies into a DrawCall together with the quads drawn.
 * DecodeImage decodes PNG data through libpng's simplified API. MemoryFileIO serves reads and
 * seeks over a byte vector, and LoadedKit loads a file through it into a library set up on its own
 * device.
 */
#include "tests/support/pyro/PyroTestDevice.h"

#include <algorithm>
#include <cstring>

#include <png.h>

using namespace PyroParticles::PyroGraphics;

namespace PyroTest
{
namespace
{

// CreateTexture refuses any side above this, so a 40000-pixel-wide frame fails there.
constexpr std::uint32_t kMaxSide = 32768;
// DecodeImage refuses images whose width times height exceeds 16,777,216 pixels.
constexpr std::uint64_t kMaxDecodedPixels = 1u << 24;

class TestTexture : public ITexture
{
public:
    // Each TestTexture adds one to the device's liveTextures while it exists, so tests can check
    // that textures are released; the counter must outlive every texture.
    TestTexture(int serial, int& live) : serial(serial), m_live(live) { ++m_live; }
    ~TestTexture() override { --m_live; }
    // Serials start at 1, so 0 in DrawCall.texture means no texture was set.
    const int serial;

private:
    int& m_live;
};

} // namespace

int PyroTestDevice::SetBlend(int source, int destination)
{
    m_source = source;
    m_destination = destination;
    return 0;
}

int PyroTestDevice::CreateVertexBuffer(std::uint32_t count, std::uint32_t stride,
                                       std::uint32_t format, std::unique_ptr<IVertexBuffer>& buffer)
{
    // Draw checks quad ranges against bufferCount, so only the last buffer created is described.
    bufferCount = count;
    bufferStride = stride;
    bufferFormat = format;
    buffer = std::make_unique<MemoryVertexBuffer>(std::size_t(count) * stride);
    return 0;
}

int PyroTestDevice::CreateTexture(const CBitmap& bitmap, std::unique_ptr<ITexture>& texture)
{
    const std::uint32_t width = bitmap.GetWidth();
    const std::uint32_t height = bitmap.GetHeight();
    // A refused bitmap returns 1 before a serial is used or a texture recorded.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return 1;
    const int serial = m_nextSerial++;
    const std::uint8_t* pixels = bitmap.GetPixels();
    textures.push_back(
        {serial, width, height,
         std::vector<std::uint8_t>(pixels, pixels + std::size_t(width) * height * 4)});
    texture = std::make_unique<TestTexture>(serial, liveTextures);
    // A new texture also becomes the current one for later draws until SetTexture changes it.
    m_texture = serial;
    return 0;
}

int PyroTestDevice::CreateBitmap(const void* pixels, std::uint32_t width, std::uint32_t height,
                                 std::uint32_t format, std::unique_ptr<CBitmap>& bitmap)
{
    bitmap = std::make_unique<CBitmap>(pixels, width, height, format);
    return 0;
}

int PyroTestDevice::SetTexture(std::uint32_t, ITexture* texture)
{
    // Every texture handed in is taken to be a TestTexture made by this device; null gives serial
    // 0.
    m_texture = texture != nullptr ? static_cast<TestTexture*>(texture)->serial : 0;
    return 0;
}

int PyroTestDevice::Draw(IVertexBuffer& buffer, std::uint32_t firstQuad, std::uint32_t quadCount)
{
    // Records the texture and blend in effect at the moment of the draw.
    DrawCall draw{m_texture, m_source, m_destination, firstQuad, quadCount, {}};
    draw.vertices.resize(std::size_t(quadCount) * 4);
    // Vertices are copied only when the quads lie inside the buffer, else they stay zeroed; e.g.
    // bufferCount 400 (100 quads), firstQuad 98, quadCount 2 gives 400 <= 400 and copies.
    if ((firstQuad + quadCount) * 4 <= bufferCount)
        std::memcpy(draw.vertices.data(),
                    static_cast<const std::uint8_t*>(buffer.GetMemory()) +
                        std::size_t(firstQuad) * 4 * sizeof(Vertex),
                    draw.vertices.size() * sizeof(Vertex));
    draws.push_back(std::move(draw));
    return 0;
}

int PyroTestDevice::DecodeImage(const void* data, std::uint32_t size,
                                std::vector<std::uint8_t>& rgba, std::uint32_t& width,
                                std::uint32_t& height)
{
    // Counts every call, failed ones included.
    ++decodes;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return 1;
    // Fuzzed headers may claim any size; the tests' frames are far smaller.
    if (std::uint64_t(image.width) * image.height > kMaxDecodedPixels)
    {
        png_image_free(&image);
        return 1;
    }
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
    {
        png_image_free(&image);
        return 1;
    }
    // Width and height are set only on success.
    width = image.width;
    height = image.height;
    return 0;
}

std::vector<Vertex> PyroTestDevice::AllVertices() const
{
    std::vector<Vertex> all;
    for (const DrawCall& draw : draws)
        all.insert(all.end(), draw.vertices.begin(), draw.vertices.end());
    return all;
}

// readLimit caps each read to simulate short reads; the position never passes the end because Seek
// clamps it, so the remaining count cannot underflow.
std::uint32_t MemoryFileIO::Read(void* buffer, std::uint32_t size)
{
    std::uint32_t count = std::min<std::uint32_t>(size, readLimit);
    count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(m_bytes.size()) - m_position);
    if (count > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, count);
    m_position += count;
    return count;
}

int MemoryFileIO::Seek(std::int32_t offset, int origin)
{
    // Origin 1 counts from the current position, 2 from the end, any other value from the start.
    const std::int64_t base = origin == 1 ? m_position : (origin == 2 ? m_bytes.size() : 0);
    const std::int64_t target = base + offset;
    const std::int64_t size = static_cast<std::int64_t>(m_bytes.size());
    // E.g. size 100 and Seek(-10, 0): the position becomes 0 and -1 is returned.
    m_position = static_cast<std::uint32_t>(std::clamp<std::int64_t>(target, 0, size));
    return target < 0 || target > size ? -1 : 0;
}

// The device is declared before library and file, so it is built first and destroyed last,
// outliving the library that uses it.
LoadedKit::LoadedKit(const std::vector<std::uint8_t>& bytes, std::uint32_t flags)
    : library(PyroParticles::CreateParticleLibrary(PyroParticles::PYRO_SDK_VERSION, flags))
{
    // The library is initialised on the device before the file is loaded.
    library->Init(device, 0);
    MemoryFileIO io(bytes);
    file = library->LoadPyroFile(io);
}

} // namespace PyroTest
