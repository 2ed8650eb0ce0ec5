/*
 * Checks how the game's sound handler chooses, pauses and resumes music playlists in answer to
 * scene variables and the music manager's fields. Each test starts the game straight in the main
 * menu with the manual DirectSound backend, then steps frames and mixes after each one, so track
 * positions and fades move only with the test's clock. The helpers reach the music box, the sound
 * catalogue and the variables through the running game. Assertions read the current playlist's
 * name and state and the catalogue's sound state, position and fade factor. The destructor
 * destroys the game before it puts the device backend back.
 */
#include "game/shell/GameHandlerSounds.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/dsound/DirectSoundControl.h"
#include "engine/core/Sound.h"
#include "framework/MusicBox.h"
#include "framework/Playlist.h"
#include "game/shell/MusicManager.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/GameFixture.h"
#include "tools/SoundCatalogue.h"

using GameFramework::Playlist;
using GameTools::SoundCatalogue;

namespace
{

// The sample's playlists: the menu's starts with "music/dusk", the credits'
// with "music/dawn".
class GameHandlerSoundsTest : public GameTests::GameFixture
{
protected:
    // Both settings are in place before Start(), so the game starts with them.
    GameHandlerSoundsTest()
    {
        // Straight to the menu, which asks for its music in the first frame.
        std::ofstream(OwnInstall() / "data/ui/skip_menus.txt") << "x";
        // The mixer runs on the test's clock: track positions are exact.
        compat::SetDirectSoundBackend(compat::DirectSoundBackend::Manual);
        Start();
    }
    ~GameHandlerSoundsTest() override
    {
        // The game goes while the manual backend is still selected; only then is the device
        // backend restored for the tests that follow.
        m_game.reset();
        compat::SetDirectSoundBackend(compat::DirectSoundBackend::Device);
    }

    // Steps one frame at a time and mixes the latest device up to the clock after each frame,
    // throwing the samples away. For example, Frames(30) with the default 100 ms moves three
    // seconds of game and audio time in thirty steps.
    void Frames(int count, std::uint32_t milliseconds = 100)
    {
        std::vector<float> mixed;
        for (int i = 0; i < count; ++i)
        {
            GameFixture::Frames(1, milliseconds);
            // Mixing after every single frame, not once at the end, keeps the mixer's clock in
            // step with the game's, frame by frame.
            compat::MixToClock(compat::LatestDirectSoundDevice(), mixed);
            mixed.clear();
        }
    }

    TheGame::GameHandlerSounds& Sounds() const { return *m_game->GetSoundsHandler(); }
    GameFramework::MusicBox& Box() const { return *Sounds().GetMusicBox(); }
    std::string Current() const
    {
        // An empty string stands for no current playlist, so tests can compare names before any
        // music starts.
        return Box().GetCurrent() != nullptr ? Box().GetCurrent()->GetName() : std::string();
    }
    SoundCatalogue& Catalogue() const { return *m_game->GetSoundCatalogue(); }
    // Dereferenced without a check, so the name must be in the catalogue.
    SoundCatalogue::Entry& Music(const char* name) const { return *Catalogue().FindSound(name); }
    void Set(const char* name, const char* value) { m_game->GetVariables().SetVar(name, value); }
    // The game is played: the menu is gone.
    void LeaveMenu()
    {
        Set("_engine_destroy_main_menu", "1");
        // The destroy command is taken in this one frame.
        Frames(1);
    }
};

} // namespace

// The menu asks for its playlist once per visit and does not force it every frame. A playlist
// started by hand survives three menu frames. After leaving and creating the menu again, the menu
// playlist returns and the credits playlist is left paused, not stopped.
TEST_F(GameHandlerSoundsTest, TheMenuPlaylistStartsOncePerVisit)
{
    Frames(1);
    EXPECT_EQ("main_menu_playlist", Current());
    EXPECT_TRUE(Sounds().IsMenuMusic());
    // Another playlist chosen meanwhile is not taken back while the menu stays.
    Box().Play("credits_playlist", {false, true});
    Frames(3);
    EXPECT_EQ("credits_playlist", Current());

    LeaveMenu();
    EXPECT_FALSE(Sounds().IsMenuMusic());
    // Creating the menu again counts as a new visit.
    Set("_engine_create_main_menu", "1");
    Frames(1);
    EXPECT_EQ("main_menu_playlist", Current());
    EXPECT_EQ(Playlist::STATE_PAUSED, Box().FindPlaylist("credits_playlist")->GetState());
}

