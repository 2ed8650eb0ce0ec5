/*
 * Generates Ogg Theora test videos in memory, together with a key-frame index for them and an Ogg
 * stream of another codec. MakeTheoraVideo sets up the encoder and writes the header packets. It
 * then encodes spec.frames pictures made by spec.content, or flat grey levels, and flushes a page
 * before each key frame so the recorded byte offset is a page start. MakeVideoIndex turns those
 * key frames into the index bytes, and each of its variants alters one field. The YuvFrame helpers
 * paint the luma plane for content callbacks.
 */
#include "tests/support/video/TheoraVideoWriter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

namespace TestSupport
{
namespace
{

constexpr std::uint32_t kIndexVersion = 100;

void AppendPage(Bytes& file, const ogg_page& page)
{
    // A page is written as its header bytes followed by its body bytes.
    file.insert(file.end(), page.header, page.header + page.header_len);
    file.insert(file.end(), page.body, page.body + page.body_len);
}

void Flush(ogg_stream_state& stream, Bytes& file)
{
    // Flush forces out every buffered packet, even into a page that is only partly full. PageOut
    // below emits only pages the stream deems full and keeps the rest buffered.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(file, page);
}

void PageOut(ogg_stream_state& stream, Bytes& file)
{
    ogg_page page;
    while (ogg_stream_pageout(&stream, &page) != 0)
        AppendPage(file, page);
}

} // namespace

void YuvFrame::Fill(std::uint8_t luma, std::uint8_t cb, std::uint8_t cr)
{
    std::fill(y.begin(), y.end(), luma);
    std::fill(u.begin(), u.end(), cb);
    std::fill(v.begin(), v.end(), cr);
}

void YuvFrame::FillRows(std::uint32_t top, std::uint32_t bottom, std::uint8_t luma)
{
    // Rows at or past height are skipped, so a band reaching below the frame is cut off.
    for (std::uint32_t row = top; row < bottom && row < height; ++row)
        std::fill_n(y.begin() + std::ptrdiff_t(row) * width, width, luma);
}

void YuvFrame::FillColumns(std::uint32_t left, std::uint32_t right, std::uint8_t luma)
{
    // Columns are clipped to width in the same way.
    for (std::uint32_t row = 0; row < height; ++row)
        for (std::uint32_t x = left; x < right && x < width; ++x)
            y[std::size_t(row) * width + x] = luma;
}

GeneratedVideo MakeTheoraVideo(const VideoSpec& spec)
{
    th_info info;
    th_info_init(&info);
    // Theora frame sizes are multiples of 16, so the picture offset plus its size is rounded up.
    // For example, 320 x 240 at (0, 0) stays 320 x 240, while a width of 100 becomes 112.
    info.frame_width = (spec.pictureX + spec.width + 15) & ~15u;
    info.frame_height = (spec.pictureY + spec.height + 15) & ~15u;
    info.pic_width = spec.width;
    info.pic_height = spec.height;
    info.pic_x = spec.pictureX;
    info.pic_y = spec.pictureY;
    info.fps_numerator = spec.fps;
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.pixel_fmt = TH_PF_420;
    info.quality = 48;
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    if (encoder == nullptr)
        throw std::runtime_error("theora encoder refused the video settings");
    ogg_uint32_t interval = spec.keyInterval;
    // th_encode_ctl takes a pointer and a size, so the interval is passed through a local. For
    // example, an interval of 25 asks for a key frame every 25 frames.
    th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof interval);

    GeneratedVideo video;
    ogg_stream_state stream;
    ogg_stream_init(&stream, static_cast<int>(spec.serial));
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    // The first header alone on the stream's first page, then the others.
    for (bool first = true; th_encode_flushheader(encoder, &comment, &packet) > 0;)
    {
        ogg_stream_packetin(&stream, &packet);
        if (first)
            Flush(stream, video.file);
        first = false;
    }
    Flush(stream, video.file);

