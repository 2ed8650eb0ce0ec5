#pragma once

// A device for the particle kit's tests: it decodes PNG frames, keeps what
// each draw would show (a copy of the quads drawn, the texture and blend set
// before it), and refuses bitmaps as the game's device does.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compat/pyro/Pyro.h"

namespace PyroTest
{

struct Vertex
{
    float x;
    float y;
    float z;
    float w;
    std::uint32_t colour;
    float u;
    float v;
};

struct DrawCall
{
    int texture; // serial of the texture set before, 0 for none
    int source;
    int destination;
    std::uint32_t firstQuad;
    std::uint32_t quadCount;
    std::vector<Vertex> vertices; // the quads drawn, four vertices each
};

struct MadeTexture
{
    int serial;
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint8_t> pixels;
};

class PyroTestDevice : public PyroParticles::PyroGraphics::IDevice
{
public:
    int SetBlend(int source, int destination) override;
    int CreateVertexBuffer(
        std::uint32_t count, std::uint32_t stride, std::uint32_t format,
        std::unique_ptr<PyroParticles::PyroGraphics::IVertexBuffer>& buffer) override;
    int CreateTexture(const PyroParticles::PyroGraphics::CBitmap& bitmap,
                      std::unique_ptr<PyroParticles::PyroGraphics::ITexture>& texture) override;
    int CreateBitmap(const void* pixels, std::uint32_t width, std::uint32_t height,
                     std::uint32_t format,
                     std::unique_ptr<PyroParticles::PyroGraphics::CBitmap>& bitmap) override;
    int SetTexture(std::uint32_t stage, PyroParticles::PyroGraphics::ITexture* texture) override;
    int Draw(PyroParticles::PyroGraphics::IVertexBuffer& buffer, std::uint32_t firstQuad,
             std::uint32_t quadCount) override;
    int DecodeImage(const void* data, std::uint32_t size, std::vector<std::uint8_t>& rgba,
                    std::uint32_t& width, std::uint32_t& height) override;

    // Every vertex of all draws, in order.
    std::vector<Vertex> AllVertices() const;

    std::uint32_t bufferCount = 0;
    std::uint32_t bufferStride = 0;
    std::uint32_t bufferFormat = 0;
    int decodes = 0;
    int liveTextures = 0;
    std::vector<MadeTexture> textures;
    std::vector<DrawCall> draws;

private:
    int m_texture = 0;
    int m_source = 0;
    int m_destination = 0;
    int m_nextSerial = 1;
};

// A staging buffer in memory.
class MemoryVertexBuffer : public PyroParticles::PyroGraphics::IVertexBuffer
{
public:
    explicit MemoryVertexBuffer(std::size_t bytes) : m_memory(bytes) {}
    int Lock() override { return 0; }
    int Unlock() override { return 0; }
    void* GetMemory() override { return m_memory.data(); }

private:
    std::vector<std::uint8_t> m_memory;
};

// A file in memory; seeks outside it clamp and answer -1. Reads give at most
// readLimit bytes each.
class MemoryFileIO : public PyroParticles::IPyroFileIO
{
public:
    explicit MemoryFileIO(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    std::uint32_t Read(void* buffer, std::uint32_t size) override;
    std::uint32_t Write(const void*, std::uint32_t) override { return 0; }
    int Seek(std::int32_t offset, int origin) override;
    std::uint32_t Tell() override { return m_position; }

    std::uint32_t readLimit = 0xFFFFFFFF;

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_position = 0;
};

// A library initialised on its own test device, and a file loaded by it.
struct LoadedKit
{
    explicit LoadedKit(const std::vector<std::uint8_t>& bytes, std::uint32_t flags = 0);

    PyroTestDevice device;
    std::unique_ptr<PyroParticles::IPyroParticleLibrary> library;
    std::unique_ptr<PyroParticles::IPyroFile> file;
};

} // namespace PyroTest
