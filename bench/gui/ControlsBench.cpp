// (a) GUIManager::Update and Render of 1,000 idle buttons against a plain
// loop doing the same strict box tests on the same buttons, in the same run
// (target: at most 3 times the loop). (b) One character typed at the end
// of a 511-character edit box against one layout of that text (target: at
// most 40 times; the box's binary searches lay out about 30 texts, so more
// means one search went linear).

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compat/d3d8/D3D8Control.h"
#include "compat/win32/FileSystem.h"
#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/platform/Window_WinOS.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/GUIFontManager.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/Resources_D3D8.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "tests/support/fonts/FontFileWriter.h"

using namespace ZephraEngine;

namespace
{

constexpr std::uint32_t kWidth = 1024;
constexpr std::uint32_t kHeight = 768;
constexpr std::uint32_t kControls = 1000;
constexpr std::size_t kTextLength = 511;

// The window's typed input, written by the benchmark.
class BenchWindow : public Window_WinOS
{
public:
    BenchWindow() : Window_WinOS(L"Bench", true, nullptr, 0, kWidth, kHeight, false, false, 0, 0, 0)
    {
    }
    using Window::AddTypedCharacter;
};

struct Rect
{
    float minX, minY, maxX, maxY;
};

// Seeded rectangles of odd sizes across the screen.
std::vector<Rect> Rectangles()
{
    std::vector<Rect> rects;
    std::uint32_t seed = 15;
    auto next = [&seed](float range)
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) % 65536u) / 65536.0f * range;
    };
    for (std::uint32_t i = 0; i < kControls; ++i)
    {
        const float x = next(kWidth - 60.0f);
        const float y = next(kHeight - 30.0f);
        rects.push_back({x, y, x + 17.0f + next(40.0f), y + 9.0f + next(20.0f)});
    }
    return rects;
}

class Scene
{
public:
    Scene()
    {
        const std::wstring folder = compat::AppDataFolder() + L"\\quillmora_bench";
        compat::MakeFolder(folder);
        compat::MakeFolder(folder + L"\\data");
        m_adapter.desktop = {kWidth, kHeight, 60, D3DFMT_X8R8G8B8};
        m_adapter.modes = {{kWidth, kHeight, 60, D3DFMT_X8R8G8B8}};
        compat::SetD3D8DisplayDescription(&m_adapter);
        m_log = std::make_unique<MessageManager>(L"Bench", L"", false, false, folder);
        MessageManager::instance = m_log.get();
        m_files = std::make_unique<FileManager>(folder, false);
        FileManager::instance = m_files.get();
        m_config = std::make_unique<Config>(folder, L"bench", true, "1024x768x32", true, false,
                                            true, false);
        Config::instance = m_config.get();
        m_window = std::make_unique<BenchWindow>();
        Window::instance = m_window.get();
        m_render = std::make_unique<RenderSystem_D3D8>(false, true);
        RenderSystem::instance = m_render.get();
        m_render->SetResources(std::make_unique<Resources_D3D8>(m_render->GetDevice()));
        m_cameras = std::make_unique<CameraManager>();
        CameraManager::instance = m_cameras.get();
        m_shaders = std::make_unique<ShaderManager>(*m_render);
        ShaderManager::instance = m_shaders.get();
        m_models = std::make_unique<ModelManager>();
        ModelManager::instance = m_models.get();
        m_gui = std::make_unique<GUIManager>();
        GUIManager::instance = m_gui.get();
        m_gui->SetVirtualScreen(kWidth, kHeight);
        WriteFont(folder);
    }

    ~Scene()
    {
        GUIManager::instance = nullptr;
        m_gui.reset();
        m_models->GetPool().DeleteAll();
        ModelManager::instance = nullptr;
        m_models.reset();
        ShaderManager::instance = nullptr;
        m_shaders.reset();
        CameraManager::instance = nullptr;
        m_cameras.reset();
        RenderSystem::instance = nullptr;
        m_render.reset();
        Window::instance = nullptr;
        m_window.reset();
        Config::instance = nullptr;
        m_config.reset();
        FileManager::instance = nullptr;
        m_files.reset();
        MessageManager::instance = nullptr;
        m_log.reset();
        compat::SetD3D8DisplayDescription(nullptr);
    }

