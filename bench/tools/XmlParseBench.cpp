// The XML parser against pugixml alone on a scene-like file (10,000 elements
// of 7 attributes, about 1.3 MB): the copy into the node tree should cost no
// more than five times the parse itself (ratio XMLParser / load_buffer <= 6).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <time.h>

#include "bench/support/FolderServices.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;
using GameTools::XMLNode;
using GameTools::XMLParser;

namespace
{

// Number of layer elements the scene holds; the parse benchmarks compare the root's child count
// with it and throw if a parse returns fewer or more.
constexpr int kElements = 10000;

// Builds the whole scene as one string of CRLF lines. The fixed seed makes every run produce the
// same bytes, and i feeds both names, so element 7 gets name "obj_00007" and texture
// "alley\obj_00007", with one backslash after the C escape.
std::string MakeScene()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<scene name=\"alley\">\r\n";
    std::uint32_t seed = 2024;
    char line[512];
    for (int i = 0; i < kElements; ++i)
    {
        // One linear congruential step per element; unsigned 32-bit arithmetic wraps modulo 2^32,
        // so the sequence is the same on every platform.
        seed = seed * 1664525u + 1013904223u;
        // type takes 0..5, position 0..1023 by 0..767 (bits from 10 up), size 16..215 on each
        // side, alpha "0.0" to "0.9", click_priority 0..4; each line is far shorter than the
        // 512-byte buffer, which snprintf would truncate rather than overrun.
        std::snprintf(line, sizeof line,
                      "  <layer name=\"obj_%05d\" type=\"%u\" position=\"%u %u\" "
                      "size=\"%u %u\" texture_name=\"alley\\obj_%05d\" "
                      "alpha=\"0.%u\" click_priority=\"%u\"/>\r\n",
                      i, seed % 6, seed % 1024, (seed >> 10) % 768, 16 + seed % 200,
                      16 + (seed >> 8) % 200, i, seed % 10, seed % 5);
        text += line;
    }
    text += "</scene>\r\n";
    return text;
}

// The text is read only, though handed over as a writable memory block.
std::string& SceneText()
{
    // Built on the first call only, so the generation cost stays outside every timed loop; all
    // four benchmarks share this one string.
    static std::string text = MakeScene();
    return text;
}

// Parses from the string's own bytes wrapped as a file, so no disk reads are timed; the string
// must outlive the local file object, which it does here.
std::unique_ptr<XMLNode<char>> ParseMemory(std::string& text)
{
    FileTextual file(std::make_unique<FileBinary>(
                         "scene.xml", 0, static_cast<std::uint32_t>(text.size()),
                         reinterpret_cast<std::uint8_t*>(text.data()), false, nullptr, 0, 0),
                     FileTextual::kRead, TEXT_ENCODING_ANSI);
    std::unique_ptr<XMLNode<char>> root;
    XMLParser().Parse(file, root);
    return root;
}

// The document is local, so each call's time includes pugixml freeing its tree; a failed parse
// throws instead of timing an error path.
void LoadBuffer(const std::string& text)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result)
        throw std::runtime_error("pugixml refused the scene");
    // Keeps the compiler from dropping the otherwise unused parse.
    benchmark::DoNotOptimize(document.first_child());
}

// CPU time used by the calling thread only, as seconds: 3 s and 250,000,000 ns give 3.25.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void ParseFromMemory(benchmark::State& state)
{
    std::string& text = SceneText();
    auto parse = [&] { return ParseMemory(text); };
    // One untimed parse first, so a scene that lost elements stops the run before any timing.
    if (parse()->GetChildren().size() != kElements)
        throw std::runtime_error("the scene lost elements");
    for (auto _ : state)
        benchmark::DoNotOptimize(parse());
    // Lets the library report throughput: 100 iterations of about 1.3 MB count as about 130 MB.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ParseFromMemory)->Unit(benchmark::kMillisecond);

void ParseFile(benchmark::State& state)
{
    // Lives until the function returns, covering both the untimed check and the timed loop.
    const BenchSupport::FolderServices folder({{"scene.xml", SceneText()}});
    std::unique_ptr<XMLNode<char>> root;
    XMLParser().ParseFile("scene.xml", root);
    if (root == nullptr || root->GetChildren().size() != kElements)
        throw std::runtime_error("the scene lost elements");
    for (auto _ : state)
    {
        // Each iteration parses into the same root pointer; no byte count is set, so this
        // benchmark reports no throughput.
        XMLParser().ParseFile("scene.xml", root);
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(ParseFile)->Unit(benchmark::kMillisecond);

void PugixmlLoadBuffer(benchmark::State& state)
{
    const std::string& text = SceneText();
    for (auto _ : state)
        LoadBuffer(text);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(PugixmlLoadBuffer)->Unit(benchmark::kMillisecond);

// Both in turn within each iteration, on this thread's processor time, so a
// busy machine slows both alike; "ratio" is the figure to hold at 6 or less.
void ParserOverLoadBuffer(benchmark::State& state)
{
    std::string& text = SceneText();
    double parser = 0.0;
    double pugixml = 0.0;
    for (auto _ : state)
    {
        // Both parsers run back to back in one iteration and are timed with the same clock.
        const double start = ThreadSeconds();
        LoadBuffer(text);
        const double middle = ThreadSeconds();
        benchmark::DoNotOptimize(ParseMemory(text));
        const double end = ThreadSeconds();
        pugixml += middle - start;
        parser += end - middle;
    }
    const auto iterations = static_cast<double>(state.iterations());
    // Totals are divided by the iteration count: 0.6 s over 20 iterations gives 30 ms.
    state.counters["parser_ms"] = parser / iterations * 1e3;
    state.counters["load_buffer_ms"] = pugixml / iterations * 1e3;
    // Totals are divided directly, so the iteration count cancels: 30 ms against 6 ms gives 5.0.
    state.counters["ratio"] = parser / pugixml;
}
BENCHMARK(ParserOverLoadBuffer)->Unit(benchmark::kMillisecond);

} // namespace
