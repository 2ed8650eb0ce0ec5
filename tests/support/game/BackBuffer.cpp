/*
 * Reads the D3D8 device's back buffer into a BackBuffer and reads single pixels from it.
 * ReadBackBuffer fills the bytes and the size, and RgbAt then maps GUI coordinates, counted from
 * the lower left, onto the rows, which are stored from the top.
 */
#include "tests/support/game/BackBuffer.h"

#include <stdexcept>

#include "compat/d3d8/D3D8Control.h"
#include "engine/gui/GUIManager.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/ModelManager.h"

namespace TestSupport
{

std::uint32_t BackBuffer::RgbAt(int x, int y) const
{
    // The bounds are checked as signed ints, so a negative coordinate throws instead of wrapping
    // to a huge unsigned row.
    if (x < 0 || y < 0 || x >= static_cast<int>(width) || y >= static_cast<int>(height))
        throw std::runtime_error("no back buffer to read at that point");
    // The row is flipped. With a height of 768, y 0 reads stored row 767, and the byte offset is
    // (row * width + x) * 4.
    const std::uint8_t* pixel =
        &bgra[(std::size_t(height - 1 - static_cast<std::uint32_t>(y)) * width + std::size_t(x)) *
              4];
    // The bytes are stored blue, green, red, so bytes 0x10, 0x20, 0x30 give 0x302010 and alpha is
    // dropped.
    return static_cast<std::uint32_t>(pixel[2]) << 16 | static_cast<std::uint32_t>(pixel[1]) << 8 |
           pixel[0];
}

BackBuffer ReadBackBuffer(bool redraw)
{
    auto* render =
        static_cast<ZephraEngine::RenderSystem_D3D8*>(ZephraEngine::RenderSystem::instance);
    if (render == nullptr)
        throw std::runtime_error("no render system to read the back buffer of");
    if (redraw)
    {
        ZephraEngine::GUIManager::instance->Render();
        ZephraEngine::ModelManager::instance->BuildRenderLists();
        ZephraEngine::ModelManager::instance->Render();
    }
    BackBuffer buffer;
    UINT width = 0;
    UINT height = 0;
    if (compat::ReadD3D8BackBuffer(render->GetDevice(), buffer.bgra, width, height) != S_OK)
        throw std::runtime_error("the back buffer cannot be read");
    // At 1024 x 768 the read must hold at least 3,145,728 bytes, and a longer read is accepted.
    if (buffer.bgra.size() < std::size_t(width) * height * 4)
        throw std::runtime_error("the back buffer read short");
    buffer.width = width;
    buffer.height = height;
    return buffer;
}

} // namespace TestSupport
