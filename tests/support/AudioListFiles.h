#pragma once

// audio.xml and playlists.xml as the tests write them, and the tiny WAV files
// their entries name.

#include <string>

namespace TestSupport
{

// Nested folders (ambience/sea, ambience/birds/near), counts 3, 2 and 0, a
// sound naming a new group ("narration"), a looping music sound with a child
// element that must be ignored, and one of each kind per group:
//   ambience/sea          sea.wav    loop, environment
//   ambience/birds/near   birds.wav  count 2
//   click                 click.wav  count 3
//   nothing               click.wav  count 0
//   voice                 voice.wav  narration
//   theme                 theme.wav  loop, music
std::string NestedAudioXml();

// Music sounds m0, m1, m2 (not looping, group music) for the playlists.
std::string MusicAudioXml();

// Playlists over m0, m1, m2:
//   menu     loop     m0 m1 m2
//   intro    loop     m0 m1 m2 after a leading silence of 2 s
//   credits  once     m1 m2
//   pauses   loop     m0, a silence of 1.5 s, m1
//   single   shuffle  m0
//   empty    loop     no tracks
//   gaps     loop     a track without music, "missing" (not catalogued), m2
std::string ThreeModePlaylistsXml();

// A mono 16-bit PCM WAV of a quiet sine at 8 kHz lasting seconds.
std::string TinyWav(double seconds);

} // namespace TestSupport
