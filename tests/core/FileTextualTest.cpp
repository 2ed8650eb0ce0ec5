/*
 * Tests FileTextual, which turns a FileBinary's bytes into lines and writes text back in a chosen
 * encoding. OpenText writes the given bytes to a temporary file and opens it for reading with ANSI
 * requested; any other encoding that GetEncoding reports must come from the file's leading mark.
 * Lines drains ReadLine into a vector, and most read checks compare against it. ScopedCodec swaps
 * the process-wide current TextCodec and puts the earlier one back when the scope ends. Write
 * checks build a FileTextual in kWrite mode, close it or let it leave scope, compare the raw
 * bytes, then read the file back through OpenText.
 */
#include "engine/core/FileTextual.h"

#include <gtest/gtest.h>

#include "engine/core/FileBinary.h"
#include "engine/core/TextCodec.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFileWriter.h"

using namespace ZephraEngine;
using TestSupport::MakeTextFile;
using TestSupport::TempDir;
using TestSupport::TextFileEncoding;

namespace
{

// The third FileBinary argument is cacheLimit; LineEndsAndMarks runs every case with 0 and with
// 1024, so the results must not depend on it.
std::unique_ptr<FileTextual> OpenText(const TempDir& dir, const std::string& bytes,
                                      std::uint32_t cacheLimit = 1024)
{
    // Every call reuses the name t.txt, so inside a loop each case overwrites the previous case's
    // file.
    dir.WriteFile("t.txt", bytes);
    // Readers pass false as the second FileBinary argument and writers pass true. ANSI is only the
    // starting request: the "no full mark" case shows that an incomplete mark leaves it ANSI.
    return std::make_unique<FileTextual>(
        std::make_unique<FileBinary>(dir.EnginePath() + L"/t.txt", false, cacheLimit, 0),
        FileTextual::kRead, TEXT_ENCODING_ANSI);
}

std::vector<std::string> Lines(FileTextual& text)
{
    std::vector<std::string> lines;
    std::string line;
    // The loop stops when ReadLine returns false. A last line is still produced when it is empty:
    // "a\n" gives {"a", ""} and an empty file gives {""}.
    while (text.ReadLine(line))
    {
        lines.push_back(line);
        // The line is cleared before the next call, so each entry holds exactly one line whatever
        // ReadLine does with text already in its target.
        line.clear();
    }
    return lines;
}

// Selects a codec for the scope.
class ScopedCodec
{
public:
    // Keeps a reference, not a copy, to the codec in force before, so the destructor restores that
    // exact object.
    explicit ScopedCodec(const TextCodec& codec) : m_previous(TextCodec::Current())
    {
        TextCodec::SetCurrent(codec);
    }
    // Restoring in the destructor puts the codec back even if the test body returns early.
    ~ScopedCodec() { TextCodec::SetCurrent(m_previous); }

private:
    const TextCodec& m_previous;
};

} // namespace

