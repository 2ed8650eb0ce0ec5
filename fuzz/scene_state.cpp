// Reads the input as a scene-state file into a fixed tree (plain, text
// label, video and movement layers with timers, variables and sounds), and
// as a camera record. A file that loads must hold only indexes its records
// can use, and must write out again.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "fuzz/FuzzFile.h"
#include "scenes/SceneCameraAnimationState.h"
#include "scenes/SceneFadeSubAnimationState.h"
#include "scenes/SceneFollowMouseSubAnimationState.h"
#include "scenes/SceneModelSubAnimationState.h"
#include "scenes/SceneMovementSubAnimationState.h"
#include "scenes/SceneShaderSubAnimationState.h"
#include "scenes/SceneState.h"
#include "scenes/SceneTextLabelSubAnimationState.h"
#include "scenes/SceneVideoSubAnimationState.h"

using namespace SceneTools;

namespace
{

// Builds the fixed tree that Load fills: a scene with four layers, each with animation slots 0 to
// 6 set. Slot 10 is set only on "label", and slot 4's video state is given true only on "video".
std::unique_ptr<SceneState> MakeTree()
{
    auto state = std::make_unique<SceneState>("scene", true);
    for (const char* name : {"plain", "label", "video", "movement"})
    {
        const std::string layerName = name;
        auto layer = std::make_unique<SceneLayerState>();
        layer->name = layerName;
        layer->animation = std::make_unique<SceneAnimationState>();
        auto& slots = layer->animation->slots;
        slots[0] = std::make_unique<SceneFadeSubAnimationState>();
        slots[1] = std::make_unique<SceneModelSubAnimationState>();
        slots[2] = std::make_unique<SceneShaderSubAnimationState>();
        slots[3] = std::make_unique<SceneMovementSubAnimationState>();
        slots[4] = std::make_unique<SceneVideoSubAnimationState>(layerName == "video");
        slots[5] = std::make_unique<SceneFollowMouseSubAnimationState>();
        // Slot 6 holds the plain sub-animation state, given its own slot number.
        slots[6] = std::make_unique<SceneSubAnimationState>(6);
        if (layerName == "label")
            slots[10] = std::make_unique<SceneTextLabelSubAnimationState>(10);
        state->layers.layers.push_back(std::move(layer));
    }
    return state;
}

// Relies on slot 3 of every layer holding the movement state that MakeTree put there.
void CheckMovements(const SceneState& state)
{
    for (const auto& layer : state.layers.layers)
    {
        const auto& movement =
            static_cast<const SceneMovementSubAnimationState&>(*layer->animation->slots[3]);
        const std::size_t count = movement.points.size();
        // Indexes are checked only with at least two points and a movement past its initial state.
        // With 3 points, segmentFrom, segmentTo, rangeLast and the current frame must each lie in
        // 0..2.
        if (count >= 2 && !movement.initial &&
            (movement.segmentFrom >= count || movement.segmentTo >= count ||
             movement.rangeLast >= count || movement.control.currentFrame >= count))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseRootFileManager();
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;

    std::unique_ptr<SceneState> state = MakeTree();
    // Load's answer and IsFilled must agree. A file that loads must fill the tree, and a refused
    // file must leave it unfilled.
    if (state->Load(file.Path()))
    {
        if (!state->IsFilled())
            __builtin_trap();
        CheckMovements(*state);
        // The path carries the process id, so fuzzing processes running side by side write to
        // different files.
        static const std::wstring again =
            L"/tmp/scene_state_fuzz_" + std::to_wstring(getpid()) + L".scf";
        if (!state->Save(again))
            __builtin_trap();
    }
    else if (state->IsFilled())
    {
        __builtin_trap();
    }

    // The same bytes are also read as a camera record. Setting modelName first marks the state, so
    // a Read that throws after changing it is caught.
    SceneCameraAnimationState camera;
    camera.modelName = "kept";
    try
    {
        ZephraEngine::FileBinary stream(file.Path(), false, 1 << 20, 0);
        camera.Read(stream);
    }
    catch (const ZephraEngine::Error&)
    {
        // A refused record leaves the state as it was.
        if (camera.modelName != "kept")
            __builtin_trap();
    }
    return 0;
}
