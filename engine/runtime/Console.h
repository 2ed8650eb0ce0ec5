#pragma once

#include "engine/core/GlobalPointerHolder.h"

namespace ZephraEngine
{

class Console : public GlobalPointerHolder<Console>
{
public:
    Console() = default;
    virtual ~Console() = default;
    void Update() {}
};

} // namespace ZephraEngine
