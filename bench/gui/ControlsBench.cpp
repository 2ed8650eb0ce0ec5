// (a) GUIManager::Update and Render of 1,000 idle buttons against a plain
// loop doing the same strict box tests on the same buttons, in the same run
// (target: at most 3 times the loop). (b) One character typed at the end
// of a 511-character edit box against one layout of that text (target: at
// most 40 times; the box's binary searches lay out about 30 texts, so more
// means one search went linear).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/BenchFont.h"
#include "bench/support/BenchServices.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/platform/Window_WinOS.h"
#include "engine/resources/GUIFontManager.h"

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
        : m_services({.models = true, .makeWindow = [] { return std::make_unique<BenchWindow>(); }})
    {
        m_gui = std::make_unique<GUIManager>();
        GUIManager::instance = m_gui.get();
        m_gui->SetVirtualScreen(kWidth, kHeight);
        // Fixed-width glyphs for a to z and the caret.
        BenchSupport::LoadFixedWidthFont(m_services.Folder(), L"abcdefghijklmnopqrstuvwxyz|",
                                         m_gui->GetFontManager());
    }

    ~Scene()
    {
        GUIManager::instance = nullptr;
        m_gui.reset();
    }

    bool Ok() const { return m_services.Ok(); }
    GUIManager& Gui() { return *m_gui; }
    BenchWindow& Window() { return static_cast<BenchWindow&>(m_services.Window()); }

private:
    BenchSupport::BenchServices m_services;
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
