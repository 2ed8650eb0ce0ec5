// A personalised wallpaper (three lines of text on a 1920 x 1080 BMP, read,
// drawn on and written) against reading and writing the same picture alone,
// in the same run: at most 1.5 times.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/game/BenchGame.h"
#include "bench/support/CheckRun.h"
#include "engine/resources/Image.h"
#include "game/shell/BuildPersonalWallpaper.h"
#include "game/shell/Game.h"

namespace
{

struct WallpaperFiles
{
    std::filesystem::path folder;
    std::filesystem::path picture;
    std::filesystem::path config;
};

const WallpaperFiles& Files()
{
    static const WallpaperFiles files = []
    {
        // The picture is written and read through the engine's file layer,
        // which the game's services carry: they must exist whichever case
        // runs first.
        GameBench::SharedGame();
        WallpaperFiles made;
        made.folder = std::filesystem::temp_directory_path() / "quillmora_wallpaper_bench";
        std::filesystem::remove_all(made.folder);
        std::filesystem::create_directories(made.folder / "documents");
        setenv("XDG_DOCUMENTS_DIR", (made.folder / "documents").c_str(), 1);
        made.picture = made.folder / "wallpaper.bmp";
        // Bands of colour, written by the engine's own BMP writer.
        ZephraEngine::Image bands;
        bands.Create(1920, 1080, 24, true);
        for (std::uint32_t row = 0; row < 1080; ++row)
        {
            std::uint8_t* pixel = bands.GetRow(row);
            for (std::uint32_t column = 0; column < 1920; ++column, pixel += 3)
            {
                pixel[0] = static_cast<std::uint8_t>(row / 5);
                pixel[1] = static_cast<std::uint8_t>(column / 8);
                pixel[2] = static_cast<std::uint8_t>((row + column) / 12);
            }
        }
        bands.Save(made.picture.wstring());
        made.config = made.folder / "config.xml";
        // A story long enough to break into three lines.
        std::ofstream(made.config) << "<wallpaper><id_0><text>main_menu/extras_menu/"
                                      "wallpaper_story</text>"
                                      "<font>menu_title</font><color>1 0.9 0.6 1</color>"
                                      "<line_spacing>1.2</line_spacing>"
                                      "<position>960 200</position><scale>0.8</scale>"
                                      "</id_0></wallpaper>";
        return made;
    }();
    return files;
}

void PersonalWallpaper(benchmark::State& state)
{
    TheGame::Game& game = GameBench::SharedGame();
    const WallpaperFiles& files = Files();
    if (TheGame::BuildPersonalWallpaper(files.picture.wstring(), files.config.wstring(),
                                        *game.GetExtrasHandler(), 0)
            .empty())
        state.SkipWithError("no wallpaper was built");
    for (auto _ : state)
        TheGame::BuildPersonalWallpaper(files.picture.wstring(), files.config.wstring(),
                                        *game.GetExtrasHandler(), 0);
}

void WallpaperCopy(benchmark::State& state)
{
    const WallpaperFiles& files = Files();
    const std::wstring copy = (files.folder / "copy.bmp").wstring();
    for (auto _ : state)
    {
        ZephraEngine::Image picture;
        picture.LoadFile(files.picture.wstring());
        picture.Save(copy);
    }
}

} // namespace

BENCHMARK(WallpaperCopy)->Unit(benchmark::kMillisecond)->Apply(BenchSupport::SteadyRuns<1000>);
BENCHMARK(PersonalWallpaper)->Unit(benchmark::kMillisecond)->Apply(BenchSupport::SteadyRuns<1000>);
