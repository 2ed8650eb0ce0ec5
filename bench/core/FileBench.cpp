// Reading through the file manager against the plain C library: lookups in a
// large pack, and one large entry read from a pack against fread of the same
// bytes from a loose file.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/Random.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;

namespace
{

// This is both the number of entries in many.pak and the number of names looked up in each
// iteration.
constexpr int kEntryCount = 10000;
// The extra 17 bytes make the chunked loops end on a short read: 64 reads of 1,048,576 bytes
// followed by one of 17. An exact multiple would need one more read that returns nothing.
constexpr std::uint32_t kLargeSize = 64u * 1024 * 1024 + 17;
// Each read in the streamed and chunked loops asks for 1 MiB.
constexpr std::uint32_t kChunk = 1u << 20;

// Bytes are written least significant first, so 0x01020304 is stored as 04 03 02 01.
void PutUInt32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A pack whose root holds the given files (names sorted by the map).
std::string MakeFlatPack(const std::map<std::string, std::string>& files)
{
    // The base 8 bytes cover the entry count and the closing zero word. Each file then adds a
    // length byte, its name, a terminating zero, and offset and size fields. For example,
    // "entry00000.bin" takes 1 + 14 + 1 + 8 = 24 bytes.
    std::uint32_t treeSize = 8;
    for (const auto& [name, bytes] : files)
        treeSize += static_cast<std::uint32_t>(1 + name.size() + 1 + 8);
    // The 17-byte header holds the total length (4), the five-letter signature (5), the value 201
    // (4) and the data start (4).
    const std::uint32_t dataStart = 17 + treeSize;
    std::string pack;
    // This is a placeholder for the total length, which is only known after the data is appended
    // and is patched in at the end.
    PutUInt32(pack, 0);
    pack += "ZEPAK";
    PutUInt32(pack, 201);
    PutUInt32(pack, dataStart);
    PutUInt32(pack, static_cast<std::uint32_t>(files.size()));
    // Data is laid out in the same map order as the tree, so each entry's offset is the data start
    // plus the sizes of all earlier entries.
    std::uint32_t offset = dataStart;
    for (const auto& [name, bytes] : files)
    {
        // The length byte includes the terminating zero, so a name must stay under 255 bytes to
        // fit.
        pack.push_back(static_cast<char>(name.size() + 1));
        pack += name;
        pack.push_back('\0');
        PutUInt32(pack, offset);
        PutUInt32(pack, static_cast<std::uint32_t>(bytes.size()));
        offset += static_cast<std::uint32_t>(bytes.size());
    }
    PutUInt32(pack, 0);
    for (const auto& [name, bytes] : files)
        pack += bytes;
    const auto length = static_cast<std::uint32_t>(pack.size());
    // The total length is patched into the first four bytes, least significant first, matching
    // PutUInt32.
    for (int i = 0; i < 4; ++i)
        pack[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return pack;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The index is zero-padded to five digits, so the map's text order matches index order
// ("entry00009" sorts before "entry00010").
std::string EntryName(int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "entry%05d.bin", index);
    return name;
}

// The data folder, written once for every benchmark of the program: its
// files never change.
class DataFolder
{
public:
    DataFolder()
    {
        // Seed 999 fixes both the small entries' sizes and the large file's scattered bytes, so
        // every run builds the same folder.
        SetRandomSeed(999);
        std::map<std::string, std::string> small;
        for (int i = 0; i < kEntryCount; ++i)
            small[EntryName(i)] = std::string(1 + RandomBelow(64), static_cast<char>('a' + i % 26));
        WriteFile(Root() / "data/many.pak", MakeFlatPack(small));

        // The large file is all zeros except every 4093rd byte, which is random. The same string
        // goes into the pack and the loose file, so both sources hold identical bytes.
        std::string large(kLargeSize, '\0');
        for (std::size_t i = 0; i < large.size(); i += 4093)
            large[i] = static_cast<char>(RandomBelow(256));
        // A copy is kept in memory so ReadLargeEntry can check the pack entry against it.
        m_large = large;
        WriteFile(Root() / "data/large.pak", MakeFlatPack({{"large.bin", large}}));
        WriteFile(Root() / "loose/large.bin", large);
    }

    const std::filesystem::path& Root() const { return m_root.Path(); }
    std::wstring EnginePath() const { return m_root.EnginePath(); }
    const std::string& Large() const { return m_large; }

private:
    TestSupport::TempDir m_root;
    std::string m_large;
};

const DataFolder& Data()
{
    // This static is built on the first call and reused by every later benchmark, so the folder is
    // written only once per program.
    static const DataFolder data;
    return data;
}

// A file manager with the folder's packs, for one run of one benchmark.
class Fixture
{
public:
    // Each Fixture builds its own file manager, but all of them read the one shared data folder.
    Fixture() : m_files(Data().EnginePath(), true) {}

    FileManager& Files() { return m_files.Files(); }
    const std::filesystem::path& Root() const { return Data().Root(); }
    const std::string& Large() const { return Data().Large(); }

private:
    TestSupport::ScopedFileManager m_files;
};

std::vector<std::string> LookupNames()
{
    std::vector<std::string> names;
    // Seed 7 makes the list the same on every call: 10,000 names drawn with repeats, written with
    // a backslash the way engine paths are.
    SetRandomSeed(7);
    for (int i = 0; i < kEntryCount; ++i)
        names.push_back("data\\" + EntryName(RandomBelow(kEntryCount)));
    return names;
}

void BM_PackLookup(benchmark::State& state)
{
    Fixture fixture;
    FileManager& files = fixture.Files();
    const std::vector<std::string> names = LookupNames();
    std::uint32_t size = 0;
    // This check runs before timing, so a pack that cannot resolve its first entry marks the run
    // as an error instead of timing failed lookups.
    if (!files.FindInPacks(names[0], &size) || size == 0)
        state.SkipWithError("the pack does not serve its entries");
    for (auto _ : state)
    {
        std::uint64_t total = 0;
        for (const std::string& name : names)
        {
            files.FindInPacks(name, &size);
            // Adding every size to total keeps the lookups from being optimised away.
            total += size;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kEntryCount);
}
BENCHMARK(BM_PackLookup)->Unit(benchmark::kMillisecond);

// OpenRead looks for a loose file first, then the packs, and reads the entry.
void BM_PackOpenRead(benchmark::State& state)
{
    Fixture fixture;
    FileManager& files = fixture.Files();
    const std::vector<std::string> names = LookupNames();
    char buffer[128];
    for (auto _ : state)
    {
        for (const std::string& name : names)
        {
            // The 1 MiB cache limit is far above any entry here (at most 64 bytes). The 128-byte
            // read therefore gets a whole entry, and the stream is released at the end of each
            // inner iteration.
            auto stream = files.OpenRead(name, 1 << 20);
            std::uint32_t got = 0;
            stream->Read(buffer, sizeof buffer, 1, &got);
            benchmark::DoNotOptimize(got);
        }
    }
    state.SetItemsProcessed(state.iterations() * kEntryCount);
}
BENCHMARK(BM_PackOpenRead)->Unit(benchmark::kMillisecond);

void ReadLargeEntry(benchmark::State& state, std::uint32_t cacheLimit)
{
    Fixture fixture;
    std::vector<char> buffer(kChunk);
    {
        // This untimed pass reads the whole entry once and compares it with the loose bytes before
        // any timing starts.
        auto stream = fixture.Files().OpenRead("data\\large.bin", cacheLimit);
        std::string all(stream->GetSize(), '\0');
        stream->Read(all.data(), static_cast<std::uint32_t>(all.size()), 1);
        if (all != fixture.Large())
            state.SkipWithError("the pack entry differs from the loose file");
    }
    for (auto _ : state)
    {
        auto stream = fixture.Files().OpenRead("data\\large.bin", cacheLimit);
        // Which branch runs depends on whether the stream holds the content in memory. The two
        // callers choose between them by passing cache limits of 0 and kLargeSize.
        if (stream->GetData() != nullptr)
        {
            // Cached: the reader looks at the one copy instead of copying it out.
            for (auto view = stream->ReadView(kChunk); !view.empty();
                 view = stream->ReadView(kChunk))
                benchmark::DoNotOptimize(view.data());
            continue;
        }
        std::uint32_t got = 0;
        // A read shorter than kChunk ends the loop, which here is the 17-byte tail after 64 full
        // chunks.
        do
        {
            stream->Read(buffer.data(), kChunk, 1, &got);
            benchmark::DoNotOptimize(buffer.data());
        } while (got == kChunk);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kLargeSize));
}

void BM_PackRead64MiBStreamed(benchmark::State& state)
{
    // A cache limit of 0 makes the stream read chunk by chunk.
    ReadLargeEntry(state, 0);
}
BENCHMARK(BM_PackRead64MiBStreamed)->Unit(benchmark::kMillisecond);

void BM_PackRead64MiBCached(benchmark::State& state)
{
    // A cache limit equal to the entry's size lets the stream hold the whole entry.
    ReadLargeEntry(state, kLargeSize);
}
BENCHMARK(BM_PackRead64MiBCached)->Unit(benchmark::kMillisecond);

void BM_PlainFread64MiB(benchmark::State& state)
{
    const std::string path = (Data().Root() / "loose/large.bin").string();
    std::vector<char> buffer(kChunk);
    for (auto _ : state)
    {
        // The file is opened inside the loop so that opening is timed, just as OpenRead is timed
        // in the pack reads.
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
        {
            state.SkipWithError("cannot open the loose file");
            break;
        }
        std::size_t got = 0;
        do
        {
            got = std::fread(buffer.data(), 1, kChunk, file);
            benchmark::DoNotOptimize(buffer.data());
        } while (got == kChunk);
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kLargeSize));
}
BENCHMARK(BM_PlainFread64MiB)->Unit(benchmark::kMillisecond);

// The same bytes read whole into a fresh buffer: the counterpart of a
// stream that holds its content in memory.
void BM_PlainFreadWhole64MiB(benchmark::State& state)
{
    const std::string path = (Data().Root() / "loose/large.bin").string();
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
        {
            state.SkipWithError("cannot open the loose file");
            break;
        }
        // The buffer is not initialised, so no 64 MiB zero fill is included in the timing.
        auto buffer = std::make_unique_for_overwrite<char[]>(kLargeSize);
        const std::size_t got = std::fread(buffer.get(), 1, kLargeSize, file);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(buffer.get());
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kLargeSize));
}
BENCHMARK(BM_PlainFreadWhole64MiB)->Unit(benchmark::kMillisecond);

