/*
 * Tests the WAV, OGG and empty sound file readers against files that the support writers build in
 * a temp folder. Each reader takes a content name resolved by the ScopedFileManager, and its
 * constructor either reports format and size or throws FileError with a reason. Open, Read,
 * Rewind, SeekTime, TellTime and Close then stream the data. ReadAll drains a reader in fixed
 * chunks and holds every reader to one rule: a read that returns nothing sets end. The cases cover
 * WAV chunk order and padding, damaged headers, chained OGG links, reads through packs, and names
 * that try to leave the base folder.
 */
#include "engine/core/SoundFileReader.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/SoundFileReaderEMP.h"
#include "engine/platform/SoundFileReaderOGG.h"
#include "engine/platform/SoundFileReaderWAV.h"
#include "tests/support/HostileNames.h"
#include "tests/support/PackWriter.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/SoundFileWriter.h"
#include "tests/support/TempDir.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

// Bytes of a ramp: 0, 1, 2 ...
std::string RampBytes(std::size_t count)
{
    // The value wraps every 256 bytes; tests compare whole strings and prefixes, never single
    // positions.
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
    {
        bytes.push_back(static_cast<char>(i & 0xFF));
    }
    return bytes;
}

// Appends only the got bytes of each Read and stops once end is set. A zero-byte read without end
// would loop for ever, so it is flagged and the loop ends.
std::string ReadAll(SoundFileReader& reader, std::uint32_t chunk = 4096)
{
    std::string out;
    std::string buffer(chunk, '\0');
    bool end = false;
    while (!end)
    {
        std::uint32_t got = 0;
        reader.Read(buffer.data(), chunk, got, end);
        out.append(buffer, 0, got);
        if (got == 0 && !end)
        {
            ADD_FAILURE() << "a read that delivers nothing must report the end";
            break;
        }
    }
    return out;
}

// Builds the exact message FileError carries when a reader rejects a file, with the name and the
// reason widened.
std::wstring LoadFailure(const std::string& name, const std::string& reason)
{
    return L"Failed to load '" + NarrowToWide(name) + L"' sound file - " + NarrowToWide(reason);
}

class SoundFileReaderTest : public testing::Test
{
protected:
    // ReadsThroughPacks builds its own manager with true to have the pack read; here files come
    // straight from the folder.
    SoundFileReaderTest() : m_files(m_dir.EnginePath(), false) {}

    // Returns the name unchanged, so the result can go straight into a reader's constructor.
    std::string Put(const std::string& name, const std::string& bytes)
    {
        m_dir.WriteFile(name, bytes);
        return name;
    }

    TempDir m_dir;
    ScopedLog m_log;
    ScopedFileManager m_files;
};

// The fields are tag, channels, rate and bits, in the same order as the format lambda below; tag 1
// is the accepted PCM tag.
const WavFormat kMono16{1, 1, 22050, 16};

} // namespace

