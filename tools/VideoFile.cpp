/*
 * Decodes a Theora video from an Ogg file through libogg and the older libtheora interface. The
 * constructor opens the file, reads the three headers of the first Theora stream, fits the picture
 * rectangle inside the encoded frame and loads a key-frame index from a .vkf file beside the
 * video. Decode feeds packets until the stream time passes the scaled caller time and then exposes
 * the newest YUV planes; Seek jumps through the index or replays from the start. m_state runs from
 * file open through stopped to playing or finished, and Close drops back to file open, so Start
 * must reopen before anything decodes again. The Codec flags let ReleaseCodec tear down exactly
 * what was set up, whatever step failed.
 */
#include "tools/VideoFile.h"

#include <algorithm>

#include <ogg/ogg.h>
#include <theora/theora.h>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"

namespace GameTools
{

using namespace ZephraEngine;

namespace
{

// Slack so a frame whose time equals the target within rounding counts as reached.
constexpr double kTimeTolerance = 0.0001;
// Compared with the five bytes that follow the index file's length word.
constexpr char kIndexMagic[5] = {'Z', 'E', 'V', 'K', 'F'};

void LogError(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Error(text);
}

} // namespace

// The library records; each flag says the record needs its clear call.
struct VideoFile::Codec
{
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    ogg_page page{};
    ogg_packet packet{};
    theora_info info{};
    theora_comment comment{};
    theora_state decoder{};
    yuv_buffer yuv{};
    bool syncReady = false;
    bool streamReady = false;
    // Covers both info and comment, which are set up and cleared together.
    bool infoReady = false;
    bool decoderReady = false;
};

VideoFile::VideoFile(const std::string& name) : m_name(name), m_codec(std::make_unique<Codec>())
{
    try
    {
        if (FileManager::instance == nullptr)
            throw FileError(L"File '" + NarrowToWide(name) + L"' not found!");
        m_file = FileManager::instance->OpenRead(name, kCacheLimit);
    }
    catch (const FileError& error)
    {
        if (MessageManager::instance != nullptr)
            MessageManager::instance->Abort(error.GetMessageText());
        // A missing video ends the program: the message manager is told to abort, then FatalError
        // is thrown.
        throw FatalError(error.GetMessageText());
    }
    // Open runs Close only for states past this one.
    m_state = STATE_FILE_OPEN;
    Open();
    // Width and height are the encoded frame; frame width, frame height and the offsets describe
    // the visible picture inside it.
    m_width = m_codec->info.width;
    m_height = m_codec->info.height;
    m_frameWidth = m_codec->info.frame_width;
    m_frameHeight = m_codec->info.frame_height;
    m_pictureX = m_codec->info.offset_x;
    m_pictureY = m_codec->info.offset_y;
    // A picture that does not lie inside the encoded frame is taken as the
    // whole frame.
    if (m_frameWidth == 0 || m_frameHeight == 0 ||
        std::uint64_t(m_pictureX) + m_frameWidth > m_width ||
        std::uint64_t(m_pictureY) + m_frameHeight > m_height)
    {
        m_frameWidth = m_width;
        m_frameHeight = m_height;
        m_pictureX = 0;
        m_pictureY = 0;
    }
    m_seekRecord = {};
    LoadSeekFile();
}

VideoFile::~VideoFile()
{
    // ReleaseCodec after Close is harmless: its flags make a repeated call do nothing.
    Close();
    ReleaseCodec();
}

void VideoFile::ThrowFormatError() const
{
    throw Error(L"Incorrect file '" + NarrowToWide(m_name) + L"' format");
}

void VideoFile::LogFormatError() const
{
    LogError(L"Incorrect file '" + NarrowToWide(m_name) + L"' format");
}

std::uint32_t VideoFile::ReadData()
{
    // The sync layer hands out room for kReadSize bytes and must be told how many were really
    // written; callers read 0 as end of file.
    char* buffer = ogg_sync_buffer(&m_codec->sync, kReadSize);
    if (buffer == nullptr || m_file == nullptr)
        return 0;
    std::uint32_t bytes = 0;
    m_file->Read(buffer, 1, kReadSize, &bytes);
    ogg_sync_wrote(&m_codec->sync, static_cast<long>(bytes));
    return bytes;
}

bool VideoFile::NextPacket()
{
    Codec& c = *m_codec;
    for (;;)
    {
        // Positive gives a packet, negative marks a gap in the data, zero means the stream needs
        // another page.
        const int result = ogg_stream_packetout(&c.stream, &c.packet);
        if (result > 0)
            return true;
        if (result < 0)
            continue; // a hole: play on from the next packet
        // The stream needs a page: pages of other streams are refused by
        // pagein and skipped.
        for (;;)
        {
            const int page = ogg_sync_pageout(&c.sync, &c.page);
            if (page > 0)
            {
                ogg_stream_pagein(&c.stream, &c.page);
                break;
            }
            if (page < 0)
                continue; // bytes skipped to the next page
            // No page and no more bytes: the file is exhausted.
            if (ReadData() == 0)
                return false;
        }
    }
}

void VideoFile::ReleaseCodec()
{
    Codec& c = *m_codec;
    if (c.decoderReady)
        theora_clear(&c.decoder);
    if (c.infoReady)
    {
        theora_comment_clear(&c.comment);
        theora_info_clear(&c.info);
    }
    if (c.streamReady)
        ogg_stream_clear(&c.stream);
    if (c.syncReady)
        ogg_sync_clear(&c.sync);
    c.decoderReady = c.infoReady = c.streamReady = c.syncReady = false;
    m_hasFrame = false;
}

void VideoFile::Open()
{
    // Reopening from a decoding state drops its decoder first; ReleaseCodec then clears anything
    // left by an earlier failed open.
    if (m_state > STATE_FILE_OPEN)
        Close();
    ReleaseCodec();
    if (m_file == nullptr)
        ThrowFormatError();
    // Headers are always read from the first byte.
    m_file->Seek(0, SEEK_ORIGIN_BEGIN);
    Codec& c = *m_codec;
    ogg_sync_init(&c.sync);
    c.syncReady = true;
    theora_info_init(&c.info);
    theora_comment_init(&c.comment);
    c.infoReady = true;
    // A header failure clears every record made so far before rethrowing, leaving m_state where it
    // was.
    try
    {
        ReadHeaders();
    }
    catch (...)
    {
        ReleaseCodec();
        throw;
    }
    m_frameNumber = 0;
    m_currentTime = 0.0;
    m_seekRecord = {};
    m_state = STATE_STOPPED;
}

void VideoFile::ReadHeaders()
{
    Codec& c = *m_codec;
    int headers = 0;
    // Beginning-of-stream pages until the first page of stream data; the
    // first stream whose first packet is a Theora header is the video.
    for (bool streamData = false; !streamData;)
    {
        const int page = ogg_sync_pageout(&c.sync, &c.page);
        if (page < 0)
            continue;
        if (page == 0)
        {
            if (ReadData() == 0)
                ThrowFormatError();
            continue;
        }
        // The first non-BOS page ends the header search; it goes to the chosen stream, which
        // refuses it if it belongs to another.
        if (!ogg_page_bos(&c.page))
        {
            if (!c.streamReady)
                ThrowFormatError();
            ogg_stream_pagein(&c.stream, &c.page);
            streamData = true;
            continue;
        }
        // BOS pages of further streams are ignored once the video stream is chosen.
        if (c.streamReady)
            continue;
        // Each candidate is tried on a temporary stream record so a non-Theora stream can be
        // dropped without touching c.stream.
        ogg_stream_state test{};
        if (ogg_stream_init(&test, ogg_page_serialno(&c.page)) != 0)
            ThrowFormatError();
        if (ogg_stream_pagein(&test, &c.page) != 0 || ogg_stream_packetout(&test, &c.packet) != 1)
        {
            ogg_stream_clear(&test);
            ThrowFormatError();
        }
        if (theora_decode_header(&c.info, &c.comment, &c.packet) >= 0)
        {
            // c.stream takes over test's buffers, so test is not cleared here.
            c.stream = test;
            c.streamReady = true;
            // The BOS packet was the first of the three headers.
            headers = 1;
        }
        else
        {
            ogg_stream_clear(&test);
            // Start the next candidate from clean records.
            theora_comment_clear(&c.comment);
            theora_info_clear(&c.info);
            theora_info_init(&c.info);
            theora_comment_init(&c.comment);
        }
    }
    // The comment and setup headers follow, possibly on later pages, which are pulled in as
    // needed.
    while (headers < 3)
    {
        const int result = ogg_stream_packetout(&c.stream, &c.packet);
        if (result < 0)
            ThrowFormatError();
        if (result > 0)
        {
            if (theora_decode_header(&c.info, &c.comment, &c.packet) < 0)
                ThrowFormatError();
            ++headers;
            continue;
        }
        const int page = ogg_sync_pageout(&c.sync, &c.page);
        if (page > 0)
            ogg_stream_pagein(&c.stream, &c.page);
        else if (page == 0 && ReadData() == 0)
            ThrowFormatError();
    }
    // The picture is written into a texture of these sides, and the alpha
    // planes are read as half-size chroma.
    if (c.info.width == 0 || c.info.height == 0 || c.info.width > kMaxSide ||
        c.info.height > kMaxSide || c.info.pixelformat != OC_PF_420)
        ThrowFormatError();
    if (theora_decode_init(&c.decoder, &c.info) != 0)
        ThrowFormatError();
    c.decoderReady = true;
}

void VideoFile::Start()
{
    // A closed file only reads its headers again and stays stopped; the next
    // Start plays.
    if (m_state == STATE_FILE_OPEN)
        Open();
    else if (m_state == STATE_STOPPED || m_state == 4 || m_state == STATE_FINISHED)
        m_state = STATE_PLAYING;
}

void VideoFile::Close()
{
    // Only a state past file open has a decoder to release.
    if (m_state >= STATE_STOPPED)
    {
        ReleaseCodec();
        m_state = STATE_FILE_OPEN;
    }
}

void VideoFile::SetFinished()
{
    if (m_state >= STATE_STOPPED)
        m_state = STATE_FINISHED;
}

double VideoFile::GranuleTime() const
{
    // Seconds from the granule position set by the packets fed to the decoder so far.
    return theora_granule_time(&m_codec->decoder, m_codec->decoder.granulepos);
}

std::int64_t VideoFile::GranuleFrame() const
{
    return theora_granule_frame(&m_codec->decoder, m_codec->decoder.granulepos);
}

bool VideoFile::TakeFrame()
{
    Codec& c = *m_codec;
    // A failed call or any empty plane or dimension counts as a format error and leaves no frame.
    if (theora_decode_YUVout(&c.decoder, &c.yuv) != 0 || c.yuv.y == nullptr || c.yuv.u == nullptr ||
        c.yuv.v == nullptr || c.yuv.y_width <= 0 || c.yuv.y_height <= 0 || c.yuv.uv_width <= 0 ||
        c.yuv.uv_height <= 0)
    {
        LogFormatError();
        m_hasFrame = false;
        return false;
    }
    // Pointers into the decoder's own buffers, not copies.
    m_planes.y = c.yuv.y;
    m_planes.u = c.yuv.u;
    m_planes.v = c.yuv.v;
    m_planes.yWidth = static_cast<std::uint32_t>(c.yuv.y_width);
    m_planes.yHeight = static_cast<std::uint32_t>(c.yuv.y_height);
    m_planes.yStride = c.yuv.y_stride;
    m_planes.uvWidth = static_cast<std::uint32_t>(c.yuv.uv_width);
    m_planes.uvHeight = static_cast<std::uint32_t>(c.yuv.uv_height);
    m_planes.uvStride = c.yuv.uv_stride;
    m_planes.offsetX = m_pictureX;
    m_planes.offsetY = m_pictureY;
    m_hasFrame = true;
    return true;
}

bool VideoFile::Decode(bool force, double time)
{
    // After Close the decoder is gone; with an index, only once a seek
    // has placed the stream.
    if (m_state <= STATE_FILE_OPEN || !m_codec->decoderReady ||
        (m_hasIndex && m_seekState != SEEK_IDLE))
        return false;
    Codec& c = *m_codec;
    // Stream time is the granule time plus the record time of the last index seek, which Open
    // resets.
    m_currentTime = GranuleTime() + m_seekRecord.time;
    bool decoded = false;
    bool finished = false;
    // Example: time 2.0 with m_timeScale 1 decodes packets until m_currentTime passes 2.0001, so
    // the frame shown is the first one past the target; with force exactly one packet is decoded.
    while (force || m_timeScale * time + kTimeTolerance >= m_currentTime)
    {
        if (!NextPacket())
        {
            finished = true;
            break;
        }
        if (theora_decode_packetin(&c.decoder, &c.packet) < 0)
        {
            LogFormatError();
            finished = true;
            break;
        }
        m_currentTime = GranuleTime() + m_seekRecord.time;
        // The frame number never goes backward and stays within -1 and INT32_MAX.
        m_frameNumber = static_cast<std::int32_t>(std::max<std::int64_t>(
            m_frameNumber, std::clamp<std::int64_t>(GranuleFrame(), -1, INT32_MAX)));
        decoded = true;
        if (force)
            break;
    }
    // End of data or a bad packet finishes the video even if frames were decoded in this call;
    // none of them is taken.
    if (finished)
    {
        Finish();
        return false;
    }
    if (decoded)
        TakeFrame();
    return decoded;
}

void VideoFile::Finish()
{
    m_state = STATE_FINISHED;
    m_currentTime = 0.0;
}

void VideoFile::LoadSeekFile()
{
    m_keyFrames.clear();
    m_hasIndex = false;
    m_seekState = SEEK_IDLE;
    // movie.ogv gives movie.vkf; a name too short to hold an extension is
    // kept whole.
    m_indexName = m_name.find('.') != std::string::npos && m_name.size() >= 4
                      ? m_name.substr(0, m_name.size() - 4)
                      : m_name;
    m_indexName += ".vkf";
    std::unique_ptr<FileBinary> index;
    try
    {
        if (FileManager::instance == nullptr)
            throw FileError(L"no file manager");
        index = FileManager::instance->OpenRead(m_indexName, kCacheLimit);
    }
    catch (const FileError&)
    {
        LogError(L"(VideoFile::LoadSeekFile): File '" + NarrowToWide(m_indexName) +
                 L"' not found!");
        return;
    }
    try
    {
        const std::wstring indexName = NarrowToWide(m_indexName);
        const std::uint32_t length = index->ReadUInt32();
        char magic[5] = {};
        index->Read(magic, 1, 5);
        // The length word must equal the whole file size, so a truncated or padded index is
        // refused.
        if (length != index->GetSize() || !std::equal(magic, magic + 5, kIndexMagic))
            throw FileError(L"Incorrect '" + indexName + L"' file format");
        const std::uint32_t version = index->ReadUInt32();
        if (version != kIndexVersion)
            throw FileError(L"Incorrect '" + indexName + L"' format version, current is " +
                            std::to_wstring(kIndexVersion));
        const std::uint32_t count = index->ReadUInt32();
        // A count past the records stored fails before anything is made.
        CheckRecordCount(*index, count, KeyFrameRecord::kFileSize);
        // Built aside and moved in, so a read failure leaves m_keyFrames empty.
        std::vector<KeyFrameRecord> records(count);
        for (KeyFrameRecord& record : records)
            record.Read(*index);
        m_keyFrames = std::move(records);
        m_hasIndex = true;
        m_seekState = SEEK_INDEX_LOADED;
    }
    catch (const FileError&)
    {
        // A malformed index is dropped without a word: the video plays on.
        m_keyFrames.clear();
    }
}

bool VideoFile::Seek(double time)
{
    // The index is tried first; a failed index seek falls back to replaying from the start.
    if (m_hasIndex && !m_keyFrames.empty() && SeekByIndex(time))
        return true;
    if (Rewind(time))
        return true;
    // Nothing reached the time: finished, and the next Start plays again.
    m_seekState = SEEK_IDLE;
    m_hasFrame = false;
    Finish();
    return false;
}

bool VideoFile::SeekByIndex(double time)
{
    if (m_state <= STATE_FILE_OPEN || !m_codec->decoderReady)
        return false;
    // The last record at or before the time; the first when none is.
    const KeyFrameRecord* chosen = &m_keyFrames.front();
    // Example: records at 0, 5 and 10 seconds with a time of 7 choose the 5-second record; a time
    // of -1 keeps the first.
    for (const KeyFrameRecord& record : m_keyFrames)
        if (record.time <= time)
            chosen = &record;
    m_seekRecord = *chosen;

    Codec& c = *m_codec;
    // Both Ogg layers are reset so no bytes buffered at the old position mix with the new one, and
    // the decoder is rebuilt from the saved info so its granule count starts over.
    ogg_sync_reset(&c.sync);
    ogg_stream_reset(&c.stream);
    theora_clear(&c.decoder);
    c.decoderReady = false;
    m_hasFrame = false;
    if (theora_decode_init(&c.decoder, &c.info) != 0)
        return false;
    c.decoderReady = true;
    // Capped at the file size so a stored offset cannot seek past the end.
    m_file->Seek(static_cast<std::int32_t>(std::min(m_seekRecord.offset, m_file->GetSize())),
                 SEEK_ORIGIN_BEGIN);
    // Primes the sync buffer with the first block at the new offset.
    ReadData();
    m_seekState = SEEK_REPOSITIONED;

    while (NextPacket())
    {
        // Packets before the key frame would shift the decoder's count. The
        // seek ends on the frame Decode would show at the time.
        if (m_seekState == SEEK_REPOSITIONED)
        {
            if (theora_packet_iskeyframe(&c.packet) != 1)
                continue;
            m_seekState = SEEK_KEY_FRAME_REACHED;
        }
        if (theora_decode_packetin(&c.decoder, &c.packet) < 0)
        {
            LogFormatError();
            return false;
        }
        m_currentTime = GranuleTime() + m_seekRecord.time;
        if (m_currentTime > time + kTimeTolerance)
        {
            m_frameNumber =
                static_cast<std::int32_t>(std::clamp<std::int64_t>(GranuleFrame(), -1, INT32_MAX));
            m_seekState = SEEK_IDLE;
            // Left stopped, not playing; the next Start resumes playback.
            m_state = STATE_STOPPED;
            return TakeFrame();
        }
    }
    return false;
}

bool VideoFile::Rewind(double time)
{
    m_seekState = SEEK_IDLE;
    try
    {
        // Open reads the headers again from byte 0 and resets time, frame count and seek record; a
        // format error becomes a failed seek instead of an exception.
        Open();
    }
    catch (const Error&)
    {
        return false;
    }
    Codec& c = *m_codec;
    while (NextPacket())
    {
        if (theora_decode_packetin(&c.decoder, &c.packet) < 0)
        {
            LogFormatError();
            return false;
        }
        // No record time is added: Open cleared m_seekRecord, so times are plain granule times.
        m_currentTime = GranuleTime();
        if (m_currentTime > time + kTimeTolerance)
        {
            m_frameNumber =
                static_cast<std::int32_t>(std::clamp<std::int64_t>(GranuleFrame(), -1, INT32_MAX));
            m_state = STATE_STOPPED;
            return TakeFrame();
        }
    }
    return false;
}

} // namespace GameTools
