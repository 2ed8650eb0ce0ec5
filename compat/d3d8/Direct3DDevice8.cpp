// The device's front end: Direct3D's state block and defaults, argument
// checks, the call log and failure injection. The OpenGL work is in
// DeviceExecutor.cpp.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "compat/d3d8/D3D8Local.h"

namespace compat
{
namespace
{

// Formats up to three unsigned values into a 96-byte buffer that snprintf truncates on overflow;
// arguments the format does not use are ignored, so callers may pass one, two or three.
std::string Format(const char* format, unsigned a, unsigned b = 0, unsigned c = 0)
{
    char text[96];
    std::snprintf(text, sizeof(text), format, a, b, c);
    return text;
}

// Prints the sixteen entries row by row as m[index / 4][index % 4] with "%g", and only the first
// has no leading comma; the identity matrix gives "[1, 0, 0, 0, 0, 1, 0, ...]".
std::string MatrixText(const D3DMATRIX& matrix)
{
    std::string text = "[";
    for (int index = 0; index < 16; ++index)
    {
        char number[32];
        std::snprintf(number, sizeof(number), index == 0 ? "%g" : ", %g",
                      static_cast<double>(matrix.m[index / 4][index % 4]));
        text += number;
    }
    return text + "]";
}

std::string ColorText(const D3DCOLORVALUE& color)
{
    char text[96];
    std::snprintf(text, sizeof(text), "(%g, %g, %g, %g)", static_cast<double>(color.r),
                  static_cast<double>(color.g), static_cast<double>(color.b),
                  static_cast<double>(color.a));
    return text;
}

D3DMATRIX IdentityMatrix()
{
    // Value-initialized, so every entry off the diagonal is zero.
    D3DMATRIX matrix{};
    matrix._11 = matrix._22 = matrix._33 = matrix._44 = 1.0f;
    return matrix;
}

// These stage states only change how a texture is sampled; SetTextureStageState stores them
// without setting m_stagesDirty.
bool IsSamplerState(D3DTEXTURESTAGESTATETYPE type)
{
    return type == D3DTSS_ADDRESSU || type == D3DTSS_ADDRESSV || type == D3DTSS_MAGFILTER ||
           type == D3DTSS_MINFILTER || type == D3DTSS_MIPFILTER || type == D3DTSS_MAXANISOTROPY ||
           type == D3DTSS_BORDERCOLOR || type == D3DTSS_MIPMAPLODBIAS || type == D3DTSS_MAXMIPLEVEL;
}

// Render states that SetRenderState sends to m_materialDirty rather than to the light or stage
// flags.
bool IsMaterialState(D3DRENDERSTATETYPE state)
{
    return state == D3DRS_COLORVERTEX || state == D3DRS_DIFFUSEMATERIALSOURCE ||
           state == D3DRS_AMBIENTMATERIALSOURCE || state == D3DRS_SPECULARMATERIALSOURCE ||
           state == D3DRS_EMISSIVEMATERIALSOURCE || state == D3DRS_SPECULARENABLE;
}

} // namespace

// Holds a reference on the parent for the device's whole life, dropped in the destructor.
// SetDefaultState reads m_parameters, so the member initializers must run first.
Direct3DDevice8::Direct3DDevice8(IDirect3D8* parent, SDL_Window* window, SDL_GLContext context,
                                 const GLFunctions& gl, const D3DCAPS8& caps,
                                 const D3DPRESENT_PARAMETERS& parameters)
    : m_parent(parent), m_window(window), m_context(context), m_gl(gl), m_caps(caps),
      m_parameters(parameters)
{
    m_parent->AddRef();
    SetDefaultState();
}

Direct3DDevice8::~Direct3DDevice8()
{
    // The context must be current: orphaning reads written levels back from OpenGL, and that has
    // to happen before the context is deleted below.
    Activate();
    for (Direct3DTexture8* texture : m_liveTextures)
    {
        // Orphan sets the texture's device to null, so its later destruction neither deletes a
        // name in the dead context nor calls Forget on this freed device.
        texture->Orphan();
    }
    m_liveTextures.clear();
    DestroyTargets();
    // The context is unbound from the window before it is deleted.
    SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_context);
    // Matches the AddRef in the constructor and is done last.
    m_parent->Release();
}

