/*
 * Reads the colour a GUI window's quad is drawn in by unpacking the packed colour of its model's
 * first vertex, and falls back to opaque white when there is no coloured vertex to read.
 */
#include "tests/support/minigames/QuadColour.h"

#include <cstdint>
#include <cstring>

#include "engine/gui/GUIWindow.h"
#include "engine/resources/Model.h"
#include "engine/resources/VertexBuffer.h"

namespace TestSupport
{

ZephraEngine::Color QuadColour(const ZephraEngine::GUIWindow& window)
{
    ZephraEngine::Model* model = window.GetModel();
    if (model == nullptr || !model->GetVertexBuffer().IsColored() ||
        model->GetVertexBuffer().GetCount() == 0)
        return {1.0f, 1.0f, 1.0f, 1.0f};
    const ZephraEngine::VertexBuffer& vertices = model->GetVertexBuffer();
    std::uint32_t packed = 0;
    // Copies the four colour bytes of the first vertex with memcpy, so no pointer cast or aligned
    // read is needed.
    std::memcpy(&packed, vertices.GetData() + ZephraEngine::VertexBuffer::kColorOffset,
                sizeof packed);
    return vertices.UnpackColor(packed);
}

} // namespace TestSupport