// The cached read and one whole fread in turns, so a busy machine slows both
// alike; "ratio" is of the best turns.
void BM_PackCachedOverFread(benchmark::State& state)
{
    Fixture fixture;
    const std::string path = (Data().Root() / "loose/large.bin").string();
    using Clock = std::chrono::steady_clock;
    double bestCached = 1e30;
    double bestFread = 1e30;
    for (auto _ : state)
    {
        // Each turn runs the cached read first and the whole fread second. Only each side's
        // fastest turn feeds the ratio.
        const auto start = Clock::now();
        {
            auto stream = fixture.Files().OpenRead("data\\large.bin", kLargeSize);
            for (auto view = stream->ReadView(kChunk); !view.empty();
                 view = stream->ReadView(kChunk))
                benchmark::DoNotOptimize(view.data());
        }
        const auto middle = Clock::now();
        {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (file == nullptr)
            {
                state.SkipWithError("cannot open the loose file");
                break;
            }
            auto buffer = std::make_unique_for_overwrite<char[]>(kLargeSize);
            benchmark::DoNotOptimize(std::fread(buffer.get(), 1, kLargeSize, file));
            benchmark::DoNotOptimize(buffer.get());
            std::fclose(file);
        }
        const auto end = Clock::now();
        bestCached = std::min(bestCached, std::chrono::duration<double>(middle - start).count());
        bestFread = std::min(bestFread, std::chrono::duration<double>(end - middle).count());
    }
    // For example, a best cached turn of 20 ms against a best fread of 25 ms gives a ratio of 0.8.
    state.counters["ratio"] = bestCached / bestFread;
}
// Wall-clock time is used because both sides can wait on the disk rather than the CPU.
BENCHMARK(BM_PackCachedOverFread)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
