// Where a player waits, over a copy of the build's sample content that starts
// at the menu with a player, in a window (headless when SDL_VIDEODRIVER says
// so):
// - StartUp: the game made and its first 10 frames, until the menu shows;
//   against StartUpPictures, decoding with libpng the pictures the game holds
//   at the menu and with libvorbisfile its Ogg files, and
//   BareWindow, an SDL window with an OpenGL context drawing 10 frames. The
//   goal is twice the two together. It is printed, not enforced: on a
//   machine without a GPU Mesa's software rasteriser draws the menu's 10
//   frames, about two thirds of the start, and the start sits near 3.8 x;
//   StartUpNoDevice below is the game's own share, without that driver.
// - StartUpNoDevice: the same start with the test support's stub render
//   system (buffers, cameras and decoded pictures in memory) in place of the
//   OpenGL one, against StartUpPictures: the game's own share of the start,
//   without the software GL driver that takes most of it here. It may take
//   at most 1.5 times their decode.
// - EnterYard: from Play at the menu until the yard's game logic is loaded
//   and has drawn two frames of play; against YardPictures, decoding the
//   pictures the game holds in the yard that it did not hold at the menu. The
//   entry may take at most 10 times their decode.
// Each iteration starts a new game; the teardown and, for EnterYard, the
// start are not timed. The ratios are of the best CPU times (run with
// LP_NUM_THREADS=0, so the software rasteriser draws on the same thread),
// with the wall-clock ratio beside each.
//
// With --memory=bare|menu|yard instead it runs the bare window, or the game
// to the menu or into the yard, draws kSteadyFrames more frames, prints the
// process's memory beside the textures' size on the device, and ends without
// teardown, so what a heap profiler lists as leaked is what that state holds.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include "bench/support/CheckRun.h"
#include "bench/support/RatioReporter.h"
#include "compat/win32/Unicode.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureImage.h"
#include "engine/resources/TextureManager.h"
#include "engine/runtime/Engine.h"
#include "framework/GameIdentity.h"
#include "framework/GameLogicBase.h"
#include "framework/ProfileManagerBase.h"
#include "fuzz/MemoryRenderSystem.h"
#include "game/logic/GameLogic.h"
#include "game/logic/GameLogicFactory.h"
#include "game/logic/HoAlternativeContext.h"
#include "game/logic/effects/EffectsFactory.h"
#include "game/shell/Game.h"
#include "game/shell/GameLoader.h"
#include "game/shell/GameMainMenu.h"
#include "quests/HoAlternativeMinigame.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"

namespace
{

constexpr int kMenuFrames = 10;
constexpr int kSteadyFrames = 60;

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The sample content copied into a temporary folder, starting at the menu
// with the player "Bench"; the user's files go to a folder beside it.
struct Install
{
    std::filesystem::path root;

