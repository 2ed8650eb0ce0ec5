// A developer demo until the game can start: the engine's services made as
// the engine object will make them, and a window with textured, alpha-blended
// quads drawn from engine buffers through an orthographic camera and the
// render system, one of them following the mouse.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <utility>

#include "compat/win32/FileSystem.h"
#include "demo/DemoPictures.h"
#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/Locale.h"
#include "engine/core/MessageManager.h"
#include "engine/core/SoundManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/platform/Controls_DI8.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/platform/SoundSystem_DS8.h"
#include "engine/platform/Window_WinOS.h"
#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/Image.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/Resources_D3D8.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureManager.h"
#include "engine/resources/VertexBuffer.h"

using namespace ZephraEngine;

namespace QuillmoraDemo
{
namespace
{

constexpr const wchar_t* kTitle = L"Quillmora engine demo";
constexpr const char* kVideoMode = "1024x768x32";
constexpr std::uint32_t kWidth = 1024;
constexpr std::uint32_t kHeight = 768;
// About 60 frames a second where presenting does not wait for the display.
constexpr auto kFramePeriod = std::chrono::microseconds(16667);

const char* const kUsage = "Usage: quillmora_demo [--frames N]\n"
                           "Shows the engine drawing into a window until Esc is pressed or\n"
                           "the window is closed.\n"
                           "  --frames N  end after N frames (N > 0)\n"
                           "  --help      show this text\n";

struct Options
{
    // 0: until the user ends it.
    std::uint64_t frames = 0;
    bool help = false;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h")
        {
            options.help = true;
        }
        else if (argument == "--frames" && i + 1 < argc)
        {
            const std::string count = argv[++i];
            char* end = nullptr;
            const unsigned long long frames = std::strtoull(count.c_str(), &end, 10);
            if (count.empty() || count[0] == '-' || *end != '\0' || frames == 0)
            {
                std::fprintf(stderr,
                             "quillmora_demo: --frames needs a positive count, not \"%s\"\n",
                             count.c_str());
                return false;
            }
            options.frames = frames;
        }
        else
        {
            std::fprintf(stderr, "quillmora_demo: unknown argument \"%s\"\n", argument.c_str());
            return false;
        }
    }
    return true;
}

// The coloured, textured vertex of the engine's meshes (FVF 0x152).
struct Vertex
{
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR color;
    float u, v;
};
static_assert(sizeof(Vertex) == 36, "the device reads 36-byte vertices");

D3DCOLOR Argb(float r, float g, float b, float a)
{
    return Color{r, g, b, a}.ToARGB();
}

// One quad: a unit square scaled, turned and moved by the world matrix.
struct Sprite
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    float angle = 0.0f;
    // Top left, top right, bottom right, bottom left.
    D3DCOLOR colors[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    float repeatU = 1.0f;
    float repeatV = 1.0f;

    void SetColor(D3DCOLOR color)
    {
        for (D3DCOLOR& corner : colors)
        {
            corner = color;
        }
    }
};

class DemoScene
{
public:
    DemoScene(RenderSystem_D3D8& render, TextureManager& textures, CameraManager& cameras)
        : m_render(render), m_textures(textures), m_cameras(cameras)
    {
        // Pixels, y up, depths -500 to 500 in front: the GUI's camera.
        m_camera = cameras.CreateCamera(true);
        m_camera->SetNear(500.0f);
        m_camera->SetFar(-500.0f);
        m_vertices.reset(render.CreateVertexBuffer(true, true, 4));
        m_indices.reset(render.CreateIndexBuffer(false, 6));
        const std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
        m_indices->SetIndices(6, quad);
        m_tile = textures.CreateTexture(MakeTile(128), "demo_tile", false, false);
        m_glow = textures.CreateTexture(MakeGlow(128), "demo_glow", false, false);
        m_ring = textures.CreateTexture(MakeRing(256), "demo_ring", false, false);
        m_card = textures.CreateTexture(MakeCard(128), "demo_card", false, false);
    }

