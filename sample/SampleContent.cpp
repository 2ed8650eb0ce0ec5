#include "sample/SampleContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "sample/SampleMenuContent.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/SoundFileWriter.h"
#include "tests/support/fonts/FontMaker.h"
#include "tests/support/video/TheoraVideoWriter.h"

namespace SampleContent
{
namespace
{

constexpr std::uint32_t kSampleRate = 22050;
constexpr std::uint32_t kLogoHeight = 768;

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteBytes(const std::filesystem::path& path, const TestSupport::Bytes& bytes)
{
    WriteBytes(path, std::string(bytes.begin(), bytes.end()));
}

// A soft chord of the given notes, faded in and out so a loop has no click.
std::vector<std::int16_t> Chord(const std::vector<double>& frequencies, double seconds)
{
    const auto frames = static_cast<std::uint32_t>(seconds * kSampleRate);
    std::vector<std::int16_t> samples(frames * 2);
    const double fade = 0.5 * kSampleRate;
    for (std::uint32_t i = 0; i < frames; ++i)
    {
        double value = 0.0;
        for (double frequency : frequencies)
            value += std::sin(2.0 * std::numbers::pi * frequency * i / kSampleRate);
        value /= static_cast<double>(frequencies.size());
        const double envelope = std::min({1.0, i / fade, static_cast<double>(frames - i) / fade});
        const auto sample = static_cast<std::int16_t>(value * envelope * 9000.0);
        samples[2 * i] = sample;
        samples[2 * i + 1] = sample;
    }
    return samples;
}

// A dark blue field with a red top edge, a green bottom edge, gold sides and
// a light band across the middle: 1024 x 768, as the logo screen shows it.
// The engine pads it to 1024 x 1024 with the picture in the lowest texture
// rows, which the logo window's 0.75 scale of v shows.
TestSupport::Picture LogoPicture()
{
    struct Rgb
    {
        std::uint8_t red, green, blue;
    };
    TestSupport::Picture picture;
    picture.width = 1024;
    picture.height = kLogoHeight;
    picture.rgba.assign(std::size_t(picture.width) * picture.height * 4, 0);
    for (std::uint32_t y = 0; y < kLogoHeight; ++y)
    {
        for (std::uint32_t x = 0; x < picture.width; ++x)
        {
            Rgb colour{20, 30, 80};
            if (y < 24)
                colour = {210, 70, 60};
            else if (y >= kLogoHeight - 24)
                colour = {70, 190, 90};
            else if (x < 24 || x >= picture.width - 24)
                colour = {200, 170, 90};
            else if (y >= 344 && y < 424 && x >= 160 && x < 864)
                colour = {230, 230, 230};
            std::uint8_t* pixel = picture.At(x, y);
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
            pixel[3] = 255;
        }
    }
    return picture;
}

// A white arrow with a dark edge on a transparent square.
TestSupport::Picture ArrowPicture()
{
    TestSupport::Picture picture;
    picture.width = 32;
    picture.height = 32;
    picture.rgba.assign(32 * 32 * 4, 0);
    for (std::uint32_t y = 0; y < 24; ++y)
    {
        const std::uint32_t width = y / 2 + 1;
        for (std::uint32_t x = 0; x < width; ++x)
        {
            std::uint8_t* pixel = picture.At(x, y);
            const bool edge = x == 0 || x + 1 == width || y == 23;
            pixel[0] = pixel[1] = pixel[2] = edge ? 20 : 250;
            pixel[3] = 255;
        }
    }
    return picture;
}

void WriteFont(const std::filesystem::path& folder, const std::string& name,
               const std::string& face, std::uint32_t pixels)
{
    TestSupport::FontMakerOptions options;
    options.face = face;
    options.pixels = pixels;
    const TestSupport::MadeFont font = TestSupport::MakeFont(options);
    TestSupport::WriteFontFolder(font, folder / "data" / "fonts" / name,
                                 "data\\fonts\\" + name + "\\font");
}

// Three seconds of the picture's colours: a light band sweeps across a
// dark field, framed like the picture logo.
TestSupport::GeneratedVideo LogoVideo()
{
    TestSupport::VideoSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.fps = 25;
    spec.frames = 75;
    spec.keyInterval = 25;
    spec.content = [](std::uint32_t frame, TestSupport::YuvFrame& picture)
    {
        picture.Fill(40, 150, 110);
        picture.FillRows(0, 8, 180);
        picture.FillRows(picture.height - 8, picture.height, 180);
        const std::uint32_t left = frame * (picture.width - 40) / 75;
        picture.FillColumns(left, left + 40, 220);
    };
    return TestSupport::MakeTheoraVideo(spec);
}

} // namespace

std::string TextsXml()
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<texts language="C.UTF-8">
  <input_letters letters="abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "/>
  <game_title t="Quillmora">
    <mn_full t="Quillmora Vostrand Marnith Edition"/>
  </game_title>
  <main_menu>
    <play t="Play"/>
    <quit t="Quit"/>
    <ok t="OK"/>
    <cancel t="Cancel"/>
    <yes t="Yes"/>
    <no t="No"/>
    <started t="The story begins at the harbour"/>
    <profile_name t="Player: %PROFILE_NAME%"/>
    <welcome>
      <text t="Welcome! What is your name?"/>
      <player t="Player"/>
    </welcome>
    <create_profile>
      <text t="Name of the new player"/>
      <conflict t="That name is taken"/>
    </create_profile>
    <delete_profile>
      <text t="Delete the player %PROFILE_NAME%?"/>
    </delete_profile>
    <profiles>
      <title t="Players"/>
      <new t="New player"/>
      <delete t="Delete"/>
    </profiles>
  </main_menu>
  <credits>
    <block_00>
      <title t="Quillmora"/>
      <text_00 t="A hidden-object adventure"/>
      <text_01 t="on its own engine"/>
    </block_00>
    <block_01>
      <title t="Engine"/>
      <text_00 t="Windows, pictures and sound"/>
      <text_01 t="Fonts, texts and the GUI"/>
      <text_02 t="Sprites, scenes and quests"/>
    </block_01>
    <block_02>
      <title t="Sample content"/>
      <text_00 t="Made by the project's own generator"/>
      <text_01 t="Music: two synthesized chords"/>
      <text_02 t="Type: DejaVu Sans"/>
    </block_02>
    <block_03>
      <title t="Thank you for playing"/>
    </block_03>
  </credits>
</texts>
)";
}

