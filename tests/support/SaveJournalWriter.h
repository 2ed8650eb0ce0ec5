#pragma once

// The save journal written from its byte table: the engine header ("SBJRN",
// version 1, with sums), uint32 deleted-folder count, each folder as uint32
// UTF-16 unit count and its units, then uint32 file count, each file as
// uint32 staging slot and its target the same way. Paths are ASCII here.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport
{

struct SaveJournalContent
{
    std::vector<std::string> deletedFolders;
    std::vector<std::pair<std::uint32_t, std::string>> files;
    // Stored in place of the real file count when set.
    std::optional<std::uint32_t> fileCount;
};

// The body after the header.
std::string MakeSaveJournalBody(const SaveJournalContent& content);
std::string MakeSaveJournalFile(const SaveJournalContent& content);

} // namespace TestSupport
