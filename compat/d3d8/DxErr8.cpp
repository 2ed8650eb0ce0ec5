/*
 * Maps each Direct3D 8 result code this layer returns to its constant's name as static text, and
 * gives "Unknown" for any other value.
 */
#include "compat/d3d8/DxErr8.h"

const char* DXGetErrorString8(HRESULT hr)
{
    switch (hr)
    {
    case D3D_OK:
        return "D3D_OK";
    case D3DERR_WRONGTEXTUREFORMAT:
        return "D3DERR_WRONGTEXTUREFORMAT";
    case D3DERR_UNSUPPORTEDCOLOROPERATION:
        return "D3DERR_UNSUPPORTEDCOLOROPERATION";
    case D3DERR_UNSUPPORTEDTEXTUREFILTER:
        return "D3DERR_UNSUPPORTEDTEXTUREFILTER";
    case D3DERR_DRIVERINTERNALERROR:
        return "D3DERR_DRIVERINTERNALERROR";
    case D3DERR_NOTFOUND:
        return "D3DERR_NOTFOUND";
    case D3DERR_MOREDATA:
        return "D3DERR_MOREDATA";
    case D3DERR_DEVICELOST:
        return "D3DERR_DEVICELOST";
    case D3DERR_DEVICENOTRESET:
        return "D3DERR_DEVICENOTRESET";
    case D3DERR_NOTAVAILABLE:
        return "D3DERR_NOTAVAILABLE";
    case D3DERR_OUTOFVIDEOMEMORY:
        return "D3DERR_OUTOFVIDEOMEMORY";
    case D3DERR_INVALIDDEVICE:
        return "D3DERR_INVALIDDEVICE";
    case D3DERR_INVALIDCALL:
        return "D3DERR_INVALIDCALL";
    // The unsigned literal is cast to HRESULT so it can serve as a case label in a switch on the
    // signed result type.
    case static_cast<HRESULT>(0x8007000Eu):
        return "E_OUTOFMEMORY";
    default:
        return "Unknown";
    }
}
