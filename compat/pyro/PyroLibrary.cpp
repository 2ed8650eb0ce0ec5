// The library, its files and their emitter descriptions.

#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "compat/pyro/PyroLocal.h"

namespace PyroParticles
{

// The message is kept in the exception, so what() stays valid as long as the exception object
// lives.
CPyroException::CPyroException(std::string message) : m_message(std::move(message)) {}

const char* CPyroException::what() const noexcept
{
    return m_message.c_str();
}

namespace PyroGraphics
{
namespace
{

// Thrown out of the constructor rather than wrapped round to a small buffer.
std::size_t PixelBytes(std::uint32_t width, std::uint32_t height)
{
    // Multiplied in 64 bits so the product cannot wrap; with a 32-bit size_t, 65536 by 65536 is
    // 2^32 pixels, over the limit, and throws.
    const std::uint64_t pixels = std::uint64_t(width) * height;
    if (pixels > std::numeric_limits<std::size_t>::max() / 4)
        throw std::length_error("bitmap too large");
    return static_cast<std::size_t>(pixels * 4);
}

} // namespace

// Four bytes per pixel; the source is copied only when given and the bitmap is not empty, as with
// a zero width.
CBitmap::CBitmap(const void* pixels, std::uint32_t width, std::uint32_t height,
                 std::uint32_t format)
    : m_pixels(PixelBytes(width, height)), m_width(width), m_height(height), m_format(format)
{
    if (pixels != nullptr && !m_pixels.empty())
        std::memcpy(m_pixels.data(), pixels, m_pixels.size());
}

// By default the staging layout; Init sets yUp only when the buffer reports PYRO_LAYOUT_Y_UP.
std::uint32_t IVertexBuffer::GetLayout() const
{
    return PYRO_LAYOUT_STAGING;
}

int IDevice::PrepareBitmap(CBitmap&)
{
    return 0;
}

int IDevice::DecodeImage(const void*, std::uint32_t, std::vector<std::uint8_t>&, std::uint32_t&,
                         std::uint32_t&)
{
    // Fails by default, so a device that does not override it gets no textures and its layers draw
    // nothing.
    return 1;
}

} // namespace PyroGraphics

namespace Local
{
namespace
{

using PyroGraphics::CBitmap;
using PyroGraphics::ITexture;

constexpr std::uint32_t kMaxTextureSide = 32768;

std::string VersionText(std::uint32_t version)
{
    char text[40];
    // Bits 16 to 23, 8 to 15 and 0 to 7 become three dotted numbers: 0x00010203 prints as 1.2.3.
    std::snprintf(text, sizeof text, "%u.%u.%u", (version >> 16) & 0xFF, (version >> 8) & 0xFF,
                  version & 0xFF);
    return text;
}

float PaddedFraction(std::uint32_t side)
{
    // Share of the power-of-two padded side the image fills: 100 pads to 128 and gives 0.78125;
    // sides of 32768 or more give 1; 0 gives 0.
    const std::uint32_t padded = side >= kMaxTextureSide ? kMaxTextureSide : std::bit_ceil(side);
    return float(side < padded ? side : padded) / float(padded);
}

class FileEmitter : public IPyroFileEmitter
{
public:
    // Holds a reference into the file's emitter list, valid only while the PyroFile lives.
    explicit FileEmitter(const Emitter& emitter) : m_emitter(emitter) {}
    const std::string& GetName() const override { return m_emitter.name; }

private:
    const Emitter& m_emitter;
};

class PyroFile : public IPyroFile
{
public:
    PyroFile(FileData data, std::shared_ptr<RenderTarget> target)
        : m_data(std::make_shared<const FileData>(std::move(data))), m_target(std::move(target))
    {
        // Built in file order, so GetFileEmitter(i) names m_data->emitters[i].
        for (const Emitter& emitter : m_data->emitters)
            m_fileEmitters.emplace_back(emitter);
    }