TEST(FileTextual, LineEndsAndMarks)
{
    TempDir dir;
    using Lines_ = std::vector<std::string>;
    struct Case
    {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        Lines_ lines;
    };
    // Expected lines are UTF-8, and encoding is what GetEncoding reports after opening. A lone CR,
    // CRLF and LF each end a line, but LF followed by CR counts as two line ends, so "a\n\rb" has
    // an empty line in the middle. A trailing odd byte in UTF-16 is dropped, and an unpaired low
    // surrogate is read as '?'.
    const Case cases[] = {
        {"one letter", "A", TEXT_ENCODING_ANSI, {"A"}},
        {"empty", "", TEXT_ENCODING_ANSI, {""}},
        {"no full mark", "\xEF\xBB\x41", TEXT_ENCODING_ANSI, {"\xEF\xBB\x41"}},
        {"crlf", "a\r\nb", TEXT_ENCODING_ANSI, {"a", "b"}},
        {"cr", "a\rb", TEXT_ENCODING_ANSI, {"a", "b"}},
        {"lf cr", "a\n\rb", TEXT_ENCODING_ANSI, {"a", "", "b"}},
        {"trailing", "a\n", TEXT_ENCODING_ANSI, {"a", ""}},
        {"utf-16le",
         MakeTextFile(TextFileEncoding::Utf16LE, u"A\r\nB"),
         TEXT_ENCODING_UTF16LE,
         {"A", "B"}},
        {"utf-16be",
         MakeTextFile(TextFileEncoding::Utf16BE, u"A\nB\u00e9"),
         TEXT_ENCODING_UTF16BE,
         {"A", "B\xC3\xA9"}},
        {"odd utf-16",
         MakeTextFile(TextFileEncoding::Utf16LE, u"AB") + "C",
         TEXT_ENCODING_UTF16LE,
         {"AB"}},
        {"utf-8",
         MakeTextFile(TextFileEncoding::Utf8, "x\xE2\x82\xAC\xC3\xA9\r\n"),
         TEXT_ENCODING_UTF8,
         {"x\xE2\x82\xAC\xC3\xA9", ""}},
        // Undecodable bytes read as U+FFFD, one per byte.
        {"stray continuation",
         MakeTextFile(TextFileEncoding::Utf8, "a\x80z"),
         TEXT_ENCODING_UTF8,
         {"a\xEF\xBF\xBDz"}},
        {"four-byte form",
         MakeTextFile(TextFileEncoding::Utf8, "\xF0\x9F\x98\x80z\r\n\xF4\x8F\xBF\xBF"),
         TEXT_ENCODING_UTF8,
         {"\xF0\x9F\x98\x80z", "\xF4\x8F\xBF\xBF"}},
        // Past U+10FFFF, or a long form of a smaller character.
        {"four-byte form out of range",
         MakeTextFile(TextFileEncoding::Utf8, "\xF4\x90\x80\x80|\xF0\x8F\xBF\xBFz"),
         TEXT_ENCODING_UTF8,
         {"\xEF\xBF\xBD|\xEF\xBF\xBDz"}},
        {"cut four-byte form",
         MakeTextFile(TextFileEncoding::Utf8, "a\xF0\x9F\x98"),
         TEXT_ENCODING_UTF8,
         {"a"}},
        {"utf-16 surrogate pair",
         MakeTextFile(TextFileEncoding::Utf16LE, u"\xD83D\xDE00!\xDE00"),
         TEXT_ENCODING_UTF16LE,
         {"\xF0\x9F\x98\x80!?"}},
        {"cut utf-8", MakeTextFile(TextFileEncoding::Utf8, "a\xE2\x82"), TEXT_ENCODING_UTF8, {"a"}},
        // A character cut by a line end reads as U+FFFD and leaves the line
        // end, and the next line, alone.
        {"cut three-byte form at crlf",
         MakeTextFile(TextFileEncoding::Utf8, "a\xE2\r\nb"),
         TEXT_ENCODING_UTF8,
         {"a\xEF\xBF\xBD", "b"}},
        {"cut three-byte form at cr",
         MakeTextFile(TextFileEncoding::Utf8, "a\xE2\x82\rb"),
         TEXT_ENCODING_UTF8,
         {"a\xEF\xBF\xBD", "b"}},
        {"cut two-byte form at lf",
         MakeTextFile(TextFileEncoding::Utf8, "a\xC3\nb"),
         TEXT_ENCODING_UTF8,
         {"a\xEF\xBF\xBD", "b"}},
        {"cut four-byte form at lf",
         MakeTextFile(TextFileEncoding::Utf8, "\xF0\x9F\x98\nb"),
         TEXT_ENCODING_UTF8,
         {"\xEF\xBF\xBD", "b"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Repeating each case at both cache limits shows that line splitting and decoding give the
        // same lines either way.
        for (std::uint32_t cacheLimit : {0u, 1024u})
        {
            auto text = OpenText(dir, c.bytes, cacheLimit);
            EXPECT_EQ(c.encoding, text->GetEncoding());
            EXPECT_EQ(c.lines, Lines(*text));
        }
    }
}

TEST(FileTextual, LongLinesCrossTheBuffer)
{
    TempDir dir;
    // Each line is 3000 bytes, longer than the 1024 cache limit OpenText uses by default, so a
    // line has to be built from more than one read.
    const std::string line(3000, 'q');
    auto text = OpenText(dir, MakeTextFile(TextFileEncoding::Utf8, line + "\r\n" + line));
    EXPECT_EQ((std::vector<std::string>{line, line}), Lines(*text));
}

TEST(FileTextual, ReadAllTextJoinsLines)
{
    TempDir dir;
    std::string all = "stale";
    // The reader is a temporary that is destroyed at the end of this statement. The file reads as
    // a, b and a final empty line; joined with CRLF between them, that gives a\r\nb\r\n, and
    // "stale" is replaced rather than appended to.
    OpenText(dir, "a\nb\n")->ReadAllText(all);
    EXPECT_EQ("a\r\nb\r\n", all);
}

TEST(FileTextual, CodePageConversion)
{
    TempDir dir;
    ScopedCodec cp1252(TextCodec::Cp1252());
    // The euro sign is 80 in the code page; a Cyrillic letter and a stray
    // continuation byte have no form there, nor has a character past U+FFFF.
    auto text = OpenText(
        dir, MakeTextFile(TextFileEncoding::Utf8, "\xE2\x82\xAC\xD0\x96\x80\xF0\x9F\x98\x80"));
    // Four source characters give four bytes: the euro sign maps to 0x80 and each of the other
    // three becomes a single '?', including the four-byte character.
    EXPECT_EQ((std::vector<std::string>{"\x80???"}), Lines(*text));

    {
        // In the other direction, with the code page current, the byte 0xE9 given to WriteText is
        // taken as a CP1252 character and stored as its two-byte UTF-8 form after the three-byte
        // UTF-8 mark.
        FileTextual writer(std::make_unique<FileBinary>(dir.EnginePath() + L"/w.txt", true, 0, 0),
                           FileTextual::kWrite, TEXT_ENCODING_UTF8);
        writer.WriteText("\xE9");
        writer.Close();
    }
    EXPECT_EQ("\xEF\xBB\xBF\xC3\xA9", dir.ReadFile("w.txt"));
}

TEST(FileTextual, WritesEachEncoding)
{
    TempDir dir;
    struct Case
    {
        TextEncoding encoding;
        std::string bytes;
    };
    // A character past U+FFFF is four UTF-8 bytes or a surrogate pair, and
    // reads back as the character.
    const std::string text = "a\xF0\x9F\x98\x80\xC3\xA9";
    // ANSI writes the UTF-8 bytes unchanged with no mark, and UTF-8 adds the three-byte mark. Each
    // UTF-16 form writes a two-byte mark and then each 16-bit unit in its own byte order. The
    // total is 14 bytes: 2 for the mark, 2 for a, 4 for the surrogate pair, 2 for é, and 2 each
    // for CR and LF.
    const Case cases[] = {
        {TEXT_ENCODING_ANSI, text + "\r\n"},
        {TEXT_ENCODING_UTF8, "\xEF\xBB\xBF" + text + "\r\n"},
        {TEXT_ENCODING_UTF16LE, std::string("\xFF\xFE"
                                            "a\0\x3D\xD8\x00\xDE\xE9\0\r\0\n\0",
                                            14)},
        {TEXT_ENCODING_UTF16BE, std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00\0\xE9\0\r\0\n", 14)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.encoding);
        {
            FileTextual writer(
                std::make_unique<FileBinary>(dir.EnginePath() + L"/w.txt", true, 0, 0),
                FileTextual::kWrite, c.encoding);
            writer.WriteText(text);
            // In every encoding WriteNewLine produces CR LF, as the expected bytes show.
            writer.WriteNewLine();
        }
        // The writer left scope above, so the file is complete before it is compared. Reading it
        // back gives the text plus an empty last line after the CRLF.
        EXPECT_EQ(c.bytes, dir.ReadFile("w.txt"));
        auto reader = OpenText(dir, c.bytes);
        EXPECT_EQ((std::vector<std::string>{text, ""}), Lines(*reader));
    }

    // ANSI text keeps a NUL; the other encodings stop there, as their reading does.
    const struct
    {
        TextEncoding encoding;
        std::string bytes;
        std::string line;
    } zeros[] = {{TEXT_ENCODING_ANSI, std::string("a\0b", 3), std::string("a\0b", 3)},
                 {TEXT_ENCODING_UTF8,
                  "\xEF\xBB\xBF"
                  "a",
                  "a"}};
    for (const auto& zero : zeros)
    {
        SCOPED_TRACE(zero.encoding);
        {
            FileTextual writer(
                std::make_unique<FileBinary>(dir.EnginePath() + L"/w.txt", true, 0, 0),
                FileTextual::kWrite, zero.encoding);
            // The explicit length of 3 keeps the embedded NUL; a plain literal would end the
            // string before it.
            writer.WriteText(std::string("a\0b", 3));
            writer.Close();
        }
        EXPECT_EQ(zero.bytes, dir.ReadFile("w.txt"));
        EXPECT_EQ(std::vector<std::string>{zero.line}, Lines(*OpenText(dir, zero.bytes)));
    }

    // Surrogate halves are written one by one; units pass the 1,024-byte buffer.
    {
        FileTextual writer(std::make_unique<FileBinary>(dir.EnginePath() + L"/w.txt", true, 0, 0),
                           FileTextual::kWrite, TEXT_ENCODING_UTF8);
        // 0xD83D is a high surrogate with no partner. The expected bytes show it written on its
        // own as three bytes, ED A0 BD, right after the mark.
        writer.WriteCodeUnit(0xD83D);
        writer.WriteRaw(std::string(2000, 'r'));
        writer.Close();
    }
    const std::string written = dir.ReadFile("w.txt");
    // The size is 3 bytes of mark, 3 for the lone surrogate and the 2000 raw bytes. Those 2000
    // bytes are more than the 1,024-byte buffer, so they pass through it in more than one piece.
    EXPECT_EQ(3u + 3 + 2000, written.size());
    EXPECT_EQ("\xED\xA0\xBD", written.substr(3, 3));
}
