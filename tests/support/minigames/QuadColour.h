#pragma once

// The colour a control's quad is drawn in: its first vertex's, or opaque
// white for a control without a coloured model.

#include <cstdint>
#include <cstring>

#include "engine/core/Color.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/Model.h"
#include "engine/resources/VertexBuffer.h"

namespace TestSupport
{

inline ZephraEngine::Color QuadColour(const ZephraEngine::GUIWindow& window)
{
    ZephraEngine::Model* model = window.GetModel();
    if (model == nullptr || !model->GetVertexBuffer().IsColored() ||
        model->GetVertexBuffer().GetCount() == 0)
        return {1.0f, 1.0f, 1.0f, 1.0f};
    const ZephraEngine::VertexBuffer& vertices = model->GetVertexBuffer();
    std::uint32_t packed = 0;
    std::memcpy(&packed, vertices.GetData() + ZephraEngine::VertexBuffer::kColorOffset,
                sizeof packed);
    return vertices.UnpackColor(packed);
}

} // namespace TestSupport
