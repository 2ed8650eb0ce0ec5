#pragma once

// Our own particle kit: reads effect files and runs a small simulation of
// their emitters, drawing through a device and reading through a file
// interface that the program implements. It needs nothing of the engine.
//
// The simulation is deliberately small; every field of the file not named
// below is read and ignored. Curves are linear between their keys and held
// outside them; an empty curve gives the default in brackets, and so does a
// value that is not finite. Per layer:
//   over the emitter's time: LC1 births per second (0, at most 10,000),
//     LC2 life in seconds (1, at most 3,600; a life not above 0 bears no
//     particle), LC3 speed (0), LC4 direction in degrees, 0 along +x and 90
//     along +y (0), LC5 spread: each birth picks a direction evenly within
//     this many degrees centred on it (0);
//   over the particle's life fraction a = age / life: LC6 size as a factor of
//     the frame's quad size (1, not below 0), LC7 alpha (1), LC8, LC9, LC10
//     red, green, blue (1), these four clamped to 0..1;
//   LF1 is gravity along +y in units per second squared; LB1 draws additively
//     (blend codes 4, 1), else blended (4, 5); layer flag bit 1 makes particles
//     immortal (a stays 0, they never die); frame floor(a * n) of the shape's n
//     frames is shown.
// A move by step first ages every particle by step (dead ones go), then adds
// gravity * step to its vertical speed and speed * step to its position; the
// particles born in the step appear at the emitter's position after that, at
// age 0. An emitter holds at most 10,000 live particles. Each emitter has its
// own random generator, seeded the same at creation and at every reset, so
// equal calls give equal particles.
//
// Drawing: kit space has y pointing down the screen (the program negates it).
// A particle is a quad of four 28-byte vertices in the order top-left,
// top-right, bottom-right, bottom-left, with u, v over [0, w / W] x [0, h / H]
// of the frame's w x h picture padded to powers of two W x H. Quads go out in
// batches of at most 512 through the staging buffer made at Init, each batch
// as SetTexture, SetBlend, Draw. A buffer whose GetLayout is
// PYRO_LAYOUT_Y_UP takes 36-byte vertices instead: x, y, z, three more floats
// (all 0), colour, u, v, with y negated (pointing up) and the corners in the
// order top-left, bottom-left, top-right, bottom-right, so a device drawing
// triangles 0 1 2 and 2 1 3 of each quad draws what the kit wrote as it
// stands. Bitmaps are rows top row first, 4 bytes per pixel in the order red,
// green, blue, alpha.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace PyroParticles
{

// Major, minor and patch in bits 16-23, 8-15 and 0-7.
constexpr std::uint32_t PYRO_SDK_VERSION = 0x1010F;
// Library flag: every shape makes textures, used by a layer or not.
constexpr std::uint32_t PYRO_LIBRARY_KEEP_UNUSED_SHAPES = 0x4;
// The staging buffer the kit makes at Init.
constexpr std::uint32_t PYRO_STAGING_VERTICES = 2048;
constexpr std::uint32_t PYRO_VERTEX_STRIDE = 28;
constexpr std::uint32_t PYRO_QUADS_PER_BATCH = PYRO_STAGING_VERTICES / 4;
// Format word of the staging buffer: x, y, z, w (f32), colour (u32, alpha in
// bits 24-31, then red, green, blue), u, v (f32).
constexpr std::uint32_t PYRO_VERTEX_FORMAT = 1;
// How the kit writes a buffer's quads (IVertexBuffer::GetLayout).
constexpr std::uint32_t PYRO_LAYOUT_STAGING = 0;
constexpr std::uint32_t PYRO_LAYOUT_Y_UP = 1;
constexpr std::uint32_t PYRO_Y_UP_STRIDE = 36;
constexpr std::uint32_t PYRO_MAX_PARTICLES = 10000;

// Every failure of the kit. what() is the message.
class CPyroException : public std::exception
{
public:
    explicit CPyroException(std::string message);
    const char* what() const noexcept override;
    const std::string& GetExceptionMessage() const { return m_message; }

private:
    std::string m_message;
};

// The program's file. Read returns the bytes read (fewer at the end); Write
// is not needed by the kit. Seek origins 0 start, 1 current, 2 end; it returns
// 0, or -1 when the position had to be clamped. Tell gives the position.
class IPyroFileIO
{
public:
    virtual ~IPyroFileIO() = default;
    virtual std::uint32_t Read(void* buffer, std::uint32_t size) = 0;
    virtual std::uint32_t Write(const void* buffer, std::uint32_t size) = 0;
    virtual int Seek(std::int32_t offset, int origin) = 0;
    virtual std::uint32_t Tell() = 0;
};

namespace PyroGraphics
{

// A picture: width x height pixels of 4 bytes (see the top of this file). The
// format word is 0 for that layout. The bitmap keeps its own copy.
class CBitmap
{
public:
    CBitmap(const void* pixels, std::uint32_t width, std::uint32_t height, std::uint32_t format);
    virtual ~CBitmap() = default;

    const std::uint8_t* GetPixels() const { return m_pixels.data(); }
    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }
    std::uint32_t GetFormat() const { return m_format; }

private:
    std::vector<std::uint8_t> m_pixels;
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::uint32_t m_format;
};

// Made by the device; the kit deletes it at DestroyTextures.
class ITexture
{
public:
    virtual ~ITexture() = default;
};

// Made by the device; the kit writes quads into GetMemory between Lock and
// Unlock, then draws them. The kit deletes it at Done.
class IVertexBuffer
{
public:
    virtual ~IVertexBuffer() = default;
    virtual int Lock() = 0;
    virtual int Unlock() = 0;
    // count x stride bytes, as asked at creation; count x PYRO_Y_UP_STRIDE
    // for the Y-up layout.
    virtual void* GetMemory() = 0;
    // The layout the kit writes quads in: PYRO_LAYOUT_STAGING (the format
    // word's vertices, the default) or PYRO_LAYOUT_Y_UP. Read once at Init.
    virtual std::uint32_t GetLayout() const;
};

// Every operation returns 0 on success; on failure an out object stays null.
class IDevice
{
public:
    virtual ~IDevice() = default;
    // Blend codes of the following draws.
    virtual int SetBlend(int source, int destination) = 0;
    virtual int CreateVertexBuffer(std::uint32_t count, std::uint32_t stride, std::uint32_t format,
                                   std::unique_ptr<IVertexBuffer>& buffer) = 0;
    virtual int CreateTexture(const CBitmap& bitmap, std::unique_ptr<ITexture>& texture) = 0;
    virtual int CreateBitmap(const void* pixels, std::uint32_t width, std::uint32_t height,
                             std::uint32_t format, std::unique_ptr<CBitmap>& bitmap) = 0;
    // Called on each new bitmap before its texture is made; the kit's default
    // leaves it as it is.
    virtual int PrepareBitmap(CBitmap& bitmap);
    virtual int SetTexture(std::uint32_t stage, ITexture* texture) = 0;
    // Draws quadCount quads of buffer from quad firstQuad on.
    virtual int Draw(IVertexBuffer& buffer, std::uint32_t firstQuad, std::uint32_t quadCount) = 0;
    // Decodes the bytes of a frame's image file into width x height pixels
    // (rgba holds width x height x 4 bytes). The kit's default decodes
    // nothing: non-zero, and the frame has no picture.
    virtual int DecodeImage(const void* data, std::uint32_t size, std::vector<std::uint8_t>& rgba,
                            std::uint32_t& width, std::uint32_t& height);
};

} // namespace PyroGraphics

