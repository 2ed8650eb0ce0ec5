#pragma once

// The demo's pictures, drawn in memory so the demo needs no data files.

#include <cstdint>
#include <memory>

namespace ZephraEngine
{
class Image;
}

namespace QuillmoraDemo
{

// A tileable 24-bit floor tile: a bevelled square with a faint diagonal weave.
std::unique_ptr<ZephraEngine::Image> MakeTile(std::uint32_t size);
// A white 32-bit disc whose alpha falls off smoothly from the centre.
std::unique_ptr<ZephraEngine::Image> MakeGlow(std::uint32_t size);
// A 32-bit ring running through the colour wheel, transparent elsewhere.
std::unique_ptr<ZephraEngine::Image> MakeRing(std::uint32_t size);
// A 32-bit checkered card with rounded corners and a light frame.
std::unique_ptr<ZephraEngine::Image> MakeCard(std::uint32_t size);

} // namespace QuillmoraDemo
