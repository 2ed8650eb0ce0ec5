// The catalogue's per-frame update of 256 sounds, a quarter of them fading,
// against setting the same 256 volumes on the sounds directly. Both run on a
// manual sound device, so every volume reaches a device buffer.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compat/dsound/DirectSoundControl.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Sound.h"
#include "engine/core/SoundManager.h"
#include "engine/core/TimerManager.h"
#include "engine/platform/SoundSystem_DS8.h"
#include "tests/support/AudioListFiles.h"
#include "tools/SoundCatalogue.h"

using namespace ZephraEngine;

namespace
{

// Ready checks for this many entries, with kSounds / 4 = 64 of them fading.
constexpr int kSounds = 256;

// Built by appending: GCC 12 warns falsely on "s" + std::string at -O3.
std::string SoundName(int index)
{
    std::string name = "s";
    name += std::to_string(index);
    return name;
}

// Owns a temporary data folder and the engine singletons the catalogue uses. The constructor
// points each instance at its object, and the destructor clears them.
class Services
{
public:
    Services()
    {
        // mkdtemp rewrites the XXXXXX in this array in place, giving the folder's path.
        char pattern[] = "/tmp/catalogue_bench_XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        m_folder = pattern;
        std::filesystem::create_directories(m_folder / "data" / "audio");
        // All 256 entries share this one file.
        std::ofstream(m_folder / "data" / "audio" / "s.wav", std::ios::binary)
            << TestSupport::TinyWav(0.25);
        std::string xml = "<audio>";
        for (int i = 0; i < kSounds; ++i)
        {
            xml += "<";
            xml += SoundName(i);
            // Odd indexes go on the music track and even ones on the sounds track. So the fading
            // sounds, at multiples of 4, are all on sounds, and entry 1 is on music.
            xml += i % 2 ? " file_name=\"s.wav\" memory=\"1\" track=\"music\"/>"
                         : " file_name=\"s.wav\" memory=\"1\" track=\"sounds\"/>";
        }
        std::ofstream(m_folder / "data" / "audio" / "audio.xml") << xml << "</audio>";

        m_log = std::make_unique<MessageManager>(L"bench", L"bench", false, false, L"");
        MessageManager::instance = m_log.get();
        m_files = std::make_unique<FileManager>(m_folder.wstring(), false);
        FileManager::instance = m_files.get();
        TimerManager::instance = &m_timers;
        // The manual backend is chosen before SoundSystem_DS8 is constructed.
        compat::SetDirectSoundBackend(compat::DirectSoundBackend::Manual);
        m_system = std::make_unique<SoundSystem_DS8>(false);
        SoundSystem::instance = m_system.get();
        m_sounds = std::make_unique<SoundManager>();
        SoundManager::instance = m_sounds.get();

        // BM_DirectVolumes256 uses 0.7 for music entries and 0.8 for the rest, matching the first
        // two values passed here.
        m_catalogue = std::make_unique<GameTools::SoundCatalogue>(0.7f, 0.8f, 1.0f, 1.0f);
        m_catalogue->Load();
        m_timers.Update();
        // A quarter fade in over a time no run reaches.
        for (int i = 0; i < kSounds; i += 4)
            m_catalogue->PlaySound(SoundName(i), true, 1.0e6f);
    }

    // Objects are torn down in reverse order of setup, with each instance pointer cleared after
    // its object goes.
    ~Services()
    {
        m_catalogue.reset();
        m_sounds.reset();
        SoundManager::instance = nullptr;
        m_system.reset();
        SoundSystem::instance = nullptr;
        TimerManager::instance = nullptr;
        FileManager::instance = nullptr;
        m_files.reset();
        MessageManager::instance = nullptr;
        std::filesystem::remove_all(m_folder);
    }

