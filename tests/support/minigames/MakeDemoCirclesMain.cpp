// make_demo_circles <folder>
// Writes the circles puzzle's content kit for the demo into folder, which
// the demo copies to its data folder: the pack packs\circles_items.gtp with
// its description and atlas, the configuration mini_games\circles.xml, which
// a four-turn skip sequence solves, and the hint files a profile reads.

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tests/support/ImageFixtures.h"
#include "tests/support/QuestFiles.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/TexturePackWriter.h"
#include "tests/support/minigames/ContentKit.h"

namespace
{

void Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

std::string AsString(const TestSupport::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: make_demo_circles <folder>\n";
        return 2;
    }
    try
    {
        namespace Kit = TestSupport::ContentKit;
        const std::filesystem::path folder = argv[1];
        Write(folder / "packs" / "circles_items0.tga",
              AsString(TestSupport::MakeTga(Kit::CirclesPackAtlas())));
        TestSupport::ZesrfDescription description;
        description.alphaBlend = true;
        description.sourceBlend = 4;
        description.destinationBlend = 5;
        description.layers.push_back({});
        description.layers[0].kind = 2;
        description.layers[0].frameCount = 1;
        description.layers[0].name = "circles_items0";
        Write(folder / "packs" / "circles_items.srf",
              AsString(TestSupport::MakeZesrf(description)));
        Write(folder / "packs" / "circles_items.gtp",
              TestSupport::MakeTexturePack(Kit::CirclesPackLayers()));
        Write(folder / "mini_games" / "circles.xml", Kit::SolvableCirclesConfig({0, 6, 2, 5}));
        // The profile's hint system reads these: one place, one quest.
        for (const char* gameplay : {"se", "mn"})
        {
            const std::string name = gameplay;
            Write(folder / "hint_system" / ("navigation_" + name + ".xml"),
                  TestSupport::NavigationFile("<workshop map_location=\"workshop\"/>"));
            Write(folder / "hint_system" / ("quest_" + name + ".xml"),
                  TestSupport::QuestFile("q",
                                         "<workshop><q type=\"dialog\" dialog=\"d\"/></workshop>"));
        }
    }
    catch (const std::exception& error)
    {
        std::cerr << "make_demo_circles: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