    ~DemoScene()
    {
        m_render.SetTexture(0, nullptr);
        for (Texture2D* texture : {m_card, m_ring, m_glow, m_tile})
        {
            m_textures.ReleaseTexture(texture);
        }
        m_cameras.ReleaseCamera(m_camera);
    }

    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    void Draw(float seconds, float cursorX, float cursorY, bool pressed)
    {
        const D3DPRESENT_PARAMETERS& present = m_render.GetPresentParameters();
        const float width = static_cast<float>(present.BackBufferWidth);
        const float height = static_cast<float>(present.BackBufferHeight);
        SetStates(width, height);
        const float pi = std::numbers::pi_v<float>;

        Sprite floor;
        floor.x = width * 0.5f;
        floor.y = height * 0.5f;
        floor.width = width;
        floor.height = height;
        floor.repeatU = width / 128.0f;
        floor.repeatV = height / 128.0f;
        floor.colors[0] = floor.colors[1] = Argb(0.15f, 0.2f, 0.45f, 1.0f);
        floor.colors[2] = floor.colors[3] = Argb(0.1f, 0.45f, 0.45f, 1.0f);
        m_render.SetTextureAdressU(0, ADDRESS_WRAP);
        m_render.SetTextureAdressV(0, ADDRESS_WRAP);
        Draw(m_tile, floor);
        m_render.SetTextureAdressU(0, ADDRESS_CLAMP);
        m_render.SetTextureAdressV(0, ADDRESS_CLAMP);

        // Overlapping cards, so the blending shows.
        const float cardTints[3][3] = {
            {1.0f, 0.55f, 0.45f}, {0.5f, 0.9f, 0.5f}, {0.5f, 0.65f, 1.0f}};
        for (int i = 0; i < 3; ++i)
        {
            Sprite card;
            card.x = width * (0.3f + 0.2f * static_cast<float>(i));
            card.y = height * 0.32f + 30.0f * std::sin(seconds * 1.3f + static_cast<float>(i));
            card.width = card.height = 240.0f;
            card.angle = 0.25f * std::sin(seconds * 0.7f + 2.0f * static_cast<float>(i));
            card.SetColor(Argb(cardTints[i][0], cardTints[i][1], cardTints[i][2], 0.85f));
            Draw(m_card, card);
        }

        Sprite ring;
        ring.x = width * 0.5f;
        ring.y = height * 0.66f;
        ring.width = ring.height = 300.0f;
        ring.angle = seconds * 0.8f;
        Draw(m_ring, ring);

        // Glows circling the ring, lighter where they overlap.
        m_render.SetBlend(BLEND_SRC_ALPHA, BLEND_ONE);
        for (int i = 0; i < 6; ++i)
        {
            const float angle = seconds * 1.1f + 2.0f * pi * static_cast<float>(i) / 6.0f;
            Sprite glow;
            glow.x = ring.x + 190.0f * std::cos(angle);
            glow.y = ring.y + 190.0f * std::sin(angle);
            glow.width = glow.height = 150.0f;
            const float hue = static_cast<float>(i) / 6.0f;
            glow.SetColor(Argb(0.5f + 0.5f * std::cos(2.0f * pi * hue),
                               0.5f + 0.5f * std::cos(2.0f * pi * (hue - 1.0f / 3.0f)),
                               0.5f + 0.5f * std::cos(2.0f * pi * (hue + 1.0f / 3.0f)), 0.9f));
            Draw(m_glow, glow);
        }

        // The pointer: a warm glow in a small ring, larger while a button is down.
        Sprite pointerGlow;
        pointerGlow.x = cursorX;
        pointerGlow.y = cursorY;
        pointerGlow.width = pointerGlow.height = pressed ? 200.0f : 140.0f;
        pointerGlow.SetColor(pressed ? Argb(1.0f, 0.5f, 0.3f, 1.0f) : Argb(1.0f, 0.9f, 0.5f, 1.0f));
        Draw(m_glow, pointerGlow);
        m_render.SetBlend(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
        Sprite pointerRing;
        pointerRing.x = cursorX;
        pointerRing.y = cursorY;
        pointerRing.width = pointerRing.height = pressed ? 120.0f : 80.0f;
        pointerRing.angle = -seconds * 2.0f;
        Draw(m_ring, pointerRing);
    }

private:
    void SetStates(float width, float height)
    {
        if (m_camera->GetWidth() != width || m_camera->GetHeight() != height)
        {
            m_camera->SetWidth(width);
            m_camera->SetHeight(height);
            m_camera->Update();
        }
        m_camera->Apply();
        m_flipHeight = height;
        m_render.SetLighting(false);
        m_render.SetCullMode(CULL_NONE);
        m_render.SetZ(false);
        m_render.SetZWrite(false);
        m_render.SetAlphaBlend(true);
        m_render.SetBlend(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
        m_render.SetTextureFilter(0, FILTER_LINEAR);
        m_render.SetTextureTransform(0, 1.0f, 1.0f, 0.0f, 0.0f);
    }

    void Draw(Texture2D* texture, const Sprite& sprite)
    {
        const float cosine = std::cos(sprite.angle);
        const float sine = std::sin(sprite.angle);
        Matrix4 world;
        world.m[0] = cosine * sprite.width;
        world.m[1] = -sine * sprite.height;
        world.m[3] = sprite.x;
        world.m[4] = sine * sprite.width;
        world.m[5] = cosine * sprite.height;
        world.m[7] = sprite.y;
        // The scene is laid out in pixels y down; the camera's y goes up.
        for (int column = 4; column < 7; ++column)
        {
            world.m[column] = -world.m[column];
        }
        world.m[7] = m_flipHeight - world.m[7];
        m_render.SetWorldMatrix(world);
        m_render.SetTexture(0, texture);

        // Row 0 of a picture is its bottom, so the top edge (y down) takes
        // the largest v.
        const float u = sprite.repeatU;
        const float v = sprite.repeatV;
        auto* vertices = static_cast<Vertex*>(m_vertices->Lock(0, 4));
        vertices[0] = {-0.5f, -0.5f, 0.0f, 0, 0, 1, sprite.colors[0], 0, v};
        vertices[1] = {0.5f, -0.5f, 0.0f, 0, 0, 1, sprite.colors[1], u, v};
        vertices[2] = {0.5f, 0.5f, 0.0f, 0, 0, 1, sprite.colors[2], u, 0};
        vertices[3] = {-0.5f, 0.5f, 0.0f, 0, 0, 1, sprite.colors[3], 0, 0};
        m_vertices->Unlock();
        m_render.DrawIndexedPrimitive(false, *m_indices, *m_vertices, 2);
    }

    RenderSystem_D3D8& m_render;
    TextureManager& m_textures;
    CameraManager& m_cameras;
    Camera* m_camera = nullptr;
    float m_flipHeight = 0.0f;
    std::unique_ptr<VertexBuffer> m_vertices;
    std::unique_ptr<IndexBuffer> m_indices;
    Texture2D* m_tile = nullptr;
    Texture2D* m_glow = nullptr;
    Texture2D* m_ring = nullptr;
    Texture2D* m_card = nullptr;
};

// Owns one engine service and publishes it as its class's instance while it
// lives, so services made before a failure are taken down in reverse too.
template <typename Service, typename Implementation = Service>
class Installed
{
public:
    Installed() = default;
    ~Installed() { Reset(); }

    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    template <typename... Arguments>
    void Make(Arguments&&... arguments)
    {
        m_object = std::make_unique<Implementation>(std::forward<Arguments>(arguments)...);
        Service::instance = m_object.get();
    }

    void Reset()
    {
        if (Service::instance == m_object.get())
        {
            Service::instance = nullptr;
        }
        m_object.reset();
    }

    Implementation* operator->() const { return m_object.get(); }
    Implementation& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    std::unique_ptr<Implementation> m_object;
};

// Makes the engine's services in order, runs the frames and takes the
// services down in reverse.
class DemoEngine
{
public:
    DemoEngine()
    {
        std::wstring folder = compat::AppDataFolder();
        if (!folder.empty())
        {
            folder += L"\\quillmora_demo";
            compat::MakeFolder(folder);
        }
        m_log.Make(L"Quillmora demo", L"quillmora_demo", true, false, folder);
        std::printf("Log: %s\n", compat::NativePath(m_log->GetPath()).c_str());

        m_timers.Make();
        m_files.Make(folder, false);
        // The settings file may hold anything; the demo's window stays 1024 x 768.
        m_config.Make(folder, L"quillmora_demo", true, kVideoMode, true, false, true, false);
        m_config->Load();

        m_window.Make(kTitle, true, nullptr, 0, kWidth, kHeight, false, false, 0, 0, 0);
        m_render.Make(false, false);
        m_render->SetResources(std::make_unique<Resources_D3D8>(m_render->GetDevice()));
        m_cameras.Make();
        m_controls.Make();
        OpenSound();

        m_textures = std::make_unique<TextureManager>(*m_render);
        m_scene = std::make_unique<DemoScene>(*m_render, *m_textures, *m_cameras);
        m_clock = m_timers->CreateTimer(0.0f, true);
    }

    ~DemoEngine() { m_timers->ReleaseTimer(m_clock); }

    DemoEngine(const DemoEngine&) = delete;
    DemoEngine& operator=(const DemoEngine&) = delete;

    // Runs until Esc, the window's close or frameLimit frames (0: no limit).
    void Run(std::uint64_t frameLimit)
    {
        std::uint64_t frames = 0;
        std::int32_t shownRate = -1;
        while (frameLimit == 0 || frames < frameLimit)
        {
            const auto frameStart = std::chrono::steady_clock::now();
            m_timers->Update();
            m_window->PumpMessages();
            m_controls->Update();
            m_config->Update();
            if (!m_config->GetBool("exit") || m_controls->IsKeyPressed("ESCAPE"))
            {
                break;
            }

            m_render->Update();
            m_cameras->Update();
            if (m_render->IsReady())
            {
                float cursorX = 0.0f;
                float cursorY = 0.0f;
                m_controls->GetCursorPosition(cursorX, cursorY);
                m_render->BeginScene();
                m_scene->Draw(m_clock->GetTime(), cursorX, cursorY,
                              m_controls->IsKeyPressed("MOUSE1"));
                m_render->EndScene();
                m_render->SwapBuffers();
            }
            m_textures->Update();
            if (m_soundManager)
            {
                m_soundManager->Update(true);
                m_sound->Refresh();
            }

            const std::int32_t rate = m_timers->GetFramesPerSecond();
            if (rate != shownRate)
            {
                shownRate = rate;
                m_window->SetTitle(std::wstring(kTitle) + L" - " + NarrowToWide(IntToString(rate)) +
                                   L" fps");
            }
            m_controls->EndFrame();
            m_config->EndFrame();
            m_log->ClearFrameMessages();
            ++frames;
            std::this_thread::sleep_until(frameStart + kFramePeriod);
        }
        m_window->SetShuttingDown();
        m_log->Write(L"Demo ended after " + NarrowToWide(std::to_string(frames)) + L" frames");
    }

private:
    void OpenSound()
    {
        try
        {
            m_sound.Make(false);
            m_soundManager.Make();
        }
        catch (const Error& error)
        {
            m_log->Warning(L"Running without sound: " + error.GetMessageText());
            m_sound.Reset();
        }
    }

    Installed<MessageManager> m_log;
    Installed<TimerManager> m_timers;
    Installed<FileManager> m_files;
    Installed<Config> m_config;
    Installed<Window, Window_WinOS> m_window;
    Installed<RenderSystem, RenderSystem_D3D8> m_render;
    Installed<CameraManager> m_cameras;
    Installed<Controls, Controls_DI8> m_controls;
    Installed<SoundSystem, SoundSystem_DS8> m_sound;
    Installed<SoundManager> m_soundManager;
    std::unique_ptr<TextureManager> m_textures;
    std::unique_ptr<DemoScene> m_scene;
    Timer* m_clock = nullptr;
};

} // namespace
} // namespace QuillmoraDemo

int main(int argc, char** argv)
{
    QuillmoraDemo::Options options;
    if (!QuillmoraDemo::ParseOptions(argc, argv, options))
    {
        std::fputs(QuillmoraDemo::kUsage, stderr);
        return 1;
    }
    if (options.help)
    {
        std::fputs(QuillmoraDemo::kUsage, stdout);
        return 0;
    }
    if (!SetProcessLocale())
    {
        std::fputs("quillmora_demo: the C.UTF-8 locale is missing; text stays in \"C\"\n", stderr);
    }
    try
    {
        QuillmoraDemo::DemoEngine engine;
        engine.Run(options.frames);
    }
    catch (const Error& error)
    {
        std::fprintf(stderr, "quillmora_demo: %s\n", WideToNarrow(error.GetMessageText()).c_str());
        return 1;
    }
    return 0;
}
