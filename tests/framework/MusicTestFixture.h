#pragma once

// Music sounds m0, m1 and m2 in the catalogue over the real sound manager,
// the playlists of the three-mode fixture, and frames that run the game's
// order: catalogue, then the current playlist.

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "framework/MusicBox.h"
#include "tests/support/AudioListFiles.h"
#include "tests/support/platform/GameSoundServices.h"
#include "tools/SoundCatalogue.h"

namespace TestSupport
{

class MusicTest : public testing::Test
{
protected:
    // The music group's volume.
    static constexpr float kMusic = 0.5f;

    explicit MusicTest(double trackSeconds = 0.5)
    {
        for (const char* name : {"m0.wav", "m1.wav", "m2.wav"})
        {
            m_services.WriteAudio(name, TinyWav(trackSeconds));
        }
        m_services.WriteAudio("audio.xml", MusicAudioXml());
        m_services.WriteAudio("playlists.xml", ThreeModePlaylistsXml());
        Restart();
    }

    // A fresh catalogue (every sound stopped) and music box.
    void Restart()
    {
        m_box.reset();
        m_catalogue.reset();
        m_catalogue = std::make_unique<GameTools::SoundCatalogue>(kMusic, 1.0f, 1.0f, 1.0f);
        m_catalogue->Load();
        m_box = std::make_unique<GameFramework::MusicBox>(m_catalogue.get());
    }

    ~MusicTest() override
    {
        m_box.reset();
        m_catalogue.reset();
    }

    void Frame(std::uint32_t milliseconds)
    {
        m_services.Frame(milliseconds,
                         [this]
                         {
                             m_catalogue->Update();
                             if (m_box->GetCurrent())
                             {
                                 m_box->GetCurrent()->Update();
                             }
                         });
    }

    GameTools::SoundCatalogue::Entry& Music(const char* name)
    {
        return *m_catalogue->FindSound(name);
    }

    GameSoundServices m_services;
    std::unique_ptr<GameTools::SoundCatalogue> m_catalogue;
    std::unique_ptr<GameFramework::MusicBox> m_box;
};

} // namespace TestSupport
