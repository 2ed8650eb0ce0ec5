/*
 * Tests SceneSoundManager, which plays a scene's sounds through a shared SoundCatalogue in
 * numbered groups that can be muted, scaled and paused, and which saves and restores those sounds.
 * The fixture writes four audio files and an audio list, loads a real catalogue, and builds the
 * scene manager over it. Frame advances the fake clock and runs the scene's update before the
 * catalogue's. Tests read per-name states and per-instance volumes from the catalogue, and the
 * scene manager's own sound and group records.
 */
#include "scenes/SceneSoundManager.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Sound.h"
#include "scenes/SceneSoundManagerState.h"
#include "tests/support/AudioListFiles.h"
#include "tests/support/platform/GameSoundServices.h"
#include "tools/SoundCatalogue.h"

using namespace SceneTools;
using GameTools::SoundCatalogue;

namespace
{

constexpr SoundCatalogue::SoundState kPlaying = SoundCatalogue::SOUND_PLAYING;
constexpr SoundCatalogue::SoundState kPaused = SoundCatalogue::SOUND_PAUSED;
constexpr SoundCatalogue::SoundState kStopped = SoundCatalogue::SOUND_STOPPED;

// A scene over the real catalogue and sound manager (manual device, fake
// clock): "step" has three instances, "rain" loops, "wind" loops and saves
// its position, "drip" is short.
class SceneSoundTest : public testing::Test
{
protected:
    SceneSoundTest()
    {
        m_services.WriteAudio("step.wav", TestSupport::TinyWav(2.0));
        m_services.WriteAudio("drip.wav", TestSupport::TinyWav(0.5));
        m_services.WriteAudio("rain.wav", TestSupport::TinyWav(2.0));
        m_services.WriteAudio("wind.wav", TestSupport::TinyWav(4.0));
        // "step" has a count of 3, so the catalogue holds three entries under that name, and
        // Volumes returns one volume for each.
        m_services.WriteAudio("audio.xml", R"(<audio>
  <step file_name="step.wav" count="3"/>
  <drip file_name="drip.wav"/>
  <rain file_name="rain.wav" loop="1"/>
  <wind file_name="wind.wav" loop="1" save_state="1"/>
</audio>)");
        m_catalogue = std::make_unique<SoundCatalogue>(1.0f, 1.0f, 1.0f, 1.0f);
        m_catalogue->Load();
        m_scene = std::make_unique<SceneSoundManager>(m_catalogue.get());
    }

    // The scene manager holds a pointer to the catalogue, so it is destroyed first.
    ~SceneSoundTest() override
    {
        m_scene.reset();
        m_catalogue.reset();
    }

    // The game's order: the scene's update, then the catalogue's.
    void Frame(std::uint32_t milliseconds = 125)
    {
        // At the default of 125 milliseconds, eight frames make one second of the fake clock.
        m_services.Frame(milliseconds,
                         [this]
                         {
                             m_scene->Update();
                             m_catalogue->Update();
                         });
    }

    std::int32_t State(const std::string& name) { return m_catalogue->GetSoundState(name); }

    // Volumes of every instance, as sent to the sound.
    std::vector<float> Volumes(const std::string& name) const
    {
        std::vector<float> volumes;
        // Collects one volume per catalogue entry with this name, in the catalogue's order.
        for (const auto& entry : m_catalogue->GetEntries())
        {
            if (entry->name == name)
                volumes.push_back(entry->sound->GetVolume());
        }
        return volumes;
    }

    TestSupport::GameSoundServices m_services;
    std::unique_ptr<SoundCatalogue> m_catalogue;
    std::unique_ptr<SceneSoundManager> m_scene;
};

} // namespace

// The scene sets complete on the update after the catalogue reports the sound stopped, and clears
// it on the update after that.
TEST_F(SceneSoundTest, ASoundIsCompleteForOneUpdateAfterItEnds)
{
    m_scene->PlaySound("drip", 0);
    Frame();
    EXPECT_TRUE(m_scene->FindSound("drip").playing);
    for (int i = 0; i < 8 && State("drip") != kStopped; ++i)
        Frame();
    ASSERT_EQ(kStopped, State("drip"));
    Frame();
    EXPECT_TRUE(m_scene->FindSound("drip").complete);
    Frame();
    EXPECT_FALSE(m_scene->FindSound("drip").complete);

    // A replay of a complete sound clears the flag at once.
    m_scene->PlaySound("drip", 0);
    Frame();
    for (int i = 0; i < 8 && !m_scene->FindSound("drip").complete; ++i)
        Frame();
    ASSERT_TRUE(m_scene->FindSound("drip").complete);
    m_scene->PlaySound("drip", 0);
    EXPECT_FALSE(m_scene->FindSound("drip").complete);
    EXPECT_TRUE(m_scene->FindSound("drip").active);
}

