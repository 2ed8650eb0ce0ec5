/*
 * Builds the Direct3D 8 index buffer entirely on the base's system-memory storage. The copying
 * constructors take the base's settings, which arrive over zeroed storage, and then copy the
 * source's index bytes in through Lock and Unlock.
 */
#include "engine/resources/IndexBuffer_D3D8.h"

#include <cstring>

namespace ZephraEngine
{

IndexBuffer_D3D8::IndexBuffer_D3D8(bool dynamic, std::uint32_t count) : IndexBuffer(count, dynamic)
{
}

IndexBuffer_D3D8::IndexBuffer_D3D8(bool dynamic, const IndexBuffer& source) : IndexBuffer(source)
{
    SetDynamic(dynamic);
    CopyIndices(source);
}

IndexBuffer_D3D8::IndexBuffer_D3D8(const IndexBuffer& source) : IndexBuffer(source)
{
    CopyIndices(source);
}

void IndexBuffer_D3D8::CopyIndices(const IndexBuffer& source)
{
    // The whole capacity is copied, not just the count, and the Lock marks the copy's range stale.
    void* data = Lock(0, GetCapacity());
    if (GetCapacity() != 0)
        std::memcpy(data, source.GetData(), std::size_t(GetCapacity()) * GetIndexSize());
    Unlock();
}

} // namespace ZephraEngine
