#pragma once

// The sample's sounds, all made here by synthesis: the effects as WAV
// (PCM16 mono 22,050 Hz), the two music tracks and the rain as Ogg Vorbis
// loops. Seeded noise and a fixed stream serial give the same bytes every run.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace SampleContent
{

struct SampleSoundFile
{
    // Below data\audio, with "\" separators.
    std::string file;
    double seconds = 0.0;
    // Played over and over: its end runs on into its start.
    bool loops = false;
};

// The elements of data\audio\audio.xml's root: the music, the effects, the
// ambience and the logo's sound.
std::string AudioListXml();
// data\audio\gui_sounds.xml: the groups the GUI's controls play.
std::string GuiSoundsXml();
// Every file the two lists name, once each.
std::vector<SampleSoundFile> SampleSoundFiles();

// Writes those files below folder's data\audio.
void WriteSampleSounds(const std::filesystem::path& folder);
// How many tracks the extras' soundtrack has.
std::size_t SoundtrackTrackCount();

} // namespace SampleContent