TEST_F(SoundFileReaderTest, WavChunksInAnyOrder)
{
    const std::string pcm = RampBytes(1000);
    const WavFormat stereo8{1, 2, 11025, 8};
    // A 17-byte LIST/INFO chunk, as common tools write one.
    const WavChunk kOddList{"LIST", std::string("INFOISFT\x05\0\0\0Lavf\0", 17), std::nullopt};
    // Copies the chunk and clears padded, so MakeWav writes no pad byte after an odd size.
    const auto unpadded = [](WavChunk chunk)
    {
        chunk.padded = false;
        return chunk;
    };
    // Each case gives the format and data that must come out whatever order the chunks have. A
    // chunk's third field, when set, replaces the size written in its header.
    const struct
    {
        const char* name;
        std::string bytes;
        WavFormat format;
        std::string data;
    } cases[] = {
        {"plain.wav", MakePcmWav(kMono16, pcm), kMono16, pcm},
        {"list_first.wav",
         MakeWav({{"LIST", "INFOsomething", std::nullopt},
                  WavFormatChunk(kMono16),
                  {"data", pcm, std::nullopt}}),
         kMono16, pcm},
        {"data_first.wav", MakeWav({{"data", pcm, std::nullopt}, WavFormatChunk(stereo8)}), stereo8,
         pcm},
        // An odd-sized chunk is followed by a pad byte; files written without
        // it are read too.
        {"odd_list_padded.wav",
         MakeWav({WavFormatChunk(kMono16), kOddList, {"data", pcm, std::nullopt}}), kMono16, pcm},
        {"odd_list_unpadded.wav",
         MakeWav({WavFormatChunk(kMono16), unpadded(kOddList), {"data", pcm, std::nullopt}}),
         kMono16, pcm},
        {"odd_chunks_unpadded.wav",
         MakeWav({unpadded({"junk", "abc", std::nullopt}), WavFormatChunk(kMono16),
                  unpadded({"data", pcm.substr(0, 999), std::nullopt})}),
         kMono16, pcm.substr(0, 999)},
        {"odd_data_first_padded.wav",
         MakeWav({{"data", pcm.substr(0, 999), std::nullopt}, WavFormatChunk(stereo8)}), stereo8,
         pcm.substr(0, 999)},
        {"odd_data_first_unpadded.wav",
         MakeWav({unpadded({"data", pcm.substr(0, 999), std::nullopt}), WavFormatChunk(stereo8)}),
         stereo8, pcm.substr(0, 999)},
        // A short "fmt " chunk is passed over for the next one.
        {"short_fmt.wav",
         MakeWav({{"fmt ", "0123456789", std::nullopt},
                  WavFormatChunk(stereo8),
                  {"data", pcm, std::nullopt}}),
         stereo8, pcm},
        // A data size beyond the file is cut to what the file holds.
        {"long_data.wav", MakeWav({WavFormatChunk(kMono16), {"data", pcm, 0x7FFFFFF0u}}), kMono16,
         pcm},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SoundFileReaderWAV reader(Put(c.name, c.bytes));
        EXPECT_EQ(c.format.channels, reader.GetChannels());
        EXPECT_EQ(c.format.sampleRate, reader.GetSampleRate());
        EXPECT_EQ(c.format.bits, reader.GetBitsPerSample());
        EXPECT_EQ(c.data.size(), reader.GetDataSize());
        reader.Open();
        // 333 divides neither 1000 nor 999, so the last read is short; the second pass after
        // Rewind uses 4096-byte reads.
        EXPECT_EQ(c.data, ReadAll(reader, 333));
        reader.Rewind();
        EXPECT_EQ(c.data, ReadAll(reader));
        // A WAV reader refuses to seek, and its time stays at zero.
        EXPECT_FALSE(reader.SeekTime(0.01f));
        EXPECT_EQ(0.0f, reader.TellTime());
    }
}

TEST_F(SoundFileReaderTest, DamagedWavFilesFailWithTheirReason)
{
    const std::string pcm = RampBytes(64);
    const auto format = [](std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                           std::uint16_t bits) {
        return WavFormatChunk({tag, channels, rate, bits});
    };
    const WavChunk data{"data", pcm, std::nullopt};
    // Each bad file throws from the constructor. 24 bits, 3 or 0 channels, rate 0 and tag 3 all
    // give the same reason as a missing format chunk. A chunk claiming 5000 bytes runs past the
    // file and ends the walk before the real format chunk.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"riff_size_0.wav", MakeWav({WavFormatChunk(kMono16), data}, 0u), "no RIFF header"},
        {"rifx.wav", MakeWav({WavFormatChunk(kMono16), data}, std::nullopt, "RIFX"),
         "no RIFF header"},
        {"wavx.wav", MakeWav({WavFormatChunk(kMono16), data}, std::nullopt, "RIFF", "WAVX"),
         "no RIFF header"},
        {"24_bit.wav", MakeWav({format(1, 1, 22050, 24), data}), "no format chunk"},
        {"3_channels.wav", MakeWav({format(1, 3, 22050, 16), data}), "no format chunk"},
        {"0_channels.wav", MakeWav({format(1, 0, 22050, 16), data}), "no format chunk"},
        {"rate_0.wav", MakeWav({format(1, 1, 0, 16), data}), "no format chunk"},
        {"float.wav", MakeWav({format(3, 1, 22050, 16), data}), "no format chunk"},
        {"no_fmt.wav", MakeWav({data}), "no format chunk"},
        // 8 + 0xFFFFFFF8 wraps a 32-bit walk back onto the same chunk for ever.
        {"looping_size.wav", MakeWav({{"LIST", "", 0xFFFFFFF8u}, WavFormatChunk(kMono16), data}),
         "no format chunk"},
        {"chunk_past_end.wav", MakeWav({{"LIST", "xx", 5000u}, WavFormatChunk(kMono16), data}),
         "no format chunk"},
        {"no_data.wav", MakeWav({WavFormatChunk(kMono16), {"LIST", "abcd", std::nullopt}}),
         "no data chunk"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            SoundFileReaderWAV reader(Put(c.name, c.bytes));
            ADD_FAILURE() << "loaded";
        }
        catch (const FileError& error)
        {
            EXPECT_EQ(LoadFailure(c.name, c.reason), error.GetMessageText());
        }
    }

    // A header cut short fails with the stream's own read error.
    try
    {
        // Only the RIFF magic and size are present, so reading the next four bytes fails.
        SoundFileReaderWAV reader(Put("short.wav", "RIFF\x10\0\0\0"));
        ADD_FAILURE() << "loaded";
    }
    catch (const FileError& error)
    {
        EXPECT_NE(std::wstring::npos, error.GetMessageText().find(L"Failed to read 4 bytes"))
            << WideToNarrow(error.GetMessageText());
    }
    // A name with no file behind it throws as well.
    EXPECT_THROW(SoundFileReaderWAV reader("missing.wav"), FileError);
}

