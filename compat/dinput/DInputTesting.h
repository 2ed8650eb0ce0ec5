#pragma once

// Failure injection for the DirectInput stand-in, so the callers' error paths
// can run: the next count calls of one kind on one device kind answer result.

#include "compat/dinput/DInput.h"

namespace compat
{

enum class DInputCall
{
    Create,
    CreateDevice,
    SetDataFormat,
    SetCooperativeLevel,
    SetProperty,
    Acquire,
    GetDeviceState,
    GetDeviceData,
    // An event the device would buffer cannot be queued, as when memory runs
    // out; any failing result will do.
    QueueEvent,
};

enum class DInputDevice
{
    Any,
    Keyboard,
    Mouse,
};

void InjectDInputFailure(DInputCall call, DInputDevice device, HRESULT result, int count = 1);
void ClearDInputFailures();

} // namespace compat
