/*
 * Tests SoundCatalogue, which loads data/audio/audio.xml into named entries, one per instance of a
 * counted sound, placed in volume groups. It plays, pauses and stops entries by name with optional
 * fades, and ties four group volumes to g_*_volume settings. Before each test the fixture writes
 * five short WAV files and a nested audio list. Load replaces any earlier catalogue, because only
 * one may hold the settings' bindings at a time. Frame advances the services' clock and runs the
 * catalogue's Update inside that frame, and Volume reads an entry's volume while checking that the
 * same value reached the device buffer. A derived fixture runs the same services with sound turned
 * off.
 */
#include "tools/SoundCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "engine/platform/SoundBuffer_DS8.h"
#include "tests/support/AudioListFiles.h"
#include "tests/support/platform/GameSoundServices.h"

using namespace GameTools;
using namespace TestSupport;
using namespace ZephraEngine;

namespace
{

// Default volumes passed to the constructor in the order music, sound, voice, environment; the
// tests expect them as the defaults of the matching settings.
constexpr float kMusic = 0.7f;
constexpr float kSound = 0.8f;
constexpr float kVoice = 0.9f;
constexpr float kEnvironment = 0.6f;
// The random term of every volume.
constexpr float kNoise = 0.0005f;

class SoundCatalogueTest : public testing::Test
{
protected:
    // With withSound false the services start without sound, which the derived fixture uses to
    // check that every call does nothing.
    explicit SoundCatalogueTest(bool withSound = true) : m_services(withSound)
    {
        for (const char* name : {"sea.wav", "birds.wav", "click.wav", "voice.wav", "theme.wav"})
        {
            m_services.WriteAudio(name, TinyWav(0.5));
        }
        m_services.WriteAudio("audio.xml", NestedAudioXml());
    }

    ~SoundCatalogueTest() override { m_catalogue.reset(); }

    SoundCatalogue& Load()
    {
        // One catalogue at a time holds the settings' bindings.
        m_catalogue.reset();
        m_catalogue = std::make_unique<SoundCatalogue>(kMusic, kSound, kVoice, kEnvironment);
        m_catalogue->Load();
        return *m_catalogue;
    }

    void Frame(std::uint32_t milliseconds = 250)
    {
        // Update runs inside the services' frame so it sees that frame's time.
        m_services.Frame(milliseconds, [this] { m_catalogue->Update(); });
    }

    // Returns the entries with this name in catalogue order, which is the order the tests use to
    // index instances.
    std::vector<SoundCatalogue::Entry*> Instances(const std::string& name) const
    {
        std::vector<SoundCatalogue::Entry*> found;
        for (const auto& entry : m_catalogue->GetEntries())
        {
            if (entry->name == name)
            {
                found.push_back(entry.get());
            }
        }
        return found;
    }

    // Raw Sound states, one per instance, compared as whole vectors.
    std::vector<std::int32_t> States(const std::string& name) const
    {
        std::vector<std::int32_t> states;
        for (const auto* entry : Instances(name))
        {
            states.push_back(entry->sound->GetState());
        }
        return states;
    }

    // The sound's volume, checked to have reached the device buffer.
    static float Volume(const SoundCatalogue::Entry& entry)
    {
        const float volume = entry.sound->GetVolume();
        const std::optional<LONG> device = GameSoundServices::DeviceVolume(entry.sound);
        EXPECT_TRUE(device.has_value());
        // The device value must equal the volume converted to hundredths of a decibel. The
        // fallback 1 makes a missing buffer fail both checks.
        EXPECT_EQ(SoundBuffer_DS8::VolumeToHundredthsOfDecibels(volume), device.value_or(1));
        return volume;
    }

    GameSoundServices m_services;
    std::unique_ptr<SoundCatalogue> m_catalogue;
};

class SoundCatalogueWithoutSoundTest : public SoundCatalogueTest
{
protected:
    SoundCatalogueWithoutSoundTest() : SoundCatalogueTest(false) {}
};

} // namespace

