// One frame of layer animations for 1,000 layers, each running a looping
// fade and a looping three-point movement (SceneLayer::Update: the layer
// time, then its sub-animations), against a plain loop that computes the
// same alphas and positions and sets them on the same sprites
// (Sprite2D::SetAlpha, Sprite2D::SetPosition): at most 1.5 x the loop (the
// runner checks the ratio of the best repetitions).
//
// Under callgrind the layers take about 219 instructions a layer against
// the loop's 167 (1.31). Both pay the same sprite setters (about 68); the
// layers' rest is the movement's frame (about 69: the completion flags, the
// control's usual step, inline, and the segment's position), the slots'
// frame with the fade inline (about 62: the dispatch, the flags, the fade's
// wrap by one subtraction from the kept period start) and the layer's own
// step (about 17). The rare states (pauses, a segment that does not move,
// the range's end, a fade clock that jumped periods) take the general
// code, and the fade and the movement lie in the layer object. By the clock
// the ratio has measured 1.36 to 1.64 (about 1.45 typical) where the loop
// runs at its best: besides the sprite's, a layer reads four neighbouring
// cache lines of its own where the loop reads a quarter of one, so the
// clock stays above the instructions' ratio.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/scenes/SceneBenchServices.h"
#include "bench/support/CheckRun.h"
#include "engine/core/TimerManager.h"
#include "engine/core/Vector2.h"
#include "engine/resources/AnimationControl.h"
#include "scenes/SceneAnimation.h"
#include "scenes/SceneAnimationContainer.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/SceneMovementSubAnimation.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SubAnimationTypeTable.h"
#include "tests/support/SceneFiles.h"
#include "tests/support/SceneXml.h"
#include "tools/Sprite2D.h"

using namespace ZephraEngine;
using SceneTools::SceneLayer;

namespace
{

constexpr int kLayers = 1000;
constexpr std::uint32_t kFrameMilliseconds = 20;
constexpr float kFadeTime = 1.5f;
constexpr float kSpeed = 70.0f;
const std::array<Vector2, 3> kPoints = {Vector2{0.0f, 0.0f}, Vector2{120.0f, 0.0f},
                                        Vector2{120.0f, 50.0f}};

class AnimatedScene
{
public:
    AnimatedScene()
    {
        BenchSupport::SceneBenchServices& services = BenchSupport::SceneBenchServices::Shared();
        TestSupport::XmlElement movement{"movement", {{"speed", "70"}, {"loop", "1"}}, {}, {}};
        TestSupport::XmlElement& points = movement.Add("points");
        for (const Vector2& point : kPoints)
        {
            // Appended apart: g++ 12 at -O3 misreads "literal" + std::string
            // as an overlapping copy.
            std::string& text = points.Add("point").text;
            text.append(std::to_string(point.x)).append(" ").append(std::to_string(point.y));
        }
        TestSupport::SceneXml scene;
        for (int i = 0; i < kLayers; ++i)
        {
            std::string name = "l";
            scene.Layer(name.append(std::to_string(i)), {{"size", "8 8"}});
        }
        scene.AnimationElements(
            "drift", {TestSupport::XmlElement{
                          "fade", {{"time", "1.5"}, {"alpha", "0.2 0.9"}, {"loop", "1"}}, {}, {}},
                      movement});
        scene.Write(services.Files(), kFile);
        player = std::make_unique<SceneTools::ScenePlayer>(
            kFile, services.Keeper(), nullptr, nullptr, nullptr, nullptr, nullptr, false);
        player->Play();
        // Every layer at its own phase: the start time as an event gives it.
        const auto* drift = player->GetAnimations().FindAnimation("drift");
        int index = 0;
        for (const auto& layer : player->GetLayers().GetLayers())
            layer->GetAnimation()->Change(*drift, 0.0f, StartTime(index++), 0.0f);
    }

    static float StartTime(int index) { return static_cast<float>(index) * 0.0137f; }

