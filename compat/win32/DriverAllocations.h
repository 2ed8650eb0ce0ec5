#pragma once

// While one of these lives, allocations are left out of the leak check: the
// OpenGL driver keeps memory from context and window creation that it frees
// only when it is unloaded, which happens after the check has run.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace compat
{

class DriverAllocations
{
public:
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations()
    {
        __lsan_disable();
    }
    ~DriverAllocations()
    {
        __lsan_enable();
    }
#else
    // User-provided, so a guard that does nothing is not an unused variable.
    DriverAllocations() {}
    ~DriverAllocations() {}
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

} // namespace compat
