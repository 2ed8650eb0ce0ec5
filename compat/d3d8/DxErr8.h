#pragma once

// The DirectX error-text call for the Direct3D results the stand-in produces.

#include "compat/d3d8/D3D8.h"

// The result's name, such as "D3DERR_INVALIDCALL"; "Unknown" for others.
const char* DXGetErrorString8(HRESULT hr);