// One emitter description of a file.
class IPyroFileEmitter
{
public:
    virtual ~IPyroFileEmitter() = default;
    virtual const std::string& GetName() const = 0;
};

// A running emitter. Times and steps are in seconds.
class IPyroParticleEmitter
{
public:
    virtual ~IPyroParticleEmitter() = default;
    // Evaluates the curves over emitter time at time for the next Move.
    virtual void Prepare(float time, float step) = 0;
    // Places the emitter at (x, y) and advances it by step; with emit false no
    // particle is born. z is ignored.
    virtual void Move(float time, float step, float x, float y, float z, bool emit) = 0;
    virtual std::uint32_t GetNumParticles() const = 0;
    // True when a layer's particles never die of age.
    virtual bool HasImmortalParticles() const = 0;
    virtual bool HasLiveParticles() const = 0;
    // Removes every particle and starts the random generator again.
    virtual void Reset() = 0;
    // Draws the live particles through the library's device; nothing once the
    // file's textures or the library are gone.
    virtual void Render() = 0;
};

// A read effect file. It may be deleted before the emitters it made.
class IPyroFile
{
public:
    virtual ~IPyroFile() = default;
    // Textures for the frames of the shapes layers use (all shapes with
    // PYRO_LIBRARY_KEEP_UNUSED_SHAPES). A frame the device cannot decode or
    // turn into a texture has no picture; its particles draw nothing.
    virtual void CreateTextures() = 0;
    virtual void DestroyTextures() = 0;
    virtual std::uint32_t GetNumFileEmitters() const = 0;
    // Throws when index is not below GetNumFileEmitters().
    virtual const IPyroFileEmitter& GetFileEmitter(std::uint32_t index) const = 0;
    // Throws when the file has no emitter of that name.
    virtual std::unique_ptr<IPyroParticleEmitter> CreateEmitter(const std::string& name) = 0;
};

class IPyroParticleLibrary
{
public:
    virtual ~IPyroParticleLibrary() = default;
    // Makes the staging buffer through device, which must outlive Done.
    virtual void Init(PyroGraphics::IDevice& device, std::uint32_t flags) = 0;
    // Releases the staging buffer; emitters draw nothing afterwards.
    virtual void Done() = 0;
    // Reads the file from its current position to its end; io is not kept.
    virtual std::unique_ptr<IPyroFile> LoadPyroFile(IPyroFileIO& io) = 0;
};

// Throws when sdkVersion is not PYRO_SDK_VERSION.
std::unique_ptr<IPyroParticleLibrary> CreateParticleLibrary(std::uint32_t sdkVersion,
                                                            std::uint32_t flags);

} // namespace PyroParticles