    GameTools::SoundCatalogue& Catalogue() { return *m_catalogue; }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<MessageManager> m_log;
    std::unique_ptr<FileManager> m_files;
    TimerManager m_timers;
    std::unique_ptr<SoundSystem_DS8> m_system;
    std::unique_ptr<SoundManager> m_sounds;
    std::unique_ptr<GameTools::SoundCatalogue> m_catalogue;
};

// Skips the benchmark rather than timing a catalogue that didn't load all 256 sounds.
bool Ready(benchmark::State& state, GameTools::SoundCatalogue& catalogue)
{
    const auto& entries = catalogue.GetEntries();
    int fading = 0;
    for (const auto& entry : entries)
        fading += entry->fading ? 1 : 0;
    if (entries.size() != kSounds || fading != kSounds / 4)
    {
        state.SkipWithError("the catalogue does not hold 256 sounds, 64 of them fading");
        return false;
    }
    return true;
}

void BM_CatalogueUpdate256(benchmark::State& state)
{
    Services services;
    GameTools::SoundCatalogue& catalogue = services.Catalogue();
    if (!Ready(state, catalogue))
        return;
    // One untimed update first. Entry 0 fades in over 1e6, so it should still be near 0, while the
    // music entry 1 should already be at about its 0.7 level.
    catalogue.Update();
    if (catalogue.GetEntries()[0]->sound->GetVolume() > 0.001f ||
        catalogue.GetEntries()[1]->sound->GetVolume() < 0.69f)
    {
        state.SkipWithError("the first update set the wrong volumes");
        return;
    }
    for (auto _ : state)
        catalogue.Update();
    // Counts 256 items per iteration, so the reported rate is per sound.
    state.SetItemsProcessed(state.iterations() * kSounds);
}

void BM_DirectVolumes256(benchmark::State& state)
{
    Services services;
    GameTools::SoundCatalogue& catalogue = services.Catalogue();
    if (!Ready(state, catalogue))
        return;
    // Pointers and volumes, including the FindGroup lookups, are gathered before timing, so the
    // loop times only SetVolume.
    std::vector<Sound*> sounds;
    std::vector<float> volumes;
    for (const auto& entry : catalogue.GetEntries())
    {
        sounds.push_back(entry->sound);
        volumes.push_back(entry->group == catalogue.FindGroup("music") ? 0.7f : 0.8f);
    }
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < sounds.size(); ++i)
            sounds[i]->SetVolume(volumes[i]);
    }
    state.SetItemsProcessed(state.iterations() * kSounds);
}

// Both of the above in turns within one run, so a busy machine slows both
// alike. The counters are the catalogue's time over the direct time: of the
// best turn of each, and of all turns.
void BM_CatalogueOverDirect(benchmark::State& state)
{
    Services services;
    GameTools::SoundCatalogue& catalogue = services.Catalogue();
    if (!Ready(state, catalogue))
        return;
    std::vector<Sound*> sounds;
    for (const auto& entry : catalogue.GetEntries())
        sounds.push_back(entry->sound);

    using Clock = std::chrono::steady_clock;
    // Starting at 1e30 makes the first turn's times the first minimums.
    double bestCatalogue = 1e30;
    double bestDirect = 1e30;
    double allCatalogue = 0.0;
    double allDirect = 0.0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        catalogue.Update();
        const auto middle = Clock::now();
        // Every sound gets the same 0.75. Only the cost of the calls is compared.
        for (Sound* sound : sounds)
            sound->SetVolume(0.75f);
        const auto end = Clock::now();
        const double catalogueTime = std::chrono::duration<double>(middle - start).count();
        const double directTime = std::chrono::duration<double>(end - middle).count();
        bestCatalogue = std::min(bestCatalogue, catalogueTime);
        bestDirect = std::min(bestDirect, directTime);
        allCatalogue += catalogueTime;
        allDirect += directTime;
    }
    // Above 1 means the catalogue is slower. For example, a best of 20 µs against 10 µs gives 2.0.
    state.counters["best_ratio"] = bestCatalogue / bestDirect;
    state.counters["total_ratio"] = allCatalogue / allDirect;
}

} // namespace

BENCHMARK(BM_CatalogueUpdate256);
BENCHMARK(BM_DirectVolumes256);
BENCHMARK(BM_CatalogueOverDirect);