    Install()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillmora_play_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        const std::filesystem::path sample(QM_SAMPLE_FOLDER);
        std::filesystem::create_directories(root / "install");
        for (const char* part : {"data", "logos"})
            std::filesystem::copy(sample / part, root / "install" / part,
                                  std::filesystem::copy_options::recursive);
        std::ofstream(root / "install" / "data" / "ui" / "skip_menus.txt") << "Bench";
        setenv("XDG_DATA_HOME", (root / "user").string().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        TheGame::GameLogicFactoryBase::SetCurrent(std::make_unique<TheGame::GameLogicFactory>());
        TheGame::GameMainMenu::SetEffectsFactoryMaker(&TheGame::EffectsFactory::Make);
        TheGame::GameLogic::SetCardPairsMaker(&TheGame::GameLogic::MakeCardPairs);
    }
    ~Install()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path Native(const std::string& enginePath) const
    {
        std::string path = enginePath;
        for (char& c : path)
            if (c == '\\')
                c = '/';
        while (!path.empty() && path[0] == '/')
            path.erase(0, 1);
        return root / "install" / path;
    }
};

Install& TheInstall()
{
    static Install install;
    return install;
}

std::unique_ptr<TheGame::Game> StartGame()
{
    GameFramework::GameIdentity identity;
    identity.maker = L"Quillmora play bench";
    identity.title = TheGame::GameLoader::kTitle;
    identity.installFolder = compat::Utf8ToWide((TheInstall().root / "install").string());
    auto game = std::make_unique<TheGame::Game>(identity);
    for (int i = 0; i < kMenuFrames; ++i)
        game->Tick();
    return game;
}

bool AtMenu(const TheGame::Game& game)
{
    return game.GetProfileManager()->GetCurrent() != nullptr &&
           game.GetMainMenu()->GetScenePlayer() != nullptr && game.GetCurrentGameLogic() == nullptr;
}

// The files of the textures the game holds now.
std::set<std::string> TextureFiles()
{
    std::set<std::string> files;
    for (ZephraEngine::Texture2D* texture :
         ZephraEngine::ShaderManager::instance->GetTextureManager().GetTextures())
    {
        const std::string& file = texture->GetImage().GetFile();
        if (!file.empty())
            files.insert(file);
    }
    return files;
}

// Plays from the menu: the menu script's Play without its button, then the
// game logic's creation once the location's resources are in. True once the
// yard has loaded and drawn two frames.
bool EnterYard(TheGame::Game& game)
{
    SceneTools::SceneVariableManager& variables = game.GetVariables();
    variables.SetVar("_gameplay_type", "se");
    variables.SetVar("_engine_loading_game_logic_data_state", "can_load");
    int playFrames = 0;
    for (int frame = 0; frame < 2000 && playFrames < 2; ++frame)
    {
        if (variables.GetVar("_engine_loading_game_logic_data_state") == "loaded" &&
            game.GetCurrentGameLogic() == nullptr)
            variables.SetVar("_engine_create_game_logic", "1");
        game.Tick();
        const auto* logic = dynamic_cast<TheGame::GameLogic*>(game.GetCurrentGameLogic());
        if (logic != nullptr && logic->IsLoaded())
            ++playFrames;
    }
    return playFrames == 2;
}

// What the game knows of the pictures and sounds it reads, found on one
// start and one entry beforehand.
struct Reads
{
    std::vector<std::string> menuPictures;
    std::vector<std::string> menuSounds;
    std::vector<std::string> yardPictures;
};

const Reads& TheReads()
{
    static const Reads reads = []
    {
        Reads found;
        std::unique_ptr<TheGame::Game> game = StartGame();
        const std::set<std::string> menu = TextureFiles();
        found.menuPictures.assign(menu.begin(), menu.end());
        // Its Ogg files: the music and the ambience.
        const std::filesystem::path audio = TheInstall().Native("data\\audio");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(audio))
            if (entry.path().extension() == ".ogg")
                found.menuSounds.push_back(
                    "data\\audio\\" +
                    std::filesystem::relative(entry.path(), audio).generic_string());
        if (EnterYard(*game))
        {
            for (const std::string& file : TextureFiles())
                if (menu.count(file) == 0)
                    found.yardPictures.push_back(file);
        }
        game.reset();
        return found;
    }();
    return reads;
}

bool DecodePng(const std::string& bytes, std::vector<std::uint8_t>& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
        return false;
    image.format = PNG_FORMAT_BGRA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// An uncompressed true-colour TGA: its pixels copied out, as a decoder does.
bool DecodeTga(const std::string& bytes, std::vector<std::uint8_t>& pixels)
{
    if (bytes.size() < 18 || bytes[2] != 2)
        return false;
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
    const std::size_t width = byte(12) | (byte(13) << 8);
    const std::size_t height = byte(14) | (byte(15) << 8);
    const std::size_t size = width * height * (byte(16) / 8);
    const std::size_t start = 18 + byte(0);
    if (bytes.size() < start + size)
        return false;
    pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                  bytes.begin() + static_cast<std::ptrdiff_t>(start + size));
    return true;
}