// Restores Direct3D's defaults for every piece of tracked state and sets every dirty flag, so the
// next draw resends all of it. It runs from the constructor and after each successful Reset, and
// it reads m_parameters for the depth default and the scissor. m_stencilTested is not cleared
// here.
void Direct3DDevice8::SetDefaultState()
{
    // Every render state not set below starts at zero.
    m_renderStates.fill(0);
    // Depth testing starts on only when an automatic depth-stencil buffer exists.
    m_renderStates[D3DRS_ZENABLE] = m_parameters.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    m_renderStates[D3DRS_FILLMODE] = D3DFILL_SOLID;
    m_renderStates[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    m_renderStates[D3DRS_ZWRITEENABLE] = TRUE;
    m_renderStates[D3DRS_LASTPIXEL] = TRUE;
    m_renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    m_renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    m_renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    m_renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    m_renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    m_renderStates[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    m_renderStates[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    m_renderStates[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    m_renderStates[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    m_renderStates[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
    m_renderStates[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    m_renderStates[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    m_renderStates[D3DRS_CLIPPING] = TRUE;
    m_renderStates[D3DRS_LIGHTING] = TRUE;
    m_renderStates[D3DRS_COLORVERTEX] = TRUE;
    m_renderStates[D3DRS_LOCALVIEWER] = TRUE;
    m_renderStates[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    m_renderStates[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    m_renderStates[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    m_renderStates[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    // The scissor starts as the whole back buffer; a 640x480 buffer gives {0, 0, 640, 480}.
    m_scissor = RECT{0, 0, static_cast<LONG>(m_parameters.BackBufferWidth),
                     static_cast<LONG>(m_parameters.BackBufferHeight)};

    for (DWORD stage = 0; stage < kStages; ++stage)
    {
        auto& states = m_stageStates[stage];
        states.fill(0);
        // Only stage 0 starts enabled, modulating texture by current colour; stages 1 and up start
        // disabled, so the cascade ends after stage 0.
        states[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        states[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        states[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        states[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        states[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        states[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage starts on the texture coordinate set with its own index.
        states[D3DTSS_TEXCOORDINDEX] = stage;
        states[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        states[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        states[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        states[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        states[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        states[D3DTSS_MAXANISOTROPY] = 1;
        states[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
        m_textureMatrices[stage] = IdentityMatrix();
    }
    // Bindings are dropped without any release; the textures stay in m_liveTextures.
    m_textures.fill(nullptr);
    m_view = IdentityMatrix();
    m_projection = IdentityMatrix();
    m_world = IdentityMatrix();
    std::memset(&m_material, 0, sizeof(m_material));
    // Each of the kLights slots becomes a white directional light along +z, and all start disabled
    // through m_lightEnabled.
    for (D3DLIGHT8& light : m_lights)
    {
        std::memset(&light, 0, sizeof(light));
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
        light.Direction = {0.0f, 0.0f, 1.0f};
    }
    m_lightEnabled.fill(false);
    m_fvf = 0;
    m_inScene = false;
    m_transformsDirty = m_lightsDirty = m_materialDirty = m_stagesDirty = m_fixedDirty = true;
    m_colorMaterialKnown = false;
}

HRESULT Direct3DDevice8::TestCooperativeLevel()
{
    if (Recording())
    {
        Record("TestCooperativeLevel()");
    }
    HRESULT injected = D3D_OK;
    if (TakeFailure(D3D8Call::TestCooperativeLevel, injected))
    {
        return injected;
    }
    return D3D_OK;
}

HRESULT Direct3DDevice8::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters)
{
    // A null pointer is rejected before logging, so such a call leaves no log entry.
    if (pPresentationParameters == nullptr)
    {
        return D3DERR_INVALIDCALL;
    }
    if (Recording())
    {
        Record(Format("Reset(%u, %u, %u)", pPresentationParameters->BackBufferWidth,
                      pPresentationParameters->BackBufferHeight,
                      static_cast<unsigned>(pPresentationParameters->Windowed)));
    }
    HRESULT injected = D3D_OK;
    if (TakeFailure(D3D8Call::Reset, injected))
    {
        return injected;
    }
    D3DPRESENT_PARAMETERS parameters = *pPresentationParameters;
    // A zero width or height takes both sizes from the drawable, each at least 1: 0x600 on a
    // 1280x720 drawable becomes 1280x720, so the given height is replaced too.
    if (parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0)
    {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(m_window, &width, &height);
        parameters.BackBufferWidth = static_cast<UINT>(std::max(width, 1));
        parameters.BackBufferHeight = static_cast<UINT>(std::max(height, 1));
    }
    // One back buffer is kept whatever was asked for; the adjusted values reach the caller's
    // structure only on success.
    parameters.BackBufferCount = 1;
    // The old targets are destroyed with the context current and before m_parameters changes;
    // CreateTargets then runs with the new parameters in place.
    Activate();
    DestroyTargets();
    m_parameters = parameters;
    if (!CreateTargets())
    {
        // The caller's structure is not updated and SetDefaultState does not run, but the old
        // targets were already destroyed above.
        return D3DERR_DEVICELOST;
    }
    *pPresentationParameters = parameters;
    // Must follow the assignment to m_parameters, since the depth default and the scissor come
    // from it.
    SetDefaultState();
    return D3D_OK;
}

HRESULT Direct3DDevice8::Present(const RECT* pSourceRect, const RECT* pDestRect,
                                 HWND hDestWindowOverride, const RGNDATA* pDirtyRegion)
{
    if (Recording())
    {
        Record("Present()");
    }
    // Only a present of the whole buffer to the device's own window is accepted; any rectangle,
    // window override or dirty region is rejected, after being logged.
    if (pSourceRect != nullptr || pDestRect != nullptr || hDestWindowOverride != nullptr ||
        pDirtyRegion != nullptr)
    {
        return D3DERR_INVALIDCALL;
    }
    HRESULT injected = D3D_OK;
    if (TakeFailure(D3D8Call::Present, injected))
    {
        return injected;
    }
    PresentToWindow();
    return D3D_OK;
}

HRESULT Direct3DDevice8::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage,
                                       D3DFORMAT Format, D3DPOOL Pool,
                                       IDirect3DTexture8** ppTexture)
{
    if (ppTexture == nullptr)
    {
        return D3DERR_INVALIDCALL;
    }
    *ppTexture = nullptr;
    if (Recording())
    {
        // compat::Format is spelled out because the parameter named Format hides it here; the
        // format value is appended with to_string for that reason.
        Record(compat::Format("CreateTexture(%u, %u, %u", Width, Height, Levels) + ", " +
               std::to_string(Format) + ")");
    }
    // DXT formats count only when the context reports S3TC support; otherwise only 32-bit ARGB and
    // XRGB are accepted.
    const bool formatKnown = Format == D3DFMT_A8R8G8B8 || Format == D3DFMT_X8R8G8B8 ||
                             (IsDxtFormat(Format) && ProbeGL().s3tc);
    // Only managed textures with zero usage are made, and Levels may not exceed the full chain;
    // 256x64 allows at most 9.
    if (Width == 0 || Height == 0 || Width > m_caps.MaxTextureWidth ||
        Height > m_caps.MaxTextureHeight || Usage != 0 || Pool != D3DPOOL_MANAGED || !formatKnown ||
        Levels > Direct3DTexture8::FullChainLength(Width, Height))
    {
        return D3DERR_INVALIDCALL;
    }
    HRESULT injected = D3D_OK;
    if (TakeFailure(D3D8Call::CreateTexture, injected))
    {
        return injected;
    }
    // A Levels of 0 asks for the full chain, e.g. 9 levels for 256x64.
    const UINT levels = Levels == 0 ? Direct3DTexture8::FullChainLength(Width, Height) : Levels;
    auto* texture = new Direct3DTexture8(this, Width, Height, levels, Format);
    // On failure the texture is released before it joins m_liveTextures, and the caller's pointer
    // stays null.
    if (!texture->Allocate())
    {
        texture->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    // Tracked so the destructor can orphan textures that outlive the device, and so Forget can
    // remove them.
    m_liveTextures.push_back(texture);
    *ppTexture = texture;
    return D3D_OK;
}

HRESULT Direct3DDevice8::BeginScene()
{
    if (Recording())
    {
        Record("BeginScene()");
    }
    HRESULT injected = D3D_OK;
    // Injected failures are checked before the nesting check, so an injected result wins even for
    // a nested BeginScene.
    if (TakeFailure(D3D8Call::BeginScene, injected))
    {
        return injected;
    }
    // A second BeginScene without EndScene fails; m_inScene also gates DrawIndexedPrimitiveUP.
    if (m_inScene)
    {
        return D3DERR_INVALIDCALL;
    }
    m_inScene = true;
    return D3D_OK;
}

HRESULT Direct3DDevice8::EndScene()
{
    if (Recording())
    {
        Record("EndScene()");
    }
    HRESULT injected = D3D_OK;
    if (TakeFailure(D3D8Call::EndScene, injected))
    {
        return injected;
    }
    // EndScene outside a scene fails and leaves m_inScene false.
    if (!m_inScene)
    {
        return D3DERR_INVALIDCALL;
    }
    m_inScene = false;
    return D3D_OK;
}

HRESULT Direct3DDevice8::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color,
                               float Z, DWORD Stencil)
{
    if (Recording())
    {
        char text[128];
        std::snprintf(text, sizeof(text), "Clear(%u, %u, 0x%08X, %g, %u)",
                      static_cast<unsigned>(Count), static_cast<unsigned>(Flags),
                      static_cast<unsigned>(Color), static_cast<double>(Z),
                      static_cast<unsigned>(Stencil));
        Record(text);
    }
    // Z clears need the automatic depth buffer; there is no other depth target.
    const bool hasDepth = m_parameters.EnableAutoDepthStencil != FALSE;
    // Rejects a count without rectangles, any flag bit besides target, Z buffer and stencil (1, 2,
    // 4), a Z clear with no depth buffer, and a stencil clear when the depth format has no stencil
    // bits.
    if ((Count != 0 && pRects == nullptr) || (Flags & ~7u) != 0 ||
        ((Flags & D3DCLEAR_ZBUFFER) != 0 && !hasDepth) ||
        ((Flags & D3DCLEAR_STENCIL) != 0 && !FormatHasStencil()))
    {
        return D3DERR_INVALIDCALL;
    }
    HRESULT injected = D3D_OK;
    if (TakeFailure(D3D8Call::Clear, injected))
    {
        return injected;
    }
    ClearTargets(Count, pRects, Flags, Color, Z, Stencil);
    return D3D_OK;
}

bool Direct3DDevice8::FormatHasStencil() const
{
    const D3DFORMAT depth = m_parameters.AutoDepthStencilFormat;
    // Only D24S8, D15S1 and D24X4S4 count as holding stencil, and only when the automatic buffer
    // is enabled.
    return m_parameters.EnableAutoDepthStencil != FALSE &&
           (depth == D3DFMT_D24S8 || depth == D3DFMT_D15S1 || depth == D3DFMT_D24X4S4);
}

HRESULT Direct3DDevice8::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix)
{
    if (pMatrix == nullptr)
    {
        return D3DERR_INVALIDCALL;
    }
    if (Recording())
    {
        Record("SetTransform(" + std::to_string(State) + ", " + MatrixText(*pMatrix) + ")");
    }
    // Each accepted matrix is copied and only the matching dirty flags are set; a view change also
    // marks the lights dirty so they are sent again with the new view.
    if (State == D3DTS_VIEW)
    {
        m_view = *pMatrix;
        m_transformsDirty = true;
        m_lightsDirty = true;
    }
    else if (State == D3DTS_PROJECTION)
    {
        m_projection = *pMatrix;
        m_transformsDirty = true;
    }
    else if (State == D3DTS_WORLD)
    {
        m_world = *pMatrix;
        m_transformsDirty = true;
    }
    else if (State >= D3DTS_TEXTURE0 && State <= D3DTS_TEXTURE7)
    {
        // D3DTS_TEXTURE0 to D3DTS_TEXTURE7 map to slots 0 to 7; any other state, such as a world
        // matrix other than D3DTS_WORLD, is rejected after logging.
        m_textureMatrices[State - D3DTS_TEXTURE0] = *pMatrix;
        m_stagesDirty = true;
    }
    else
    {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT Direct3DDevice8::SetMaterial(const D3DMATERIAL8* pMaterial)
{
    if (pMaterial == nullptr)
    {
        return D3DERR_INVALIDCALL;
    }
    if (Recording())
    {
        char power[32];
        std::snprintf(power, sizeof(power), "%g", static_cast<double>(pMaterial->Power));
        Record("SetMaterial(" + ColorText(pMaterial->Diffuse) + ", " +
               ColorText(pMaterial->Ambient) + ", " + ColorText(pMaterial->Specular) + ", " +
               ColorText(pMaterial->Emissive) + ", " + power + ")");
    }
    // The material is copied whole with no check of its values.
    m_material = *pMaterial;
    m_materialDirty = true;
    return D3D_OK;
}

HRESULT Direct3DDevice8::SetLight(DWORD Index, const D3DLIGHT8* pLight)
{
    // Only point, spot and directional types are accepted; anything else fails before logging.
    if (pLight == nullptr || pLight->Type < D3DLIGHT_POINT || pLight->Type > D3DLIGHT_DIRECTIONAL)
    {
        return D3DERR_INVALIDCALL;
    }
    if (Recording())
    {
        const D3DLIGHT8& light = *pLight;
        char numbers[256];
        std::snprintf(
            numbers, sizeof(numbers), "(%g, %g, %g), (%g, %g, %g), %g, %g, %g, %g, %g, %g, %g",
            static_cast<double>(light.Position.x), static_cast<double>(light.Position.y),
            static_cast<double>(light.Position.z), static_cast<double>(light.Direction.x),
            static_cast<double>(light.Direction.y), static_cast<double>(light.Direction.z),
            static_cast<double>(light.Range), static_cast<double>(light.Falloff),
            static_cast<double>(light.Attenuation0), static_cast<double>(light.Attenuation1),
            static_cast<double>(light.Attenuation2), static_cast<double>(light.Theta),
            static_cast<double>(light.Phi));
        Record(Format("SetLight(%u, %u, ", Index, light.Type) + ColorText(light.Diffuse) + ", " +
               ColorText(light.Specular) + ", " + ColorText(light.Ambient) + ", " + numbers + ")");
    }
    // Lights beyond what OpenGL holds are accepted and kept off.
    if (Index < kLights)
    {
        m_lights[Index] = *pLight;
        m_lightsDirty = true;
    }
    return D3D_OK;
}

HRESULT Direct3DDevice8::LightEnable(DWORD Index, BOOL Enable)
{
    if (Recording())
    {
        Record(Format("LightEnable(%u, %u)", Index, static_cast<unsigned>(Enable)));
    }
    // Indices at or beyond kLights succeed and change nothing; any nonzero Enable counts as on.
    if (Index < kLights)
    {
        m_lightEnabled[Index] = Enable != FALSE;
        m_lightsDirty = true;
    }
    return D3D_OK;
}

HRESULT Direct3DDevice8::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    if (Recording())
    {
        Record(Format("SetRenderState(%u, %u)", State, Value));
    }
    // States past the array fail only after they were logged.
    if (State >= kRenderStates)
    {
        return D3DERR_INVALIDCALL;
    }
    m_renderStates[State] = Value;
    // Latches: once stencil has been enabled this stays true even if it is disabled later.
    m_stencilTested = m_stencilTested || (State == D3DRS_STENCILENABLE && Value != 0);
    // Ambient, local viewer and lighting mark the lights, material states the material, the
    // texture factor the stages; every accepted state also sets m_fixedDirty.
    if (State == D3DRS_AMBIENT || State == D3DRS_LOCALVIEWER || State == D3DRS_LIGHTING)
    {
        m_lightsDirty = true;
    }
    else if (IsMaterialState(State))
    {
        m_materialDirty = true;
    }
    else if (State == D3DRS_TEXTUREFACTOR)
    {
        m_stagesDirty = true;
    }
    m_fixedDirty = true;
    return D3D_OK;
}

HRESULT Direct3DDevice8::SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture)
{
    if (Recording())
    {
        // A texture is named in the log by its serial number.
        const auto* texture = static_cast<Direct3DTexture8*>(pTexture);
        Record("SetTexture(" + std::to_string(Stage) + ", " +
               (texture != nullptr ? "texture " + std::to_string(texture->Serial()) : "null") +
               ")");
    }
    if (Stage >= kStages)
    {
        return D3DERR_INVALIDCALL;
    }
    auto* texture = static_cast<Direct3DTexture8*>(pTexture);
    // Every texture handed out is a Direct3DTexture8, so the cast holds; one from another device
    // is rejected. Bindings take no reference, and Forget clears them when the texture is
    // destroyed.
    if (texture != nullptr && texture->Device() != this)
    {
        return D3DERR_INVALIDCALL;
    }
    // Rebinding the texture already bound does not mark the stages dirty.
    if (m_textures[Stage] != texture)
    {
        m_textures[Stage] = texture;
        m_stagesDirty = true;
    }
    return D3D_OK;
}

HRESULT Direct3DDevice8::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                              DWORD Value)
{
    if (Recording())
    {
        Record(Format("SetTextureStageState(%u, %u, %u)", Stage, Type, Value));
    }
    if (Stage >= kStages || Type >= kStageStates)
    {
        return D3DERR_INVALIDCALL;
    }
    m_stageStates[Stage][Type] = Value;
    // Sampler states are only stored; every other stage state marks the stages dirty.
    if (!IsSamplerState(Type))
    {
        m_stagesDirty = true;
    }
    return D3D_OK;
}

HRESULT Direct3DDevice8::SetVertexShader(DWORD Handle)
{
    if (Recording())
    {
        Record(Format("SetVertexShader(0x%X)", Handle));
    }
    // Only fixed-function formats built on untransformed positions.
    const DWORD known =
        D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK;
    // Only FVF codes are accepted: a position is required, any bit outside the known set (such as
    // XYZRHW) fails, and the four-bit texture count may be at most 8. XYZ|NORMAL|TEX1, 0x112,
    // passes.
    if ((Handle & ~known) != 0 || (Handle & D3DFVF_XYZ) == 0 ||
        ((Handle & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT) > 8)
    {
        return D3DERR_INVALIDCALL;
    }
    // Setting the same code again marks nothing; a new code marks the material dirty.
    if (Handle != m_fvf)
    {
        m_fvf = Handle;
        m_materialDirty = true;
    }
    return D3D_OK;
}

HRESULT Direct3DDevice8::SetScissorRect(const RECT* pRect)
{
    // Inverted rectangles fail before logging; empty ones such as left == right are accepted, and
    // nothing is clipped to the back buffer.
    if (pRect == nullptr || pRect->left > pRect->right || pRect->top > pRect->bottom)
    {
        return D3DERR_INVALIDCALL;
    }
    if (Recording())
    {
        Record("SetScissorRect(" + std::to_string(pRect->left) + ", " + std::to_string(pRect->top) +
               ", " + std::to_string(pRect->right) + ", " + std::to_string(pRect->bottom) + ")");
    }
    m_scissor = *pRect;
    m_fixedDirty = true;
    return D3D_OK;
}

HRESULT Direct3DDevice8::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex,
                                                UINT NumVertexIndices, UINT PrimitiveCount,
                                                const void* pIndexData, D3DFORMAT IndexDataFormat,
                                                const void* pVertexStreamZeroData,
                                                UINT VertexStreamZeroStride)
{
    if (Recording())
    {
        char text[160];
        std::snprintf(text, sizeof(text), "DrawIndexedPrimitiveUP(%u, %u, %u, %u, %u, %u)",
                      static_cast<unsigned>(PrimitiveType), MinVertexIndex, NumVertexIndices,
                      PrimitiveCount, static_cast<unsigned>(IndexDataFormat),
                      VertexStreamZeroStride);
        Record(text);
    }
    // The stride may exceed the FVF's size but not fall below it; with m_fvf 0 the size is 0 and
    // the m_fvf check below rejects the call.
    const UINT vertexSize = VertexSize(m_fvf);
    // Only triangle lists and strips with 16- or 32-bit indices, a set FVF and an open scene are
    // drawn.
    if ((PrimitiveType != D3DPT_TRIANGLELIST && PrimitiveType != D3DPT_TRIANGLESTRIP) ||
        pIndexData == nullptr || pVertexStreamZeroData == nullptr ||
        (IndexDataFormat != D3DFMT_INDEX16 && IndexDataFormat != D3DFMT_INDEX32) || m_fvf == 0 ||
        VertexStreamZeroStride < vertexSize || !m_inScene)
    {
        return D3DERR_INVALIDCALL;
    }
    // Zero counts succeed without drawing, but only after every check above passed.
    if (PrimitiveCount == 0 || NumVertexIndices == 0)
    {
        return D3D_OK;
    }
    DrawIndexed(PrimitiveType, MinVertexIndex, NumVertexIndices, PrimitiveCount, pIndexData,
                IndexDataFormat, pVertexStreamZeroData, VertexStreamZeroStride);
    return D3D_OK;
}

// Called from the texture's destructor: every stage still bound to it is cleared, possibly
// several, and it leaves the live list; an unknown texture changes nothing.
void Direct3DDevice8::Forget(Direct3DTexture8* texture)
{
    for (Direct3DTexture8*& bound : m_textures)
    {
        if (bound == texture)
        {
            bound = nullptr;
            m_stagesDirty = true;
        }
    }
    m_liveTextures.erase(std::remove(m_liveTextures.begin(), m_liveTextures.end(), texture),
                         m_liveTextures.end());
}

// Sums bytes per vertex from the FVF bits, two floats per texture set; XYZ|NORMAL|DIFFUSE with two
// sets is 12 + 12 + 4 + 16 = 44.
UINT Direct3DDevice8::VertexSize(DWORD fvf)
{
    UINT size = 0;
    if ((fvf & D3DFVF_XYZ) != 0)
    {
        size += 12;
    }
    if ((fvf & D3DFVF_NORMAL) != 0)
    {
        size += 12;
    }
    if ((fvf & D3DFVF_DIFFUSE) != 0)
    {
        size += 4;
    }
    if ((fvf & D3DFVF_SPECULAR) != 0)
    {
        size += 4;
    }
    size += 8 * ((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    return size;
}

} // namespace compat