TEST_F(SoundCatalogueTest, ReadsNestedNamesCountsAndGroups)
{
    // A sound the GUI loaded before: the catalogue lists it but never frees it.
    Sound* gui = m_services.Manager()->CreateSound("data\\audio\\gui.wav", false, false);
    SoundCatalogue& catalogue = Load();

    // Group indexes: the GUI group comes first, then the four settings groups, then groups named
    // in the list, such as narration.
    const std::vector<std::string> groups = {"_GUI_SOUNDS", "voices",      "sounds",
                                             "music",       "environment", "narration"};
    for (std::size_t i = 0; i < groups.size(); ++i)
    {
        EXPECT_EQ(static_cast<std::int32_t>(i), catalogue.FindGroup(groups[i])) << groups[i];
    }
    // Group lookup is case-sensitive.
    EXPECT_EQ(-1, catalogue.FindGroup("Music"));

    struct Expected
    {
        std::string name;
        std::string group;
        std::string file;
        bool loop;
    };
    const Expected expected[] = {
        {"data\\audio\\gui.wav", "_GUI_SOUNDS", "data\\audio\\gui.wav", false},
        {"ambience/sea", "environment", "data\\audio\\sea.wav", true},
        {"ambience/birds/near", "sounds", "data\\audio\\birds.wav", false},
        {"ambience/birds/near", "sounds", "data\\audio\\birds.wav", false},
        {"click", "sounds", "data\\audio\\click.wav", false},
        {"click", "sounds", "data\\audio\\click.wav", false},
        {"click", "sounds", "data\\audio\\click.wav", false},
        {"voice", "narration", "data\\audio\\voice.wav", false},
        {"theme", "music", "data\\audio\\theme.wav", true},
    };
    const auto& entries = catalogue.GetEntries();
    ASSERT_EQ(std::size(expected), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(i);
        const SoundCatalogue::Entry& entry = *entries[i];
        EXPECT_EQ(expected[i].name, entry.name);
        EXPECT_EQ(catalogue.FindGroup(expected[i].group), entry.group);
        EXPECT_EQ(expected[i].file, entry.sound->GetFileName());
        EXPECT_EQ(expected[i].loop, entry.loop);
        EXPECT_EQ(expected[i].loop, entry.sound->IsLooping());
        // Each sound starts at its group's volume; a new group at 1.0.
        EXPECT_EQ(catalogue.GetGroup(entry.group)->volume, entry.sound->GetVolume());
    }
    EXPECT_EQ(gui, entries[0]->sound);
    EXPECT_EQ(kSound, catalogue.GetGroup(catalogue.GetGuiGroup())->volume);
    EXPECT_EQ(1.0f, catalogue.GetGroup(catalogue.FindGroup("narration"))->volume);
    // FindSound returns the first instance: entry 4 is the first of the three clicks.
    EXPECT_EQ(entries[4].get(), catalogue.FindSound("click"));
    EXPECT_EQ(nullptr, catalogue.FindSound("theme/inner"));
    EXPECT_EQ(nullptr, catalogue.FindSound("nothing"));
    // One live sound per entry. After the catalogue is destroyed only the GUI sound's id remains,
    // since the catalogue does not free it.
    EXPECT_EQ(entries.size(), m_services.Manager()->GetLiveIds().size());

    m_catalogue.reset();
    EXPECT_EQ(std::vector<std::int32_t>{m_services.Manager()->GetSoundId(gui)},
              m_services.Manager()->GetLiveIds());
}

TEST_F(SoundCatalogueTest, InstancesTakeTurnsBehindTheTwentyMillisecondGuard)
{
    SoundCatalogue& catalogue = Load();
    const auto clicks = Instances("click");
    // The main timer is still at 0: a sound never played is not held back.
    ASSERT_EQ(0.0f, m_services.Timers().GetTime());
    catalogue.PlaySound("click", false, 0.0f);
    // Both calls come at the same instant: one instance starts, and the second falls within 20 ms
    // of it and is held back.
    catalogue.PlaySound("click", false, 0.0f);
    Frame(125);
    EXPECT_EQ((std::vector<std::int32_t>{0, 2, 2}), States("click"));

    catalogue.PlaySound("click", false, 0.0f);
    m_services.Clock().AdvanceMilliseconds(19);
    // Only 19 ms after the last started play, so this call is held back as well.
    catalogue.PlaySound("click", false, 0.0f);
    Frame(1);
    EXPECT_EQ((std::vector<std::int32_t>{0, 0, 2}), States("click"));
    m_services.Clock().AdvanceMilliseconds(2);
    // Now more than 20 ms have passed, so a third instance starts.
    catalogue.PlaySound("click", false, 0.0f);
    Frame(1);
    EXPECT_EQ((std::vector<std::int32_t>{0, 0, 0}), States("click"));

    // The fourth play takes the least recently played: the first again.
    Frame(125);
    const float now = m_services.Timers().GetTime();
    catalogue.PlaySound("click", false, 0.0f);
    // lastPlayTime records each start, and the order of the three times shows the turn each
    // instance took.
    EXPECT_EQ(now, clicks[0]->lastPlayTime);
    EXPECT_LT(clicks[1]->lastPlayTime, clicks[2]->lastPlayTime);
    EXPECT_LT(clicks[2]->lastPlayTime, clicks[0]->lastPlayTime);
}

