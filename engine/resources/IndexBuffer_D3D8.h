#pragma once

#include <cstdint>

#include "engine/resources/IndexBuffer.h"

namespace ZephraEngine
{

// The Direct3D 8 index buffer: no device buffer exists, drawing reads the
// system memory copy, so locking, unlocking and use stay the base's.
class IndexBuffer_D3D8 : public IndexBuffer
{
public:
    IndexBuffer_D3D8(bool dynamic, std::uint32_t count);
    // A copy of the source's settings, counts, first index and contents with
    // the dynamic flag given.
    IndexBuffer_D3D8(bool dynamic, const IndexBuffer& source);
    // An exact copy.
    explicit IndexBuffer_D3D8(const IndexBuffer& source);

private:
    void CopyIndices(const IndexBuffer& source);
};

} // namespace ZephraEngine
