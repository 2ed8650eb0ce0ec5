/*
 * Makes both buffers current, then checks an indexed draw against the indices in use and the
 * vertices that exist. Any draw that would read outside them is logged and refused.
 */
#include "engine/resources/DrawBuffers.h"

#include <string>

#include "engine/core/MessageManager.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/VertexBuffer.h"

namespace ZephraEngine
{
namespace
{

// Always returns false, so callers can return its result directly.
bool Refuse(const std::wstring& reason)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Write(L"Indexed draw refused: " + reason, MESSAGE_ERROR);
    return false;
}

} // namespace

bool PrepareDrawBuffers(bool strip, std::uint32_t primitiveCount, IndexBuffer& indices,
                        VertexBuffer& vertices)
{
    vertices.Use();
    indices.Use();
    if (indices.IsRangeDirty())
        indices.UpdateRange();

    // A strip needs two more indices than triangles; a list needs three per triangle, so 10
    // triangles need 12 or 30. Using 64 bits keeps three times the largest count from overflowing.
    const std::uint64_t needed =
        strip ? std::uint64_t(primitiveCount) + 2 : std::uint64_t(primitiveCount) * 3;
    const std::uint64_t indexEnd = std::uint64_t(indices.GetFirstIndex()) + needed;
    if (indexEnd > indices.GetCount())
        return Refuse(std::to_wstring(primitiveCount) + L" triangles from index " +
                      std::to_wstring(indices.GetFirstIndex()) + L" need " +
                      std::to_wstring(needed) + L" indices, " +
                      std::to_wstring(indices.GetCount()) + L" are in use");
    // A range of 0 over indices in use means 0 to 0xFFFFFFFF wrapped around.
    std::uint64_t vertexEnd = 0;
    // With no indices in use, no vertex is reached and the check below passes. Example: a minimum
    // index of 5 with a range of 10 ends at 15. That needs at least 15 vertices, and a failure
    // reports vertex 14.
    if (indices.GetCount() != 0)
        vertexEnd =
            std::uint64_t(indices.GetMinIndex()) +
            (indices.GetVertexRange() == 0 ? std::uint64_t(1) << 32 : indices.GetVertexRange());
    if (vertexEnd > vertices.GetCount())
        return Refuse(L"indices reach vertex " + std::to_wstring(vertexEnd - 1) + L", " +
                      std::to_wstring(vertices.GetCount()) + L" vertices exist");

    return true;
}

} // namespace ZephraEngine