    ~PyroFile() override
    {
        if (Recording())
            Record("DeleteFile()");
        // The emitters share the set and draw nothing from now on.
        m_textures->shapes.clear();
    }

    // Rebuilds the set in place with one entry per shape and per frame, even without a device, so
    // indices match the file; frames whose textures fail stay empty and RenderQuads skips them.
    void CreateTextures() override
    {
        if (Recording())
            Record("CreateTextures()");
        m_textures->shapes.clear();
        TextureSet& textures = *m_textures;
        textures.shapes.resize(m_data->shapes.size());
        PyroGraphics::IDevice* device = m_target->device;
        for (std::size_t shape = 0; shape < m_data->shapes.size(); ++shape)
        {
            const std::vector<Frame>& frames = m_data->shapes[shape].frames;
            textures.shapes[shape].resize(frames.size());
            for (std::size_t frame = 0; frame < frames.size() && device != nullptr; ++frame)
            {
                FrameTexture& texture = textures.shapes[shape][frame];
                // Names like spark#2 feed the call log's SetTexture lines.
                texture.name = m_data->shapes[shape].name + "#" + std::to_string(frame);
                MakeTexture(*device, frames[frame], texture);
            }
        }
    }

    void DestroyTextures() override
    {
        if (Recording())
            Record("DestroyTextures()");
        m_textures->shapes.clear();
    }

    std::uint32_t GetNumFileEmitters() const override
    {
        return static_cast<std::uint32_t>(m_fileEmitters.size());
    }

    const IPyroFileEmitter& GetFileEmitter(std::uint32_t index) const override
    {
        if (Recording())
            Record("GetFileEmitter(" + std::to_string(index) + ")");
        // An out-of-range index throws rather than returning anything.
        if (index >= m_fileEmitters.size())
            throw CPyroException("Unable to find Pyro emitter #" + std::to_string(index));
        return m_fileEmitters[index];
    }

    std::unique_ptr<IPyroParticleEmitter> CreateEmitter(const std::string& name) override
    {
        if (Recording())
            Record("CreateEmitter('" + name + "')");
        // When names repeat, the first emitter with the name wins.
        for (const Emitter& emitter : m_data->emitters)
        {
            if (emitter.name == name)
                return MakeEmitter(m_data, emitter, m_target, m_textures);
        }
        throw CPyroException("Unable to find Pyro emitter '" + name + "'");
    }

private:
    // Each device step is logged before it runs; any failure returns with out untouched, so the
    // frame keeps no texture.
    static void MakeTexture(PyroGraphics::IDevice& device, const Frame& frame, FrameTexture& out)
    {
        std::vector<std::uint8_t> rgba;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        const auto size = static_cast<std::uint32_t>(frame.image.size());
        if (Recording())
            Record("device.DecodeImage(" + std::to_string(size) + ")");
        // The decoded buffer must hold exactly four bytes per pixel: 2 by 3 needs 24 bytes.
        if (device.DecodeImage(frame.image.data(), size, rgba, width, height) != 0 || width == 0 ||
            height == 0 || rgba.size() % 4 != 0 || std::uint64_t(width) * height != rgba.size() / 4)
            return;
        if (Recording())
            Record("device.CreateBitmap(" + std::to_string(width) + ", " + std::to_string(height) +
                   ", 0)");
        std::unique_ptr<CBitmap> bitmap;
        if (device.CreateBitmap(rgba.data(), width, height, 0, bitmap) != 0 || !bitmap)
            return;
        // The decoded pixels are released here; only the bitmap is used from now on.
        rgba = {};
        if (Recording())
            Record("device.PrepareBitmap()");
        if (device.PrepareBitmap(*bitmap) != 0)
            return;
        if (Recording())
            Record("device.CreateTexture(" + std::to_string(bitmap->GetWidth()) + ", " +
                   std::to_string(bitmap->GetHeight()) + ")");
        std::unique_ptr<ITexture> texture;
        if (device.CreateTexture(*bitmap, texture) != 0 || !texture)
            return;
        out.texture = std::move(texture);
        // Taken from the bitmap after PrepareBitmap rather than from the decoded width and height.
        out.uMax = PaddedFraction(bitmap->GetWidth());
        out.vMax = PaddedFraction(bitmap->GetHeight());
    }

