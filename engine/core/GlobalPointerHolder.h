#pragma once

// Base of every engine service: one static instance pointer per service class,
// set by whoever creates the service and read directly by all code.

namespace ZephraEngine
{

template <typename T>
class GlobalPointerHolder
{
public:
    static T* instance;

protected:
    GlobalPointerHolder() = default;
    ~GlobalPointerHolder() = default;
};

template <typename T>
T* GlobalPointerHolder<T>::instance = nullptr;

} // namespace ZephraEngine