TEST_F(SoundFileReaderTest, WavReadStopsAtTheData)
{
    SoundFileReaderWAV reader(Put("big.wav", MakePcmWav(kMono16, RampBytes(60000))));
    reader.Open();
    std::string buffer(100000, '\0');
    std::uint32_t got = 0;
    bool end = false;
    // A zero-byte request sets end while data remains, yet the next read still returns all 60000
    // bytes.
    reader.Read(buffer.data(), 0, got, end);
    EXPECT_EQ(0u, got);
    EXPECT_TRUE(end) << "reading nothing reports the end";
    // The buffer is larger than the data, so the read stops at the data's end, not the buffer's.
    reader.Read(buffer.data(), 100000, got, end);
    EXPECT_EQ(60000u, got);
    EXPECT_TRUE(end);
}

TEST_F(SoundFileReaderTest, EmptyReaderDeliversEightBytesOfSilence)
{
    // The name and any file behind it are ignored. The reader reports 8 bytes of 8-bit mono at
    // 22050 Hz, each byte 0x80, the midpoint of unsigned 8-bit samples.
    SoundFileReaderEMP reader("anything.mp3");
    EXPECT_EQ(8u, reader.GetDataSize());
    EXPECT_EQ(1u, reader.GetChannels());
    EXPECT_EQ(8u, reader.GetBitsPerSample());
    EXPECT_EQ(22050u, reader.GetSampleRate());
    reader.Open();
    // Chunks of 5 deliver 5 bytes and then 3.
    EXPECT_EQ(std::string(8, '\x80'), ReadAll(reader, 5));
    std::uint32_t got = 1;
    bool end = false;
    reader.Rewind();
    // got starts at 1 to show that the read writes 0 to it; a null buffer is accepted for a
    // zero-length request.
    reader.Read(nullptr, 0, got, end);
    EXPECT_EQ(0u, got);
    EXPECT_TRUE(end);
    EXPECT_FALSE(reader.SeekTime(0.0f));
}

TEST_F(SoundFileReaderTest, OggDecodesToSixteenBitSamples)
{
    // Lossy encoding changes the samples, so the reference is what the test decoder makes of the
    // encoded file, not the sine itself.
    const std::vector<std::int16_t> samples = SineSamples(2, 44100, 44100, 440.0);
    const std::string ogg = MakeOgg(2, 44100, samples);
    const std::vector<std::int16_t> reference = DecodeOgg(ogg);
    ASSERT_EQ(samples.size(), reference.size());

    SoundFileReaderOGG reader(Put("tone.ogg", ogg));
    EXPECT_EQ(2u, reader.GetChannels());
    EXPECT_EQ(44100u, reader.GetSampleRate());
    EXPECT_EQ(16u, reader.GetBitsPerSample());
    // 44100 frames × 2 channels × 2 bytes = 176400.
    EXPECT_EQ(44100u * 2 * 2, reader.GetDataSize()) << "samples x channels x 2";
    EXPECT_FALSE(reader.IsStreamOpen()) << "the decoder opens on first use";

    // No Open call precedes this; Read opens the decoder itself.
    EXPECT_EQ(Int16Bytes(reference), ReadAll(reader, 10000));
    reader.Rewind();
    EXPECT_EQ(Int16Bytes(reference), ReadAll(reader));

    EXPECT_TRUE(reader.SeekTime(0.5f));
    EXPECT_NEAR(0.5f, reader.TellTime(), 0.001f);
    std::string half(4000, '\0');
    std::uint32_t got = 0;
    bool end = false;
    reader.Read(half.data(), 4000, got, end);
    // 0.5 s at 44100 Hz is frame 22050, and a stereo 16-bit frame is 4 bytes, so the read starts
    // at byte 88200.
    EXPECT_EQ(Int16Bytes(reference).substr(22050 * 4, 4000), half);
    EXPECT_FALSE(reader.SeekTime(1.5f)) << "beyond the length";
    reader.Close();
    EXPECT_FALSE(reader.IsStreamOpen());
    // Close resets the position to zero.
    EXPECT_EQ(0.0f, reader.TellTime());
}