    std::shared_ptr<const FileData> m_data;
    std::shared_ptr<RenderTarget> m_target;
    // One set for the file's life, shared with its emitters.
    std::shared_ptr<TextureSet> m_textures = std::make_shared<TextureSet>();
    std::vector<FileEmitter> m_fileEmitters;
};

class PyroLibrary : public IPyroParticleLibrary
{
public:
    explicit PyroLibrary(std::uint32_t flags) : m_flags(flags) {}

    // Emptying the shared target stops every emitter still alive from drawing.
    ~PyroLibrary() override
    {
        if (Recording())
            Record("DeleteLibrary()");
        m_target->staging.reset();
        m_target->device = nullptr;
    }

    // Any earlier buffer is dropped first, so a failed Init throws with the library uninitialised
    // and LoadPyroFile refusing.
    void Init(PyroGraphics::IDevice& device, std::uint32_t flags) override
    {
        if (Recording())
            Record("Init(" + std::to_string(flags) + ")");
        m_target->staging.reset();
        m_target->device = nullptr;
        if (Recording())
            Record("device.CreateVertexBuffer(" + std::to_string(PYRO_STAGING_VERTICES) + ", " +
                   std::to_string(PYRO_VERTEX_STRIDE) + ", " + std::to_string(PYRO_VERTEX_FORMAT) +
                   ")");
        std::unique_ptr<PyroGraphics::IVertexBuffer> staging;
        // A buffer without memory counts as a failure too.
        if (device.CreateVertexBuffer(PYRO_STAGING_VERTICES, PYRO_VERTEX_STRIDE, PYRO_VERTEX_FORMAT,
                                      staging) != 0 ||
            !staging || staging->GetMemory() == nullptr)
            throw CPyroException("Unable to create Pyro vertex buffer");
        m_target->device = &device;
        // The staging buffer's layout decides which vertex type every emitter writes.
        m_target->yUp = staging->GetLayout() == PYRO_LAYOUT_Y_UP;
        m_target->staging = std::move(staging);
    }

    void Done() override
    {
        if (Recording())
            Record("Done()");
        m_target->staging.reset();
        m_target->device = nullptr;
    }

    std::unique_ptr<IPyroFile> LoadPyroFile(IPyroFileIO& io) override
    {
        if (Recording())
            Record("LoadPyroFile()");
        // Files need Init first; the PYRO_LIBRARY_KEEP_UNUSED_SHAPES bit is passed on to ReadFile
        // as a bool.
        if (m_target->device == nullptr)
            throw CPyroException("Pyro library is not initialized");
        return std::make_unique<PyroFile>(
            ReadFile(io, (m_flags & PYRO_LIBRARY_KEEP_UNUSED_SHAPES) != 0), m_target);
    }

private:
    std::uint32_t m_flags;
    // Shared with every file and emitter made here, so Init and Done reach them all.
    std::shared_ptr<RenderTarget> m_target = std::make_shared<RenderTarget>();
};

} // namespace
} // namespace Local

std::unique_ptr<IPyroParticleLibrary> CreateParticleLibrary(std::uint32_t sdkVersion,
                                                            std::uint32_t flags)
{
    if (Local::Recording())
        Local::Record("CreateParticleLibrary(" + std::to_string(sdkVersion) + ", " +
                      std::to_string(flags) + ")");
    // The version must match exactly; both are shown in the message as dotted numbers.
    if (sdkVersion != PYRO_SDK_VERSION)
        throw CPyroException(
            "Incompatible Pyro.dll and SDK version (DLL = " + Local::VersionText(PYRO_SDK_VERSION) +
            ", SDK = " + Local::VersionText(sdkVersion) + ")");
    return std::make_unique<Local::PyroLibrary>(flags);
}

} // namespace PyroParticles
