// Leaving a location: its layers, all on one shader, released one by one, at
// 1,000, 2,000 and 4,000 layers, against making them. Release should cost
// the same per shader whatever the count: each doubling's growth per shader
// is printed by main and should stay near 1.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/BenchServices.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"

using namespace ZephraEngine;

namespace
{

// Makes count layers' shaders of one key, then releases them, timing one of
// the two steps.
void ShaderLayers(benchmark::State& state, bool timeRelease)
{
    BenchSupport::BenchServices services({.folderName = L"quillmora_shader_bench"});
    if (!services.Ok())
    {
        state.SkipWithError("no render device");
        return;
    }
    ShaderManager shaders(services.Render());
    ShaderDescriptor description;
    description.AddTexture("stone", false, false);
    std::vector<Shader*> layers(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        if (timeRelease)
            state.PauseTiming();
        for (Shader*& shader : layers)
            shader = shaders.CreateShader(description, ShaderManager::kSharedPooled, false, true);
        if (timeRelease)
            state.ResumeTiming();
        else
            state.PauseTiming();
        // As a scene's layers go: the last first.
        for (auto shader = layers.rbegin(); shader != layers.rend(); ++shader)
            shaders.ReleaseShader(*shader);
        if (!timeRelease)
            state.ResumeTiming();
    }
    if (!shaders.GetPool().empty() || !shaders.GetShaders(description.GetKey()).empty())
        state.SkipWithError("released shaders are still held");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ShaderRelease(benchmark::State& state)
{
    ShaderLayers(state, true);
}
BENCHMARK(ShaderRelease)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void ShaderCreate(benchmark::State& state)
{
    ShaderLayers(state, false);
}
BENCHMARK(ShaderCreate)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
