#pragma once

#include <vector>

namespace ZephraEngine
{

// Frees every record the vector holds, in order, then empties the vector.
template <typename T>
void DeletePointers(std::vector<T*>& pointers)
{
    for (T* pointer : pointers)
        delete pointer;
    pointers.clear();
}

} // namespace ZephraEngine
