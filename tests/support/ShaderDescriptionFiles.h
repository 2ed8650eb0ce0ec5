#pragma once

// Writes ZESRF shader description files from the format, and the damaged
// variants the reader must refuse (shared by the tests and the fuzz seeds).

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/DamagedImageFiles.h"
#include "tests/support/ImageFixtures.h"

namespace TestSupport
{

struct ZesrfLayer
{
    bool mipMaps = false;
    std::uint32_t kind = 0;
    std::uint32_t cellsAcross = 1;
    std::uint32_t cellsDown = 1;
    std::uint16_t frameCount = 1;
    float speed = 0.0f;
    std::uint32_t addressMode = 1;
    std::string name;
};

struct ZesrfDescription
{
    bool filtered = true;
    bool alphaBlend = false;
    std::uint32_t sourceBlend = 0;
    std::uint32_t destinationBlend = 0;
    std::vector<ZesrfLayer> layers;
};

// The file with the version given and its length field lengthDelta bytes
// off the real size.
Bytes MakeZesrf(const ZesrfDescription& description, std::uint32_t version = 302,
                std::int32_t lengthDelta = 0);

// A texture pack's description: alpha blended (4, 5), one layer of
// frameCount pictures found as name0, name1...
ZesrfDescription PackAtlasDescription(const std::string& name, std::uint16_t frameCount);

// Each damaged file with its refusal: Incorrect for the format message,
// WrongVersion for the version message, ShortRead for a read past the end.
std::vector<DamagedFile> DamagedZesrfFiles();

} // namespace TestSupport
