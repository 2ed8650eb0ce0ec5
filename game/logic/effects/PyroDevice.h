#pragma once

// The particle kit's device: it makes the kit's buffers and textures as
// engine objects and draws the kit's quads through the render system, from a
// placeholder model whose draw function the model manager calls at the
// window's depth.

#include <cstdint>
#include <memory>
#include <vector>

#include "compat/pyro/Pyro.h"
#include "engine/resources/Model.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace TheGame
{

class PyroTexture;
class PyroVertexBuffer;

class PyroDevice : public PyroParticles::PyroGraphics::IDevice
{
public:
    // The model's flag word: a coloured triangle list whose depth is ours,
    // transparent, with dynamic vertices.
    static constexpr std::uint32_t kModelFlags = 0x200C29;

    // Registers the placeholder model, which calls draw(model, user) when the
    // model manager draws it. Needs the model manager and the render system.
    PyroDevice(ZephraEngine::GUIWindow& window, ZephraEngine::Model::DrawFunction draw, void* user);
    // Takes the model out of the model manager.
    ~PyroDevice() override;

    PyroDevice(const PyroDevice&) = delete;
    PyroDevice& operator=(const PyroDevice&) = delete;

    // Kit codes 1..10 are the engine's blend codes; any other is 0.
    int SetBlend(int source, int destination) override;
    // Buffers in the Y-up layout: the kit writes engine vertices. A stride
    // below a kit vertex is refused.
    int CreateVertexBuffer(
        std::uint32_t count, std::uint32_t stride, std::uint32_t format,
        std::unique_ptr<PyroParticles::PyroGraphics::IVertexBuffer>& buffer) override;
    // Refuses (logs, non-zero) a bitmap with a zero side, a side over 32768
    // or more than kMaxImagePixels pixels; the new texture becomes current.
    int CreateTexture(const PyroParticles::PyroGraphics::CBitmap& bitmap,
                      std::unique_ptr<PyroParticles::PyroGraphics::ITexture>& texture) override;
    int CreateBitmap(const void* pixels, std::uint32_t width, std::uint32_t height,
                     std::uint32_t format,
                     std::unique_ptr<PyroParticles::PyroGraphics::CBitmap>& bitmap) override;
    int PrepareBitmap(PyroParticles::PyroGraphics::CBitmap& bitmap) override;
    int SetTexture(std::uint32_t stage, PyroParticles::PyroGraphics::ITexture* texture) override;
    // Draws quadCount quads from firstQuad, converted as ConvertVertices
    // does; a range past the buffer draws nothing.
    int Draw(PyroParticles::PyroGraphics::IVertexBuffer& buffer, std::uint32_t firstQuad,
             std::uint32_t quadCount) override;
    // PNG, JPEG and BMP by their signatures, anything else as TGA; rows top
    // row first, bytes red, green, blue, alpha.
    int DecodeImage(const void* data, std::uint32_t size, std::vector<std::uint8_t>& rgba,
                    std::uint32_t& width, std::uint32_t& height) override;

    // The frame's placement of the model: the window's camera (else the GUI
    // manager's, else the default one), the window's draw key, and with
    // offsetMovement the window's absolute position as its translation.
    void Place(bool offsetMovement);

    // Engine vertices of the staging array: kit corners 0, 1, 2, 3 go to
    // slots 0, 2, 3, 1 of their quad, y negated, z 0, alpha x windowAlpha.
    // Vertices the kit wrote in the Y-up layout only have their alpha scaled.
    // Only quads firstQuad.. (at most quadCount of them) are converted.
    static void ConvertVertices(PyroVertexBuffer& buffer, float windowAlpha,
                                std::uint32_t firstQuad = 0, std::uint32_t quadCount = UINT32_MAX);

    ZephraEngine::Model& GetModel() const { return *m_model; }
    int GetSourceBlend() const { return m_source; }
    int GetDestinationBlend() const { return m_destination; }
    PyroTexture* GetCurrentTexture() const { return m_texture; }

private:
    ZephraEngine::GUIWindow& m_window;
    int m_source = 4;
    int m_destination = 5;
    PyroTexture* m_texture = nullptr;
    ZephraEngine::Model* m_model = nullptr;
};

} // namespace TheGame
