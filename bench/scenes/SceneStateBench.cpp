// Saving and loading a 2,000-layer scene state, against a plain loop that
// writes and reads the same fields through the same binary stream into the
// same folder. The save alone runs inside a frame, so it is timed too.

#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/FileBinary.h"
#include "engine/core/FileFormatHeader.h"
#include "scenes/SceneFadeSubAnimationState.h"
#include "scenes/SceneFollowMouseSubAnimationState.h"
#include "scenes/SceneModelSubAnimationState.h"
#include "scenes/SceneMovementSubAnimationState.h"
#include "scenes/SceneShaderSubAnimationState.h"
#include "scenes/SceneState.h"
#include "scenes/SceneVideoSubAnimationState.h"
#include "tests/support/TempDir.h"

using namespace SceneTools;
using ZephraEngine::FileBinary;

namespace
{

// This is the layer count for both writers and for PlainRead, so MakeState and the plain loop
// describe the same file only while they share it.
constexpr int kLayers = 2000;
// This is the number of points per movement, and it also fixes rangeLast at kPoints - 1, which is
// 4 here.
constexpr int kPoints = 5;

const TestSupport::TempDir& Folder()
{
    // The folder is made on first call and kept until the process ends, so SameBytes and all three
    // benchmarks write in the same folder.
    static const TestSupport::TempDir folder;
    return folder;
}

// Every layer: a running fade and movement, a started window, the other
// kinds fresh; 20 timers and sounds, 100 variables.
std::unique_ptr<SceneState> MakeState()
{
    auto state = std::make_unique<SceneState>("bench_scene", true);
    for (int i = 0; i < kLayers; ++i)
    {
        auto layer = std::make_unique<SceneLayerState>();
        layer->name = "layer_" + std::to_string(i);
        // Layer i gets time 0.5 * i and x of i mod 800, so layer 1999 has time 999.5 and x 399.
        layer->layerTime = 0.5f * static_cast<float>(i);
        layer->x = static_cast<float>(i % 800);
        layer->animation = std::make_unique<SceneAnimationState>();
        auto& slots = layer->animation->slots;
        auto fade = std::make_unique<SceneFadeSubAnimationState>();
        // The fade is marked as running with time 1.5, which PlainWrite writes as a head with
        // initial false followed by 1.5, 1.0, 1.0.
        fade->initial = false;
        fade->time = 1.5f;
        slots[0] = std::move(fade);
        slots[1] = std::make_unique<SceneModelSubAnimationState>();
        slots[2] = std::make_unique<SceneShaderSubAnimationState>();
        auto movement = std::make_unique<SceneMovementSubAnimationState>();
        movement->initial = false;
        // With 5 points rangeLast is 4, and point p of layer i is (p, i), so layer 7 holds (0,7)
        // through (4,7).
        movement->rangeLast = kPoints - 1;
        for (int p = 0; p < kPoints; ++p)
            movement->points.push_back({static_cast<float>(p), static_cast<float>(i)});
        slots[3] = std::move(movement);
        slots[4] = std::make_unique<SceneVideoSubAnimationState>(false);
        slots[5] = std::make_unique<SceneFollowMouseSubAnimationState>();
        // This is the base kind with id 6 and initial false, which PlainWrite writes as a bare
        // head.
        slots[6] = std::make_unique<SceneSubAnimationState>(6);
        slots[6]->initial = false;
        state->layers.layers.push_back(std::move(layer));
    }
    for (int i = 0; i < 20; ++i)
    {
        // Timers and sounds are made together here, yet the file holds timers, then variables,
        // then sounds; SameBytes confirms that order.
        state->timers.timers.push_back({"timer_" + std::to_string(i), 0.5f, 2.0f});
        state->sounds.sounds.push_back({"sound_" + std::to_string(i), 1, 0.0f});
    }
    for (int i = 0; i < 100; ++i)
    {
        // Names and values go into one flat list, two entries per variable, so 100 variables give
        // 200 strings.
        state->variables->GetStrings().push_back("var_" + std::to_string(i));
        state->variables->GetStrings().push_back(std::to_string(i));
    }
    return state;
}

// A sub-animation head is the type id followed by four flag bytes, the first of which is the
// initial flag (1 or 0).
void Head(FileBinary& stream, std::uint32_t typeId, bool initial)
{
    stream.WriteUInt32(typeId);
    const std::uint8_t flags[4] = {initial ? std::uint8_t(1) : std::uint8_t(0), 0, 0, 0};
    stream.Write(flags, 4, 1);
}

// This block is shared by the model, shader and movement slots: two zero floats, three zero bytes,
// the range id, two zero words and a zero float.
void Block(FileBinary& stream, std::uint32_t rangeId)
{
    stream.WriteFloat(0.0f);
    stream.WriteFloat(0.0f);
    const std::uint8_t flags[3] = {};
    stream.Write(flags, 3, 1);
    stream.WriteUInt32(rangeId);
    stream.WriteUInt32(0);
    stream.WriteUInt32(0);
    stream.WriteFloat(0.0f);
}

// The same bytes as MakeState's file, field by field with no objects.
void PlainWrite(const std::wstring& path)
{
    // The header uses the same magic and version as SceneState and is opened for writing (true)
    // through the same header type as Save's file.
    ZephraEngine::FileFormatHeader header(SceneState::kMagic, SceneState::kVersion, false);
    std::unique_ptr<FileBinary> stream = header.Open(path, true);
    // The scene name comes first, as MakeState gives it.
    stream->WriteString("bench_scene");
    for (int i = 0; i < kLayers; ++i)
    {
        stream->WriteString("layer_" + std::to_string(i));
        stream->WriteFloat(0.5f * static_cast<float>(i));
        // These are constants for the layer fields MakeState does not set; they must equal what
        // Save writes for them, which SameBytes checks.
        stream->WriteFloat(1.0f);
        stream->WriteBool(true);
        stream->WriteBool(true);
        stream->WriteFloat(static_cast<float>(i % 800));
        stream->WriteFloat(0.0f);
        // Slot 0, the fade: a head with initial false, then its time 1.5 and two 1.0 values, then
        // a false flag and a zero float.
        Head(*stream, 0, false);
        for (float value : {1.5f, 1.0f, 1.0f})
            stream->WriteFloat(value);
        stream->WriteBool(false);
        stream->WriteFloat(0.0f);
        // Slots 1 and 2, model and shader, are fresh, so each gets initial true and the same run
        // of fields.
        for (std::uint32_t typeId : {1u, 2u})
        {
            Head(*stream, typeId, true);
            Block(*stream, 0xFFFFFFFF);
            for (int k = 0; k < 3; ++k)
                stream->WriteUInt32(0);
            stream->WriteBool(false);
            stream->WriteUInt32(0);
            stream->WriteUInt32(0);
            stream->WriteString("");
        }
        // Slot 3, the movement, is started: a block, then five words ending in rangeLast (0, 0, 0,
        // 0, 4), a zero float, the point count 5 and five (p, i) pairs.
        Head(*stream, 3, false);
        Block(*stream, 0xFFFFFFFF);
        for (std::uint32_t value : {0u, 0u, 0u, 0u, std::uint32_t(kPoints - 1)})
            stream->WriteUInt32(value);
        stream->WriteFloat(0.0f);
        stream->WriteUInt32(kPoints);
        for (int p = 0; p < kPoints; ++p)
        {
            stream->WriteFloat(static_cast<float>(p));
            stream->WriteFloat(static_cast<float>(i));
        }
        // Slot 4, the video, is a bare head with initial true; slot 5, follow mouse, adds three
        // zero words and seven zero floats after its head.
        Head(*stream, 4, true);
        Head(*stream, 5, true);
        for (int k = 0; k < 3; ++k)
            stream->WriteUInt32(0);
        for (int k = 0; k < 7; ++k)
            stream->WriteFloat(0.0f);
        // Slot 6 closes each layer with a head of id 6 and initial false.
        Head(*stream, 6, false);
    }
    // The timers are a count, then a name, 0.5 and 2.0 for each.
    stream->WriteUInt32(20);
    for (int i = 0; i < 20; ++i)
    {
        stream->WriteString("timer_" + std::to_string(i));
        stream->WriteFloat(0.5f);
        stream->WriteFloat(2.0f);
    }
    // The variables are a count of pairs, then each string as its length and its bytes plus the
    // terminating zero, so "var_7" is written as 5 followed by 6 bytes.
    stream->WriteUInt32(100);
    for (int i = 0; i < 100; ++i)
        for (const std::string& text : {"var_" + std::to_string(i), std::to_string(i)})
        {
            stream->WriteUInt32(static_cast<std::uint32_t>(text.size()));
            stream->Write(text.c_str(), static_cast<std::uint32_t>(text.size() + 1), 1);
        }
    // The sounds follow the variables: a count, then a name, 1 and 0.0 for each.
    stream->WriteUInt32(20);
    for (int i = 0; i < 20; ++i)
    {
        stream->WriteString("sound_" + std::to_string(i));
        stream->WriteUInt32(1);
        stream->WriteFloat(0.0f);
    }
    // The trailing fields are a zero count, false, 0.0 and a zero int.
    stream->WriteUInt32(0);
    stream->WriteBool(false);
    stream->WriteFloat(0.0f);
    stream->WriteInt32(0);
    // Finish is handed the stream only after its last field.
    header.Finish(stream.get());
}

// Reads the file back field by field, unchecked, into a running sum.
double PlainRead(const std::wstring& path)
{
    ZephraEngine::FileFormatHeader header(SceneState::kMagic, SceneState::kVersion, false);
    // The file is opened for reading (false) through the same header type as the writer.
    std::unique_ptr<FileBinary> stream = header.Open(path, false);
    // Every value read is added into sum, and string lengths stand in for strings, so
    // DoNotOptimize on the result keeps each read live.
    double sum = static_cast<double>(stream->ReadString().size());
    // A head is read as two words: the type id, then the four flag bytes taken as one.
    const auto skipHead = [&] { sum += stream->ReadUInt32() + stream->ReadUInt32(); };
    // This reads one block in the order Block writes it.
    const auto block = [&]
    {
        sum += stream->ReadFloat() + stream->ReadFloat();
        sum += stream->ReadUInt8() + stream->ReadUInt8() + stream->ReadUInt8();
        sum += stream->ReadUInt32() + stream->ReadUInt32() + stream->ReadUInt32();
        sum += stream->ReadFloat();
    };
    for (int i = 0; i < kLayers; ++i)
    {
        sum += static_cast<double>(stream->ReadString().size());
        sum += stream->ReadFloat() + stream->ReadFloat();
        // The two bools are read as one byte each.
        sum += stream->ReadUInt8() + stream->ReadUInt8();
        sum += stream->ReadFloat() + stream->ReadFloat();
        skipHead();
        sum += stream->ReadFloat() + stream->ReadFloat() + stream->ReadFloat();
        // These are the fade's false flag and zero float.
        sum += stream->ReadUInt8() + stream->ReadFloat();
        for (int k = 0; k < 2; ++k)
        {
            skipHead();
            block();
            sum += stream->ReadUInt32() + stream->ReadUInt32() + stream->ReadUInt32();
            sum += stream->ReadUInt8() + stream->ReadUInt32() + stream->ReadUInt32();
            sum += static_cast<double>(stream->ReadString().size());
        }
        skipHead();
        block();
        for (int k = 0; k < 5; ++k)
            sum += stream->ReadUInt32();
        sum += stream->ReadFloat();
        // The point count read from the file bounds this loop, just as the timer, pair, sound and
        // group counts bound the loops below.
        const std::uint32_t points = stream->ReadUInt32();
        for (std::uint32_t p = 0; p < points; ++p)
            sum += stream->ReadFloat() + stream->ReadFloat();
        skipHead();
        skipHead();
        for (int k = 0; k < 3; ++k)
            sum += stream->ReadUInt32();
        for (int k = 0; k < 7; ++k)
            sum += stream->ReadFloat();
        skipHead();
    }
    const std::uint32_t timers = stream->ReadUInt32();
    for (std::uint32_t i = 0; i < timers; ++i)
        sum += static_cast<double>(stream->ReadString().size()) + stream->ReadFloat() +
               stream->ReadFloat();
    const std::uint32_t pairs = stream->ReadUInt32();
    std::string text;
    for (std::uint32_t i = 0; i < 2 * pairs; ++i)
    {
        const std::uint32_t length = stream->ReadUInt32();
        // The read takes the length plus one byte for the terminating zero; text is reused across
        // strings, so its buffer only ever grows.
        text.resize(length + 1);
        stream->Read(text.data(), length + 1, 1);
        sum += length;
    }
    const std::uint32_t sounds = stream->ReadUInt32();
    for (std::uint32_t i = 0; i < sounds; ++i)
        sum += static_cast<double>(stream->ReadString().size()) + stream->ReadUInt32() +
               stream->ReadFloat();
    const std::uint32_t groups = stream->ReadUInt32();
    for (std::uint32_t i = 0; i < groups; ++i)
        sum += stream->ReadUInt32();
    // These are the last bool, float and int, with the int read as unsigned over the same four
    // bytes.
    sum += stream->ReadUInt8() + stream->ReadFloat() + stream->ReadUInt32();
    return sum;
}

// Joins the folder path and the name with a backslash, widening each char by value, which keeps
// ASCII names such as "state.scf" unchanged.
std::wstring PathOf(const char* name)
{
    return Folder().EnginePath() + L"\\" +
           std::wstring(name, name + std::char_traits<char>::length(name));
}

// Both writers must give the same file, or the comparison means nothing.
bool SameBytes()
{
    // The check is computed once per process by the first benchmark that calls it; later calls
    // return the cached answer without writing again.
    static const bool same = []
    {
        std::unique_ptr<SceneState> state = MakeState();
        state->Save(PathOf("state.scf"));
        PlainWrite(PathOf("plain.scf"));
        // The two files are compared byte for byte, and both stay in the folder for the benchmarks
        // to rewrite.
        return Folder().ReadFile("state.scf") == Folder().ReadFile("plain.scf");
    }();
    return same;
}

void BM_SceneStateSaveLoad(benchmark::State& run)
{
    // A mismatch skips the benchmark, since the plain loop would then be timing different work.
    if (!SameBytes())
    {
        run.SkipWithError("the plain loop writes other bytes");
        return;
    }
    std::unique_ptr<SceneState> state = MakeState();
    // A second state of the same shape receives the load, so the saved object stays as made.
    std::unique_ptr<SceneState> loaded = MakeState();
    const std::wstring path = PathOf("state.scf");
    for (auto _ : run)
    {
        state->Save(path);
        // DoNotOptimize keeps Load's result live, so the call stays inside the timed loop.
        benchmark::DoNotOptimize(loaded->Load(path));
    }
}
BENCHMARK(BM_SceneStateSaveLoad)->Unit(benchmark::kMillisecond);

void BM_PlainFieldsSaveLoad(benchmark::State& run)
{
    if (!SameBytes())
    {
        run.SkipWithError("the plain loop writes other bytes");
        return;
    }
    const std::wstring path = PathOf("plain.scf");
    for (auto _ : run)
    {
        PlainWrite(path);
        benchmark::DoNotOptimize(PlainRead(path));
    }
}
BENCHMARK(BM_PlainFieldsSaveLoad)->Unit(benchmark::kMillisecond);

void BM_SceneStateSave(benchmark::State& run)
{
    // This times Save alone, with no byte check, since it has no plain counterpart.
    std::unique_ptr<SceneState> state = MakeState();
    const std::wstring path = PathOf("state.scf");
    for (auto _ : run)
        benchmark::DoNotOptimize(state->Save(path));
}
BENCHMARK(BM_SceneStateSave)->Unit(benchmark::kMillisecond);

} // namespace