TEST_F(SoundCatalogueTest, FadeInRaisesTheVolumeOverItsTime)
{
    SoundCatalogue& catalogue = Load();
    SoundCatalogue::Entry& theme = *catalogue.FindSound("theme");
    // Worked: a 2 s fade over frames of 250 ms takes 8 steps, so fadeFactor climbs by 1/8 a frame
    // and the volume by 0.7 / 8 within noise.
    catalogue.PlaySound("theme", true, 2.0f);
    EXPECT_LE(theme.sound->GetVolume(), kNoise);
    for (int frame = 1; frame <= 8; ++frame)
    {
        SCOPED_TRACE(frame);
        Frame(250);
        EXPECT_EQ(frame / 8.0f, theme.fadeFactor);
        EXPECT_NEAR(kMusic * frame / 8.0f, Volume(theme), kNoise);
        EXPECT_EQ(Sound::STATE_PLAYING, theme.sound->GetState());
    }
    EXPECT_FALSE(theme.fading);
}

TEST_F(SoundCatalogueTest, FadeOutHoldsTheFadedVolumeUntilTheSoundHasStopped)
{
    struct Case
    {
        bool stop;
        std::int32_t endState;
    };
    for (const Case& test : {Case{true, Sound::STATE_STOPPED}, Case{false, Sound::STATE_PAUSED}})
    {
        SCOPED_TRACE(test.stop ? "stop" : "pause");
        SoundCatalogue& catalogue = Load();
        SoundCatalogue::Entry& theme = *catalogue.FindSound("theme");
        catalogue.PlaySound("theme", false, 0.0f);
        Frame();
        EXPECT_NEAR(kMusic, Volume(theme), kNoise);

        if (test.stop)
        {
            catalogue.StopSound("theme", true, 1.0f);
        }
        else
        {
            catalogue.PauseSound("theme", true, 1.0f);
        }
        // Worked: a 1 s fade-out over frames of 250 ms gives factors of 0.75, 0.5 and 0.25 while
        // the sound keeps playing.
        for (int frame = 1; frame <= 3; ++frame)
        {
            Frame(250);
            EXPECT_EQ(1.0f - frame / 4.0f, theme.fadeFactor);
            EXPECT_EQ(Sound::STATE_PLAYING, theme.sound->GetState());
        }
        // The last step: the request is carried out with the volume still at 0.
        Frame(250);
        EXPECT_EQ(test.endState, theme.sound->GetState());
        // (A stopped sound has given its device buffer back.)
        EXPECT_LE(theme.sound->GetVolume(), kNoise);
        Frame(250);
        // A frame later the factor is back at 1, ready for the next play.
        EXPECT_EQ(1.0f, theme.fadeFactor);

        // Playing again after the stop or pause returns to full group volume.
        catalogue.PlaySound("theme", false, 0.0f);
        Frame();
        EXPECT_EQ(Sound::STATE_PLAYING, theme.sound->GetState());
        EXPECT_NEAR(kMusic, Volume(theme), kNoise);
    }
}