std::size_t DecodeOgg(const std::filesystem::path& path)
{
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return 0;
    char buffer[16384];
    std::size_t total = 0;
    int section = 0;
    for (long got; (got = ov_read(&file, buffer, sizeof(buffer), 0, 2, 1, &section)) > 0;)
        total += static_cast<std::size_t>(got);
    ov_clear(&file);
    return total;
}

// Reads and decodes the pictures (and sounds); false when one is neither a
// PNG nor an uncompressed TGA.
bool DecodeAll(benchmark::State& state, const std::vector<std::string>& pictures,
               const std::vector<std::string>& sounds)
{
    std::vector<std::uint8_t> pixels;
    for (const std::string& file : pictures)
    {
        const std::string bytes = ReadBytes(TheInstall().Native(file));
        if (!(file.ends_with(".tga") ? DecodeTga(bytes, pixels) : DecodePng(bytes, pixels)))
        {
            state.SkipWithError(("not a PNG or TGA: " + file).c_str());
            return false;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    for (const std::string& file : sounds)
        benchmark::DoNotOptimize(DecodeOgg(TheInstall().Native(file)));
    return true;
}

// A start to the menu each iteration; the teardown is not timed.
void TimeStarts(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::unique_ptr<TheGame::Game> game = StartGame();
        state.PauseTiming();
        const bool atMenu = AtMenu(*game);
        game.reset();
        state.ResumeTiming();
        if (!atMenu)
        {
            state.SkipWithError("the game did not start at the menu with a player");
            break;
        }
    }
}

void StartUp(benchmark::State& state)
{
    TheReads();
    TimeStarts(state);
    state.counters["pictures"] = static_cast<double>(TheReads().menuPictures.size());
    state.counters["sounds"] = static_cast<double>(TheReads().menuSounds.size());
}

// A texture with no card side that reads its picture when the device's
// texture would, at once or when first bound if deferred, and then drops it.
class NoDeviceTexture : public ZephraEngine::Texture2D
{
public:
    NoDeviceTexture(const std::string& name, bool useMipLevels, bool skipSizeQuery, bool deferred,
                    bool showMipLevels)
        : Texture2D(name, useMipLevels, skipSizeQuery, deferred, showMipLevels)
    {
        if (!deferred)
            Read();
    }
    NoDeviceTexture(const std::string& name, std::unique_ptr<ZephraEngine::Image> image,
                    std::unique_ptr<ZephraEngine::Image> alpha, bool useMipLevels, bool deferred,
                    bool showMipLevels)
        : Texture2D(name, std::move(image), std::move(alpha), useMipLevels, deferred, showMipLevels)
    {
        if (!deferred)
            Read();
    }

    void Release() override
    {
        m_read = false;
        m_memorySize = 0;
    }
    void Upload() override {}

    void Read()
    {
        if (m_read)
            return;
        m_read = true;
        m_image->Load();
        m_width = m_image->GetWidth();
        m_height = m_image->GetHeight();
        m_memorySize = m_width * m_height * 4;
        m_image->FreeImages();
    }

private:
    bool m_read = false;
};

// The test support's stub render system with buffers and cameras in memory
// and the textures above: the game's own work without the OpenGL driver.
class NoDeviceRenderSystem : public TestSupport::CameraRenderSystem
{
public:
    NoDeviceRenderSystem()
    {
        m_textureUnits = 4;
        m_maxTextureWidth = 8192;
        m_maxTextureHeight = 8192;
        ResetStateCache();
    }

    ZephraEngine::Texture2D* CreateTexture(const std::string& name, bool useMipLevels,
                                           bool skipSizeQuery, bool deferred,
                                           bool showMipLevels) override
    {
        return new NoDeviceTexture(name, useMipLevels, skipSizeQuery, deferred, showMipLevels);
    }
    ZephraEngine::Texture2D* CreateTexture(const std::string& name,
                                           std::unique_ptr<ZephraEngine::Image>&& image,
                                           std::unique_ptr<ZephraEngine::Image>&& alpha,
                                           bool useMipLevels, bool deferred,
                                           bool showMipLevels) override
    {
        return new NoDeviceTexture(name, std::move(image), std::move(alpha), useMipLevels, deferred,
                                   showMipLevels);
    }
    void UpdateTexture(std::uint32_t unit) override
    {
        if (ZephraEngine::Texture2D* texture = m_cache.textures[unit])
            static_cast<NoDeviceTexture*>(texture)->Read();
    }

    static ZephraEngine::RenderSystem* Make(const ZephraEngine::EngineSettings&)
    {
        return new NoDeviceRenderSystem;
    }
};

// StartUp with the render system above in place of the device's, against
// StartUpPictures: how much of the start is the game's own.
void StartUpNoDevice(benchmark::State& state)
{
    TheReads();
    ZephraEngine::Engine::SetRenderSystemMaker(&NoDeviceRenderSystem::Make);
    // The game's window still asks SDL for OpenGL, which loads the driver's
    // libraries and sets up EGL whenever none is loaded, and unloads them
    // with the last window: two fifths of each start here. A game pays that
    // once per process, so it is held loaded over these starts.
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const bool driver = video && SDL_GL_LoadLibrary(nullptr) == 0;
    TimeStarts(state);
    if (driver)
        SDL_GL_UnloadLibrary();
    if (video)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ZephraEngine::Engine::SetRenderSystemMaker(nullptr);
}

void StartUpPictures(benchmark::State& state)
{
    const Reads& reads = TheReads();
    for (auto _ : state)
        if (!DecodeAll(state, reads.menuPictures, reads.menuSounds))
            break;
}

// An SDL window with an OpenGL context that has drawn frames; null without
// a context.
SDL_GLContext OpenBareWindow(SDL_Window*& window, int frames)
{
    window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768,
                              SDL_WINDOW_OPENGL);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context != nullptr)
        for (int i = 0; i < frames; ++i)
        {
            glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            SDL_GL_SwapWindow(window);
        }
    return context;
}

