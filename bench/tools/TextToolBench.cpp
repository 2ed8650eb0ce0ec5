// The text tool reading a texts file of 20,000 keys (200 groups of 100, with
// Cyrillic and Latin texts, about 1 MB) against pugixml parsing the same
// buffer: the tool, from file to key table, should cost at most three times
// the parse (ratio <= 3). The file holds no letter elements, as no GUI runs.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <time.h>

#include "bench/support/FolderServices.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/MessageManager.h"
#include "tools/GUITextTool.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace
{

constexpr int kGroups = 200;
constexpr int kKeysPerGroup = 100;

std::string MakeTexts()
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<texts language=\"C.UTF-8\">\r\n";
    std::uint32_t seed = 2027;
    char line[256];
    for (int group = 0; group < kGroups; ++group)
    {
        std::snprintf(line, sizeof line, "  <group_%03d>\r\n", group);
        text += line;
        for (int key = 0; key < kKeysPerGroup; ++key)
        {
            seed = seed * 1664525u + 1013904223u;
            std::snprintf(line, sizeof line,
                          "    <text_%02d text=\"%s %u, line %d of the group\"/>\r\n", key,
                          seed % 2 ? "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82" : "Hello",
                          seed % 100000, key);
            text += line;
        }
        std::snprintf(line, sizeof line, "  </group_%03d>\r\n", group);
        text += line;
    }
    text += "</texts>\r\n";
    return text;
}

const std::string& Texts()
{
    static const std::string text = MakeTexts();
    return text;
}

void LoadBuffer(const std::string& text)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result)
        throw std::runtime_error("pugixml refused the texts");
    benchmark::DoNotOptimize(document.first_child());
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Both in turn within each iteration, on this thread's processor time;
// "ratio" is the figure to hold at 3 or less.
void TextToolOverLoadBuffer(benchmark::State& state)
{
    BenchSupport::FolderServices folder({{"data/texts/texts.xml", Texts()}});
    {
        const GUITools::GUITextTool texts;
        if (texts.GetTextCount() != kGroups * kKeysPerGroup ||
            texts.GetText("group_199/text_99").find(L", line 99 of the group") ==
                std::wstring::npos)
            throw std::runtime_error("the text tool lost keys");
    }
    double tool = 0.0;
    double pugixml = 0.0;
    for (auto _ : state)
    {
        const double start = ThreadSeconds();
        LoadBuffer(Texts());
        const double middle = ThreadSeconds();
        {
            const GUITools::GUITextTool texts;
            benchmark::DoNotOptimize(texts.GetTextCount());
        }
        const double end = ThreadSeconds();
        pugixml += middle - start;
        tool += end - middle;
        folder.Log().ClearFrameMessages();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["text_tool_ms"] = tool / iterations * 1e3;
    state.counters["load_buffer_ms"] = pugixml / iterations * 1e3;
    state.counters["ratio"] = tool / pugixml;
}
BENCHMARK(TextToolOverLoadBuffer)->Unit(benchmark::kMillisecond);

// The generic wide node tree of the same file, for scale: the text tool reads
// pugixml's document directly rather than build it.
void WideTreeOverLoadBuffer(benchmark::State& state)
{
    const BenchSupport::FolderServices folder({{"data/texts/texts.xml", Texts()}});
    double tree = 0.0;
    double pugixml = 0.0;
    for (auto _ : state)
    {
        const double start = ThreadSeconds();
        LoadBuffer(Texts());
        const double middle = ThreadSeconds();
        {
            std::unique_ptr<GameTools::XMLNode<wchar_t>> root;
            GameTools::XMLParser().Parse(
                *FileManager::instance->OpenTextFile(GUITools::GUITextTool::kTextsFile), root);
            benchmark::DoNotOptimize(root.get());
        }
        const double end = ThreadSeconds();
        pugixml += middle - start;
        tree += end - middle;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["wide_tree_ms"] = tree / iterations * 1e3;
    state.counters["load_buffer_ms"] = pugixml / iterations * 1e3;
    state.counters["ratio"] = tree / pugixml;
}
BENCHMARK(WideTreeOverLoadBuffer)->Unit(benchmark::kMillisecond);

} // namespace
