#pragma once

#include <cstdint>

namespace ZephraEngine
{

class IndexBuffer;
class VertexBuffer;

// Readies two buffers for an indexed draw from system memory: the vertex
// buffer's Use, then the index buffer's, and a stale index range recomputed.
// A draw of primitiveCount triangles (a list, or a strip when strip is set)
// that would read past the indices in use, or whose indices reach past the
// vertices, is refused: logged, and false returned so that nothing is drawn.
bool PrepareDrawBuffers(bool strip, std::uint32_t primitiveCount, IndexBuffer& indices,
                        VertexBuffer& vertices);

} // namespace ZephraEngine