void BareWindow(benchmark::State& state)
{
    for (auto _ : state)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            state.SkipWithError(SDL_GetError());
            break;
        }
        SDL_Window* window = nullptr;
        SDL_GLContext context = OpenBareWindow(window, kMenuFrames);
        if (context != nullptr)
            SDL_GL_DeleteContext(context);
        if (window != nullptr)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (context == nullptr)
        {
            state.SkipWithError("no OpenGL window");
            break;
        }
    }
}

void EnterYard(benchmark::State& state)
{
    TheReads();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<TheGame::Game> game = StartGame();
        state.ResumeTiming();
        const bool entered = EnterYard(*game);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
        if (!entered)
        {
            state.SkipWithError("the yard did not load");
            break;
        }
    }
    state.counters["pictures"] = static_cast<double>(TheReads().yardPictures.size());
}

void YardPictures(benchmark::State& state)
{
    const Reads& reads = TheReads();
    if (reads.yardPictures.empty())
    {
        state.SkipWithError("the yard did not load");
        return;
    }
    for (auto _ : state)
        if (!DecodeAll(state, reads.yardPictures, {}))
            break;
}

} // namespace

BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();
BENCHMARK(StartUpNoDevice)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->UseRealTime();
BENCHMARK(StartUpPictures)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BareWindow)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();
BENCHMARK(EnterYard)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();
BENCHMARK(YardPictures)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();

