/*
 * Drives VideoFile over Ogg Theora clips generated into a temporary folder, optionally with a
 * ".vkf" key frame index beside them. Opening reads headers and the index, Start plays, Decode
 * advances toward a play time scaled by the time scale, Seek places the stream and leaves it
 * stopped, and Close returns to the file-open state. Pictures are compared through copies of the
 * visible plane area, with decoding from the start as the reference for seeks. Bad content must
 * raise a plain Error with a format message, and a missing file a FatalError. VideoPlayerState's
 * 36-byte record is checked byte for byte.
 */
#include "tools/VideoFile.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/video/TheoraVideoWriter.h"
#include "tools/KeyFrameRecord.h"
#include "tools/VideoPlayerState.h"

using namespace GameTools;
using namespace TestSupport;

namespace
{

// Every plane row of the picture, without the stride's padding.
struct PlaneCopy
{
    std::vector<std::uint8_t> y, u, v;
    // The defaulted comparison lets a test compare all three planes at once with ==.
    bool operator==(const PlaneCopy&) const = default;
};

PlaneCopy CopyPlanes(const VideoFile& video)
{
    PlaneCopy copy;
    const VideoPlanes& p = video.GetPlanes();
    for (std::uint32_t row = 0; row < p.yHeight; ++row)
        copy.y.insert(copy.y.end(), p.y + std::ptrdiff_t(row) * p.yStride,
                      p.y + std::ptrdiff_t(row) * p.yStride + p.yWidth);
    // Both chroma planes share one width, height and stride, so they are copied in the same loop.
    for (std::uint32_t row = 0; row < p.uvHeight; ++row)
    {
        copy.u.insert(copy.u.end(), p.u + std::ptrdiff_t(row) * p.uvStride,
                      p.u + std::ptrdiff_t(row) * p.uvStride + p.uvWidth);
        copy.v.insert(copy.v.end(), p.v + std::ptrdiff_t(row) * p.uvStride,
                      p.v + std::ptrdiff_t(row) * p.uvStride + p.uvWidth);
    }
    return copy;
}

// Each frame's picture differs from every other: a bright bar moves down.
VideoSpec MovingBars(std::uint32_t frames = 30)
{
    VideoSpec spec;
    spec.frames = frames;
    // The bar spans rows frame to frame+3 at 220. The 120 stripe's column wraps every 32 frames,
    // past the default length of 30.
    spec.content = [](std::uint32_t frame, YuvFrame& picture)
    {
        picture.Fill(40);
        picture.FillRows(frame, frame + 4, 220);
        picture.FillColumns(frame % 32, frame % 32 + 2, 120);
    };
    return spec;
}

class VideoFileTest : public testing::Test
{
protected:
    // m_files is built from m_dir's engine path. This works only because m_dir is declared first
    // and so is constructed first; m_log likewise exists before the file manager.
    VideoFileTest() : m_files(m_dir.EnginePath(), false) {}

    GeneratedVideo Write(const std::string& name, const VideoSpec& spec, bool withIndex = true,
                         IndexVariant variant = IndexVariant::Good)
    {
        // The generated clip also reports its key frames' offsets and times, from which the index
        // and later expectations are built.
        GeneratedVideo video = MakeTheoraVideo(spec);
        WriteBytes(name + ".ogv", video.file);
        if (withIndex)
            WriteBytes(name + ".vkf", MakeVideoIndex(video.keyFrames, variant));
        return video;
    }

    void WriteBytes(const std::string& file, const Bytes& bytes)
    {
        m_dir.WriteFile(file, std::string(bytes.begin(), bytes.end()));
    }

    bool Logged(const std::wstring& text) const { return m_log.Contains(text); }
    // Drops the frame messages so that a following Logged check sees only what the next open
    // wrote.
    void ClearLog() { m_log.Log().ClearFrameMessages(); }