    bool Ok() const { return m_render->IsReady(); }
    GUIManager& Gui() { return *m_gui; }
    BenchWindow& Window() { return *m_window; }

private:
    // Fixed-width glyphs for a to z and the caret.
    void WriteFont(const std::wstring& folder)
    {
        TestSupport::FontFileSpec spec;
        spec.version = 202;
        for (wchar_t c : std::wstring(L"abcdefghijklmnopqrstuvwxyz|"))
        {
            TestSupport::FontGlyphRecord glyph;
            glyph.code = static_cast<std::uint16_t>(c);
            glyph.widthRatio = 0.5f;
            spec.glyphs.push_back(glyph);
        }
        const TestSupport::Bytes bytes = TestSupport::MakeFontFile(spec);
        std::ofstream(compat::NativePath(folder + L"\\data\\bench.fnt"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        m_gui->GetFontManager().LoadFont(false, "bench", "data\\bench.fnt", ShaderDescriptor());
    }

    compat::D3D8DisplayDescription m_adapter;
    std::unique_ptr<MessageManager> m_log;
    std::unique_ptr<FileManager> m_files;
    std::unique_ptr<Config> m_config;
    std::unique_ptr<BenchWindow> m_window;
    std::unique_ptr<RenderSystem_D3D8> m_render;
    std::unique_ptr<CameraManager> m_cameras;
    std::unique_ptr<ShaderManager> m_shaders;
    std::unique_ptr<ModelManager> m_models;
    std::unique_ptr<GUIManager> m_gui;
};

// The shared scene, or null (the benchmark skipped) without a device.
Scene* ReadyScene(benchmark::State& state)
{
    static Scene scene;
    if (scene.Ok())
        return &scene;
    state.SkipWithError("no device");
    return nullptr;
}

// The 1,000 buttons, made once on the shared scene.
const std::vector<GUIButton*>& IdleButtons(Scene& scene)
{
    static std::vector<GUIButton*> buttons;
    if (buttons.empty())
        for (const Rect& rect : Rectangles())
            buttons.push_back(scene.Gui().CreateGUIButton(
                {rect.minX, rect.minY}, {rect.maxX - rect.minX, rect.maxY - rect.minY}, nullptr,
                nullptr, nullptr));
    return buttons;
}

void BM_GuiUpdateAndRenderIdleButtons(benchmark::State& state)
{
    Scene* scene = ReadyScene(state);
    if (scene == nullptr)
        return;
    const std::vector<GUIButton*>& buttons = IdleButtons(*scene);
    for (auto _ : state)
    {
        scene->Gui().Update();
        scene->Gui().Render();
    }
    state.counters["hovered"] = static_cast<double>(
        std::count_if(buttons.begin(), buttons.end(), [](GUIButton* b) { return b->IsHovered(); }));
}

// The same strict box test on each of the same buttons, in a plain loop.
void BM_PlainBoxTestsOfTheButtons(benchmark::State& state)
{
    Scene* scene = ReadyScene(state);
    if (scene == nullptr)
        return;
    const std::vector<GUIButton*>& buttons = IdleButtons(*scene);
    std::vector<std::uint8_t> hovered(buttons.size());
    // Where the GUI's cursor stays without a controls service.
    const Vector2 cursor{0.0f, 0.0f};
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < buttons.size(); ++i)
            hovered[i] = buttons[i]->ContainsPoint(cursor);
        benchmark::ClobberMemory();
    }
    state.counters["hovered"] =
        static_cast<double>(std::count(hovered.begin(), hovered.end(), std::uint8_t{1}));
}

// For scale: the box tests over packed rectangles, with no objects at all.
void BM_PackedBoxTests(benchmark::State& state)
{
    const std::vector<Rect> rects = Rectangles();
    std::vector<std::uint8_t> hovered(rects.size());
    const float x = 0.0f;
    const float y = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(rects.data());
        for (std::size_t i = 0; i < rects.size(); ++i)
        {
            const Rect& r = rects[i];
            hovered[i] = r.minX < x && x < r.maxX && r.minY < y && y < r.maxY;
        }
        benchmark::ClobberMemory();
    }
}

// The shared scene with a fresh edit box for the text; null box when
// skipped.
struct BoxScene
{
    Scene* scene = nullptr;
    GUIEditBox* box = nullptr;
    std::wstring text;
};

BoxScene MakeBox(benchmark::State& state)
{
    BoxScene made;
    made.scene = ReadyScene(state);
    if (made.scene == nullptr)
        return made;
    made.box = made.scene->Gui().CreateGUIEditBox({10, 10}, {600, 30}, nullptr, nullptr, nullptr);
    made.box->SetFont("bench", made.box->GetBaseStyle());
    made.box->SetFontHeight(10);
    made.box->SetMaxTextWidth(1.0e7f);
    made.box->SetMaxVisibleTextLength(301.0f);
    for (std::size_t i = 0; i < kTextLength; ++i)
        made.text.push_back(static_cast<wchar_t>(L'a' + (i * 7) % 26));
    return made;
}

void BM_TypeAtTheEndOf511Characters(benchmark::State& state)
{
    const BoxScene made = MakeBox(state);
    if (made.box == nullptr)
        return;
    const std::vector<Vector2> far{{-1.0f, -1.0f}};
    for (auto _ : state)
    {
        state.PauseTiming();
        made.box->SetText(made.text);
        made.box->Update(far, false, false);
        made.scene->Window().AddTypedCharacter('z');
        state.ResumeTiming();
        made.box->Update(far, false, false);
        state.PauseTiming();
        if (made.box->GetEditText().size() != kTextLength + 1)
            state.SkipWithError("the character was not typed");
        made.scene->Window().ClearTyped();
        state.ResumeTiming();
    }
    made.scene->Gui().DestroyGUIEditBox(made.box);
}

void BM_OneLayoutOf511Characters(benchmark::State& state)
{
    const BoxScene made = MakeBox(state);
    if (made.box == nullptr)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(made.box->MeasureWidth(made.text));
    made.scene->Gui().DestroyGUIEditBox(made.box);
}

} // namespace

BENCHMARK(BM_PackedBoxTests);
BENCHMARK(BM_PlainBoxTestsOfTheButtons);
BENCHMARK(BM_GuiUpdateAndRenderIdleButtons);
BENCHMARK(BM_OneLayoutOf511Characters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeAtTheEndOf511Characters)->Unit(benchmark::kMicrosecond);
