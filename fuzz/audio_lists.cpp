// Reads the input as data\audio\audio.xml into a sound catalogue over a
// manual sound device, then as data\audio\playlists.xml into a music box, and
// runs every playlist it kept for a few frames. FatalError is the files'
// failure path, so it is an allowed end.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "compat/dsound/DirectSoundControl.h"
#include "compat/win32/Clock.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/SoundManager.h"
#include "engine/core/TimerManager.h"
#include "engine/platform/SoundSystem_DS8.h"
#include "framework/MusicBox.h"
#include "tools/SoundCatalogue.h"

using namespace ZephraEngine;

namespace
{

// Each read moves 5 ms on, so frames never wait for real time.
class SteppingClock : public compat::ClockSource
{
public:
    // Each read adds 5,000,000 ns before returning, so the first read gives 5 ms, the second 10 ms
    // and the tenth 50 ms.
    std::uint64_t NowNanoseconds() override { return m_now += 5000000; }

private:
    std::uint64_t m_now = 0;
};

// One instance is kept for the whole process by the static in the entry point, and each member is
// published as its engine singleton, so every input reuses one scratch folder and one sound stack.
struct Services
{
    Services()
    {
        compat::SetClockSource(&clock);
        // mkdtemp rewrites the XXXXXX in place, so the array must be writable; the result points
        // into it and is copied into folder before the array goes out of scope.
        char pattern[] = "/tmp/audio_lists_XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            std::abort();
        folder = made;
        // Both input files are written into this folder below, under the root handed to the file
        // manager.
        std::filesystem::create_directories(folder / "data" / "audio");
        log = std::make_unique<MessageManager>(L"fuzz", L"fuzz", false, false, L"");
        MessageManager::instance = log.get();
        files = std::make_unique<FileManager>(folder.wstring(), false);
        FileManager::instance = files.get();
        TimerManager::instance = &timers;
        // Chosen before SoundSystem_DS8 is constructed, so the sound system is built over the
        // manual device.
        compat::SetDirectSoundBackend(compat::DirectSoundBackend::Manual);
        system = std::make_unique<SoundSystem_DS8>(false);
        SoundSystem::instance = system.get();
        sounds = std::make_unique<SoundManager>();
        SoundManager::instance = sounds.get();
    }

    SteppingClock clock;
    std::filesystem::path folder;
    std::unique_ptr<MessageManager> log;
    std::unique_ptr<FileManager> files;
    TimerManager timers;
    std::unique_ptr<SoundSystem_DS8> system;
    std::unique_ptr<SoundManager> sounds;
};

void Write(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
{
    // Truncates, so each input fully replaces the previous input's file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Services services;
    const std::filesystem::path audio = services.folder / "data" / "audio";
    // The same bytes go to both files, so one input drives both readers.
    Write(audio / "audio.xml", data, size);
    Write(audio / "playlists.xml", data, size);

    GameTools::SoundCatalogue catalogue(1.0f, 1.0f, 1.0f, 1.0f);
    // A FatalError ends only that load; whatever the catalogue kept before it is still exercised
    // below.
    try
    {
        catalogue.Load();
    }
    catch (const FatalError&)
    {
    }
    GameFramework::MusicBox box(&catalogue);
    try
    {
        box.LoadPlaylists();
    }
    catch (const FatalError&)
    {
    }

    // Playlist names and catalogue entry names are gathered together, so each is tried both as a
    // playlist and as a sound.
    std::vector<std::string> names;
    for (const auto& [name, playlist] : box.GetPlaylists())
        names.push_back(name);
    for (const auto& entry : catalogue.GetEntries())
        names.push_back(entry->name);
    for (const std::string& name : names)
    {
        box.Play(name, {false, true});
        for (int frame = 0; frame < 3; ++frame)
        {
            services.timers.Update();
            catalogue.Update();
            // The check skips the update when Play left no current playlist.
            if (box.GetCurrent())
                box.GetCurrent()->Update();
            services.sounds->Update(true);
        }
        catalogue.PlaySound(name, true, 0.5f);
        catalogue.PauseSound(name, true, 0.0f);
        catalogue.StopSound(name, false, 0.0f);
    }
    // The log is static across inputs; its frame messages are cleared at the end of each one.
    services.log->ClearFrameMessages();
    return 0;
}