// A ratio on the best CPU times, with the wall-clock ratio beside it, against
// its limit when it has one; false when the CPU ratio is over it (the wall
// clock carries the machine's other load).
bool PrintRatio(const BenchSupport::RatioReporter& reporter, const char* text, const char* ours,
                std::initializer_list<const char*> plain, double limit)
{
    const auto sum =
        [&](const std::map<std::string, double>& times, std::initializer_list<const char*> names)
    {
        double total = 0.0;
        for (const char* name : names)
        {
            const auto found = times.find(name);
            if (found == times.end() || found->second <= 0.0)
                return 0.0;
            total += found->second;
        }
        return total;
    };
    const double cpu = sum(reporter.times, plain);
    const double oursCpu = sum(reporter.times, {ours});
    if (cpu <= 0.0 || oursCpu <= 0.0)
        return true;
    const double ratio = oursCpu / cpu;
    const double wall = sum(reporter.realTimes, {ours}) / sum(reporter.realTimes, plain);
    if (limit <= 0.0)
    {
        std::printf("%s: %.2f (wall clock %.2f)\n", text, ratio, wall);
        return true;
    }
    std::vector<std::string_view> names{ours};
    names.insert(names.end(), plain.begin(), plain.end());
    return BenchSupport::ReportLimit(text, ratio, limit, names, wall);
}

namespace
{

// A "<name>: <n> kB" line of /proc/self/status in MiB; 0 when missing.
double StatusMiB(const char* name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(name) && line.size() > std::strlen(name) &&
            line[std::strlen(name)] == ':')
            return std::strtod(line.c_str() + std::strlen(name) + 1, nullptr) / 1024.0;
    return 0.0;
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::_Exit(1);
}

[[noreturn]] void MeasureMemory(std::string_view at)
{
    double textures = 0.0;
    if (at == "bare")
    {
        SDL_Window* window = nullptr;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 ||
            OpenBareWindow(window, kMenuFrames + kSteadyFrames) == nullptr)
            Fail("no OpenGL window");
    }
    else if (at == "menu" || at == "yard")
    {
        // Never deleted: the state stays whole until the end.
        TheGame::Game* game = StartGame().release();
        if (!AtMenu(*game))
            Fail("the game did not start at the menu with a player");
        if (at == "yard" && !EnterYard(*game))
            Fail("the yard did not load");
        for (int i = 0; i < kSteadyFrames; ++i)
            game->Tick();
        textures = ZephraEngine::ShaderManager::instance->GetTextureManager().GetUsedVideoMemory() /
                   1048576.0;
    }
    else
        Fail("--memory takes bare, menu or yard");
    const struct mallinfo2 heap = mallinfo2();
    std::printf("%.*s: resident %.1f MiB, anonymous %.1f MiB, heap in use %.1f MiB, "
                "heap free %.1f MiB, textures %.1f MiB\n",
                static_cast<int>(at.size()), at.data(), StatusMiB("VmRSS"), StatusMiB("RssAnon"),
                static_cast<double>(heap.uordblks + heap.hblkhd) / 1048576.0,
                static_cast<double>(heap.fordblks) / 1048576.0, textures);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    constexpr std::string_view kMemory = "--memory=";
    if (argc > 1 && std::string_view(argv[1]).starts_with(kMemory))
        MeasureMemory(std::string_view(argv[1]).substr(kMemory.size()));
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::RunBenchmarksInterleaved(argc, argv, reporter))
        return 1;
    PrintRatio(reporter, "start-up / (its pictures' decode + bare window) (goal 2)", "StartUp",
               {"StartUpPictures", "BareWindow"}, 0.0);
    PrintRatio(reporter, "start-up / its pictures' decode", "StartUp", {"StartUpPictures"}, 0.0);
    PrintRatio(reporter, "start-up / bare window", "StartUp", {"BareWindow"}, 0.0);
    bool within = PrintRatio(reporter, "start-up without a device / its pictures' decode",
                             "StartUpNoDevice", {"StartUpPictures"}, 1.5);
    within = PrintRatio(reporter, "entering the yard / its pictures' decode", "EnterYard",
                        {"YardPictures"}, 10.0) &&
             within;
    return BenchSupport::LimitsStatus(within);
}
