// Frames per second of a hidden-object-like scene: a full-screen background
// and 199 more alpha-blended 256 x 256 textured quads at 1024 x 768, one draw
// call each. The same frame is drawn through the Direct3D 8 stand-in and by
// direct OpenGL calls (client arrays into a framebuffer object, then a
// flipping blit to the window), so the two figures compare the stand-in's
// cost with the least OpenGL needs for the same work.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "compat/d3d8/D3D8.h"
#include "compat/d3d8/D3D8Control.h"
#include "compat/win32/WindowRecordLocal.h"

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kQuads = 200;
constexpr int kTextureSize = 256;

struct Vertex
{
    float x, y, z;
    float nx, ny, nz;
    // 0xAARRGGBB as Direct3D reads it; on a little-endian machine the bytes lie in memory as B, G,
    // R, A, which is why glColorPointer reads this field with GL_BGRA.
    std::uint32_t color;
    float u, v;
};

// Seeded quad placement; quad 0 is the background.
std::vector<Vertex> SceneVertices()
{
    std::vector<Vertex> vertices;
    std::uint32_t seed = 12345;
    // Linear congruential step modulo 2^32; the bits above the lowest eight, taken modulo range,
    // give an integer in [0, range). With range 1024 - 256 = 768, x0 is at most 767, so x1 stays
    // within 1023 and every quad fits on screen. The fixed seed gives the same layout in every run
    // and in both paths.
    auto next = [&seed](int range)
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int quad = 0; quad < kQuads; ++quad)
    {
        float x0 = 0;
        float y0 = 0;
        float x1 = kWidth;
        float y1 = kHeight;
        // Quad 0 keeps the full 1024 x 768 rectangle; every later quad is 256 x 256 at a seeded
        // position.
        if (quad > 0)
        {
            x0 = next(kWidth - kTextureSize);
            y0 = next(kHeight - kTextureSize);
            x1 = x0 + kTextureSize;
            y1 = y0 + kTextureSize;
        }
        // Alpha 0xC0 (192 of 255) on white, so modulation keeps the texture's colour but scales
        // its alpha by three quarters before blending.
        const std::uint32_t color = 0xC0FFFFFFu;
        // z 0.5 lies inside both projections' depth range, and the texture coordinates span the
        // whole texture once.
        vertices.push_back({x0, y0, 0.5f, 0, 0, -1, color, 0, 0});
        vertices.push_back({x1, y0, 0.5f, 0, 0, -1, color, 1, 0});
        vertices.push_back({x1, y1, 0.5f, 0, 0, -1, color, 1, 1});
        vertices.push_back({x0, y1, 0.5f, 0, 0, -1, color, 0, 1});
    }
    return vertices;
}

std::vector<std::uint16_t> SceneIndices()
{
    std::vector<std::uint16_t> indices;
    for (int quad = 0; quad < kQuads; ++quad)
    {
        // Indices are absolute into the whole vertex array: quad 3 gives 12, 13, 14, 12, 14, 15,
        // two triangles sharing the 12-14 diagonal. 200 quads reach index 799, well inside 16
        // bits.
        const auto base = static_cast<std::uint16_t>(quad * 4);
        for (int corner : {0, 1, 2, 0, 2, 3})
        {
            indices.push_back(static_cast<std::uint16_t>(base + corner));
        }
    }
    return indices;
}

// BGRA texels with a soft alpha pattern.
std::vector<std::uint8_t> TextureBytes()
{
    std::vector<std::uint8_t> bytes(kTextureSize * kTextureSize * 4);
    for (int y = 0; y < kTextureSize; ++y)
    {
        for (int x = 0; x < kTextureSize; ++x)
        {
            std::uint8_t* texel = &bytes[(y * kTextureSize + x) * 4];
            // Byte order B, G, R, A is both the memory layout of D3DFMT_A8R8G8B8 and the GL_BGRA
            // upload format, so one buffer feeds both paths. Alpha (x + y) / 2 runs from 0 at the
            // first texel to 255 at the last.
            texel[0] = static_cast<std::uint8_t>(x);
            texel[1] = static_cast<std::uint8_t>(y);
            texel[2] = static_cast<std::uint8_t>(x ^ y);
            texel[3] = static_cast<std::uint8_t>((x + y) / 2);
        }
    }
    return bytes;
}

