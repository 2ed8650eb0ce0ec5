/*
 * Builds headered data files with a 4-byte length, five magic bytes, a version, optionally three
 * sums, then the data, with a chosen damage. The length and the sums are patched in after the data
 * is appended.
 */
#include "tests/support/HeaderWriter.h"

#include "tests/support/PackWriter.h"

namespace TestSupport
{

HeaderSums ComputeHeaderSums(const std::string& file)
{
    HeaderSums sums;
    // Offset 25 (4 + 5 + 4 + 12) is where the data starts when sums are present. The odd and even
    // sums follow the file offset, not the position within the data.
    for (std::size_t offset = 25; offset < file.size(); ++offset)
    {
        const auto byte = static_cast<unsigned char>(file[offset]);
        sums.all += byte;
        if (offset % 2 == 1)
            sums.odd += byte;
        else
            sums.even += byte;
    }
    return sums;
}

std::string MakeHeaderFile(const std::string& magic, std::int32_t version, const std::string& data,
                           bool withSums, HeaderDamage damage)
{
    std::string file;
    PutUInt32(file, 0);
    // The magic is cut to five bytes; a shorter one shifts every later field.
    file += magic.substr(0, 5);
    PutUInt32(file, static_cast<std::uint32_t>(version));
    if (withSums)
    {
        PutUInt32(file, 0);
        PutUInt32(file, 0);
        PutUInt32(file, 0);
    }
    file += data;
    if (damage == HeaderDamage::Unfinished)
        return file;

    SetUInt32(file, 0,
              static_cast<std::uint32_t>(file.size()) +
                  (damage == HeaderDamage::LengthOffByOne ? 1 : 0));
    if (withSums)
    {
        const HeaderSums sums = ComputeHeaderSums(file);
        SetUInt32(file, 13, sums.all);
        SetUInt32(file, 17, sums.odd);
        SetUInt32(file, 21, sums.even);
    }
    if (damage == HeaderDamage::FlippedDataByte && !data.empty())
    {
        // The flip comes after the sums are computed, so they no longer match. For example, with 6
        // data bytes it flips the fourth one.
        const std::size_t at = file.size() - data.size() + data.size() / 2;
        file[at] = static_cast<char>(file[at] ^ 0x01);
    }
    return file;
}

} // namespace TestSupport