    TempDir m_dir;
    ScopedLog m_log;
    ScopedFileManager m_files;
};

TEST_F(VideoFileTest, HeaderGivesEncodedAndVisibleSizes)
{
    // Encoded sizes are the picture's offset plus its size, rounded up to 16. So 60 by 44 gives 64
    // by 48, while 33 starting at column 6 ends at 39 and 17 starting at row 6 ends at 23, giving
    // 48 by 32.
    const struct
    {
        const char* name;
        std::uint32_t width, height, left, top, encodedWidth, encodedHeight;
    } cases[] = {
        {"odd", 60, 44, 0, 0, 64, 48},
        // Placed inside its frame as the example encoder centres it.
        {"placed", 33, 17, 6, 6, 48, 32},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        VideoSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.pictureX = c.left;
        spec.pictureY = c.top;
        Write(c.name, spec);
        VideoFile video(std::string(c.name) + ".ogv");
        EXPECT_EQ(c.encodedWidth, video.GetWidth());
        EXPECT_EQ(c.encodedHeight, video.GetHeight());
        EXPECT_EQ(c.width, video.GetFrameWidth());
        EXPECT_EQ(c.height, video.GetFrameHeight());
        EXPECT_EQ(c.left, video.GetPictureX());
        EXPECT_EQ(c.top, video.GetPictureY());
        // Write also wrote an index, so opening loads it. Nothing is decoded until a Decode or a
        // Seek.
        EXPECT_EQ(VideoFile::STATE_STOPPED, video.GetState());
        EXPECT_TRUE(video.HasIndex());
        EXPECT_EQ(VideoFile::SEEK_INDEX_LOADED, video.GetSeekState());
        EXPECT_FALSE(video.HasFrame());
    }
}

TEST_F(VideoFileTest, DecodesUpToThePlayTime)
{
    // No index is written, so decoding may start without a seek. The clip runs at ten frames a
    // second: 30 frames, three seconds.
    Write("clip", MovingBars(), false);
    VideoFile video("clip.ogv");
    video.Start();
    EXPECT_EQ(VideoFile::STATE_PLAYING, video.GetState());
    // Time 0 shows frame 0, which ends at 0.1.
    ASSERT_TRUE(video.Decode(false, 0.0));
    EXPECT_EQ(0, video.GetFrameNumber());
    EXPECT_NEAR(0.1, video.GetCurrentTime(), 1e-9);
    EXPECT_TRUE(video.HasFrame());
    // Nothing new until the video time is reached.
    EXPECT_FALSE(video.Decode(false, 0.05));
    // Play time 1.0 falls in frame 10 (1.0 to 1.1), and GetCurrentTime reports the end of the
    // frame shown.
    ASSERT_TRUE(video.Decode(false, 1.0));
    EXPECT_EQ(10, video.GetFrameNumber());
    EXPECT_NEAR(1.1, video.GetCurrentTime(), 1e-9);
    // Forcing decodes one packet even when the video is ahead.
    ASSERT_TRUE(video.Decode(true, 0.0));
    EXPECT_EQ(11, video.GetFrameNumber());
    // The end: finished, time 0.
    EXPECT_FALSE(video.Decode(false, 100.0));
    EXPECT_EQ(VideoFile::STATE_FINISHED, video.GetState());
    EXPECT_EQ(0.0, video.GetCurrentTime());
    // Frame 29 is the last of 30, and its number is kept after the stream ends.
    EXPECT_EQ(29, video.GetFrameNumber());
    // Start plays again from the finished state.
    video.Start();
    EXPECT_EQ(VideoFile::STATE_PLAYING, video.GetState());
}

TEST_F(VideoFileTest, TimeScaleMultipliesThePlayTime)
{
    Write("clip", MovingBars(), false);
    VideoFile video("clip.ogv");
    video.Start();
    // Play time 1.0 times 2 is video time 2.0, which falls inside frame 20, ending at 2.1.
    video.SetTimeScale(2.0f);
    ASSERT_TRUE(video.Decode(false, 1.0));
    EXPECT_EQ(20, video.GetFrameNumber());
    EXPECT_NEAR(2.1, video.GetCurrentTime(), 1e-9);
}

TEST_F(VideoFileTest, DamagedPacketFinishesTheVideoWithAnError)
{
    VideoSpec spec = MovingBars();
    spec.damagedBeforeFrame = 5;
    Write("bad", spec, false);
    VideoFile video("bad.ogv");
    video.Start();
    // Time 0.3 reaches frame 3. Time 2.0 is never reached: the damaged packet before frame 5 ends
    // decoding with frame 4 shown, and the failure is logged instead of thrown.
    EXPECT_TRUE(video.Decode(false, 0.3));
    EXPECT_FALSE(video.Decode(false, 2.0));
    EXPECT_EQ(VideoFile::STATE_FINISHED, video.GetState());
    EXPECT_EQ(4, video.GetFrameNumber());
    EXPECT_TRUE(Logged(L"Incorrect file 'bad.ogv' format"));
}

TEST_F(VideoFileTest, InputsThatAreNoTheoraVideo)
{
    // A valid three-frame clip to truncate. The 4112-wide clip is otherwise built the same way, so
    // its width is what sets it apart.
    const Bytes good = MakeTheoraVideo(MovingBars(3)).file;
    VideoSpec wide = MovingBars(1);
    wide.width = 4112;
    wide.height = 16;
    const struct
    {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"vorbis", MakeNonTheoraOgg()},
        {"text", Bytes{'n', 'o', 't', ' ', 'o', 'g', 'g'}},
        {"empty", Bytes{}},
        {"cut in the headers", Truncated(good, 100)},
        {"first page only", Truncated(good, 58)},
        {"wider than 4096", MakeTheoraVideo(wide).file},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteBytes("x.ogv", c.bytes);
        // FatalError is caught first so that a fatal exit fails the case. Content that is not
        // Theora must give a recoverable Error with the format message.
        try
        {
            VideoFile video("x.ogv");
            ADD_FAILURE() << "opened";
        }
        catch (const ZephraEngine::FatalError&)
        {
            ADD_FAILURE() << "fatal";
        }
        catch (const ZephraEngine::Error& error)
        {
            EXPECT_EQ(L"Incorrect file 'x.ogv' format", error.GetMessageText());
        }
    }
}

