#pragma once

// Reference counting shared by the stand-ins' objects: AddRef and Release of
// Interface, deleting the object when its last reference goes.

#include <atomic>

#include "compat/win32/Win32Types.h"

namespace compat
{

template <typename Interface>
class Counted : public Interface
{
public:
    ULONG AddRef() override { return ++m_references; }

    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
        {
            delete this;
        }
        return left;
    }

protected:
    Counted() = default;
    virtual ~Counted() = default;

private:
    std::atomic<ULONG> m_references{1};
};

} // namespace compat