TEST_F(SoundCatalogueTest, PlayingALoopFadingOutCancelsTheFadeWithoutRestart)
{
    SoundCatalogue& catalogue = Load();
    SoundCatalogue::Entry& sea = *catalogue.FindSound("ambience/sea");
    catalogue.PlaySound("ambience/sea", false, 0.0f);
    Frame();
    Frame();

    // Halfway through the fade.
    catalogue.StopSound("ambience/sea", true, 1.0f);
    Frame();
    Frame();
    // After two of the four fade frames, the position is saved to show that the replay continues
    // rather than restarts.
    const float position = sea.sound->GetPosition();
    catalogue.PlaySound("ambience/sea", false, 0.0f);
    // PlaySound on a fading loop cancels the fade at once and restores the full factor.
    EXPECT_FALSE(sea.fading);
    EXPECT_EQ(1.0f, sea.fadeFactor);
    for (int frame = 0; frame < 8; ++frame)
    {
        Frame();
    }
    EXPECT_EQ(Sound::STATE_PLAYING, sea.sound->GetState());
    EXPECT_GT(sea.sound->GetPosition(), position);
    EXPECT_NEAR(kEnvironment, Volume(sea), kNoise);

    // Played again in the very frame its fade ended, with the stop queued.
    catalogue.StopSound("ambience/sea", true, 0.5f);
    Frame();
    // In this frame, Update ends the 0.5 s fade and queues the stop; PlaySound must cancel that
    // queued request before it is carried out.
    m_services.Frame(250,
                     [&]
                     {
                         catalogue.Update();
                         EXPECT_TRUE(sea.endRequestPending);
                         catalogue.PlaySound("ambience/sea", false, 0.0f);
                     });
    Frame();
    EXPECT_EQ(Sound::STATE_PLAYING, sea.sound->GetState());
    EXPECT_NEAR(kEnvironment, Volume(sea), kNoise);
}

TEST_F(SoundCatalogueTest, StateAndPositionFollowTheInstanceStartedLast)
{
    SoundCatalogue& catalogue = Load();
    const auto clicks = Instances("click");
    EXPECT_EQ(SoundCatalogue::SOUND_STOPPED, catalogue.GetSoundState("click"));
    // Before any start, the first instance.
    catalogue.SetSoundPosition("click", 0.25f);
    EXPECT_EQ(0.25f, clicks[0]->sound->GetPosition());

    catalogue.PlaySound("click", false, 0.0f);
    // Queued for the sound manager's next update: already playing.
    EXPECT_EQ(Sound::STATE_STOPPED, clicks[0]->sound->GetState());
    EXPECT_EQ(SoundCatalogue::SOUND_PLAYING, catalogue.GetSoundState("click"));
    Frame(125);
    catalogue.PlaySound("click", false, 0.0f);
    Frame(125);
    // The second click is the one started last, so both setting and reading the position use it.
    catalogue.SetSoundPosition("click", 0.125f);
    EXPECT_EQ(0.125f, clicks[1]->sound->GetPosition());
    EXPECT_EQ(0.125f, catalogue.GetSoundPosition("click"));

    catalogue.PauseSound("click", false, 0.0f);
    Frame(1);
    // The pause shows in GetSoundState after one frame.
    EXPECT_EQ(SoundCatalogue::SOUND_PAUSED, catalogue.GetSoundState("click"));
    catalogue.StopSound("click", false, 0.0f);
    // The stop is expected to show in GetSoundState without a frame.
    EXPECT_EQ(SoundCatalogue::SOUND_STOPPED, catalogue.GetSoundState("click"));
}

TEST_F(SoundCatalogueTest, GroupVolumesClampFadeAndReachTheSettings)
{
    SoundCatalogue& catalogue = Load();
    const SoundCatalogue::Group& music = *catalogue.GetGroup(catalogue.FindGroup("music"));
    // A fade of no time ends in the next update, even one of no frame time.
    ASSERT_EQ(0.0f, m_services.Timers().GetFrameTime());
    catalogue.FadeGroup("music", 0.5f, 0.0f);
    catalogue.Update();
    EXPECT_EQ(0.5f, music.fadeFactor);
    catalogue.FadeGroup("music", 1.0f, 0.0f);
    catalogue.Update();
    EXPECT_EQ(1.0f, music.fadeFactor);

    // Volumes are clamped into [0, 1]: 1.5 becomes 1 and -0.2 becomes 0.
    for (const auto& [volume, expected] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.5f, 0.5f}})
    {
        catalogue.SetGroupVolume("music", volume);
        EXPECT_EQ(expected, music.volume) << volume;
    }
    // Unknown group names are ignored by both calls.
    catalogue.SetGroupVolume("no such group", 0.1f);
    catalogue.FadeGroup("no such group", 0.0f, 1.0f);
    Frame();
    // After a frame the group volume is written back to its setting.
    EXPECT_EQ("0.500000", m_services.Settings().GetValue("g_music_volume"));

    SoundCatalogue::Entry& theme = *catalogue.FindSound("theme");
    catalogue.PlaySound("theme", false, 0.0f);
    catalogue.FadeGroup("music", 0.0f, 1.0f);
    for (int frame = 1; frame <= 4; ++frame)
    {
        Frame(250);
        EXPECT_EQ(1.0f - frame / 4.0f, music.fadeFactor);
        // Worked: with a group volume of 0.5 and a 1 s fade to 0, frame 2 gives a factor of 0.5
        // and a volume of 0.25, within noise.
        EXPECT_NEAR(0.5f * music.fadeFactor, Volume(theme), kNoise);
    }
}

