#pragma once

#include "compat/d3d8/D3D8.h"

namespace ZephraEngine
{

// Logs a failed device call as "Direct3D Subsystem (<name>): <error text>"
// and returns false; the caller goes on either way.
bool CheckDeviceResult(const wchar_t* name, HRESULT result);

} // namespace ZephraEngine
