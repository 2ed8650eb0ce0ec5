// Loading a large variables file into a store, against reading the same file
// whole and filling a map with the least code that can.

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include "engine/core/FileBinary.h"
#include "engine/core/Random.h"
#include "scenes/SceneVariableManager.h"
#include "scenes/SceneVariableManagerState.h"
#include "tests/support/SceneVariableFiles.h"
#include "tests/support/TempDir.h"

using namespace SceneTools;

namespace
{

// This is the number of pairs written into the file; random names can repeat, so a map may end up
// with fewer entries.
constexpr int kPairs = 20000;

// Each of the length bytes is 'a' plus RandomBelow(26).
std::string SeededName(std::size_t length)
{
    std::string name(length, ' ');
    for (char& c : name)
        c = static_cast<char>('a' + ZephraEngine::RandomBelow(26));
    return name;
}

// 20,000 pairs, names of 8 to 40 bytes, written once per process.
const TestSupport::TempDir& VariablesFolder()
{
    static const TestSupport::TempDir folder;
    // This runs once, after folder is made, and the fixed seed gives the same pairs in every
    // process.
    static const bool written = []
    {
        ZephraEngine::SetRandomSeed(2024);
        TestSupport::VariablePairs pairs;
        for (int i = 0; i < kPairs; ++i)
            pairs.emplace_back(SeededName(8 + ZephraEngine::RandomBelow(33)),
                               std::to_string(ZephraEngine::RandomBelow(1000)));
        folder.WriteFile("vars.ffs", TestSupport::MakeVariablesFile(pairs));
        return true;
    }();
    (void)written;
    return folder;
}

std::wstring VariablesPath()
{
    return VariablesFolder().EnginePath() + L"\\vars.ffs";
}

void BM_LoadVariablesFile(benchmark::State& state)
{
    const std::wstring path = VariablesPath();
    for (auto _ : state)
    {
        // The state, the store and the load all sit inside the loop, so each iteration pays for
        // construction, parsing, the move into the store and both destructions.
        SceneVariableManagerState loaded;
        loaded.LoadFromFile(path);
        SceneVariableManager store;
        store.LoadState(std::move(loaded));
        benchmark::DoNotOptimize(store.GetVariables().size());
    }
}
BENCHMARK(BM_LoadVariablesFile)->Unit(benchmark::kMillisecond);

// Copies four bytes in host byte order; memcpy allows cursor to have any alignment.
std::uint32_t TakeU32(const char*& cursor)
{
    std::uint32_t value = 0;
    std::memcpy(&value, cursor, 4);
    cursor += 4;
    return value;
}

// The same bytes read whole and parsed into a map with no checks.
void BM_PlainMapFromFile(benchmark::State& state)
{
    const std::wstring path = VariablesPath();
    for (auto _ : state)
    {
        ZephraEngine::FileBinary stream(path, false, 1 << 24, 0);
        std::string bytes(stream.GetSize(), '\0');
        stream.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 1);
        // Parsing starts 13 bytes into the file, where the pair count is read.
        const char* cursor = bytes.data() + 13;
        const std::uint32_t pairs = TakeU32(cursor);
        std::map<std::string, std::string, std::less<>> map;
        for (std::uint32_t i = 0; i < pairs; ++i)
        {
            const std::uint32_t nameLength = TakeU32(cursor);
            std::string name(cursor, nameLength);
            // The extra byte steps over the one that follows each string, which its length does
            // not count.
            cursor += nameLength + 1;
            const std::uint32_t valueLength = TakeU32(cursor);
            // A repeated name overwrites the earlier value, so the last pair with that name wins.
            map[std::move(name)].assign(cursor, valueLength);
            cursor += valueLength + 1;
        }
        benchmark::DoNotOptimize(map.size());
    }
}
BENCHMARK(BM_PlainMapFromFile)->Unit(benchmark::kMillisecond);

} // namespace
