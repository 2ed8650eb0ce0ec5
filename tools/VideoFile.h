#pragma once

// One Ogg Theora video decoded on demand up to a play time. Data is pulled
// from the file in 16 KiB steps only when the decoder needs packets. An
// optional key-frame index ("<video>.vkf") lets seeks start at the key frame
// before the target; without a usable one a seek rewinds and decodes forward.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/KeyFrameRecord.h"
#include "tools/VideoFrameConverter.h"

namespace ZephraEngine
{
class FileBinary;
}

namespace GameTools
{

class VideoFile
{
public:
    enum State : std::int32_t
    {
        STATE_NOT_OPEN = 0,
        STATE_FILE_OPEN = 1,
        STATE_STOPPED = 2,
        STATE_PLAYING = 3,
        STATE_FINISHED = 5,
    };
    enum SeekState : std::int32_t
    {
        SEEK_INDEX_LOADED = 0,
        SEEK_REPOSITIONED = 1,
        SEEK_KEY_FRAME_REACHED = 2,
        SEEK_IDLE = 3,
    };

    static constexpr std::uint32_t kCacheLimit = 2097152;
    static constexpr std::uint32_t kReadSize = 16384;
    static constexpr std::uint32_t kIndexVersion = 100;
    // Larger encoded sides are refused: nothing the game shows needs them,
    // and the decoder would allocate for whatever a damaged header says.
    static constexpr std::uint32_t kMaxSide = 4096;

    // Opens the file (a missing one ends the program through the log's
    // abort, FatalError), reads the headers (Error "Incorrect file '<name>'
    // format" for anything but a 4:2:0 Theora stream) and the index.
    explicit VideoFile(const std::string& name);
    virtual ~VideoFile();

    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // From the start of the file: headers, then the decoder; state 2.
    // Throws Error for a file that is not a usable Theora stream.
    void Open();
    // State 1 opens (state 2, stopped); 2, 4 and 5 become 3.
    void Start();
    // Releases the decoder and the Ogg records; state 1.
    void Close();
    // Decodes packets while timeScale * time + 0.0001 reaches the video
    // time, or exactly one with force. True when a frame was produced; at
    // the end of the stream, or on a damaged packet, the video is finished
    // (state 5, time 0) and the result is false.
    bool Decode(bool force, double time);
    void LoadSeekFile();
    // Leaves the frame at time decoded (state 2). Uses the index when it
    // can, else rewinds; when neither reaches the time the video is
    // finished and the result is false.
    bool Seek(double time);
    // Stops a video that has read its headers as if it had ended.
    void SetFinished();

    const std::string& GetName() const { return m_name; }
    const std::string& GetIndexName() const { return m_indexName; }
    float GetTimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale; }
    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }
    // The visible picture: its size and where it starts in the encoded frame
    // (from the top left).
    std::uint32_t GetFrameWidth() const { return m_frameWidth; }
    std::uint32_t GetFrameHeight() const { return m_frameHeight; }
    std::uint32_t GetPictureX() const { return m_pictureX; }
    std::uint32_t GetPictureY() const { return m_pictureY; }
    std::int32_t GetFrameNumber() const { return m_frameNumber; }
    double GetCurrentTime() const { return m_currentTime; }
    std::int32_t GetState() const { return m_state; }
    std::int32_t GetSeekState() const { return m_seekState; }
    bool HasIndex() const { return m_hasIndex; }
    const std::vector<KeyFrameRecord>& GetKeyFrames() const { return m_keyFrames; }
    const KeyFrameRecord& GetSeekRecord() const { return m_seekRecord; }
    // The last decoded frame; only while HasFrame.
    bool HasFrame() const { return m_hasFrame; }
    const VideoPlanes& GetPlanes() const { return m_planes; }

private:
    struct Codec;

    // Hands the next 16 KiB (or less) to the Ogg sync state; 0 at the end.
    std::uint32_t ReadData();
    // The next packet of the video's stream, reading pages and data as
    // needed, skipping holes; false at the end of the file.
    bool NextPacket();
    void ReadHeaders();
    void ReleaseCodec();
    [[noreturn]] void ThrowFormatError() const;
    void LogFormatError() const;
    double GranuleTime() const;
    std::int64_t GranuleFrame() const;
    // Takes the decoder's picture; false (logged) when it has none.
    bool TakeFrame();
    bool SeekByIndex(double time);
    bool Rewind(double time);
    void Finish();

    std::string m_name;
    float m_timeScale = 1.0f;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_frameWidth = 0;
    std::uint32_t m_frameHeight = 0;
    std::uint32_t m_pictureX = 0;
    std::uint32_t m_pictureY = 0;
    std::unique_ptr<ZephraEngine::FileBinary> m_file;
    std::unique_ptr<Codec> m_codec;
    std::int32_t m_frameNumber = 0;
    double m_currentTime = 0.0;
    std::int32_t m_state = STATE_NOT_OPEN;
    std::vector<KeyFrameRecord> m_keyFrames;
    bool m_hasIndex = false;
    std::int32_t m_seekState = SEEK_IDLE;
    KeyFrameRecord m_seekRecord;
    std::string m_indexName;
    bool m_hasFrame = false;
    VideoPlanes m_planes;
};

} // namespace GameTools