TEST_F(VideoFileTest, ShortStreamsEndAsFinished)
{
    // Headers only, and a file cut in the middle of its frames.
    VideoSpec headersOnly = MovingBars(0);
    Write("headers", headersOnly, false);
    const GeneratedVideo full = MakeTheoraVideo(MovingBars());
    ASSERT_GE(full.keyFrames.size(), 2u);
    // The second file stops 40 bytes into the data after the second key frame's offset, leaving
    // only part of the frames.
    WriteBytes("cut.ogv", Truncated(full.file, full.keyFrames[1].offset + 40));
    for (const char* name : {"headers.ogv", "cut.ogv"})
    {
        SCOPED_TRACE(name);
        VideoFile video(name);
        video.Start();
        // Running out of data, like reaching the end, gives the finished state instead of an
        // error.
        EXPECT_FALSE(video.Decode(false, 100.0));
        EXPECT_EQ(VideoFile::STATE_FINISHED, video.GetState());
    }
}

TEST_F(VideoFileTest, MissingFileEndsTheProgram)
{
    // A file that cannot be opened is fatal, unlike the plain Error for content that is not
    // Theora.
    EXPECT_THROW(VideoFile("missing.ogv"), ZephraEngine::FatalError);
}

TEST_F(VideoFileTest, IndexNameReplacesTheExtension)
{
    const GeneratedVideo video = MakeTheoraVideo(MovingBars(3));
    const struct
    {
        const char* file;
        const char* index;
    } cases[] = {{"intro.ogv", "intro.vkf"},
                 {"logo", "logo.vkf"},
                 {"a.b", "a.b.vkf"},
                 {"movies\\clip.ogv", "movies\\clip.vkf"}};
    // Creates the movies folder so the backslash name has a place on disk.
    m_dir.WriteFile("movies/.keep", "");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::string disk = c.file;
        // Disk writes use forward slashes, while the VideoFile is given the engine's backslash
        // name.
        for (char& ch : disk)
            if (ch == '\\')
                ch = '/';
        WriteBytes(disk, video.file);
        ClearLog();
        VideoFile file(c.file);
        // Only ".ogv" is swapped. "a.b" keeps ".b" and gains ".vkf", and a bare "logo" gains it
        // too.
        EXPECT_EQ(c.index, file.GetIndexName());
        // No index is written here, so each open logs the not-found line and stays without an
        // index.
        EXPECT_FALSE(file.HasIndex());
        EXPECT_EQ(VideoFile::SEEK_IDLE, file.GetSeekState());
        EXPECT_TRUE(Logged(L"(VideoFile::LoadSeekFile): File '" +
                           std::wstring(c.index, c.index + std::strlen(c.index)) +
                           L"' not found!"));
    }
}