    YuvFrame frame;
    frame.width = info.frame_width;
    frame.height = info.frame_height;
    frame.pictureX = spec.pictureX;
    frame.pictureY = spec.pictureY;
    // The chroma planes are half the frame size each way, matching TH_PF_420.
    frame.y.resize(std::size_t(frame.width) * frame.height);
    frame.u.resize(std::size_t(frame.width / 2) * (frame.height / 2));
    frame.v.resize(frame.u.size());
    for (std::uint32_t i = 0; i < spec.frames; ++i)
    {
        if (spec.content)
            spec.content(i, frame);
        else
            frame.Fill(static_cast<std::uint8_t>(16 + (i * 7) % 220));
        th_ycbcr_buffer buffer;
        buffer[0] = {static_cast<int>(frame.width), static_cast<int>(frame.height),
                     static_cast<int>(frame.width), frame.y.data()};
        buffer[1] = {static_cast<int>(frame.width / 2), static_cast<int>(frame.height / 2),
                     static_cast<int>(frame.width / 2), frame.u.data()};
        buffer[2] = {static_cast<int>(frame.width / 2), static_cast<int>(frame.height / 2),
                     static_cast<int>(frame.width / 2), frame.v.data()};
        th_encode_ycbcr_in(encoder, buffer);
        // The last frame passes the end-of-stream flag. The loop is needed because one input
        // picture can yield more than one packet.
        while (th_encode_packetout(encoder, i + 1 == spec.frames, &packet) > 0)
        {
            if (spec.damagedBeforeFrame == static_cast<std::int32_t>(i))
            {
                // Bit 7 marks a header; the decoder refuses it among the
                // frames. Through packetin the page CRC stays valid.
                unsigned char damaged[16] = {0x80, 'd', 'a', 'm', 'a', 'g', 'e', 'd'};
                ogg_packet bad{};
                bad.packet = damaged;
                bad.bytes = sizeof damaged;
                bad.granulepos = -1;
                bad.packetno = packet.packetno;
                ogg_stream_packetin(&stream, &bad);
            }
            // Before a key frame, everything so far is flushed, so the file size at that moment is
            // the offset of the page that carries it. The time is frame / fps, so frame 50 at 25
            // fps is 2.0 s.
            if (th_packet_iskeyframe(&packet) == 1)
            {
                Flush(stream, video.file);
                video.keyFrames.push_back({i, static_cast<std::uint32_t>(video.file.size()),
                                           static_cast<float>(i) / static_cast<float>(spec.fps)});
            }
            ogg_stream_packetin(&stream, &packet);
            // Packets between key frames leave the stream only as full pages.
            PageOut(stream, video.file);
        }
    }
    // A final flush writes whatever packets are still buffered before the library state is freed.
    Flush(stream, video.file);
    ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    th_info_clear(&info);
    return video;
}

Bytes MakeVideoIndex(const std::vector<GeneratedKeyFrame>& keyFrames, IndexVariant variant)
{
    const bool noRecords = variant == IndexVariant::NoRecords;
    const std::uint32_t stored = noRecords ? 0 : static_cast<std::uint32_t>(keyFrames.size());
    ByteWriter writer;
    // This writes a length placeholder, patched at the end with the final size.
    writer.U32(0);
    writer.Text(variant == IndexVariant::BadMagic ? "ZEVKX" : "ZEVKF");
    writer.U32(variant == IndexVariant::Version101 ? 101 : kIndexVersion);
    // For example, CountPastFile with 4 key frames stores 1004.
    writer.U32(variant == IndexVariant::CountPastFile ? stored + 1000 : stored);
    // Each record holds the byte offset, the frame number, eight zero bytes and the time, in that
    // order. The raw fields are written in host byte order.
    for (std::uint32_t i = 0; i < stored; ++i)
    {
        const GeneratedKeyFrame& key = keyFrames[i];
        writer.U32(variant == IndexVariant::OffsetPastEnd ? 0x7FFFFFF0u : key.offset);
        writer.U32(key.frame);
        const double extra = 0.0;
        writer.Raw(&extra, sizeof extra);
        writer.Raw(&key.time, sizeof key.time);
    }
    const std::uint32_t length = static_cast<std::uint32_t>(writer.Size());
    // LengthOff stores one more than the true size.
    writer.PatchU32(0, variant == IndexVariant::LengthOff ? length + 1 : length);
    return writer.Data();
}

// Builds a two-page Ogg stream whose first packet begins like a Vorbis identification header,
// padded with zeros. A reader looking for Theora finds another codec here.
Bytes MakeNonTheoraOgg()
{
    ogg_stream_state stream;
    ogg_stream_init(&stream, 77);
    unsigned char header[30] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    ogg_packet packet{};
    packet.packet = header;
    packet.bytes = sizeof header;
    // The beginning-of-stream flag here and the end-of-stream flag on the second packet frame a
    // complete single stream, and each packet is flushed onto its own page.
    packet.b_o_s = 1;
    Bytes file;
    ogg_stream_packetin(&stream, &packet);
    Flush(stream, file);
    unsigned char data[40] = {0x05, 'j', 'u', 'n', 'k'};
    packet = {};
    packet.packet = data;
    packet.bytes = sizeof data;
    packet.packetno = 1;
    packet.e_o_s = 1;
    ogg_stream_packetin(&stream, &packet);
    Flush(stream, file);
    ogg_stream_clear(&stream);
    return file;
}

std::string VideoIndexPath(const std::string& video)
{
    // The extension is replaced, so "clips/demo.ogv" becomes "clips/demo.vkf". A name without an
    // extension gets ".vkf" appended.
    return std::filesystem::path(video).replace_extension(".vkf").string();
}

} // namespace TestSupport
