// The XML parser against pugixml alone on a scene-like file (10,000 elements
// of 7 attributes, about 1.3 MB): the copy into the node tree should cost no
// more than five times the parse itself (ratio XMLParser / load_buffer <= 6).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;
using GameTools::XMLNode;
using GameTools::XMLParser;

namespace
{

constexpr int kElements = 10000;

std::string MakeScene()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<scene name=\"alley\">\r\n";
    std::uint32_t seed = 2024;
    char line[512];
    for (int i = 0; i < kElements; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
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

struct Fixture
{
    std::filesystem::path folder;
    std::string text = MakeScene();
    std::unique_ptr<FileManager> files;

    Fixture()
    {
        folder = std::filesystem::temp_directory_path() / "quillmora_xml_bench";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "scene.xml", std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        files = std::make_unique<FileManager>(folder.wstring(), false);
        FileManager::instance = files.get();
    }
};

Fixture& Scene()
{
    static Fixture fixture;
    return fixture;
}

void ParseFromMemory(benchmark::State& state)
{
    std::string& text = Scene().text;
    auto* bytes = reinterpret_cast<std::uint8_t*>(text.data());
    auto parse = [&]
    {
        FileTextual file(std::make_unique<FileBinary>("scene.xml", 0,
                                                      static_cast<std::uint32_t>(text.size()),
                                                      bytes, false, nullptr, 0, 0),
                         FileTextual::kRead, TEXT_ENCODING_ANSI);
        std::unique_ptr<XMLNode<char>> root;
        XMLParser().Parse(file, root);
        return root;
    };
    if (parse()->GetChildren().size() != kElements)
        throw std::runtime_error("the scene lost elements");
    for (auto _ : state)
        benchmark::DoNotOptimize(parse());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ParseFromMemory)->Unit(benchmark::kMillisecond);

void ParseFile(benchmark::State& state)
{
    Scene();
    std::unique_ptr<XMLNode<char>> root;
    XMLParser().ParseFile("scene.xml", root);
    if (root == nullptr || root->GetChildren().size() != kElements)
        throw std::runtime_error("the scene lost elements");
    for (auto _ : state)
    {
        XMLParser().ParseFile("scene.xml", root);
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(ParseFile)->Unit(benchmark::kMillisecond);

void PugixmlLoadBuffer(benchmark::State& state)
{
    const std::string& text = Scene().text;
    for (auto _ : state)
    {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer(
            text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
        if (!result)
            throw std::runtime_error("pugixml refused the scene");
        benchmark::DoNotOptimize(document.first_child());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(PugixmlLoadBuffer)->Unit(benchmark::kMillisecond);

} // namespace