// The playlists start with a 10 s fade-in; the pauses and resumptions have
// fades of their own, which run from the frame after the request.
TEST_F(GameHandlerSoundsTest, TheExtrasWindowPausesTheMenuMusicAndResumesItInPlace)
{
    // Thirty 100 ms frames put three seconds into the 10 s fade-in, so the factor is partly up;
    // the check above 0.2 makes the halving tests below meaningful.
    Frames(30);
    SoundCatalogue::Entry& dusk = Music("music/dusk");
    ASSERT_EQ(SoundCatalogue::SOUND_PLAYING, Catalogue().GetSoundState("music/dusk"));
    const float before = dusk.fadeFactor;
    ASSERT_GT(before, 0.2f);
    const float volume = dusk.sound->GetVolume();

    Set("_is_in_extras_window", "1");
    // Six frames into the pause fade, the factor is about half its earlier value, within a tenth
    // of it, and the volume is below 70% of what it was.
    Frames(6);
    EXPECT_EQ(Playlist::STATE_PAUSED, Box().GetCurrent()->GetState());
    EXPECT_NEAR(0.5f * before, dusk.fadeFactor, 0.1f * before);
    EXPECT_LT(dusk.sound->GetVolume(), 0.7f * volume);
    // Only when the fade has ended does the catalogue report the sound as paused.
    Frames(7);
    EXPECT_EQ(SoundCatalogue::SOUND_PAUSED, Catalogue().GetSoundState("music/dusk"));
    const float pausedAt = Catalogue().GetSoundPosition("music/dusk");
    // Ten more frames leave the position unchanged, so the pause really holds the track.
    Frames(10);
    EXPECT_FLOAT_EQ(pausedAt, Catalogue().GetSoundPosition("music/dusk"));

    // Clearing the variable resumes play: the position moves past the paused one, by less than
    // 1.0, so play goes on in place and does not start over.
    Set("_is_in_extras_window", "");
    Frames(6);
    EXPECT_EQ(Playlist::STATE_PLAYING, Box().GetCurrent()->GetState());
    EXPECT_EQ("main_menu_playlist", Current());
    const float resumedAt = Catalogue().GetSoundPosition("music/dusk");
    EXPECT_GT(resumedAt, pausedAt);
    EXPECT_LT(resumedAt, pausedAt + 1.0f);
    EXPECT_NEAR(0.5f, dusk.fadeFactor, 0.15f);
    // The resume fade reaches about half after six frames and the full factor after six more.
    Frames(6);
    EXPECT_FLOAT_EQ(1.0f, dusk.fadeFactor);
}

TEST_F(GameHandlerSoundsTest, FinalCreditsChangeTheMusicAtOnceAndOrdinaryOnesKeepIt)
{
    // The value "1" (ordinary credits) keeps the menu playlist. Only "final" switches to the
    // credits playlist, in the same frame. The next frame plays dawn at the full fade factor with
    // no fade-in, and dusk is stopped.
    Frames(2);
    Set("_is_in_credits_wnd", "1");
    Frames(3);
    EXPECT_EQ("main_menu_playlist", Current());

    Set("_is_in_credits_wnd", "final");
    Frames(1);
    EXPECT_EQ("credits_playlist", Current());
    EXPECT_TRUE(Sounds().IsCreditsMusic());
    Frames(1);
    EXPECT_EQ(SoundCatalogue::SOUND_PLAYING, Catalogue().GetSoundState("music/dawn"));
    EXPECT_FLOAT_EQ(1.0f, Music("music/dawn").fadeFactor);
    EXPECT_EQ(SoundCatalogue::SOUND_STOPPED, Catalogue().GetSoundState("music/dusk"));

    // Closing them clears both flags; the menu's standing request brings
    // its music back.
    Set("_is_in_credits_wnd", "");
    // One frame clears the flag, and a second lets the menu's request bring its playlist back.
    Frames(1);
    EXPECT_FALSE(Sounds().IsCreditsMusic());
    Frames(1);
    EXPECT_EQ("main_menu_playlist", Current());
}

// After the menu, the playlist follows MusicManager::playlist by name, and musicPaused pauses and
// resumes it with fades. The pause is stepped in 50 ms frames.
TEST_F(GameHandlerSoundsTest, TheGamePlaylistIsFollowedByNameAndPausedWithTheGame)
{
    Frames(2);
    TheGame::MusicManager& music = *m_game->GetMusicManager();
    // Set before leaving the menu, so the first game frame already takes it.
    music.playlist = "credits_playlist";
    LeaveMenu();
    EXPECT_EQ("credits_playlist", Current());
    Frames(30);
    SoundCatalogue::Entry& dawn = Music("music/dawn");
    const float before = dawn.fadeFactor;
    ASSERT_GT(before, 0.2f);

    music.musicPaused = true;
    // Two 50 ms frames into the pause fade put the factor near half of its earlier value.
    Frames(2, 50);
    EXPECT_NEAR(0.5f * before, dawn.fadeFactor, 0.15f * before);
    Frames(3, 50);
    EXPECT_EQ(SoundCatalogue::SOUND_PAUSED, Catalogue().GetSoundState("music/dawn"));
    EXPECT_EQ(Playlist::STATE_PAUSED, Box().GetCurrent()->GetState());
    const float pausedAt = Catalogue().GetSoundPosition("music/dawn");
    // The pause holds however long the game stays paused.
    Frames(10);
    EXPECT_EQ(SoundCatalogue::SOUND_PAUSED, Catalogue().GetSoundState("music/dawn"));
    EXPECT_FLOAT_EQ(pausedAt, Catalogue().GetSoundPosition("music/dawn"));

    music.musicPaused = false;
    // Three frames into the resume fade the factor is near 0.4, and four more reach full. The
    // position may equal the paused one, hence GE.
    Frames(3);
    EXPECT_EQ(SoundCatalogue::SOUND_PLAYING, Catalogue().GetSoundState("music/dawn"));
    EXPECT_NEAR(0.4f, dawn.fadeFactor, 0.1f);
    EXPECT_GE(Catalogue().GetSoundPosition("music/dawn"), pausedAt);
    Frames(4);
    EXPECT_FLOAT_EQ(1.0f, dawn.fadeFactor);

    // Only a change of name changes the music; an empty one changes nothing.
    music.playlist = "main_menu_playlist";
    Frames(1);
    EXPECT_EQ("main_menu_playlist", Current());
    // A playlist started by hand stays while the name is unchanged, and an empty name leaves it
    // too.
    Box().Play("credits_playlist", {false, true});
    Frames(1);
    EXPECT_EQ("credits_playlist", Current());
    music.playlist = "";
    Frames(1);
    EXPECT_EQ("credits_playlist", Current());
}