    std::unique_ptr<SceneTools::ScenePlayer> player;

private:
    static constexpr const char* kFile = "data\\scenes\\animation_bench.xml";
};

AnimatedScene& TheScene()
{
    static AnimatedScene scene;
    return scene;
}

// The frame step the animations read.
float SetFrameStep()
{
    BenchSupport::SceneBenchServices::Shared().Clock().AdvanceMilliseconds(kFrameMilliseconds);
    TimerManager::instance->Update();
    return TimerManager::instance->GetFrameTime();
}

// What the plain loop keeps per layer: the time into the fade's period and
// the path position in frames (one per point). Both wrap by a subtraction,
// as the kinds' wraps do while their clocks step by less than a period: a
// remainder of the whole layer time would cost more the longer the program
// has run, and the ratio would follow the order the runs took.
struct PlainLayer
{
    GameTools::Sprite2D* sprite = nullptr;
    float fade = 0.0f;
    float frame = 0.0f;
};

struct PlainValues
{
    float alpha;
    Vector2 position;
};

PlainValues PlainStep(PlainLayer& layer, float step)
{
    layer.fade += step;
    if (layer.fade > kFadeTime)
        layer.fade -= kFadeTime;
    const float e = std::clamp(layer.fade / kFadeTime, 0.0f, 1.0f);

    // A frame per point; the segment's length sets the frames per second,
    // and the path starts again from the first point.
    const auto segment = static_cast<std::uint32_t>(layer.frame);
    const float length = (kPoints[segment + 1] - kPoints[segment]).Length();
    layer.frame += kSpeed / length * step;
    const float last = static_cast<float>(kPoints.size() - 1);
    if (layer.frame >= last)
        layer.frame = std::fmod(layer.frame, last);
    const auto from = static_cast<std::uint32_t>(layer.frame);
    return {(1.0f - e) * 0.2f + e * 0.9f, Vector2::Lerp(kPoints[from], kPoints[from + 1],
                                                        layer.frame - static_cast<float>(from))};
}

void LayerAnimations(benchmark::State& state)
{
    const float step = SetFrameStep();
    const auto& layers = TheScene().player->GetLayers().GetLayers();
    for (auto _ : state)
    {
        for (const auto& layer : layers)
            layer->Update(step);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLayers);
}
BENCHMARK(LayerAnimations)->Apply(BenchSupport::SteadyRuns<0, 5>);

void PlainAnimationLoop(benchmark::State& state)
{
    const float step = SetFrameStep();
    std::vector<PlainLayer> plain;
    plain.reserve(kLayers);
    int index = 0;
    for (const auto& layer : TheScene().player->GetLayers().GetLayers())
    {
        const auto* movement = static_cast<const SceneTools::SceneMovementSubAnimation*>(
            layer->GetAnimation()->GetSlot(SceneTools::SUB_ANIMATION_MOVEMENT));
        // The fade's place in its period as the fade finds it.
        float fade = layer->GetLayerTime() + AnimatedScene::StartTime(index++);
        if (fade > kFadeTime)
        {
            const float wrapped = std::fmod(fade, kFadeTime);
            fade = wrapped > 0.0f ? wrapped : kFadeTime;
        }
        plain.push_back({layer->GetSprite(), fade, movement->GetControl()->time});
    }
    // The same frame both ways, from the same state, must agree.
    std::vector<PlainLayer> check = plain;
    std::vector<PlainValues> expected;
    for (PlainLayer& layer : check)
        expected.push_back(PlainStep(layer, step));
    const auto& layers = TheScene().player->GetLayers().GetLayers();
    for (std::size_t i = 0; i < layers.size(); ++i)
    {
        layers[i]->Update(step);
        const GameTools::Sprite2D& sprite = *layers[i]->GetSprite();
        if (std::fabs(sprite.GetColor().a - expected[i].alpha) > 0.001f ||
            std::fabs(sprite.GetPosition().x - expected[i].position.x) > 0.01f ||
            std::fabs(sprite.GetPosition().y - expected[i].position.y) > 0.01f)
        {
            std::string message = "layer ";
            state.SkipWithError(message.append(std::to_string(i)).append(" differs").c_str());
            return;
        }
    }
    for (auto _ : state)
    {
        for (PlainLayer& layer : plain)
        {
            const PlainValues values = PlainStep(layer, step);
            layer.sprite->SetAlpha(values.alpha);
            layer.sprite->SetPosition(values.position);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLayers);
}
BENCHMARK(PlainAnimationLoop)->Apply(BenchSupport::SteadyRuns<0, 5>);

} // namespace
