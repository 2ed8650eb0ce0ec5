/*
 * Locks the page buffer for the inline Write. Ends a page by unlocking it and setting the model's
 * box, either from the box kept while quads came in order or from the model's local box.
 */
#include "engine/resources/GUIQuadWriter.h"

#include "engine/core/BoundingBox.h"
#include "engine/resources/Model.h"

namespace ZephraEngine
{

GUIQuadWriter::GUIQuadWriter(Model& model) : m_model(&model)
{
    VertexBuffer& buffer = model.GetVertexBuffer();
    const std::uint32_t count = buffer.GetCount();
    m_data = static_cast<std::uint8_t*>(buffer.Lock(0, count));
    if (buffer.IsColored())
    {
        // Whole quads only: 10 vertices give 2 quads, and with the leftover 2 vertices the last
        // quad does not end the page.
        m_quadCount = count / 4;
        m_lastQuadEnds = count % 4 == 0;
    }
}

void GUIQuadWriter::EndPage(Model& model, const BoundingBox* local)
{
    model.GetVertexBuffer().Unlock();
    BoundingBox& box = model.GetBox();
    if (local != nullptr)
    {
        box.Set(local->localMin, local->localMax);
    }
    else
    {
        const BoundingBox read = model.GetLocalBox();
        box.Set(read.localMin, read.localMax);
    }
    box.boxMatrix = model.GetWorldMatrix();
    box.Update(true);
}

void GUIQuadWriter::EndInOrder()
{
    // A quad that was skipped or written out of order leaves the kept box incomplete, so the box
    // is read back from the vertices instead.
    if (!m_inOrder || m_nextQuad != m_quadCount)
    {
        EndPage(*m_model, nullptr);
        return;
    }
    // A page model's z is 0 throughout.
    BoundingBox local;
    local.Set({m_minX, m_minY, 0.0f}, {m_maxX, m_maxY, 0.0f});
    EndPage(*m_model, &local);
}

} // namespace ZephraEngine