TEST_F(SoundCatalogueTest, VolumeFollowsTheFormulaFromAFixedSeed)
{
    SoundCatalogue& catalogue = Load();
    SoundCatalogue::Entry& voice = *catalogue.FindSound("voice");
    // Looping keeps the voice playing through the many frames this test runs.
    voice.sound->SetLooping(true);
    catalogue.PlaySound("voice", false, 0.0f);
    Frame();
    struct Case
    {
        float entryVolume;
        float groupVolume;
    };
    // The last two sit at the ends, where the random term is clamped away.
    for (const Case& test :
         {Case{0.5f, 0.5f}, Case{0.25f, 0.75f}, Case{1.0f, 1.0f}, Case{0.0f, 1.0f}})
    {
        for (std::uint32_t seed : {1u, 77u, 4096u})
        {
            SCOPED_TRACE(seed);
            catalogue.SetGroupVolume("narration", test.groupVolume);
            voice.volume = test.entryVolume;
            // The voice is the seventh entry: six draws come before its own.
            SetRandomSeed(seed);
            for (int i = 0; i < 6; ++i)
            {
                RandomUnit();
            }
            const float noise = (RandomUnit() * 2.0f - 1.0f) * kNoise;
            // Worked: an entry volume of 0.25 and a group volume of 0.75 give 0.1875 plus noise
            // within plus or minus 0.0005. The cases at 1 and 0 are clamped.
            const float expected =
                std::clamp(test.entryVolume * 1.0f * test.groupVolume * 1.0f + noise, 0.0f, 1.0f);
            // Reseeding right before the frame makes the catalogue's draws repeat the ones
            // replayed above.
            SetRandomSeed(seed);
            Frame();
            EXPECT_EQ(expected, Volume(voice));
        }
    }
}

TEST_F(SoundCatalogueTest, VolumesAreSavedSettings)
{
    m_services.Folder().WriteFile("settings/game.ini", "g_music_volume 0.25\n");
    m_services.Settings().Load();
    SoundCatalogue& catalogue = Load();
    // A saved value overrides the constructor's default, while groups with no saved value keep the
    // default.
    EXPECT_EQ(0.25f, catalogue.GetGroup(catalogue.FindGroup("music"))->volume);
    EXPECT_EQ(kVoice, catalogue.GetGroup(catalogue.FindGroup("voices"))->volume);
    EXPECT_EQ("0.800000", m_services.Settings().GetDefault("g_sound_volume"));
    EXPECT_EQ("0.700000", m_services.Settings().GetDefault("g_music_volume"));

    catalogue.SetGroupVolume("voices", 0.5f);
    Frame();
    m_catalogue.reset();
    // The setting keeps its new value after the catalogue is destroyed, so Save writes it together
    // with the untouched groups.
    EXPECT_EQ("0.500000", m_services.Settings().GetValue("g_voice_volume"));
    m_services.Settings().Save();
    const std::string saved = m_services.Folder().ReadFile("settings/game.ini");
    EXPECT_NE(std::string::npos, saved.find("g_voice_volume 0.500000"));
    EXPECT_NE(std::string::npos, saved.find("g_music_volume 0.250000"));
    EXPECT_NE(std::string::npos, saved.find("g_environment_volume 0.600000"));
}

TEST_F(SoundCatalogueTest, UnknownNamesAreLoggedOnlyWhenPlayed)
{
    SoundCatalogue& catalogue = Load();
    // Only PlaySound logs an unknown name; the other calls stay silent and return STOPPED and a
    // position of 0.
    catalogue.PlaySound("thunder", true, 1.0f);
    EXPECT_TRUE(m_services.Log().Contains(L"Can't find sound 'thunder'!!"));
    m_services.Log().Log().ClearFrameMessages();
    catalogue.PauseSound("thunder", true, 1.0f);
    catalogue.StopSound("thunder", false, 0.0f);
    catalogue.SetSoundPosition("thunder", 1.0f);
    EXPECT_EQ(0.0f, catalogue.GetSoundPosition("thunder"));
    EXPECT_EQ(SoundCatalogue::SOUND_STOPPED, catalogue.GetSoundState("thunder"));
    EXPECT_TRUE(m_services.Log().Log().GetFrameMessages().empty());
}