TEST_F(SceneSoundTest, AMutedGroupNeitherPlaysNorRecords)
{
    // In a muted group, a play neither starts the sound nor adds a record. FindSound then adds an
    // empty record with group 0.
    m_scene->SetSoundsGroupMuted(4, true);
    m_scene->PlaySound("rain", 4);
    Frame();
    EXPECT_EQ(kStopped, State("rain"));
    EXPECT_EQ(0u, m_scene->GetSounds().size());
    // A query makes an empty record.
    EXPECT_FALSE(m_scene->FindSound("rain").complete);
    EXPECT_EQ(1u, m_scene->GetSounds().size());
    EXPECT_EQ(0u, m_scene->FindSound("rain").group);
}

// Muting fades rather than cuts: after 250 ms the volume is near half. Once the fade is done the
// sound is paused, not stopped, and stays active. Unmuting brings it back to full volume within
// one frame.
TEST_F(SceneSoundTest, MuteFadesAndPausesUnmuteResumes)
{
    m_scene->PlaySound("rain", 2);
    Frame();
    m_scene->SetSoundsGroupMuted(2, true);
    Frame(250);
    EXPECT_EQ(kPlaying, State("rain"));
    EXPECT_NEAR(0.5f, Volumes("rain")[0], 0.01f);
    Frame(250);
    Frame(125);
    EXPECT_EQ(kPaused, State("rain"));
    EXPECT_TRUE(m_scene->FindSound("rain").active);

    m_scene->SetSoundsGroupMuted(2, false);
    Frame();
    EXPECT_EQ(kPlaying, State("rain"));
    EXPECT_NEAR(1.0f, Volumes("rain")[0], 0.001f);
}

// Unmuting partway through the fade brings the volume back to 1, and the sound is never paused.
TEST_F(SceneSoundTest, AQuickMuteAndUnmuteKeepsTheGroupPlaying)
{
    m_scene->PlaySound("rain", 2);
    Frame();
    m_scene->SetSoundsGroupMuted(2, true);
    Frame(250);
    m_scene->SetSoundsGroupMuted(2, false);
    for (int i = 0; i < 8; ++i)
        Frame();
    EXPECT_EQ(kPlaying, State("rain"));
    EXPECT_NEAR(1.0f, Volumes("rain")[0], 0.001f);
}

// Pausing the scene pauses every sound it plays, including those in groups that are not muted.
TEST_F(SceneSoundTest, PausingTheSceneLeavesMutedGroupsPaused)
{
    m_scene->PlaySound("rain", 1);
    m_scene->PlaySound("wind", 2);
    Frame();
    m_scene->SetSoundsGroupMuted(2, true);
    for (int i = 0; i < 6; ++i)
        Frame();
    ASSERT_EQ(kPaused, State("wind"));

    m_scene->SetPaused(true);
    Frame();
    EXPECT_EQ(kPaused, State("rain"));
    // A play while paused starts nothing and records nothing.
    m_scene->PlaySound("drip", 0);
    Frame();
    EXPECT_EQ(kStopped, State("drip"));
    EXPECT_EQ(0u, m_scene->GetSounds().count("drip"));

    // An unmute while the scene is paused waits for the resume.
    m_scene->SetSoundsGroupMuted(2, false);
    Frame();
    EXPECT_EQ(kPaused, State("wind"));
    // Muting again before the resume leaves "wind" paused, while "rain", in an unmuted group,
    // plays again.
    m_scene->SetSoundsGroupMuted(2, true);

    m_scene->SetPaused(false);
    Frame();
    EXPECT_EQ(kPlaying, State("rain"));
    EXPECT_EQ(kPaused, State("wind"));
}

TEST_F(SceneSoundTest, AGroupMultiplierReachesEveryInstance)
{
    // The multiplier is applied to each of the three "step" instances.
    m_scene->SetSoundsGroupVolumeMultiplier(3, 0.5f);
    m_scene->PlaySound("step", 3);
    Frame();
    for (float volume : Volumes("step"))
        EXPECT_NEAR(0.5f, volume, 0.001f);

    // A group without a record plays at full volume, whatever another
    // scene set before.
    m_scene->PlaySound("drip", 7);
    m_scene->PlaySound("step", 7);
    Frame();
    for (float volume : Volumes("step"))
        EXPECT_NEAR(1.0f, volume, 0.001f);

    // Setting group 3 again brings every "step" instance to 0.25 on the next frame.
    m_scene->SetSoundsGroupVolumeMultiplier(3, 0.25f);
    Frame();
    for (float volume : Volumes("step"))
        EXPECT_NEAR(0.25f, volume, 0.001f);
}

