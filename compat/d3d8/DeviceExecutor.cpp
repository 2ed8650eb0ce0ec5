// The device's executor: Direct3D 8 fixed-function state and drawing mapped
// onto OpenGL 2.1 compatibility. The scene is drawn upside down into a
// framebuffer object, with a projection fix-up that moves Direct3D's clip
// space (0 <= z <= w, pixel centres on integers) onto OpenGL's, so texels
// drawn 1:1 land exactly; Present flips it back while copying to the window.

#include <algorithm>
#include <cstring>

#include "compat/d3d8/D3D8Local.h"
#include "compat/win32/DriverAllocations.h"
#include "compat/win32/HostedFrameLocal.h"
#include "compat/win32/WindowRecordLocal.h"

namespace compat
{
namespace
{

// Each Direct3D blend factor the executor supports has an OpenGL counterpart with the same
// meaning. Any value not listed, including the both-alpha shorthand factors, becomes GL_ZERO.
GLenum BlendFactor(DWORD blend)
{
    switch (blend)
    {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ZERO;
    }
}

// D3DCMP_NEVER ... ALWAYS are in OpenGL's order.
GLenum CompareFunction(DWORD function)
{
    // Values one to eight map by offset. For example, D3DCMP_LESS, one past NEVER, gives GL_NEVER
    // + 1, which is GL_LESS. Anything outside the range, zero included, passes every test as
    // GL_ALWAYS.
    return function >= D3DCMP_NEVER && function <= D3DCMP_ALWAYS
               ? static_cast<GLenum>(GL_NEVER + (function - D3DCMP_NEVER))
               : GL_ALWAYS;
}

GLenum StencilOperation(DWORD operation)
{
    // Direct3D's saturating increment and decrement clamp, like OpenGL's GL_INCR and GL_DECR. The
    // plain INCR and DECR wrap around, so they need the _WRAP forms. Unknown operations keep the
    // stored value.
    switch (operation)
    {
    case D3DSTENCILOP_ZERO:
        return GL_ZERO;
    case D3DSTENCILOP_REPLACE:
        return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT:
        return GL_INCR;
    case D3DSTENCILOP_DECRSAT:
        return GL_DECR;
    case D3DSTENCILOP_INVERT:
        return GL_INVERT;
    case D3DSTENCILOP_INCR:
        return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

GLenum AddressMode(DWORD address)
{
    // Mirror and clamp are the only modes mapped on purpose. Every other address mode, wrap
    // included, repeats.
    switch (address)
    {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    // Clamp to edge: OpenGL's GL_CLAMP would blend the border colour in.
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

// One combiner input: where the value comes from and which part of it (colour, alpha or their
// complements) is read.
struct CombineArgument
{
    GLenum source;
    GLenum operand;
};

CombineArgument Argument(DWORD argument, bool alpha)
{
    // Without a recognised selector the argument reads the previous unit's result. On unit 0
    // OpenGL treats that as the primary (vertex or lit) colour.
    CombineArgument result{GL_PREVIOUS, static_cast<GLenum>(alpha ? GL_SRC_ALPHA : GL_SRC_COLOR)};
    // The low four bits pick the source. The bits above are modifier flags, read below.
    switch (argument & 0xF)
    {
    case D3DTA_DIFFUSE:
        result.source = GL_PRIMARY_COLOR;
        break;
    case D3DTA_TEXTURE:
        result.source = GL_TEXTURE;
        break;
    case 3: // texture factor
        // GL_CONSTANT reads the texture environment colour, which ApplyStages loads from
        // D3DRS_TEXTUREFACTOR.
        result.source = GL_CONSTANT;
        break;
    default:
        result.source = GL_PREVIOUS;
        break;
    }
    const bool complement = (argument & 0x10) != 0;
    const bool replicateAlpha = (argument & 0x20) != 0;
    // The alpha channel can only take alpha operands, so replicating alpha and complementing
    // reduce to choosing between SRC_ALPHA and ONE_MINUS_SRC_ALPHA.
    if (alpha || replicateAlpha)
    {
        result.operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    }
    else
    {
        result.operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
    }
    return result;
}

// One combiner channel (colour or alpha) of a stage.
void SetCombiner(bool alpha, DWORD operation, DWORD argument1, DWORD argument2)
{
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum source0 = alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB;
    const GLenum source1 = alpha ? GL_SOURCE1_ALPHA : GL_SOURCE1_RGB;
    const GLenum operand0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB;
    const GLenum operand1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
    const GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
    // Any operation not listed below multiplies the two arguments at scale 1.
    GLenum mode = GL_MODULATE;
    GLfloat factor = 1.0f;
    // Both arguments are resolved before the switch, so SELECTARG2 can copy the second into slot 0
    // and use REPLACE, which reads only slot 0.
    CombineArgument first = Argument(argument1, alpha);
    CombineArgument second = Argument(argument2, alpha);
    switch (operation)
    {
    case D3DTOP_DISABLE: // alpha only: pass the previous stage's alpha through
        mode = GL_REPLACE;
        // Alpha from the previous unit is taken whatever argument1 says, so a disabled alpha stage
        // is transparent to the chain.
        first = {GL_PREVIOUS, GL_SRC_ALPHA};
        break;
    case D3DTOP_SELECTARG1:
        mode = GL_REPLACE;
        break;
    case D3DTOP_SELECTARG2:
        mode = GL_REPLACE;
        first = second;
        break;
    case D3DTOP_MODULATE2X:
        // OpenGL's combiner scale accepts only 1, 2 or 4, which matches the MODULATE, MODULATE2X
        // and MODULATE4X factors exactly.
        factor = 2.0f;
        break;
    case D3DTOP_MODULATE4X:
        factor = 4.0f;
        break;
    case D3DTOP_ADD:
        mode = GL_ADD;
        break;
    default:
        break;
    }
    // These settings apply to the currently active texture unit. The caller must have selected the
    // unit first, as ApplyStages does.
    glTexEnvi(GL_TEXTURE_ENV, combine, static_cast<GLint>(mode));
    glTexEnvi(GL_TEXTURE_ENV, source0, static_cast<GLint>(first.source));
    glTexEnvi(GL_TEXTURE_ENV, operand0, static_cast<GLint>(first.operand));
    glTexEnvi(GL_TEXTURE_ENV, source1, static_cast<GLint>(second.source));
    glTexEnvi(GL_TEXTURE_ENV, operand1, static_cast<GLint>(second.operand));
    glTexEnvf(GL_TEXTURE_ENV, scale, factor);
}

void SetCapability(GLenum capability, bool enabled)
{
    if (enabled)
    {
        glEnable(capability);
    }
    else
    {
        glDisable(capability);
    }
}

void UnpackColor(DWORD color, GLfloat out[4])
{
    // D3DCOLOR packs ARGB with blue in the low byte. For example, 0x80FF0000 unpacks to red 1,
    // green 0, blue 0 and alpha 128/255 (about 0.502).
    out[0] = static_cast<GLfloat>((color >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<GLfloat>((color >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<GLfloat>(color & 0xFF) / 255.0f;
    out[3] = static_cast<GLfloat>((color >> 24) & 0xFF) / 255.0f;
}

} // namespace

void Direct3DDevice8::Activate()
{
    // The context switch happens only when another context (or none) is current, so repeated calls
    // from the draw path cost one query.
    if (SDL_GL_GetCurrentContext() != m_context)
    {
        DriverAllocations driver;
        SDL_GL_MakeCurrent(m_window, m_context);
    }
}

bool Direct3DDevice8::CreateTargets()
{
    Activate();
    // The sizes are cached before anything else, because ApplyInitialGLState's viewport and later
    // transforms and scissor clamps read them.
    m_width = m_parameters.BackBufferWidth;
    m_height = m_parameters.BackBufferHeight;
    // An X8R8G8B8 or R5G6B5 back buffer has no alpha: destination alpha reads 1.
    const GLenum colorFormat =
        m_parameters.BackBufferFormat == D3DFMT_A8R8G8B8 ? GL_RGBA8 : GL_RGB8;
    // A renderbuffer-backed colour target rather than a texture: it is only drawn into, read back
    // and blitted, never sampled.
    m_gl.GenRenderbuffers(1, &m_colorBuffer);
    m_gl.BindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
    m_gl.RenderbufferStorage(GL_RENDERBUFFER, colorFormat, static_cast<GLsizei>(m_width),
                             static_cast<GLsizei>(m_height));
    // One packed depth-stencil buffer serves both attachments. The stencil bits therefore always
    // exist, whatever depth format the game asked for.
    m_gl.GenRenderbuffers(1, &m_depthBuffer);
    m_gl.BindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
    m_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(m_width),
                             static_cast<GLsizei>(m_height));
    m_gl.GenFramebuffers(1, &m_framebuffer);
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    m_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 m_colorBuffer);
    m_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                 m_depthBuffer);
    m_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                 m_depthBuffer);
    // On failure the objects already generated keep their names. DestroyTargets deletes whichever
    // are non-zero.
    if (m_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        return false;
    }
    const UINT interval = m_parameters.FullScreen_PresentationInterval;
    // The default interval waits for the display too, so a windowed game does
    // not spin the processor; immediate presentation does not wait.
    SDL_GL_SetSwapInterval(interval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    // The state setup comes last, once the framebuffer is bound and the size is known. The
    // framebuffer stays bound, so every later draw and clear lands in it.
    ApplyInitialGLState();
    return true;
}

void Direct3DDevice8::DestroyTargets()
{
    // The framebuffer is unbound before it is deleted, so the default framebuffer is what stays
    // bound.
    if (m_framebuffer != 0)
    {
        m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        m_gl.DeleteFramebuffers(1, &m_framebuffer);
    }
    if (m_colorBuffer != 0)
    {
        m_gl.DeleteRenderbuffers(1, &m_colorBuffer);
    }
    if (m_depthBuffer != 0)
    {
        m_gl.DeleteRenderbuffers(1, &m_depthBuffer);
    }
    // Zeroing the names makes a second call a no-op and lets CreateTargets start afresh.
    m_framebuffer = m_colorBuffer = m_depthBuffer = 0;
}

void Direct3DDevice8::ApplyInitialGLState()
{
    // The viewport covers the whole back buffer. The half-pixel and depth remapping are done in
    // the projection fix-up, not here.
    glViewport(0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height));
    glDepthRange(0.0, 1.0);
    glFrontFace(GL_CCW);
    glDisable(GL_FOG);
    // An alignment of 1 lets texture uploads and glReadPixels use tightly packed rows of any
    // width. ReadBackBuffer's buffer size relies on it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    const GLfloat zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (DWORD light = 0; light < kLights; ++light)
    {
        // OpenGL's first light starts with white diffuse and specular. Zeroing them gives every
        // light the same empty starting point until ApplyLights writes it.
        glLightfv(GL_LIGHT0 + light, GL_DIFFUSE, zero);
        glLightfv(GL_LIGHT0 + light, GL_SPECULAR, zero);
        glDisable(GL_LIGHT0 + light);
    }
    for (DWORD unit = 0; unit < m_caps.MaxSimultaneousTextures; ++unit)
    {
        m_gl.ActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
        // Every unit uses the combine environment, because SetCombiner only writes combine
        // parameters.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        m_gl.ClientActiveTexture(GL_TEXTURE0 + unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    m_gl.ActiveTexture(GL_TEXTURE0);
    m_gl.ClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_VERTEX_ARRAY);
    // These caches must match the OpenGL state just forced. The dirty flags make the next
    // FlushState resend everything else.
    m_unitEnabled.fill(false);
    m_texCoordArrays.fill(false);
    m_colorMaterialKnown = false;
    m_transformsDirty = m_lightsDirty = m_materialDirty = m_stagesDirty = m_fixedDirty = true;
}

void Direct3DDevice8::ApplyBlendDepthStencilCull()
{
    const auto& rs = m_renderStates;
    // GL_BLEND set here is the state's own value. DrawIndexed may later turn it off for draws it
    // proves opaque.
    SetCapability(GL_BLEND, rs[D3DRS_ALPHABLENDENABLE] != 0);
    glBlendFunc(BlendFactor(rs[D3DRS_SRCBLEND]), BlendFactor(rs[D3DRS_DESTBLEND]));
    // Depth testing needs both the render state and an automatic depth buffer. Without the latter
    // the device was created as having none, even though the packed buffer exists.
    SetCapability(GL_DEPTH_TEST, rs[D3DRS_ZENABLE] != 0 && m_parameters.EnableAutoDepthStencil);
    glDepthFunc(CompareFunction(rs[D3DRS_ZFUNC]));
    glDepthMask(rs[D3DRS_ZWRITEENABLE] != 0 ? GL_TRUE : GL_FALSE);
    SetCapability(GL_STENCIL_TEST, rs[D3DRS_STENCILENABLE] != 0);
    glStencilFunc(CompareFunction(rs[D3DRS_STENCILFUNC]),
                  static_cast<GLint>(rs[D3DRS_STENCILREF] & 0xFF), rs[D3DRS_STENCILMASK]);
    glStencilOp(StencilOperation(rs[D3DRS_STENCILFAIL]), StencilOperation(rs[D3DRS_STENCILZFAIL]),
                StencilOperation(rs[D3DRS_STENCILPASS]));
    glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
    // Clears change the depth and stencil masks, so every state push rewrites the masks from the
    // state block.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Rendering is upside down, which turns Direct3D's clockwise into
    // OpenGL's counter-clockwise.
    const DWORD cull = rs[D3DRS_CULLMODE];
    // Culling is on only for the two culling modes. Any other value draws both faces.
    SetCapability(GL_CULL_FACE, cull == D3DCULL_CW || cull == D3DCULL_CCW);
    glCullFace(cull == D3DCULL_CW ? GL_FRONT : GL_BACK);
    SetCapability(GL_ALPHA_TEST, rs[D3DRS_ALPHATESTENABLE] != 0);
    glAlphaFunc(CompareFunction(rs[D3DRS_ALPHAFUNC]),
                static_cast<GLfloat>(rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
    SetCapability(GL_DITHER, rs[D3DRS_DITHERENABLE] != 0);
    glShadeModel(rs[D3DRS_SHADEMODE] == 1 ? GL_FLAT : GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == 1   ? GL_POINT
                                     : rs[D3DRS_FILLMODE] == 2 ? GL_LINE
                                                               : GL_FILL);
    SetCapability(GL_NORMALIZE, rs[D3DRS_NORMALIZENORMALS] != 0);
    // Rows are stored top first, like Direct3D's, so the rectangle needs no
    // flip.
    SetCapability(GL_SCISSOR_TEST, rs[D3DRS_SCISSORTESTENABLE] != 0);
    // The scissor rectangle is clamped to the back buffer, and right and bottom never fall below
    // left and top. For example, a 640-wide buffer with left -10 and right 5000 gives x 0 and
    // width 640.
    const LONG left = std::clamp<LONG>(m_scissor.left, 0, static_cast<LONG>(m_width));
    const LONG top = std::clamp<LONG>(m_scissor.top, 0, static_cast<LONG>(m_height));
    const LONG right = std::clamp<LONG>(m_scissor.right, left, static_cast<LONG>(m_width));
    const LONG bottom = std::clamp<LONG>(m_scissor.bottom, top, static_cast<LONG>(m_height));
    glScissor(left, top, right - left, bottom - top);
}

void Direct3DDevice8::ApplyTransforms()
{
    // Direct3D's row-vector matrices are OpenGL's column-vector matrices
    // transposed, which is the same array; only the fix-up is added in front.
    const GLfloat w = 1.0f / static_cast<GLfloat>(m_width);
    const GLfloat h = 1.0f / static_cast<GLfloat>(m_height);
    // Column-major: x' = x + w·W, y' = -y + h·W, z' = 2z - W, W' = W. Flipping y draws upside
    // down, and 2z - W maps Direct3D's 0..W depth onto OpenGL's -W..W.
    const GLfloat fix[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, w, h, -1, 1};
    glMatrixMode(GL_PROJECTION);
    // The fix-up is loaded first and the projection multiplied after, so the fix-up acts on the
    // projection's output.
    glLoadMatrixf(fix);
    glMultMatrixf(&m_projection.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    // The view is loaded first and then world is multiplied in. In OpenGL's column-vector order
    // this is Direct3D's world times view.
    glLoadMatrixf(&m_view.m[0][0]);
    glMultMatrixf(&m_world.m[0][0]);
}

void Direct3DDevice8::ApplyLights()
{
    const auto& rs = m_renderStates;
    SetCapability(GL_LIGHTING, rs[D3DRS_LIGHTING] != 0);
    GLfloat ambient[4];
    UnpackColor(rs[D3DRS_AMBIENT], ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, rs[D3DRS_LOCALVIEWER] != 0 ? GL_TRUE : GL_FALSE);
    // Direct3D lights live in world space: specify them under the view alone.
    glMatrixMode(GL_MODELVIEW);
    // The modelview set by ApplyTransforms is saved and restored. FlushState runs transforms
    // before lights and relies on that order.
    glPushMatrix();
    // OpenGL transforms light positions and directions by the modelview at the moment they are
    // given, so loading only the view stores them in eye space as Direct3D intends.
    glLoadMatrixf(&m_view.m[0][0]);
    for (DWORD index = 0; index < kLights; ++index)
    {
        const GLenum light = GL_LIGHT0 + index;
        // Disabled slots are switched off in OpenGL every pass, so a light turned off since the
        // last flush stops lighting.
        if (!m_lightEnabled[index])
        {
            glDisable(light);
            continue;
        }
        const D3DLIGHT8& source = m_lights[index];
        glEnable(light);
        glLightfv(light, GL_AMBIENT, &source.Ambient.r);
        glLightfv(light, GL_DIFFUSE, &source.Diffuse.r);
        glLightfv(light, GL_SPECULAR, &source.Specular.r);
        if (source.Type == D3DLIGHT_DIRECTIONAL)
        {
            // OpenGL points at the light; Direct3D gives where the light goes.
            const GLfloat position[4] = {-source.Direction.x, -source.Direction.y,
                                         -source.Direction.z, 0.0f};
            glLightfv(light, GL_POSITION, position);
            // A cutoff of 180 and constant attenuation undo whatever a spot or point light left in
            // the same OpenGL light earlier.
            glLightf(light, GL_SPOT_CUTOFF, 180.0f);
            glLightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
            glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
            glLightf(light, GL_QUADRATIC_ATTENUATION, 0.0f);
            continue;
        }
        const GLfloat position[4] = {source.Position.x, source.Position.y, source.Position.z, 1.0f};
        glLightfv(light, GL_POSITION, position);
        glLightf(light, GL_CONSTANT_ATTENUATION, source.Attenuation0);
        glLightf(light, GL_LINEAR_ATTENUATION, source.Attenuation1);
        glLightf(light, GL_QUADRATIC_ATTENUATION, source.Attenuation2);
        if (source.Type == D3DLIGHT_SPOT)
        {
            glLightfv(light, GL_SPOT_DIRECTION, &source.Direction.x);
            // Phi is Direct3D's full outer cone angle in radians. OpenGL wants the half angle in
            // degrees. For example, Phi 1.5708 gives 45. Clamping keeps the result in OpenGL's
            // 0..90 range.
            const GLfloat cutoff = std::clamp(source.Phi * 0.5f * 57.2957795f, 0.0f, 90.0f);
            glLightf(light, GL_SPOT_CUTOFF, cutoff);
            glLightf(light, GL_SPOT_EXPONENT, 0.0f);
        }
        else
        {
            // Non-spot lights reset the cutoff so a light that was a spot before does not stay a
            // cone.
            glLightf(light, GL_SPOT_CUTOFF, 180.0f);
        }
    }
    glPopMatrix();
}

void Direct3DDevice8::ApplyMaterial()
{
    const auto& rs = m_renderStates;
    // The vertex colour can drive the material only when colour-vertex is on and the vertex format
    // actually carries a diffuse colour.
    const bool vertexColor = rs[D3DRS_COLORVERTEX] != 0 && (m_fvf & D3DFVF_DIFFUSE) != 0;
    const bool diffuse = vertexColor && rs[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
    const bool ambient = vertexColor && rs[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
    const bool emissive = vertexColor && rs[D3DRS_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1;
    GLenum mode = 0;
    // OpenGL tracks a single material property from the vertex colour, so one choice wins: diffuse
    // and ambient together, then diffuse, then ambient, then emissive. For example, diffuse and
    // emissive from COLOR1 track diffuse only.
    if (diffuse && ambient)
    {
        mode = GL_AMBIENT_AND_DIFFUSE;
    }
    else if (diffuse)
    {
        mode = GL_DIFFUSE;
    }
    else if (ambient)
    {
        mode = GL_AMBIENT;
    }
    else if (emissive)
    {
        mode = GL_EMISSION;
    }
    // Colour tracking overwrites the material, so it goes off while the
    // material is written and back on afterwards.
    glDisable(GL_COLOR_MATERIAL);
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m_material.Ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m_material.Diffuse.r);
    // With specular disabled the material's specular is sent as zeros, so lit highlights vanish
    // without changing the stored material.
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR,
                 rs[D3DRS_SPECULARENABLE] != 0 ? &m_material.Specular.r : none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m_material.Emissive.r);
    // OpenGL rejects shininess above 128, so larger Direct3D powers are clamped there.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m_material.Power, 0.0f, 128.0f));
    if (mode != 0)
    {
        glColorMaterial(GL_FRONT_AND_BACK, mode);
        glEnable(GL_COLOR_MATERIAL);
    }
    // The mode last sent is recorded; zero means colour tracking is left off.
    m_colorMaterial = mode;
    m_colorMaterialKnown = true;
}

void Direct3DDevice8::ApplyStages()
{
    // Filling binds on unit 0, so it comes before any unit is set up.
    for (DWORD stage = 0; stage < m_caps.MaxSimultaneousTextures; ++stage)
    {
        if (m_textures[stage] != nullptr)
        {
            m_textures[stage]->FillUnwritten();
        }
    }
    bool stopped = false;
    for (DWORD stage = 0; stage < m_caps.MaxSimultaneousTextures; ++stage)
    {
        const auto& states = m_stageStates[stage];
        Direct3DTexture8* texture = m_textures[stage];
        // Once a colour stage is disabled, every later stage is off too. For example, disabling
        // stage 1 leaves only stage 0 active, even if stages 2 and 3 have textures.
        stopped = stopped || states[D3DTSS_COLOROP] == D3DTOP_DISABLE;
        // A stage without a texture passes the colour through, as a white
        // texture would under the modulation the engine uses.
        const bool enabled = !stopped && texture != nullptr;
        m_gl.ActiveTexture(GL_TEXTURE0 + stage);
        // glEnable/glDisable of GL_TEXTURE_2D is sent only when the cached per-unit flag
        // disagrees. ApplyInitialGLState keeps that flag true to OpenGL's state.
        if (enabled != m_unitEnabled[stage])
        {
            SetCapability(GL_TEXTURE_2D, enabled);
            m_unitEnabled[stage] = enabled;
        }
        if (!enabled)
        {
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, texture->Name());
        SetCombiner(false, states[D3DTSS_COLOROP], states[D3DTSS_COLORARG1],
                    states[D3DTSS_COLORARG2]);
        SetCombiner(true, states[D3DTSS_ALPHAOP], states[D3DTSS_ALPHAARG1],
                    states[D3DTSS_ALPHAARG2]);
        GLfloat factor[4];
        UnpackColor(m_renderStates[D3DRS_TEXTUREFACTOR], factor);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
        // The texture matrix is per unit and follows the active unit selected above.
        glMatrixMode(GL_TEXTURE);
        if (states[D3DTSS_TEXTURETRANSFORMFLAGS] == D3DTTFF_DISABLE)
        {
            glLoadIdentity();
        }
        else
        {
            // Direct3D feeds (u, v, 1, 0), so its offset sits in row 3;
            // OpenGL feeds (s, t, 0, 1) and divides by q: move row 3 to row 4
            // and keep q at 1.
            const D3DMATRIX& source = m_textureMatrices[stage];
            // Column-major layout: s' = _11·s + _21·t + _31, t' = _12·s + _22·t + _32, q' = 1. For
            // example, _31 = 0.5 shifts u by half the texture.
            const GLfloat converted[16] = {
                source._11, source._12, source._13, 0.0f, source._21, source._22, source._23, 0.0f,
                0.0f,       0.0f,       0.0f,       0.0f, source._31, source._32, source._33, 1.0f};
            glLoadMatrixf(converted);
        }
    }
    // The matrix mode goes back to modelview, which later code in the flush and draw path expects.
    glMatrixMode(GL_MODELVIEW);
}

void Direct3DDevice8::ApplySampler(DWORD stage, Direct3DTexture8* texture)
{
    const auto& states = m_stageStates[stage];
    const DWORD magnify = states[D3DTSS_MAGFILTER];
    const DWORD minify = states[D3DTSS_MINFILTER];
    const DWORD mip = states[D3DTSS_MIPFILTER];
    // Linear and anisotropic both count as linear minification here. A mip filter of none keeps
    // the plain GL_LINEAR or GL_NEAREST.
    const bool linearMin = minify >= D3DTEXF_LINEAR;
    GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
    if (mip == D3DTEXF_POINT)
    {
        minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    else if (mip >= D3DTEXF_LINEAR)
    {
        minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    Direct3DTexture8::Sampler wanted;
    wanted.minFilter = minFilter;
    wanted.magFilter = magnify >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
    wanted.wrapS = static_cast<GLint>(AddressMode(states[D3DTSS_ADDRESSU]));
    wanted.wrapT = static_cast<GLint>(AddressMode(states[D3DTSS_ADDRESSV]));
    // Only anisotropic filters use the anisotropy; OpenGL would apply it to
    // plain linear filtering too.
    const bool anisotropic = magnify == D3DTEXF_ANISOTROPIC || minify == D3DTEXF_ANISOTROPIC;
    // The requested anisotropy is clamped to 1..MaxAnisotropy. For example, 16 on a device capped
    // at 4 gives 4, and 0 gives 1. Non-anisotropic filtering always sends 1.
    wanted.anisotropy =
        anisotropic
            ? static_cast<GLfloat>(std::clamp<DWORD>(states[D3DTSS_MAXANISOTROPY], 1,
                                                     std::max<DWORD>(m_caps.MaxAnisotropy, 1)))
            : 1.0f;
    // Sampler parameters live in the texture object, so the cache is kept per texture, not per
    // stage. The texture must already be bound on the active unit.
    Direct3DTexture8::Sampler& applied = texture->AppliedSampler();
    // With state caching off, every parameter is sent on each draw, regardless of the cached
    // values.
    const bool all = !Control().stateCaching;
    if (all || applied.minFilter != wanted.minFilter)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, wanted.minFilter);
    }
    if (all || applied.magFilter != wanted.magFilter)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, wanted.magFilter);
    }
    if (all || applied.wrapS != wanted.wrapS)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wanted.wrapS);
    }
    if (all || applied.wrapT != wanted.wrapT)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wanted.wrapT);
    }
    // The anisotropy parameter exists only with the extension, so without it the cache still
    // records the wanted value but nothing is sent.
    if (ProbeGL().anisotropy && (all || applied.anisotropy != wanted.anisotropy))
    {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, wanted.anisotropy);
    }
    applied = wanted;
}

void Direct3DDevice8::FlushState()
{
    // Turning caching off forces a full resend of every group on each draw.
    if (!Control().stateCaching)
    {
        m_transformsDirty = m_lightsDirty = m_materialDirty = m_stagesDirty = m_fixedDirty = true;
    }
    // The groups run in a fixed order. Transforms go before lights, whose push and pop restore the
    // modelview. Stages go before samplers, which need the binding made in ApplyStages.
    if (m_fixedDirty)
    {
        ApplyBlendDepthStencilCull();
        m_fixedDirty = false;
    }
    if (m_transformsDirty)
    {
        ApplyTransforms();
        m_transformsDirty = false;
    }
    if (m_lightsDirty)
    {
        ApplyLights();
        m_lightsDirty = false;
    }
    if (m_materialDirty)
    {
        ApplyMaterial();
        m_materialDirty = false;
    }
    if (m_stagesDirty)
    {
        ApplyStages();
        m_stagesDirty = false;
    }
    // Samplers are checked on every draw for each enabled unit. The per-texture cache keeps this
    // to comparisons when nothing changed.
    for (DWORD stage = 0; stage < m_caps.MaxSimultaneousTextures; ++stage)
    {
        if (m_unitEnabled[stage])
        {
            m_gl.ActiveTexture(GL_TEXTURE0 + stage);
            ApplySampler(stage, m_textures[stage]);
        }
    }
}

bool Direct3DDevice8::DrawsOpaque(const BYTE* vertices, UINT stride, UINT diffuseOffset,
                                  UINT minIndex, UINT vertexCount) const
{
    const auto& rs = m_renderStates;
    const auto& stage = m_stageStates[0];
    const Direct3DTexture8* texture = m_textures[0];
    // Source alpha is the texture's times the diffuse alpha, and no later
    // stage changes it.
    if (rs[D3DRS_SRCBLEND] != D3DBLEND_SRCALPHA || rs[D3DRS_DESTBLEND] != D3DBLEND_INVSRCALPHA ||
        rs[D3DRS_LIGHTING] != 0 || !m_unitEnabled[0] || texture == nullptr || !texture->Opaque() ||
        stage[D3DTSS_ALPHAOP] != D3DTOP_MODULATE || stage[D3DTSS_ALPHAARG1] != D3DTA_TEXTURE ||
        stage[D3DTSS_ALPHAARG2] != D3DTA_DIFFUSE)
    {
        return false;
    }
    for (DWORD unit = 1; unit < m_caps.MaxSimultaneousTextures; ++unit)
    {
        if (m_unitEnabled[unit])
        {
            return false;
        }
    }
    // Without a diffuse component DrawIndexed feeds opaque white, so an opaque texture alone
    // settles it.
    if ((m_fvf & D3DFVF_DIFFUSE) == 0)
    {
        return true;
    }
    // D3DCOLOR's alpha is its fourth byte in memory.
    const BYTE* alpha = vertices + static_cast<std::size_t>(minIndex) * stride + diffuseOffset + 3;
    for (UINT index = 0; index < vertexCount; ++index, alpha += stride)
    {
        if (*alpha != 0xFF)
        {
            return false;
        }
    }
    return true;
}

void Direct3DDevice8::DrawIndexed(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                  UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                  const void* vertices, UINT stride)
{
    DriverAllocations driver; // llvmpipe compiles and keeps shader variants here
    Activate();
    // State is flushed before the arrays are set up, because the texture-coordinate arrays below
    // depend on m_unitEnabled, which ApplyStages updates.
    FlushState();
    const auto* base = static_cast<const BYTE*>(vertices);
    const auto gap = static_cast<GLsizei>(stride);
    glVertexPointer(3, GL_FLOAT, gap, base);
    // The vertex layout is fixed by the FVF bits in order: 12-byte position, 12-byte normal,
    // 4-byte diffuse, 4-byte specular, then 8-byte coordinate sets. For example,
    // XYZ|NORMAL|DIFFUSE|TEX2 has stride 44, diffuse at 24 and sets at 28 and 36.
    UINT offset = 12;
    if ((m_fvf & D3DFVF_NORMAL) != 0)
    {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, gap, base + offset);
        offset += 12;
    }
    else
    {
        glDisableClientState(GL_NORMAL_ARRAY);
        // A current normal of zero stands in for the absent array.
        glNormal3f(0.0f, 0.0f, 0.0f);
    }
    const UINT diffuseOffset = offset;
    if ((m_fvf & D3DFVF_DIFFUSE) != 0)
    {
        // D3DCOLOR is B, G, R, A in memory.
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, gap, base + offset);
        offset += 4;
    }
    else
    {
        // Direct3D's diffuse colour for vertices without one is opaque white.
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if ((m_fvf & D3DFVF_SPECULAR) != 0)
    {
        // The specular colour is skipped over so the texture coordinates are found, but it is not
        // fed to OpenGL.
        offset += 4;
    }
    const UINT coordinateSets = (m_fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    for (DWORD unit = 0; unit < m_caps.MaxSimultaneousTextures; ++unit)
    {
        // Only the low 16 bits of the stage's coordinate index choose the set. A unit whose set is
        // beyond the vertex's count gets no array.
        const DWORD set = m_stageStates[unit][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        const bool wanted = m_unitEnabled[unit] && set < coordinateSets;
        // Client array calls are sent only on a change. m_texCoordArrays mirrors what
        // ApplyInitialGLState and earlier draws left enabled.
        if (!wanted && !m_texCoordArrays[unit])
        {
            continue;
        }
        m_gl.ClientActiveTexture(GL_TEXTURE0 + unit);
        if (wanted)
        {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, gap, base + offset + 8 * set);
        }
        else
        {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        m_texCoordArrays[unit] = wanted;
    }
    // An opaque draw skips the blend: the same pixels without reading the
    // target back, which the software rasteriser pays for on every pixel.
    if (m_renderStates[D3DRS_ALPHABLENDENABLE] != 0)
    {
        // When the state asks for blending, each draw re-decides GL_BLEND from its own vertices. A
        // proven-opaque draw turns it off until the next draw decides again.
        SetCapability(GL_BLEND, !DrawsOpaque(base, stride, diffuseOffset, minIndex, vertexCount));
    }
    // A triangle list takes three indices per primitive, and any other type is drawn as a strip of
    // primitives + 2. For example, ten triangles need 30 or 12 indices.
    const GLsizei count =
        static_cast<GLsizei>(type == D3DPT_TRIANGLELIST ? primitiveCount * 3 : primitiveCount + 2);
    // The range minIndex .. minIndex + vertexCount - 1 tells OpenGL which vertices the indices can
    // touch.
    m_gl.DrawRangeElements(type == D3DPT_TRIANGLELIST ? GL_TRIANGLES : GL_TRIANGLE_STRIP, minIndex,
                           minIndex + vertexCount - 1, count,
                           indexFormat == D3DFMT_INDEX16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           indices);
}

void Direct3DDevice8::ClearTargets(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color,
                                   float z, DWORD stencil)
{
    DriverAllocations driver;
    Activate();
    GLbitfield mask = 0;
    if ((flags & D3DCLEAR_TARGET) != 0)
    {
        GLfloat value[4];
        UnpackColor(color, value);
        // The colour mask is forced on because a clear obeys OpenGL's write masks, and Direct3D
        // clears always write all channels.
        glClearColor(value[0], value[1], value[2], value[3]);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    // Direct3D clears ignore the depth write switch and the stencil write mask.
    if ((flags & D3DCLEAR_ZBUFFER) != 0)
    {
        // Depth is clamped into OpenGL's 0..1. For example, z 1.5 clears to 1.
        glClearDepth(std::clamp(static_cast<double>(z), 0.0, 1.0));
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_STENCIL) != 0)
    {
        // Only the low eight bits fit the packed buffer's stencil.
        glClearStencil(static_cast<GLint>(stencil & 0xFF));
        glStencilMask(0xFFFFFFFFu);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // The buffer always has stencil bits; while no format or test can see
    // them, they are cleared along with the depth: the driver fills a whole
    // depth-stencil buffer far faster than it rewrites the depth bits alone.
    else if ((flags & D3DCLEAR_ZBUFFER) != 0 && !m_stencilTested && !FormatHasStencil())
    {
        glClearStencil(0);
        glStencilMask(0xFFFFFFFFu);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // A clear fills its rectangles whatever the scissor of the draws.
    glDisable(GL_SCISSOR_TEST);
    if (count == 0)
    {
        // With no rectangles the whole target is cleared, and the rects pointer is not read.
        glClear(mask);
    }
    else
    {
        glEnable(GL_SCISSOR_TEST);
        for (DWORD index = 0; index < count; ++index)
        {
            const D3DRECT& rect = rects[index];
            // Each rectangle is clipped to the back buffer and skipped when empty. For example,
            // (-5,10)-(700,20) on 640 wide clears x 0..640 over rows 10..20.
            const LONG left = std::max<LONG>(rect.x1, 0);
            const LONG top = std::max<LONG>(rect.y1, 0);
            const LONG right = std::min<LONG>(rect.x2, static_cast<LONG>(m_width));
            const LONG bottom = std::min<LONG>(rect.y2, static_cast<LONG>(m_height));
            if (right > left && bottom > top)
            {
                // Rows are stored top first, like Direct3D's.
                glScissor(left, top, right - left, bottom - top);
                glClear(mask);
            }
        }
        glDisable(GL_SCISSOR_TEST);
    }
    // Masks and scissor were changed behind the state block, so the next draw resends the blend,
    // depth, stencil and cull group.
    m_fixedDirty = true;
}

void Direct3DDevice8::BlitToWindow(const RECT* hosted, int& width, int& height)
{
    // The window's drawable size, in pixels, is returned through width and height for the callers'
    // own use.
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    // The copy takes the whole back buffer; the draws' scissor comes back
    // with the next draw.
    glDisable(GL_SCISSOR_TEST);
    m_fixedDirty = true;
    // The back buffer's framebuffer is the read source and the window's default framebuffer the
    // destination. Callers rebind the device framebuffer afterwards.
    m_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    m_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (hosted != nullptr)
    {
        const auto right = static_cast<GLint>(hosted->left + static_cast<LONG>(m_width));
        // Window coordinates count up from the bottom, so the host rectangle's top becomes height
        // - top. For example, drawable height 600, host top 50 and a 240-high buffer copy to rows
        // 550 down to 310, flipped because y0 > y1.
        const GLint top = height - hosted->top;
        m_gl.BlitFramebuffer(0, 0, static_cast<GLint>(m_width), static_cast<GLint>(m_height),
                             hosted->left, top, right, top - static_cast<GLint>(m_height),
                             GL_COLOR_BUFFER_BIT, GL_NEAREST);
        return;
    }
    const bool sameSize =
        static_cast<UINT>(width) == m_width && static_cast<UINT>(height) == m_height;
    // Swapping the destination y to height..0 flips the upside-down picture upright while
    // stretching it to the whole drawable. Linear filtering is used only when the sizes differ.
    m_gl.BlitFramebuffer(0, 0, static_cast<GLint>(m_width), static_cast<GLint>(m_height), 0, height,
                         width, 0, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
}

void Direct3DDevice8::PresentToWindow()
{
    // A window drawing in another program's window takes no frame once that
    // is gone, and keeps it from going until the frame is swapped in: the
    // driver would size its buffers from a destroyed window.
    const HostedFrame frame(m_hostedWindow);
    // Hosted but no frame held: the present is dropped, and nothing is drawn or swapped.
    if (m_hostedWindow != nullptr && !frame.Held())
    {
        return;
    }
    DriverAllocations driver;
    Activate();
    int width = 0;
    int height = 0;
    // The HostedFrame stays alive until the function returns, so the host window is held across
    // both the blit and the swap.
    BlitToWindow(frame.Held() ? &frame.Rect() : nullptr, width, height);
    SDL_GL_SwapWindow(m_window);
    // The device framebuffer is bound again for both read and draw, so the game's next draws go to
    // the back buffer, not the window.
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

HRESULT Direct3DDevice8::ReadBackBuffer(std::vector<BYTE>& pixels, UINT& width, UINT& height)
{
    Activate();
    width = m_width;
    height = m_height;
    // The buffer holds four bytes per pixel, BGRA. For example, 640×480 needs 1,228,800 bytes.
    // With pack alignment 1 the rows are exactly width·4 bytes apart.
    pixels.assign(static_cast<std::size_t>(m_width) * m_height * 4, 0);
    DriverAllocations driver;
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // The framebuffer holds the picture upside down, so OpenGL's bottom-up
    // rows come out top first.
    glReadPixels(0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height), GL_BGRA,
                 GL_UNSIGNED_BYTE, pixels.data());
    return D3D_OK;
}

HRESULT Direct3DDevice8::ReadWindow(std::vector<BYTE>& pixels, UINT& width, UINT& height)
{
    // The same copy Present makes, read before it would be swapped in.
    const HostedFrame frame(m_hostedWindow);
    DriverAllocations driver;
    Activate();
    int drawableWidth = 0;
    int drawableHeight = 0;
    BlitToWindow(frame.Held() ? &frame.Rect() : nullptr, drawableWidth, drawableHeight);
    width = static_cast<UINT>(drawableWidth);
    height = static_cast<UINT>(drawableHeight);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<BYTE> bottomUp(rowBytes * height);
    m_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // The window's back buffer, which the blit just wrote, is read without swapping, so the frame
    // is never shown.
    glReadPixels(0, 0, drawableWidth, drawableHeight, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // The window's rows are bottom up.
    pixels.resize(bottomUp.size());
    for (UINT row = 0; row < height; ++row)
    {
        // The rows are reversed into top-first order. For example, with height 3, output row 0
        // takes input row 2.
        std::memcpy(&pixels[row * rowBytes], &bottomUp[(height - 1 - row) * rowBytes], rowBytes);
    }
    return D3D_OK;
}

void Direct3DDevice8::Finish()
{
    Activate();
    // glFinish blocks until every command already sent to the device's context has completed.
    glFinish();
}

} // namespace compat