std::string LevelsXml()
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<levels>
  <level start_place="harbour">
    <stage place="harbour" scene_folder="harbour"/>
    <stage place="lighthouse" scene_folder="lighthouse"/>
  </level>
  <level start_place="garden">
    <stage place="garden" scene_folder="garden"/>
  </level>
</levels>
)";
}

std::string AudioXml()
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<audio>
  <music>
    <dawn file_name="music\dawn.ogg" track="music"/>
    <dusk file_name="music\dusk.ogg" track="music"/>
  </music>
  <logos>
    <back1_logo_big file_name="logos\back1_logo_big.ogg"/>
  </logos>
</audio>
)";
}

std::string PlaylistsXml()
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<playlists>
  <list name="main_menu_playlist" play_mode="loop">
    <track music="music/dusk"/>
    <silence duration="1"/>
    <track music="music/dawn"/>
  </list>
  <list name="credits_playlist" play_mode="loop">
    <track music="music/dawn"/>
    <silence duration="1"/>
    <track music="music/dusk"/>
  </list>
</playlists>
)";
}

void WriteSampleContent(const std::filesystem::path& folder, const std::string& fontFace,
                        bool skipMenus)
{
    WriteBytes(folder / "data" / "texts" / "texts.xml", TextsXml());
    WriteBytes(folder / "data" / "levels" / "levels.xml", LevelsXml());
    WriteBytes(folder / "data" / "audio" / "audio.xml", AudioXml());
    WriteBytes(folder / "data" / "audio" / "playlists.xml", PlaylistsXml());

    WriteBytes(folder / "data" / "audio" / "music" / "dawn.ogg",
               TestSupport::MakeOgg(2, kSampleRate, Chord({220.0, 277.18, 329.63}, 8.0)));
    WriteBytes(folder / "data" / "audio" / "music" / "dusk.ogg",
               TestSupport::MakeOgg(2, kSampleRate, Chord({196.0, 246.94, 293.66}, 8.0)));
    WriteBytes(folder / "data" / "audio" / "logos" / "back1_logo_big.ogg",
               TestSupport::MakeOgg(2, kSampleRate, Chord({440.0, 554.37}, 2.0)));

    WriteFont(folder, "credits_title", fontFace, 32);
    WriteFont(folder, "credits_line", fontFace, 22);
    WriteFont(folder, "console", fontFace, 16);

    // No texture information: every picture is read at load.
    WriteBytes(folder / "data" / "textures.tsf", TestSupport::MakeTsf({}));
    WriteBytes(folder / "logos" / "0_logo_big.jpg", TestSupport::MakeJpeg(LogoPicture()));
    const TestSupport::GeneratedVideo video = LogoVideo();
    WriteBytes(folder / "logos" / "1_logo_big.ogv", video.file);
    WriteBytes(folder / "logos" / "1_logo_big.vkf", TestSupport::MakeVideoIndex(video.keyFrames));
    WriteBytes(folder / "cursors" / "arrow.png", TestSupport::MakePng(ArrowPicture(), 6));
    WriteMainMenuContent(folder, fontFace, skipMenus);
}

} // namespace SampleContent