TEST_F(SoundFileReaderTest, OggReadsOfAnySizeDeliverEverySample)
{
    // Requests that are not whole sample frames, and parts of one frame.
    for (const std::uint32_t channels : {1u, 2u, 6u})
    {
        // 4410 frames at 22050 Hz is 0.2 s. Chunks of 4093 and 3 are multiples of no frame size
        // (2, 4 or 12 bytes), so frames split across reads.
        const std::string ogg = MakeOgg(channels, 22050, SineSamples(channels, 22050, 4410, 300.0));
        const std::string reference = Int16Bytes(DecodeOgg(ogg));
        ASSERT_EQ(4410u * channels * 2, reference.size());
        SoundFileReaderOGG reader(Put("channels.ogg", ogg));
        for (const std::uint32_t chunk : {4093u, 4096u, 3u})
        {
            SCOPED_TRACE(testing::Message() << channels << " channels, reads of " << chunk);
            reader.Rewind();
            EXPECT_EQ(reference, ReadAll(reader, chunk));
        }
        // A part frame left over is dropped by a seek or a rewind.
        std::string part(3, '\0');
        std::uint32_t got = 0;
        bool end = false;
        // Three bytes leave part of a frame pending before the seek.
        reader.Read(part.data(), 3, got, end);
        ASSERT_TRUE(reader.SeekTime(0.1f));
        std::string after(1000, '\0');
        reader.Read(after.data(), 1000, got, end);
        // 0.1 s is frame 2205, so the data after the seek starts at 2205 × channels × 2 bytes,
        // with no leftover byte in front.
        EXPECT_EQ(reference.substr(2205 * channels * 2, 1000), after);
        reader.Read(part.data(), 3, got, end);
        reader.Rewind();
        EXPECT_EQ(reference, ReadAll(reader, 1000));
    }
}

TEST_F(SoundFileReaderTest, ChainedOggEndsWhereItsFormatChanges)
{
    const std::vector<std::int16_t> first = SineSamples(1, 22050, 11025, 300.0);
    // The second link changes channels and rate, so the reader stops after the first. Size, format
    // and data are those of that link alone: 11025 frames × 2 bytes.
    const std::string chained = MakeOgg(1, 22050, first, 0.4f, 1) +
                                MakeOgg(2, 44100, SineSamples(2, 44100, 22050, 500.0), 0.4f, 2) +
                                MakeOgg(1, 22050, first, 0.4f, 3);
    // The test decoder reads all links, so only the first link's bytes are kept as the reference.
    const std::string reference = Int16Bytes(DecodeOgg(chained)).substr(0, first.size() * 2);

    SoundFileReaderOGG reader(Put("chained.ogg", chained));
    EXPECT_EQ(1u, reader.GetChannels());
    EXPECT_EQ(22050u, reader.GetSampleRate());
    EXPECT_EQ(first.size() * 2, reader.GetDataSize());
    EXPECT_EQ(reference, ReadAll(reader, 4096));
    // Further reads stay at the end until a rewind.
    std::string buffer(100, '\0');
    std::uint32_t got = 1;
    bool end = false;
    reader.Read(buffer.data(), 100, got, end);
    EXPECT_EQ(0u, got);
    EXPECT_TRUE(end);
    reader.Rewind();
    EXPECT_EQ(reference, ReadAll(reader, 333));
    // The first link lasts 0.5 s (11025 frames at 22050 Hz), so 0.75 s is past what the reader
    // plays.
    EXPECT_FALSE(reader.SeekTime(0.75f)) << "inside the second link";
    EXPECT_TRUE(reader.SeekTime(0.25f));

    // Links of one format play on.
    const std::string same = MakeOgg(1, 22050, first, 0.4f, 1) + MakeOgg(1, 22050, first, 0.4f, 2);
    SoundFileReaderOGG sameFormat(Put("same.ogg", same));
    // Two links of 11025 mono frames give 2 × 11025 × 2 = 44100 bytes.
    EXPECT_EQ(first.size() * 4, sameFormat.GetDataSize());
    EXPECT_EQ(Int16Bytes(DecodeOgg(same)), ReadAll(sameFormat));
}

