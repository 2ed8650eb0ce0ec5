// SceneLoader::Load of a templated scene against XMLParser::ParseFile of the
// same scene written out expanded: 2,000 layers, each templated from one of
// 50 templates (10 attributes, 3 children each) of an include scene, and a
// section list appending 200 nodes. Target: Load at most 1.25 x the parse.

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/scenes/SceneBenchServices.h"
#include "engine/core/MessageManager.h"
#include "scenes/SceneLoader.h"
#include "tests/support/SceneFiles.h"
#include "tests/support/SceneXml.h"
#include "tools/XMLParser.h"

using GameTools::XMLNode;
using GameTools::XMLParser;
using SceneTools::SceneLoader;
using namespace TestSupport;

namespace
{

constexpr int kLayers = 2000;
constexpr int kTemplates = 50;
constexpr int kListed = 200;
constexpr const char* kExpandedPath = "data\\scenes\\expanded.xml";

// Elements only: text runs come back as unnamed children when parsed.
void Write(const XMLNode<char>& node, std::string& out)
{
    out += "<";
    out += node.GetName();
    for (const auto* attribute : node.GetAttributes())
        out += std::string(" ") + attribute->name + "=\"" +
               XmlEscaped(attribute->value ? attribute->value : "") + "\"";
    out += ">";
    if (node.GetText() != nullptr)
        out += XmlEscaped(node.GetText());
    for (const auto* child : node.GetChildren())
    {
        if (child->node->GetName()[0] != '\0')
            Write(*child->node, out);
    }
    out += "</" + std::string(node.GetName()) + ">\n";
}

std::string Serialized(const XMLNode<char>& root)
{
    std::string out;
    Write(root, out);
    return out;
}

void WriteScene(const SceneFiles& files)
{
    std::string include = "<inc><layers>";
    char text[128];
    for (int k = 0; k < kTemplates; ++k)
    {
        include += "<layer_" + std::to_string(k);
        for (int a = 0; a < 10; ++a)
        {
            std::snprintf(text, sizeof text, " attribute_%d=\"%d %d\"", a, k * 31 + a, a * 7);
            include += text;
        }
        include += ">";
        for (int c = 0; c < 3; ++c)
        {
            std::snprintf(text, sizeof text, "<child_%d value=\"%d\" speed=\"0.%d\"/>", c, k + c,
                          c + 1);
            include += text;
        }
        include += "</layer_" + std::to_string(k) + ">";
    }
    include += "</layers><maps>";
    for (int i = 0; i < kListed; ++i)
        include += "<map_" + std::to_string(i) + " layer=\"layer_" + std::to_string(i) + "\"/>";
    include += "</maps></inc>";
    files.Write("data\\scenes\\inc\\lib.xml", include);
    files.Write(kLibraryPath, R"(<library><lib file_name="inc\lib.xml"/></library>)");

    std::string scene = R"(<scene include="lib.xml"><layers>)";
    for (int i = 0; i < kLayers; ++i)
    {
        std::snprintf(text, sizeof text, R"(<layer%04d template="lib:layer_%d" name="l%d"/>)", i,
                      (i * 7) % kTemplates, i);
        scene += text;
    }
    scene += R"(</layers><maps include="lib"/></scene>)";
    files.Write(kScenePath, scene);
}

struct Fixture
{
    // The scene benchmarks share one set of services and files, so they can
    // run interleaved.
    const SceneFiles& files = BenchSupport::SceneBenchServices::Shared().Files();

    Fixture()
    {
        WriteScene(files);
        const std::unique_ptr<XMLNode<char>> loaded = SceneLoader().Load(kScenePath);
        // Every layer took its template (name, template and 10 attributes,
        // 3 children); the list appended the 200 nodes.
        XMLNode<char>* layers = loaded->GetChild("layers");
        XMLNode<char>* maps = loaded->GetChild("maps");
        if (layers == nullptr || layers->GetChildren().size() != kLayers || maps == nullptr ||
            maps->GetChildren().size() != kListed ||
            layers->GetChildren().back()->node->GetAttributes().size() != 12 ||
            layers->GetChildren().back()->node->GetChildren().size() != 3)
            throw std::runtime_error("the scene did not expand as expected");
        const std::string expanded = Serialized(*loaded);
        files.Write(kExpandedPath, expanded);
        // The written tree must read back as the loaded one.
        std::unique_ptr<XMLNode<char>> parsed;
        XMLParser().ParseFile(kExpandedPath, parsed);
        if (parsed == nullptr || Serialized(*parsed) != expanded)
            throw std::runtime_error("the expanded scene does not read back");
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_SceneLoaderLoad(benchmark::State& state)
{
    Shared();
    for (auto _ : state)
    {
        SceneLoader loader;
        std::unique_ptr<XMLNode<char>> root = loader.Load(kScenePath);
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(BM_SceneLoaderLoad)->Unit(benchmark::kMillisecond);

void BM_ParseExpandedScene(benchmark::State& state)
{
    Shared();
    for (auto _ : state)
    {
        std::unique_ptr<XMLNode<char>> root;
        XMLParser().ParseFile(kExpandedPath, root);
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(BM_ParseExpandedScene)->Unit(benchmark::kMillisecond);

} // namespace
