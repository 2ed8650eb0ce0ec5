#pragma once

// Damaged picture and texture-information files, each with the refusal its
// reader gives. The tests check every one; the fuzz seed generator writes
// them as seeds, so both always see the same damage.

#include <string>
#include <vector>

#include "tests/support/ImageFixtures.h"

namespace TestSupport
{

enum class Refusal
{
    Incorrect,    // the data breaks the format
    Unsupported,  // a valid variant the reader doesn't handle
    WrongVersion, // a version other than the reader's
    ShortRead,    // the data ends before what it announces
};

struct DamagedFile
{
    std::string name; // also the seed's file name
    Bytes bytes;
    Refusal refusal;
};

std::vector<DamagedFile> DamagedBmpFiles();
std::vector<DamagedFile> DamagedTgaFiles();
std::vector<DamagedFile> DamagedPngFiles();
std::vector<DamagedFile> DamagedTsfFiles();

} // namespace TestSupport