SDL_Window* MakeWindow()
{
    // The last argument 0 keeps any SDL_VIDEODRIVER the caller already set and only defaults it to
    // the offscreen driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    return SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

void StandIn(benchmark::State& state)
{
    SDL_Window* window = MakeWindow();
    // CreateDevice and hDeviceWindow need an HWND, so the SDL window is wrapped in a window
    // record, which is destroyed before the SDL window at the end.
    HWND handle = compat::CreateWindowRecord(window);
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = kWidth;
    parameters.BackBufferHeight = kHeight;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = handle;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    // Immediate presentation, so Present does not wait for vertical sync; DirectGL's swap interval
    // 0 matches it.
    parameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    IDirect3DDevice8* device = nullptr;
    // On failure the benchmark is skipped before the timed loop, so no fps counter is reported.
    if (d3d == nullptr ||
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, handle, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                          &parameters, &device) != D3D_OK)
    {
        state.SkipWithError("no Direct3D device");
        return;
    }
    IDirect3DTexture8* texture = nullptr;
    // One mip level, matching GL_TEXTURE_MAX_LEVEL 0 in DirectGL.
    device->CreateTexture(kTextureSize, kTextureSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                          &texture);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    const auto texels = TextureBytes();
    std::memcpy(locked.pBits, texels.data(), texels.size());
    texture->UnlockRect(0);

    // Row-vector screen mapping: x' = x * 2 / 1024 - 1 and y' = 1 - y * 2 / 768, so pixel (0, 0)
    // lands at the top-left corner (-1, 1) and (1024, 768) at (1, -1); z passes through unchanged.
    D3DMATRIX projection{};
    projection._11 = 2.0f / kWidth;
    projection._22 = -2.0f / kHeight;
    projection._33 = 1.0f;
    projection._41 = -1.0f;
    projection._42 = 1.0f;
    projection._44 = 1.0f;
    device->SetTransform(D3DTS_PROJECTION, &projection);
    // Lighting off so the normals have no effect, culling off so winding does not matter, depth
    // test off so quads are painted in draw order, as in the OpenGL path.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Alpha becomes texture alpha times vertex alpha; colour keeps stage 0's default modulate of
    // texture and diffuse, together matching GL_MODULATE in DirectGL.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTexture(0, texture);
    // Direct3D 8 takes an FVF code through SetVertexShader; it must agree with Vertex's layout and
    // its 36-byte stride.
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    const auto vertices = SceneVertices();
    const auto indices = SceneIndices();

    for (auto _ : state)
    {
        // Depth is cleared although testing is off, as the OpenGL path also clears its
        // depth-stencil buffer, so per-frame work stays alike.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        for (int quad = 0; quad < kQuads; ++quad)
        {
            // MinVertexIndex quad * 4 and NumVertices 4 bound the vertices this quad's absolute
            // indices touch, while the whole array is passed each call; the six indices from quad
            // * 6 make its two triangles.
            device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, quad * 4, 4, 2, &indices[quad * 6],
                                           D3DFMT_INDEX16, vertices.data(), sizeof(Vertex));
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        // Called after every Present, at the point where DirectGL calls glFinish after swapping.
        compat::FinishD3D8(device);
    }
    // kIsRate divides the iteration count by the measured time; one iteration is one frame, so the
    // counter is frames per second.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    texture->Release();
    device->Release();
    d3d->Release();
    compat::DestroyWindowRecord(handle);
    SDL_DestroyWindow(window);
}

template <typename T>
T Load(const char* name)
{
    // Entry points beyond OpenGL 1.1 are fetched at run time, which needs a current context, so
    // this is only called after SDL_GL_CreateContext.
    return reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}

void DirectGL(benchmark::State& state)
{
    SDL_Window* window = MakeWindow();
    // Attributes take effect at the next context creation, so setting them after the window but
    // before SDL_GL_CreateContext suffices; 2.1 keeps the fixed-function pipeline and client
    // arrays.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // No vsync, so swapping does not cap the frame rate.
    SDL_GL_SetSwapInterval(0);
    auto genFramebuffers = Load<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    auto bindFramebuffer = Load<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    auto genRenderbuffers = Load<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
    auto bindRenderbuffer = Load<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
    auto renderbufferStorage = Load<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
    auto framebufferRenderbuffer =
        Load<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
    auto blitFramebuffer = Load<PFNGLBLITFRAMEBUFFERPROC>("glBlitFramebuffer");
    auto drawRangeElements = Load<PFNGLDRAWRANGEELEMENTSPROC>("glDrawRangeElements");
    auto deleteFramebuffers = Load<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
    auto deleteRenderbuffers = Load<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");

    // buffers[0] holds RGB8 colour like the X8R8G8B8 back buffer, buffers[1] 24-bit depth with
    // 8-bit stencil like D3DFMT_D24S8.
    GLuint buffers[2] = {};
    genRenderbuffers(2, buffers);
    bindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    renderbufferStorage(GL_RENDERBUFFER, GL_RGB8, kWidth, kHeight);
    bindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    GLuint framebuffer = 0;
    genFramebuffers(1, &framebuffer);
    // Drawing goes to this offscreen framebuffer, the counterpart of the Direct3D back buffer; the
    // window only receives the blit.
    bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            buffers[1]);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const auto texels = TextureBytes();
    // RGBA8 storage filled from the same BGRA bytes as the Direct3D texture, with no swizzle on
    // the CPU.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only level 0 is uploaded; capping the levels makes the texture complete with one level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // y runs bottom-up here, the reverse of the Direct3D projection; the flipped blit below turns
    // the picture the right way up in the window.
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const auto vertices = SceneVertices();
    const auto indices = SceneIndices();
    // No normal array is enabled; with lighting off by default, normals would have no effect.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // All three pointers share the Vertex stride and point into vertices, which must stay alive
    // and unmoved for every draw in the loop.
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(Vertex), &vertices[0].color);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].u);

    for (auto _ : state)
    {
        // Rebound each frame because the blit below leaves the default framebuffer bound for
        // drawing.
        bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int quad = 0; quad < kQuads; ++quad)
        {
            // start and end bound this quad's four vertices; the indices are absolute, as in
            // StandIn, and read from client memory.
            drawRangeElements(GL_TRIANGLES, quad * 4, quad * 4 + 3, 6, GL_UNSIGNED_SHORT,
                              &indices[quad * 6]);
        }
        bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Destination rows run from kHeight down to 0, flipping vertically; source and destination
        // have the same size, so nearest filtering copies pixel for pixel.
        blitFramebuffer(0, 0, kWidth, kHeight, 0, kHeight, kWidth, 0, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
        SDL_GL_SwapWindow(window);
        // Blocks until all commands have completed, so each iteration measures finished frames
        // rather than queued ones.
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    glDeleteTextures(1, &texture);
    deleteFramebuffers(1, &framebuffer);
    deleteRenderbuffers(2, buffers);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}

} // namespace

// Real time, because GPU work and waiting do not count as CPU time of the benchmark thread.
BENCHMARK(StandIn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DirectGL)->Unit(benchmark::kMillisecond)->UseRealTime();