TEST_F(VideoFileTest, IndexVariants)
{
    // Good, NoRecords and OffsetPastEnd are accepted. A wrong length, a bad magic, version 101, or
    // a count running past the file each reject the whole index.
    const struct
    {
        IndexVariant variant;
        bool used;
        std::size_t records;
    } cases[] = {
        {IndexVariant::Good, true, 0},          {IndexVariant::LengthOff, false, 0},
        {IndexVariant::BadMagic, false, 0},     {IndexVariant::Version101, false, 0},
        {IndexVariant::NoRecords, true, 0},     {IndexVariant::CountPastFile, false, 0},
        {IndexVariant::OffsetPastEnd, true, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.variant));
        const GeneratedVideo generated = Write("clip", MovingBars(), true, c.variant);
        ClearLog();
        VideoFile video("clip.ogv");
        EXPECT_EQ(c.used, video.HasIndex());
        EXPECT_EQ(c.used ? VideoFile::SEEK_INDEX_LOADED : VideoFile::SEEK_IDLE,
                  video.GetSeekState());
        // An accepted index keeps every record, even offsets past the end; NoRecords simply has
        // none.
        const std::size_t expected =
            c.used && c.variant != IndexVariant::NoRecords ? generated.keyFrames.size() : 0;
        ASSERT_EQ(expected, video.GetKeyFrames().size());
        if (c.variant == IndexVariant::Good)
            for (std::size_t i = 0; i < expected; ++i)
            {
                EXPECT_EQ(generated.keyFrames[i].offset, video.GetKeyFrames()[i].offset);
                EXPECT_EQ(generated.keyFrames[i].time, video.GetKeyFrames()[i].time);
            }
        // A malformed index is dropped without a line.
        EXPECT_EQ(0u, m_log.Log().GetFrameMessages().size());
    }
}

TEST_F(VideoFileTest, SeeksMatchDecodingFromTheStart)
{
    const GeneratedVideo generated = MakeTheoraVideo(MovingBars());
    ASSERT_GE(generated.keyFrames.size(), 3u);
    WriteBytes("plain.ogv", generated.file);
    std::vector<double> times = {0.0, 0.05, 0.45, 1.25, 2.95};
    // Key frame times are added so that seeks land exactly on key frames as well as between them.
    // Time 2.95 lies in the last frame.
    for (const GeneratedKeyFrame& key : generated.keyFrames)
        times.push_back(key.time);
    // BadMagic leaves the file without an index, so that variant checks seeking with no index at
    // all.
    const IndexVariant variants[] = {IndexVariant::Good, IndexVariant::NoRecords,
                                     IndexVariant::OffsetPastEnd, IndexVariant::BadMagic};
    for (double time : times)
    {
        SCOPED_TRACE(time);
        VideoFile reference("plain.ogv");
        reference.Start();
        // The reference decodes from the start with no index, giving the picture and time that
        // every seek must reproduce.
        ASSERT_TRUE(reference.Decode(false, time));
        const PlaneCopy expected = CopyPlanes(reference);
        for (IndexVariant variant : variants)
        {
            SCOPED_TRACE(static_cast<int>(variant));
            // Each variant gets freshly written files, since the index is read when the VideoFile
            // is opened.
            WriteBytes("seek.ogv", generated.file);
            WriteBytes("seek.vkf", MakeVideoIndex(generated.keyFrames, variant));
            VideoFile video("seek.ogv");
            // Twice: forward from the start, then again from further on.
            for (int pass = 0; pass < 2; ++pass)
            {
                ASSERT_TRUE(video.Seek(time));
                EXPECT_EQ(VideoFile::STATE_STOPPED, video.GetState());
                EXPECT_EQ(VideoFile::SEEK_IDLE, video.GetSeekState());
                ASSERT_TRUE(video.HasFrame());
                EXPECT_TRUE(expected == CopyPlanes(video));
                EXPECT_NEAR(reference.GetCurrentTime(), video.GetCurrentTime(), 1e-5);
                video.Start();
                // Plays on to 2.5 so the second pass seeks from a later position, which means
                // backwards for the earlier target times.
                video.Decode(false, 2.5);
            }
        }
    }
}

TEST_F(VideoFileTest, DecodingAfterASeekFollowsTheRecordTime)
{
    const GeneratedVideo generated = Write("clip", MovingBars());
    VideoFile video("clip.ogv");
    // With an index, nothing is decoded before a seek has placed the stream.
    video.Start();
    EXPECT_FALSE(video.Decode(false, 1.0));
    // 2.05 falls inside frame 20.
    ASSERT_TRUE(video.Seek(2.05));
    video.Start();
    // 2.35 is compared with the stream's own times, not counted from the seek point. It reaches
    // frame 23, ending at 2.4, just as after a seek to 0.
    ASSERT_TRUE(video.Decode(false, 2.35));
    VideoFile reference("clip.ogv");
    // The reference opens the same indexed clip, so it too needs a seek before it will decode.
    ASSERT_TRUE(reference.Seek(0.0));
    reference.Start();
    ASSERT_TRUE(reference.Decode(false, 2.35));
    EXPECT_TRUE(CopyPlanes(reference) == CopyPlanes(video));
    EXPECT_NEAR(2.4, video.GetCurrentTime(), 1e-5);
}