TEST_F(SceneSoundTest, SavedSoundsComeBackAsTheirEntriesAsk)
{
    m_scene->PlaySound("rain", 1);
    m_scene->PlaySound("wind", 2);
    m_scene->PlaySound("drip", 0);
    m_scene->SetSoundsGroupVolumeMultiplier(1, 0.5f);
    m_scene->SetSoundsGroupMuted(5, true);
    // Twelve frames are 1.5 seconds, enough for "drip" to end and for "wind" to move past position
    // 1.
    for (int i = 0; i < 12; ++i)
        Frame();
    const float windPosition = m_catalogue->GetSoundPosition("wind");
    ASSERT_GT(windPosition, 1.0f);

    SceneSoundManagerState state;
    m_scene->SaveState(state);
    // The short sound ended; only looping or saving ones are kept.
    ASSERT_EQ(2u, state.sounds.size());
    EXPECT_EQ("rain", state.sounds[0].name);
    // "rain" loops but has no save_state, so it is saved at position 0, while "wind" keeps its
    // position.
    EXPECT_EQ(0.0f, state.sounds[0].position);
    EXPECT_EQ("wind", state.sounds[1].name);
    EXPECT_EQ(windPosition, state.sounds[1].position);
    EXPECT_EQ(std::vector<std::uint32_t>{5}, state.mutedGroups);

    // Without a scene manager, the catalogue alone fades "rain" out and stops it.
    m_scene.reset();
    for (int i = 0; i < 12; ++i)
        m_services.Frame(125, [this] { m_catalogue->Update(); });
    ASSERT_EQ(kStopped, State("rain"));

    m_scene = std::make_unique<SceneSoundManager>(m_catalogue.get());
    // The restored "rain" starts again near its beginning, "wind" resumes at or past its saved
    // position, and the muted group 5 comes back.
    m_scene->LoadState(state);
    Frame();
    EXPECT_EQ(kPlaying, State("rain"));
    EXPECT_LT(m_catalogue->GetSoundPosition("rain"), 0.5f);
    EXPECT_GE(m_catalogue->GetSoundPosition("wind"), windPosition);
    EXPECT_EQ(1u, m_scene->FindSound("rain").group);
    // Multipliers are not saved.
    EXPECT_NEAR(1.0f, Volumes("rain")[0], 0.001f);
    EXPECT_TRUE(m_scene->GetGroups().at(5).muted);
}

TEST_F(SceneSoundTest, RestoredSoundsFollowTheirRestoredGroups)
{
    // The live scene: group 1 muted, group 2 turned down.
    m_scene->SetSoundsGroupMuted(1, true);
    m_scene->SetSoundsGroupVolumeMultiplier(2, 0.25f);
    SceneSoundManagerState state;
    state.sounds = {{"rain", 1, 0.0f}, {"wind", 2, 0.0f}, {"step", 3, 0.0f}};
    state.mutedGroups = {3};

    // Loading replaces the live groups' mutes and multipliers with the saved ones: group 1
    // unmuted, group 2's multiplier dropped, group 3 muted.
    m_scene->LoadState(state);
    Frame();
    // A sound of a group muted only in the live scene plays again.
    EXPECT_EQ(kPlaying, State("rain"));
    // No live multiplier stays on a restored sound.
    EXPECT_NEAR(1.0f, Volumes("wind")[0], 0.001f);
    // A sound of a restored muted group is kept, paused at once rather than
    // fading out.
    EXPECT_EQ(kPaused, State("step"));
    EXPECT_TRUE(m_scene->GetSounds().contains("step"));
    m_scene->SetSoundsGroupMuted(3, false);
    Frame();
    EXPECT_EQ(kPlaying, State("step"));
}

// Destroying the scene manager fades its sounds through the catalogue: about half volume after 600
// ms and stopped after 1325 ms.
TEST_F(SceneSoundTest, LeavingTheSceneFadesItsSoundsOut)
{
    m_scene->PlaySound("rain", 0);
    Frame();
    m_scene.reset();
    m_services.Frame(600, [this] { m_catalogue->Update(); });
    EXPECT_NEAR(0.5f, Volumes("rain")[0], 0.01f);
    m_services.Frame(600, [this] { m_catalogue->Update(); });
    m_services.Frame(125, [this] { m_catalogue->Update(); });
    EXPECT_EQ(kStopped, State("rain"));
}

// With no catalogue, every call does nothing: no sound or group records are kept, and saving
// yields no sounds.
TEST(SceneSoundManager, WithoutACatalogueNothingHappens)
{
    SceneSoundManager scene(nullptr);
    scene.PlaySound("rain", 1);
    scene.SetSoundsGroupMuted(1, true);
    scene.SetSoundsGroupVolumeMultiplier(1, 0.5f);
    scene.SetPaused(true);
    scene.Update();
    EXPECT_TRUE(scene.GetSounds().empty());
    EXPECT_TRUE(scene.GetGroups().empty());
    SceneSoundManagerState state;
    scene.SaveState(state);
    EXPECT_TRUE(state.sounds.empty());
}
