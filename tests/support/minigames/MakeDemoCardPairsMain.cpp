// make_demo_card_pairs <folder>
// Writes the card-pairs game's content kit for the demo into folder, which
// the demo copies to its base folder: the scene, the layout "test_24" and the
// pack packs\card_pairs_items.gtp with its description and atlas.

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/ToolArguments.h"
#include "tests/support/minigames/CardPairsContent.h"

int main(int argc, char** argv)
{
    TestSupport::ToolArguments arguments(
        "make_demo_card_pairs",
        "Usage: make_demo_card_pairs <folder>\n"
        "Writes the card-pairs game's content kit for the demo into folder.\n"
        "  -h, --help  show this text\n");
    if (const std::optional<int> status = arguments.Parse(argc, argv, 1, 1))
        return *status;
    try
    {
        const std::filesystem::path folder = arguments.Operands()[0];
        for (const auto& [path, bytes] : TestSupport::CardPairsFiles())
        {
            const std::filesystem::path file = folder / path;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream stream(file, std::ios::binary);
            stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!stream)
                throw std::runtime_error("cannot write " + file.string());
        }
    }
    catch (const std::exception& error)
    {
        std::cerr << "make_demo_card_pairs: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