TEST_F(SoundFileReaderTest, DamagedOggFilesAreRefused)
{
    const std::string ogg = MakeOgg(1, 22050, SineSamples(1, 22050, 22050, 300.0));
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.ogg", ""},
        {"text.ogg", "this is not an ogg file at all, just some text"},
        {"headers_only.ogg", ogg.substr(0, 60)},
        {"wav.ogg", MakePcmWav(kMono16, RampBytes(100))},
        // Cut inside a page, the stream's length cannot be found.
        {"cut.ogg", ogg.substr(0, ogg.size() / 2)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            SoundFileReaderOGG reader(Put(c.name, c.bytes));
            ADD_FAILURE() << "loaded";
        }
        catch (const FileError& error)
        {
            EXPECT_EQ(LoadFailure(c.name, "incorrect format"), error.GetMessageText());
        }
    }
}

TEST_F(SoundFileReaderTest, ReadsThroughPacks)
{
    const std::string pcm = RampBytes(500);
    m_dir.WriteFile(
        "data/sounds.pak",
        MakePack({{"audio\\click.wav", MakePcmWav(kMono16, pcm)},
                  {"audio\\tone.ogg", MakeOgg(1, 22050, SineSamples(1, 22050, 2205, 500.0))}}));
    // The manager is made after the pack is written. The entry audio\click.wav inside
    // data/sounds.pak is then found as data\audio\click.wav.
    ScopedFileManager files(m_dir.EnginePath(), true);
    SoundFileReaderWAV wav("data\\audio\\click.wav");
    wav.Open();
    EXPECT_EQ(pcm, ReadAll(wav));
    SoundFileReaderOGG ogg("data\\audio\\tone.ogg");
    // 2205 mono frames × 2 bytes; no Open is needed to learn the size.
    EXPECT_EQ(2205u * 2, ogg.GetDataSize());
}

TEST_F(SoundFileReaderTest, ContentNamesNeverLeaveTheBaseFolder)
{
    const std::string wav = MakePcmWav(kMono16, RampBytes(100));
    m_dir.WriteFile("secret.wav", wav);
    m_dir.WriteFile("secret.ogg", MakeOgg(1, 22050, SineSamples(1, 22050, 100, 500.0)));
    m_dir.WriteFile("game/data/in.wav", wav);
    m_dir.WriteFile("game/data/in.ogg", MakeOgg(1, 22050, SineSamples(1, 22050, 100, 500.0)));
    // The base is moved to the game subfolder, so the secret files lie outside it and data\in.*
    // inside it.
    ScopedFileManager files(m_dir.EnginePath() + L"\\game", false);

    for (const char* extension : {".wav", ".ogg"})
    {
        const std::string target = std::string("secret") + extension;
        for (const std::string& name : NamesLeavingTheBase(target, (m_dir.Path() / target).string(),
                                                           std::string("data\\in") + extension))
        {
            SCOPED_TRACE(testing::PrintToString(name));
            try
            {
                // Each reader is a local of its branch and is destroyed at once; only the
                // constructor's throw matters.
                if (std::string(extension) == ".wav")
                    SoundFileReaderWAV reader(name);
                else
                    SoundFileReaderOGG reader(name);
                ADD_FAILURE() << "opened";
            }
            catch (const FileError& error)
            {
                // find returning 0 means the message begins with the refusal text, whichever name
                // was used.
                EXPECT_EQ(0u, error.GetMessageText().find(L"Refused path '"));
            }
        }
    }
    // An overlong name throws too.
    EXPECT_THROW(SoundFileReaderWAV reader(VeryLongName() + ".wav"), FileError);
    // Names match without regard to case, and the file's 100 ramp bytes are the data size.
    SoundFileReaderWAV inOtherCase("DATA\\In.WAV");
    EXPECT_EQ(100u, inOtherCase.GetDataSize());
    // "x\.." folds away, so the name reaches data\in.ogg: 100 mono frames × 2 bytes = 200.
    SoundFileReaderOGG folded("data\\x\\..\\IN.ogg");
    EXPECT_EQ(200u, folded.GetDataSize());
}