TEST_F(VideoFileTest, FailedSeekFinishesWithoutFreezing)
{
    VideoSpec spec = MovingBars();
    spec.damagedBeforeFrame = 5;
    const GeneratedVideo generated = Write("bad", spec);
    ASSERT_GE(generated.keyFrames.size(), 2u);
    VideoFile video("bad.ogv");
    // The damaged packet lies between the first key frame and the target,
    // and rewinding meets it too.
    EXPECT_FALSE(video.Seek(0.7));
    // A failed seek leaves the video finished, with the seek state back to idle, so later calls
    // are not blocked.
    EXPECT_EQ(VideoFile::STATE_FINISHED, video.GetState());
    EXPECT_EQ(VideoFile::SEEK_IDLE, video.GetSeekState());
    EXPECT_TRUE(Logged(L"Incorrect file 'bad.ogv' format"));
    // Past the damage a seek still works, and so does decoding.
    ASSERT_TRUE(video.Seek(generated.keyFrames.back().time + 0.05));
    video.Start();
    EXPECT_TRUE(video.Decode(true, 0.0));
    // Beyond the end nothing is reached: finished, not stuck.
    EXPECT_FALSE(video.Seek(100.0));
    EXPECT_EQ(VideoFile::STATE_FINISHED, video.GetState());
    // Frame 0 lies before the damaged packet, so a seek there succeeds again after the failures.
    EXPECT_TRUE(video.Seek(0.0));
}

TEST_F(VideoFileTest, DecodeAfterCloseIsRefusedUntilStarted)
{
    Write("clip", MovingBars(), false);
    VideoFile video("clip.ogv");
    video.Start();
    ASSERT_TRUE(video.Decode(false, 0.0));
    video.Close();
    // Close leaves the file open but with no frame, and even a forced Decode is refused.
    EXPECT_EQ(VideoFile::STATE_FILE_OPEN, video.GetState());
    EXPECT_FALSE(video.HasFrame());
    EXPECT_FALSE(video.Decode(true, 1.0));
    // The first Start reads the headers again; only the second plays.
    video.Start();
    EXPECT_EQ(VideoFile::STATE_STOPPED, video.GetState());
    video.Start();
    EXPECT_EQ(VideoFile::STATE_PLAYING, video.GetState());
    ASSERT_TRUE(video.Decode(false, 0.0));
    EXPECT_EQ(0, video.GetFrameNumber());
}

// The record as the notes give it: loop 1, speed 1.0, colourTime 2.5,
// hasColour 1, state 4.
TEST_F(VideoFileTest, PlayerStateRecordIs36Bytes)
{
    const Bytes expected = {0x01, 0x00, 0, 0,    0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3f, 0, 0, 0, 0,
                            0,    0,    4, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 1,    0,    4, 0, 0, 0};
    // A default state has speed 0 and must write 36 zero bytes.
    VideoPlayerState fresh;
    EXPECT_EQ(0.0f, fresh.speed);
    {
        // Two records are written back to back, the default one first. The file is closed inside
        // this scope, before its bytes are read back.
        auto out = ZephraEngine::FileManager::instance->OpenDiskFile(true, L"state.bin", 0);
        fresh.Save(*out);
        VideoPlayerState record;
        record.loop = true;
        record.speed = 1.0f;
        record.colourTime = 2.5;
        record.hasColour = true;
        record.state = 4;
        record.Save(*out);
        out->Close();
    }
    const std::string bytes = m_dir.ReadFile("state.bin");
    ASSERT_EQ(72u, bytes.size());
    EXPECT_EQ(std::string(36, '\0'), bytes.substr(0, 36));
    EXPECT_EQ(std::string(expected.begin(), expected.end()), bytes.substr(36));

    auto in = ZephraEngine::FileManager::instance->OpenRead("state.bin", 1024);
    VideoPlayerState record;
    // The first Load consumes the zero record, and the second overwrites the fields with the
    // filled one, whose hasAlpha is false.
    record.Load(*in);
    record.Load(*in);
    EXPECT_TRUE(record.loop);
    EXPECT_EQ(1.0f, record.speed);
    EXPECT_EQ(2.5, record.colourTime);
    EXPECT_TRUE(record.hasColour);
    EXPECT_FALSE(record.hasAlpha);
    EXPECT_EQ(4, record.state);

    // Only 20 of the 36 bytes are present, so Load must throw FileError.
    WriteBytes("short.bin", Bytes(expected.begin(), expected.begin() + 20));
    auto cut = ZephraEngine::FileManager::instance->OpenRead("short.bin", 1024);
    EXPECT_THROW(record.Load(*cut), ZephraEngine::FileError);
}

} // namespace
