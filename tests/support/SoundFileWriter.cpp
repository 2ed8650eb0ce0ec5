/*
 * Writes RIFF WAVE bytes chunk by chunk with explicit little-endian integers, generates sine
 * samples, and encodes and decodes Ogg Vorbis through libvorbis and vorbisfile. MakeWav builds the
 * body before the RIFF header so the size field can default to the real length, and WavFormatChunk
 * and MakePcmWav build the usual cases on top of it. MakeOgg runs the encoder's analysis loop and
 * appends each finished Ogg page to a string. DecodeOgg reads bytes back through a MemoryStream
 * and three callbacks that vorbisfile uses in place of file reads.
 */
#include "tests/support/SoundFileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace TestSupport
{
namespace
{

void Put16(std::string& out, std::uint16_t value)
{
    // Low byte first, as RIFF stores its integers.
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void Put32(std::string& out, std::uint32_t value)
{
    // Shifts of 0, 8, 16 and 24 give the bytes least significant first, so 0x11223344 becomes 44
    // 33 22 11.
    for (int shift = 0; shift < 32; shift += 8)
    {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

void AppendPage(std::string& out, const ogg_page& page)
{
    // An Ogg page is its header followed by its body, written back to back.
    out.append(reinterpret_cast<const char*>(page.header),
               static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

struct MemoryStream
{
    // Not owned: the string must outlive the stream and every read through it.
    const std::string* bytes;
    std::size_t position;
};

std::size_t MemoryRead(void* destination, std::size_t size, std::size_t count, void* source)
{
    auto* stream = static_cast<MemoryStream*>(source);
    const std::size_t wanted = size * count;
    // Cannot wrap, because MemorySeek refuses targets past the end and a read never moves position
    // beyond the size.
    const std::size_t left = stream->bytes->size() - stream->position;
    const std::size_t bytes = wanted < left ? wanted : left;
    std::memcpy(destination, stream->bytes->data() + stream->position, bytes);
    stream->position += bytes;
    // Counts whole items, as fread does, so a partial last item is not counted; a size of 0
    // returns 0 instead of dividing by zero.
    return size == 0 ? 0 : bytes / size;
}

int MemorySeek(void* source, ogg_int64_t offset, int origin)
{
    auto* stream = static_cast<MemoryStream*>(source);
    ogg_int64_t target = offset;
    if (origin == SEEK_CUR)
    {
        target += static_cast<ogg_int64_t>(stream->position);
    }
    else if (origin == SEEK_END)
    {
        target += static_cast<ogg_int64_t>(stream->bytes->size());
    }
    // Seeking exactly to the end is accepted; a target before the start or past the end returns -1
    // and leaves position as it was.
    if (target < 0 || target > static_cast<ogg_int64_t>(stream->bytes->size()))
    {
        return -1;
    }
    stream->position = static_cast<std::size_t>(target);
    return 0;
}

long MemoryTell(void* source)
{
    return static_cast<long>(static_cast<MemoryStream*>(source)->position);
}

} // namespace

std::string MakeWav(const std::vector<WavChunk>& chunks, std::optional<std::uint32_t> riffSize,
                    const std::string& riff, const std::string& wave)
{
    // The "WAVE" text counts toward the RIFF size, so it begins the body.
    std::string body = wave;
    for (const WavChunk& chunk : chunks)
    {
        body += chunk.id;
        // A given sizeField replaces only the written length while the whole body still follows,
        // so the declared and the real layout can be made to disagree.
        Put32(body, chunk.sizeField.value_or(static_cast<std::uint32_t>(chunk.body.size())));
        body += chunk.body;
        // The pad byte is not counted in the chunk's size field, only in the RIFF size: a 3-byte
        // body writes size 3, then 4 bytes.
        if (chunk.padded && chunk.body.size() % 2 != 0)
        {
            body.push_back('\0');
        }
    }
    std::string out = riff;
    Put32(out, riffSize.value_or(static_cast<std::uint32_t>(body.size())));
    return out + body;
}

std::string WavFormatBody(const WavFormat& format)
{
    // Mono 16-bit gives 1 * 16 / 8 = 2 bytes per frame, so at 22050 Hz the bytes-per-second field
    // is 44100.
    const auto blockAlign = static_cast<std::uint16_t>(format.channels * format.bits / 8);
    std::string body;
    Put16(body, format.tag);
    Put16(body, format.channels);
    Put32(body, format.sampleRate);
    Put32(body, format.sampleRate * blockAlign);
    Put16(body, blockAlign);
    Put16(body, format.bits);
    return body;
}

WavChunk WavFormatChunk(const WavFormat& format)
{
    return {"fmt ", WavFormatBody(format), std::nullopt};
}

std::string MakePcmWav(const WavFormat& format, const std::string& pcm)
{
    return MakeWav({WavFormatChunk(format), {"data", pcm, std::nullopt}});
}

std::string Int16Bytes(const std::vector<std::int16_t>& samples)
{
    std::string out;
    out.reserve(samples.size() * 2);
    for (std::int16_t sample : samples)
    {
        Put16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

std::vector<std::int16_t> SineSamples(std::uint32_t channels, std::uint32_t sampleRate,
                                      std::uint32_t frames, double frequency)
{
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(frames) * channels);
    for (std::uint32_t frame = 0; frame < frames; ++frame)
    {
        for (std::uint32_t channel = 0; channel < channels; ++channel)
        {
            // Channel c runs at frequency * (c + 1), so the channels can be told apart after
            // decoding; 16384 is half of the 16-bit full scale.
            const double phase =
                2.0 * std::numbers::pi * frequency * (channel + 1) * frame / sampleRate;
            samples.push_back(static_cast<std::int16_t>(std::lround(16384.0 * std::sin(phase))));
        }
    }
    return samples;
}

std::string MakeOgg(std::uint32_t channels, std::uint32_t sampleRate,
                    const std::vector<std::int16_t>& samples, float quality, int serial)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // Returns empty for a channel count, rate or quality the encoder refuses, clearing the info
    // first.
    if (vorbis_encode_init_vbr(&info, static_cast<long>(channels), static_cast<long>(sampleRate),
                               quality) != 0)
    {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::string out;
    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codeHeader;
    // The three header packets are flushed onto their own pages before any audio is submitted.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
    {
        AppendPage(out, page);
    }

    // Trailing samples that do not fill a whole frame are ignored.
    const std::size_t frames = samples.size() / channels;
    constexpr std::size_t kBlock = 4096;
    std::size_t done = 0;
    bool finished = false;
    while (!finished)
    {
        // Feeds at most 4096 frames per pass; once all are fed, count is 0 and writing 0 frames
        // tells the encoder the input has ended, so it drains its last blocks.
        const std::size_t count = std::min(kBlock, frames - done);
        if (count == 0)
        {
            vorbis_analysis_wrote(&dsp, 0);
        }
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i)
            {
                for (std::uint32_t c = 0; c < channels; ++c)
                {
                    // Splits the interleaved samples into one float buffer per channel, scaled to
                    // [-1, 1); -32768 maps to -1.0.
                    buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    AppendPage(out, page);
                    // The end-of-stream page means all audio is out; the pass that submits the end
                    // of input also sets finished below.
                    if (ogg_page_eos(&page) != 0)
                    {
                        finished = true;
                    }
                }
            }
        }
        if (count == 0)
        {
            finished = true;
        }
    }
    // Forces out packets still held in a partly filled page.
    while (ogg_stream_flush(&stream, &page) != 0)
    {
        AppendPage(out, page);
    }

    // Released in the reverse order of their creation.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<std::int16_t> DecodeOgg(const std::string& bytes, std::uint32_t* channels,
                                    std::uint32_t* sampleRate)
{
    // bytes must stay alive until ov_clear, since the callbacks read from it directly.
    MemoryStream source{&bytes, 0};
    OggVorbis_File file;
    // No close callback is given, because the memory stream holds nothing to release.
    const ov_callbacks callbacks = {&MemoryRead, &MemorySeek, nullptr, &MemoryTell};
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0)
    {
        return {};
    }
    // A chained file whose first link is one page opens at the second link.
    if (ov_pcm_tell(&file) != 0)
    {
        ov_pcm_seek(&file, 0);
    }
    // -1 asks for the current link's info, which after the seek to 0 is the first link's.
    const vorbis_info* info = ov_info(&file, -1);
    if (channels)
    {
        *channels = static_cast<std::uint32_t>(info->channels);
    }
    if (sampleRate)
    {
        *sampleRate = static_cast<std::uint32_t>(info->rate);
    }
    std::vector<std::int16_t> samples;
    char buffer[16384];
    int section = 0;
    long got = 0;
    // Requests little-endian (0), 16-bit (2), signed (1) samples; 0 means end of file, and a
    // negative return, a hole or damaged data, is skipped and reading goes on.
    while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) != 0)
    {
        if (got < 0)
        {
            continue;
        }
        // Bytes are paired low then high; an odd trailing byte is dropped.
        for (long i = 0; i + 1 < got; i += 2)
        {
            samples.push_back(static_cast<std::int16_t>(
                static_cast<std::uint16_t>(static_cast<std::uint8_t>(buffer[i]) |
                                           (static_cast<std::uint8_t>(buffer[i + 1]) << 8))));
        }
    }
    ov_clear(&file);
    return samples;
}

} // namespace TestSupport
