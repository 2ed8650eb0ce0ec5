/*
 * Serialises an FvsRecord field by field into a byte string and notes the offset after each field,
 * so a test can take the whole file or any point where a truncated copy would end.
 */
#include "tests/support/logic/VideoStateFiles.h"

#include <bit>
#include <cstring>

namespace TestSupport
{

namespace
{

class Bytes
{
public:
    template <typename T>
    void Number(T value)
    {
        // Numbers are copied in host byte order, so the build is refused on anything but a
        // little-endian target.
        static_assert(std::endian::native == std::endian::little);
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        text.append(raw, sizeof(T));
        ends.push_back(text.size());
    }
    // A given count is written as it is, then only the value's characters.
    void String(const std::string& value, int count = -1)
    {
        // By default the count byte is value.size() + 1, which covers the trailing zero: "abc"
        // writes 4, then a, b, c and 0. The cast keeps only the low byte of any size.
        text.push_back(static_cast<char>(count < 0 ? value.size() + 1 : count));
        text.append(value);
        if (count < 0)
            text.push_back('\0');
        ends.push_back(text.size());
    }

    std::string text;
    std::vector<std::size_t> ends;
};

Bytes Write(const FvsRecord& record)
{
    // The order of these calls is the file's layout: 18 fields, each adding one entry to ends.
    Bytes bytes;
    bytes.Number(record.fadingIn);
    bytes.Number(record.spareFlag);
    bytes.Number(record.stoppedFrames);
    bytes.String(record.stateText, record.stateTextCount);
    bytes.String(record.videoFile);
    bytes.String(record.soundName);
    bytes.Number(record.height);
    bytes.Number(record.y);
    bytes.Number(record.loop);
    bytes.Number(record.reserved);
    bytes.Number(record.reserved1);
    bytes.Number(record.reserved2);
    bytes.Number(record.speed);
    bytes.Number(record.colourTime);
    bytes.Number(record.alphaTime);
    bytes.Number(record.hasColour);
    bytes.Number(record.hasAlpha);
    bytes.Number(record.playerState);
    return bytes;
}

} // namespace

std::string MakeFvs(const FvsRecord& record)
{
    return Write(record).text;
}

std::vector<std::size_t> FvsFieldEnds(const FvsRecord& record)
{
    return Write(record).ends;
}

} // namespace TestSupport
