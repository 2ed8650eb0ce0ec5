/*
 * Implements the particle kit's graphics device on engine objects. The constructor registers a
 * one-quad placeholder model, and the model manager calls its draw function at the window's depth.
 * The kit then sets blend and texture state and calls Draw, which converts its quads through
 * ConvertVertices and hands them to the render system. Textures and vertex buffers made here are
 * owned by the kit through unique_ptr; m_texture only points at the current texture. Place resets
 * the model's camera, box and transform each time it is called.
 */
#include "game/logic/effects/PyroDevice.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>

#include "engine/core/Matrix4.h"
#include "engine/core/MessageManager.h"
#include "engine/core/RenderSystem.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/Image.h"
#include "engine/resources/ImageFiles.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/Shader.h"
#include "engine/resources/VertexBuffer.h"
#include "game/logic/effects/PyroTexture.h"
#include "game/logic/effects/PyroVertexBuffer.h"

using namespace ZephraEngine;
using PyroParticles::PyroGraphics::CBitmap;
using PyroParticles::PyroGraphics::ITexture;
using PyroParticles::PyroGraphics::IVertexBuffer;

namespace TheGame
{
namespace
{

constexpr std::uint32_t kQuadVertices = 4;
constexpr std::uint32_t kQuadIndices = 6;

// Byte layout of one record in the kit's staging array. Fields are read through memcpy at their
// offsets, so the staging bytes need no alignment for this struct.
struct KitVertex
{
    float x, y;
    float ignored[2];
    std::uint32_t colour; // alpha in bits 24-31, then red, green, blue
    float u, v;
};
// Ties the struct to the size that CreateVertexBuffer checks strides against, so reading every
// field of a record stays inside one stride.
static_assert(sizeof(KitVertex) == PyroVertexBuffer::kKitVertexBytes);

// The engine's coloured vertex.
struct EngineVertex
{
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t colour;
    float u, v;
};
// Together these assertions keep the Y-up layout the kit writes byte-compatible with the engine's
// coloured vertex buffer and its colour slot.
static_assert(sizeof(EngineVertex) == VertexBuffer::kColoredStride);
static_assert(offsetof(EngineVertex, colour) == VertexBuffer::kColorOffset);
// What the kit writes in the Y-up layout.
static_assert(sizeof(EngineVertex) == PyroParticles::PYRO_Y_UP_STRIDE);
// Engine slot of kit corners 0, 1, 2, 3.
constexpr std::uint32_t kSlotOfCorner[4] = {0, 2, 3, 1};

// Kit and engine blend codes coincide from BLEND_ONE to BLEND_INV_SRC_COLOR. Any code outside that
// range falls back to BLEND_ZERO instead of reaching the shader.
int EngineBlend(int code)
{
    return code >= BLEND_ONE && code <= BLEND_INV_SRC_COLOR ? code : BLEND_ZERO;
}

// The length is checked before memcmp, so data shorter than the signature is never read past its
// end.
bool StartsWith(const std::uint8_t* bytes, std::uint32_t size, const char* signature,
                std::uint32_t length)
{
    return size >= length && std::memcmp(bytes, signature, length) == 0;
}

} // namespace

PyroDevice::PyroDevice(GUIWindow& window, Model::DrawFunction draw, void* user) : m_window(window)
{
    // Without a GUI manager the model starts with no camera; Place below resolves one through its
    // fallback chain.
    Camera* camera = GUIManager::instance != nullptr ? GUIManager::instance->GetCamera() : nullptr;
    m_model = ModelManager::instance->CreateModel(kModelFlags, kQuadVertices, kQuadIndices, nullptr,
                                                  camera, false, false);
    // Indices 0, 1, 2 and 2, 1, 3 make two triangles sharing the edge between slots 1 and 2, the
    // same pattern PyroVertexBuffer builds for each quad.
    const std::uint32_t indices[kQuadIndices] = {0, 1, 2, 2, 1, 3};
    m_model->GetIndexBuffer().SetIndices(kQuadIndices, indices);
    m_model->UpdatePrimitiveCount();
    VertexBuffer& vertices = m_model->GetVertexBuffer();
    auto* data = static_cast<std::uint8_t*>(vertices.Lock(0, kQuadVertices));
    // Only positions are written, on a unit square: slot i gets x = i & 1 and y = i >> 1. So slot
    // 0 is (0,0), slot 1 is (1,0), slot 2 is (0,1) and slot 3 is (1,1).
    for (std::uint32_t i = 0; i < kQuadVertices; ++i)
    {
        const float position[3] = {float(i & 1), float(i >> 1), 0.0f};
        std::memcpy(data + std::size_t(i) * vertices.GetStride(), position, sizeof position);
    }
    vertices.Unlock();
    // The draw key the window's own model takes (nearer windows have lower
    // depths and draw later).
    m_model->depth = -m_window.GetDepth();
    // The model manager calls draw(model, user) for this model, which is where the kit's quads get
    // drawn in the model's place.
    m_model->SetDrawFunction(draw, user);
    m_model->SetFlags(Model::kVisible);
    // Starts with an identity transform and a resolved camera, before any frame calls Place.
    Place(false);
}

PyroDevice::~PyroDevice()
{
    // The model manager may already be gone at shutdown, leaving nothing to remove the model from.
    if (ModelManager::instance != nullptr)
        ModelManager::instance->DeleteModel(m_model);
}

int PyroDevice::SetBlend(int source, int destination)
{
    m_source = EngineBlend(source);
    m_destination = EngineBlend(destination);
    // The codes are only stored here; Draw applies them to the current texture's shader.
    return 0;
}

int PyroDevice::CreateVertexBuffer(std::uint32_t count, std::uint32_t stride, std::uint32_t format,
                                   std::unique_ptr<IVertexBuffer>& buffer)
{
    // The conversion reads a whole kit vertex from each stride.
    if (stride < PyroVertexBuffer::kKitVertexBytes || RenderSystem::instance == nullptr)
        return 1;
    // make_unique can throw if the engine cannot create the buffers. The try turns that into the
    // kit's non-zero failure code, so no exception crosses into the kit. The format is kept, but
    // the layout here is always Y-up.
    try
    {
        // The kit writes engine vertices: nothing to convert at a draw.
        buffer = std::make_unique<PyroVertexBuffer>(count, stride, format,
                                                    PyroParticles::PYRO_LAYOUT_Y_UP);
    }
    catch (...)
    {
        return 1;
    }
    return 0;
}

int PyroDevice::CreateTexture(const CBitmap& bitmap, std::unique_ptr<ITexture>& texture)
{
    const std::uint32_t width = bitmap.GetWidth();
    const std::uint32_t height = bitmap.GetHeight();
    // Each side is tested before the product. The product is taken in 64 bits so it cannot wrap
    // before it is compared with kMaxImagePixels.
    if (width == 0 || height == 0 || width > kMaxImageDimension || height > kMaxImageDimension ||
        std::uint64_t(width) * height > kMaxImagePixels)
    {
        if (MessageManager::instance != nullptr)
            MessageManager::instance->Error(L"Pyro particle picture of " + std::to_wstring(width) +
                                            L" x " + std::to_wstring(height) + L" pixels refused");
        return 1;
    }
    try
    {
        auto made = std::make_unique<PyroTexture>(bitmap);
        // m_texture does not own the texture; ownership passes to the kit through texture. The new
        // texture becomes current without any SetTexture call.
        m_texture = made.get();
        texture = std::move(made);
    }
    catch (...)
    {
        return 1;
    }
    return 0;
}

int PyroDevice::CreateBitmap(const void* pixels, std::uint32_t width, std::uint32_t height,
                             std::uint32_t format, std::unique_ptr<CBitmap>& bitmap)
{
    try
    {
        bitmap = std::make_unique<CBitmap>(pixels, width, height, format);
    }
    catch (...)
    {
        return 1;
    }
    return 0;
}

// Nothing to prepare, because PyroTexture copies pixels straight from the bitmap.
int PyroDevice::PrepareBitmap(CBitmap&)
{
    return 0;
}

// The stage is ignored and a single current texture is tracked. The cast assumes the texture came
// from CreateTexture.
int PyroDevice::SetTexture(std::uint32_t, ITexture* texture)
{
    m_texture = static_cast<PyroTexture*>(texture);
    return 0;
}

int PyroDevice::Draw(IVertexBuffer& buffer, std::uint32_t firstQuad, std::uint32_t quadCount)
{
    // A buffer not made by CreateVertexBuffer, a missing render system, or an empty or
    // out-of-range request returns 0 without drawing. The second range test runs only once
    // firstQuad is at most the quad count, so the subtraction cannot wrap. With 10 quads,
    // firstQuad 8 and quadCount 3 are refused because 3 > 2.
    auto* ours = dynamic_cast<PyroVertexBuffer*>(&buffer);
    RenderSystem* render = RenderSystem::instance;
    if (ours == nullptr || render == nullptr || quadCount == 0 ||
        firstQuad > ours->GetQuadCount() || quadCount > ours->GetQuadCount() - firstQuad)
        return 0;
    // With no current texture, no shader is applied and the stored blend codes go unused.
    if (m_texture != nullptr)
    {
        Shader& shader = m_texture->GetShader();
        shader.SetBlending(true, static_cast<std::uint32_t>(m_source),
                           static_cast<std::uint32_t>(m_destination));
        shader.Apply();
    }
    // The start index is six per quad, matching PyroVertexBuffer's index pattern; quadCount * 2
    // triangles are drawn from there.
    ours->GetIndices().SetFirstIndex(firstQuad * kQuadIndices);
    // Conversion runs at every draw because the window's effective alpha can change between
    // frames.
    ConvertVertices(*ours, m_window.GetEffectiveAlpha(), firstQuad, quadCount);
    render->DrawIndexedPrimitive(false, ours->GetIndices(), ours->GetVertices(), quadCount * 2);
    return 0;
}

void PyroDevice::ConvertVertices(PyroVertexBuffer& buffer, float windowAlpha,
                                 std::uint32_t firstQuad, std::uint32_t quadCount)
{
    VertexBuffer& vertices = buffer.GetVertices();
    // Quads are counted over the smaller of the two vertex counts, so neither the staging array
    // nor the engine vertices are overrun. A start past them returns before any lock. The default
    // quadCount of UINT32_MAX is clamped to the rest of the buffer.
    const std::uint32_t quads = std::min(buffer.GetCount(), vertices.GetCount()) / 4;
    if (firstQuad >= quads)
        return;
    quadCount = std::min(quadCount, quads - firstQuad);
    // Each alpha byte scaled once per draw rather than once per vertex.
    std::uint32_t alphaBits[256];
    // Each table entry is the alpha byte times windowAlpha, truncated, capped at 255 and shifted
    // into bits 24-31. With windowAlpha 0.5, byte 200 maps to 100 << 24 and byte 255 maps to 127
    // << 24.
    const auto scaleAlphas = [&alphaBits, windowAlpha]
    {
        for (std::uint32_t alpha = 0; alpha < 256; ++alpha)
            alphaBits[alpha] =
                std::min(static_cast<std::uint32_t>(float(alpha) * windowAlpha), 255u) << 24;
    };
    // Only the converted range is locked, so out[0] is the first vertex of quad firstQuad.
    auto* out = static_cast<EngineVertex*>(vertices.Lock(firstQuad * 4, quadCount * 4));
    // The Y-up layout has no staging copy: the kit's own vertices are scaled in place and then
    // unlocked.
    if (buffer.IsYUp())
    {
        // Scaling by 1 keeps every byte.
        if (windowAlpha != 1.0f)
        {
            scaleAlphas();
            for (EngineVertex& vertex : std::span(out, std::size_t(quadCount) * 4))
                vertex.colour = (vertex.colour & 0x00FFFFFF) | alphaBits[vertex.colour >> 24];
        }
        vertices.Unlock();
        return;
    }
    scaleAlphas();
    const std::size_t stride = buffer.GetStride();
    // Reading starts at the same quad as the locked output, four records of stride bytes per quad.
    const std::uint8_t* in = buffer.GetStaging() + std::size_t(firstQuad) * 4 * stride;
    // Field stores into slots known at compile time: a whole-record copy to a
    // computed slot ran several times slower.
    const auto corner = [&alphaBits](const std::uint8_t* kitBytes, EngineVertex& vertex)
    {
        // Field by field: a whole kit record copied out first costs a trip
        // through the stack.
        const auto field = [kitBytes]<typename T>(T& value, std::size_t offset)
        { std::memcpy(&value, kitBytes + offset, sizeof value); };
        float x, y, u, v;
        std::uint32_t colour;
        field(x, offsetof(KitVertex, x));
        field(y, offsetof(KitVertex, y));
        field(colour, offsetof(KitVertex, colour));
        field(u, offsetof(KitVertex, u));
        field(v, offsetof(KitVertex, v));
        vertex.x = x;
        // Negating y turns the kit's y-down screen space into the engine's y-up space. z and the
        // normals are set to zero because the kit gives only 2D positions.
        vertex.y = -y;
        vertex.z = 0.0f;
        vertex.nx = 0.0f;
        vertex.ny = 0.0f;
        vertex.nz = 0.0f;
        vertex.colour = (colour & 0x00FFFFFF) | alphaBits[colour >> 24];
        vertex.u = u;
        vertex.v = v;
    };
    // Pins the table to the corner order written out in the loop below, so changing one without
    // the other fails to compile.
    static_assert(kSlotOfCorner[0] == 0 && kSlotOfCorner[1] == 2 && kSlotOfCorner[2] == 3 &&
                  kSlotOfCorner[3] == 1);
    // Slot 0 holds corner 0, slot 1 corner 3, slot 2 corner 1 and slot 3 corner 2. The indices 0,
    // 1, 2 and 2, 1, 3 therefore draw kit corners (0, 3, 1) and (1, 3, 2).
    for (std::uint32_t quad = 0; quad < quadCount; ++quad, out += 4, in += 4 * stride)
    {
        corner(in, out[0]);
        corner(in + stride, out[2]);
        corner(in + 2 * stride, out[3]);
        corner(in + 3 * stride, out[1]);
    }
    vertices.Unlock();
}

int PyroDevice::DecodeImage(const void* data, std::uint32_t size, std::vector<std::uint8_t>& rgba,
                            std::uint32_t& width, std::uint32_t& height)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const std::wstring name = L"Pyro particle picture";
    try
    {
        Image image;
        bool read = false;
        // The signature picks the reader. Data with none of these signatures goes to the TGA
        // reader, since TGA files have no fixed signature.
        if (StartsWith(bytes, size, "\x89PNG", 4))
            read = ReadPng(bytes, size, name, image, true);
        else if (StartsWith(bytes, size, "\xFF\xD8", 2))
            read = ReadJpeg(bytes, size, name, image, true);
        else if (StartsWith(bytes, size, "BM", 2))
            read = ReadBmp(bytes, size, name, image, true);
        else
            read = ReadTga(bytes, size, name, image, true);
        // A failed read, or an image with no pixels, returns 1 instead of producing an empty
        // buffer.
        if (!read || image.IsEmpty() || image.GetWidth() == 0 || image.GetHeight() == 0)
            return 1;
        // Converting to 32 bits gives four bytes per pixel, the layout the output rows are copied
        // in.
        if (image.GetBitsPerPixel() != 32)
            image.ConvertTo(32);
        width = image.GetWidth();
        height = image.GetHeight();
        const std::size_t rowBytes = image.GetRowBytes();
        // The buffer is sized from the image's row bytes, so each memcpy below fills one whole
        // output row. For height 4, output row 0 takes image row 3 and output row 3 takes image
        // row 0.
        rgba.resize(rowBytes * height);
        // The engine's rows run bottom row first.
        for (std::uint32_t row = 0; row < height; ++row)
            std::memcpy(rgba.data() + row * rowBytes, image.GetRow(height - 1 - row), rowBytes);
    }
    catch (...)
    {
        // Exceptions from the readers or the conversion become the kit's failure code.
        return 1;
    }
    return 0;
}

void PyroDevice::Place(bool offsetMovement)
{
    // Tries the window's camera first, then the GUI manager's, then the default camera; the result
    // is still null when none exists.
    Camera* camera = m_window.GetCamera();
    if (camera == nullptr && GUIManager::instance != nullptr)
        camera = GUIManager::instance->GetCamera();
    if (camera == nullptr && CameraManager::instance != nullptr)
        camera = CameraManager::instance->GetDefaultCamera();
    m_model->SetCamera(camera);
    const BoundingBox local = m_model->GetLocalBox();
    // Every call resets the world box from the local box and the transform to identity, so
    // translations do not pile up from frame to frame.
    m_model->GetBox().Set(local.localMin, local.localMax);
    m_model->ResetTransform();
    if (offsetMovement)
    {
        const Vector2 position = m_window.GetAbsolutePosition();
        // With offsetMovement the quads are shifted by the window's absolute position; without it,
        // kit coordinates are used unchanged.
        m_model->MultiplyTransform(Matrix4::Translation({position.x, position.y, 0.0f}));
    }
}

} // namespace TheGame
