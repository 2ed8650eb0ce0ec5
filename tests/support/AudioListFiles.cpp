/*
 * Returns the fixed audio.xml and playlists.xml texts the audio tests write, and builds tiny WAV
 * files for the sounds they name. The XML texts are raw string literals returned unchanged.
 * TinyWav turns a sine wave into 16-bit samples and wraps them as a PCM WAV through the sound-file
 * writer.
 */
#include "tests/support/AudioListFiles.h"

#include <cstdint>

#include "tests/support/SoundFileWriter.h"

namespace TestSupport
{

std::string NestedAudioXml()
{
    // Only this text carries an XML declaration; the other two start straight at their root
    // element.
    return R"(<?xml version="1.0"?>
<audio>
  <ambience>
    <sea file_name="sea.wav" loop="1" track="environment"/>
    <birds>
      <near file_name="birds.wav" count="2"/>
    </birds>
  </ambience>
  <click file_name="click.wav" count="3"/>
  <nothing file_name="click.wav" count="0"/>
  <voice file_name="voice.wav" track="narration"/>
  <theme file_name="theme.wav" loop="1" track="music">
    <inner file_name="click.wav"/>
  </theme>
</audio>
)";
}

std::string MusicAudioXml()
{
    return R"(<audio>
  <m0 file_name="m0.wav" track="music"/>
  <m1 file_name="m1.wav" track="music"/>
  <m2 file_name="m2.wav" track="music"/>
</audio>
)";
}

std::string ThreeModePlaylistsXml()
{
    // The gaps list mixes a track with no music attribute, an element other than track and an
    // uncatalogued name, ahead of the one usable track m2.
    return R"(<playlists>
  <list name="menu" play_mode="loop">
    <track music="m0"/><track music="m1"/><track music="m2"/>
  </list>
  <list name="intro" play_mode="loop" insert_silence="2">
    <track music="m0"/><track music="m1"/><track music="m2"/>
  </list>
  <list name="credits" play_mode="once">
    <track music="m1"/><track music="m2"/>
  </list>
  <list name="pauses" play_mode="loop">
    <track music="m0"/><silence duration="1.5"/><track music="m1"/>
  </list>
  <list name="single" play_mode="shuffle">
    <track music="m0"/>
  </list>
  <list name="empty" play_mode="loop"/>
  <list name="gaps" play_mode="loop">
    <track/><other music="m0"/><track music="missing"/><track music="m2"/>
  </list>
</playlists>
)";
}

std::string TinyWav(double seconds)
{
    constexpr std::uint32_t kRate = 8000;
    WavFormat format;
    format.sampleRate = kRate;
    // The cast truncates: 0.25 s gives 2000 frames, and anything under 1/8000 s gives no frames at
    // all.
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    // A 440 Hz tone at kRate for the computed frame count; every format field other than the rate
    // keeps WavFormat's defaults.
    return MakePcmWav(format, Int16Bytes(SineSamples(1, kRate, frames, 440.0)));
}

} // namespace TestSupport
