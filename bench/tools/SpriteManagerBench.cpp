// The sprite manager's frame step without the GUI draw: 1,000 pack sprites on
// 30-frame masked layers, the cursor inside each, a new frame every update.
// Reported as the share of a 60 Hz frame and the time per sprite.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/BenchServices.h"
#include "compat/win32/FileSystem.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/TexturePackWriter.h"
#include "tools/Sprite2D.h"
#include "tools/SpriteManager.h"
#include "tools/TexturePack.h"

using namespace ZephraEngine;

namespace
{

constexpr std::uint32_t kWidth = 1024;
constexpr std::uint32_t kHeight = 768;
constexpr int kSprites = 1000;
constexpr int kFrames = 30;
// 32 x 32 frames, so each mask is 32 * 32 / 8 = 128 bytes, one bit per pixel.
constexpr std::uint32_t kFrameSide = 32;
// One 60 Hz frame in nanoseconds, rounded up from 16,666,666.7.
constexpr std::uint64_t kFrameNanoseconds = 16666667;

// The size is passed explicitly, so zero bytes in binary content are written too.
void WriteFile(const std::wstring& path, const std::string& bytes)
{
    std::ofstream(compat::NativePath(path), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// m_clock is declared before m_services, so the fake clock exists when the services start their
// timers.
class Scene
{
public:
    Scene()
        : m_clock(1000000000ull),
          m_services({.folderName = L"quillmora_sprite_bench", .timers = true, .models = true})
    {
        // The packs folder must exist before WritePack writes into it.
        compat::MakeFolder(m_services.Folder() + L"\\packs");
        m_gui = std::make_unique<GUIManager>();
        GUIManager::instance = m_gui.get();
        m_gui->SetVirtualScreen(kWidth, kHeight);
        m_sprites = std::make_unique<GameTools::SpriteManager>();
        GameTools::SpriteManager::instance = m_sprites.get();
        WritePack(m_services.Folder());
        m_pack = std::make_unique<GameTools::TexturePack>("packs\\bench.gtp", true);
    }

    // The manager's instance is cleared and the manager destroyed before the pack its sprites use.
    // The services and clock go after this body runs.
    ~Scene()
    {
        GameTools::SpriteManager::instance = nullptr;
        m_sprites.reset();
        m_pack.reset();
        GUIManager::instance = nullptr;
        m_gui.reset();
    }

    bool Ok() const { return m_services.Ok(); }
    GameTools::TexturePack& Pack() { return *m_pack; }
    GameTools::SpriteManager& Sprites() { return *m_sprites; }

    // With the "walk" layer at 60 frames a second, each 1/60 s step should move every sprite on by
    // one frame. The check before timing relies on this.
    void Step()
    {
        m_clock.AdvanceNanoseconds(kFrameNanoseconds);
        m_services.Timers().Update();
    }

private:
    // Thirty frames on two atlases (which stay unread: the placeholder is
    // drawn), each with a mask of alternating bits; 60 frames a second.
    static void WritePack(const std::wstring& folder)
    {
        TestSupport::ZesrfDescription description;
        description.layers.push_back({});
        description.layers[0].kind = 2;
        description.layers[0].frameCount = 2;
        description.layers[0].name = "packs\\atlas0";
        const TestSupport::Bytes srf = TestSupport::MakeZesrf(description);
        WriteFile(folder + L"\\packs\\bench.srf", std::string(srf.begin(), srf.end()));
        TestSupport::PackLayerSpec layer{"walk", 60.0f, {}};
        for (int i = 0; i < kFrames; ++i)
        {
            TestSupport::PackFrameSpec frame;
            // Frames alternate between the two atlases.
            frame.textureIndex = static_cast<std::uint32_t>(i % 2);
            // U spans of 0.125 across eight columns, for example i = 9 gives 0.125 to 0.25.
            frame.minU = static_cast<float>(i % 8) / 8.0f;
            frame.maxU = frame.minU + 0.125f;
            frame.maxV = 0.25f;
            // Frames 0, 3, 6 and so on are rotated.
            frame.rotated = i % 3 == 0;
            frame.offsetX = static_cast<float>(i);
            frame.width = kFrameSide;
            frame.height = kFrameSide;
            frame.mask = std::string(kFrameSide * kFrameSide / 8, '\x55');
            layer.frames.push_back(frame);
        }
        WriteFile(folder + L"\\packs\\bench.gtp", TestSupport::MakeTexturePack({layer}));
    }

    TestSupport::FakeClock m_clock;
    BenchSupport::BenchServices m_services;
    std::unique_ptr<GUIManager> m_gui;
    std::unique_ptr<GameTools::SpriteManager> m_sprites;
    std::unique_ptr<GameTools::TexturePack> m_pack;
};

void SpriteManagerFrame(benchmark::State& state)
{
    Scene scene;
    if (!scene.Ok())
    {
        state.SkipWithError("no render device");
        return;
    }
    std::vector<std::unique_ptr<GameTools::Sprite2D>> sprites;
    // A fixed seed gives the same layout every run. Positions stay inside 0 to 899 by 0 to 699 on
    // the 1024 x 768 screen. The first step gives seed 1025555898, which places the first sprite
    // at (498, 479).
    std::uint32_t seed = 7;
    for (int i = 0; i < kSprites; ++i)
    {
        auto sprite = std::make_unique<GameTools::Sprite2D>(&scene.Pack(), "walk");
        seed = seed * 1664525u + 1013904223u;
        const Vector2 position{static_cast<float>(seed % 900u),
                               static_cast<float>((seed >> 12) % 700u)};
        sprite->SetPosition(position);
        // The cursor inside the control, seen at its mouse test.
        sprite->GetControl()->Update({position + Vector2{5.0f, 3.0f}}, false, false);
        sprites.push_back(std::move(sprite));
    }

    // Checked before timing: every update moves every sprite to a new frame.
    scene.Step();
    scene.Sprites().Update();
    scene.Sprites().Render();
    const std::uint32_t before = sprites.front()->GetAnimation()->currentFrame;
    scene.Step();
    scene.Sprites().Update();
    scene.Sprites().Render();
    if (sprites.front()->GetAnimation()->currentFrame == before ||
        !sprites.front()->GetControl()->IsInside())
    {
        state.SkipWithError("frames do not change or the cursor is not inside");
        return;
    }

    for (auto _ : state)
    {
        // The timer step is the game base's, not the manager's.
        state.PauseTiming();
        scene.Step();
        state.ResumeTiming();
        scene.Sprites().Update();
        scene.Sprites().Render();
    }
    // The rate with kInvert gives time per iteration divided by 1/60 s. For example, 2 ms per
    // iteration reports 0.12 of a frame.
    state.counters["frame_share"] = benchmark::Counter(
        1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The same inversion divides the time per iteration by 1,000, giving the time per sprite.
    state.counters["per_sprite"] = benchmark::Counter(
        kSprites, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Microseconds suit a step over 1,000 sprites.
BENCHMARK(SpriteManagerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