TEST_F(SoundCatalogueTest, BrokenAudioListsAbort)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> file;
        std::wstring message;
    };
    const Case cases[] = {
        {"missing", std::nullopt, L"data/audio/audio.xml' file"},
        {"empty", "", L"Incorrect 'data\\audio\\audio.xml' file format"},
        {"only a declaration", "<?xml version=\"1.0\"?>\n",
         L"Incorrect 'data\\audio\\audio.xml' file format"},
        {"broken tag", "<audio><click file_name=\"click.wav\"</audio>", L"audio.xml"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Removed first, so the missing case really has no file and the other cases start from a
        // fresh write.
        std::filesystem::remove(m_services.Folder().Path() / "data/audio/audio.xml");
        if (test.file)
        {
            m_services.WriteAudio("audio.xml", *test.file);
        }
        // A local catalogue; the fixture's own catalogue stays null through these cases.
        SoundCatalogue catalogue(kMusic, kSound, kVoice, kEnvironment);
        try
        {
            catalogue.Load();
            ADD_FAILURE() << "no abort";
        }
        catch (const FatalError& error)
        {
            // Each failure must raise FatalError with a message naming the file, and must log the
            // abort line.
            EXPECT_NE(std::wstring::npos, error.GetMessageText().find(test.message));
        }
        EXPECT_TRUE(m_services.Log().Contains(L"PROGRAM ABORTING"));
    }
}

TEST_F(SoundCatalogueTest, LongNamesAndHugeCounts)
{
    // No fixed path buffer: a name far past 259 characters stays whole.
    const std::string longName(300, 'w');
    // A 200-character directory plus a 300-character name makes a path far longer than 259
    // characters.
    m_services.WriteAudio("audio.xml", "<audio><long file_name=\"" + longName.substr(0, 200) + "/" +
                                           longName +
                                           ".wav\"/>"
                                           "<many file_name=\"click.wav\" count=\"4000000000\"/>"
                                           "<two file_name=\"click.wav\" count=\"2\"/></audio>");
    SoundCatalogue& catalogue = Load();
    ASSERT_NE(nullptr, catalogue.FindSound("long"));
    EXPECT_EQ("data\\audio\\" + longName.substr(0, 200) + "/" + longName + ".wav",
              catalogue.FindSound("long")->sound->GetFileName());
    EXPECT_EQ(nullptr, catalogue.FindSound("many"));
    // The oversized count is logged and skips that entry only; the next entry, two, still loads
    // with two instances.
    EXPECT_TRUE(m_services.Log().Contains(L"Too many instances (4000000000) of sound 'many'"));
    EXPECT_EQ(2u, Instances("two").size());
}

TEST_F(SoundCatalogueWithoutSoundTest, EverySoundCallIsHarmless)
{
    SoundCatalogue catalogue(kMusic, kSound, kVoice, kEnvironment);
    // Even without sound, the constructor binds the settings and creates the groups.
    EXPECT_EQ("0.700000", m_services.Settings().GetValue("g_music_volume"));
    EXPECT_EQ(4, catalogue.FindGroup("environment"));
    // Not even a broken file is read.
    m_services.WriteAudio("audio.xml", "");
    // Load reads nothing, so even an empty file does not abort.
    catalogue.Load();
    EXPECT_TRUE(catalogue.GetEntries().empty());

    catalogue.PlaySound("click", true, 1.0f);
    catalogue.PauseSound("click", false, 0.0f);
    catalogue.StopSound("click", true, 1.0f);
    catalogue.SetSoundPosition("click", 1.0f);
    EXPECT_EQ(SoundCatalogue::SOUND_STOPPED, catalogue.GetSoundState("click"));
    EXPECT_EQ(0.0f, catalogue.GetSoundPosition("click"));
    EXPECT_FALSE(m_services.Log().Contains(L"Can't find"));

    catalogue.FadeGroup("music", 0.0f, 2.0f);
    // FadeGroup starts no fade, and Update must still run without error.
    EXPECT_EQ(0.0f, catalogue.GetGroup(catalogue.FindGroup("music"))->fadeProgress);
    catalogue.Update();
}
