/*
 * Builds the save journal body field by field, then wraps it in the checksummed header through
 * MakeHeaderFile.
 */
#include "tests/support/SaveJournalWriter.h"

#include "tests/support/HeaderWriter.h"
#include "tests/support/PackWriter.h"

namespace TestSupport
{
namespace
{

void PutPath(std::string& bytes, const std::string& path)
{
    // The count is in characters, and each char is followed by a zero byte, so "ab" becomes 2 then
    // 'a',0,'b',0.
    PutUInt32(bytes, static_cast<std::uint32_t>(path.size()));
    for (char c : path)
    {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
}

} // namespace

std::string MakeSaveJournalBody(const SaveJournalContent& content)
{
    std::string body;
    PutUInt32(body, static_cast<std::uint32_t>(content.deletedFolders.size()));
    for (const std::string& folder : content.deletedFolders)
        PutPath(body, folder);
    // fileCount replaces only the stored count; every entry of files is still written, so a count
    // that disagrees with the entries can be produced.
    PutUInt32(body, content.fileCount.value_or(static_cast<std::uint32_t>(content.files.size())));
    for (const auto& [slot, target] : content.files)
    {
        PutUInt32(body, slot);
        PutPath(body, target);
    }
    return body;
}

std::string MakeSaveJournalFile(const SaveJournalContent& content)
{
    return MakeHeaderFile("SBJRN", 1, MakeSaveJournalBody(content), true);
}

} // namespace TestSupport
