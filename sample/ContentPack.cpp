/*
 * Puts every file found under root/data into one pack built in memory, then deletes the loose
 * folder and writes the pack back as its only file; the pack is built before the delete because it
 * needs the files.
 */
#include "sample/ContentPack.h"

#include "sample/SampleFiles.h"
#include "sample/SaverPack.h"
#include "tests/support/PackWriter.h"

namespace SampleContent
{

void PackData(const std::filesystem::path& root)
{
    const std::filesystem::path data = root / "data";
    const std::string pack = TestSupport::MakePack(PackItemsUnder(data));
    std::filesystem::remove_all(data);
    WriteText(data / kDataPackName, pack);
}

} // namespace SampleContent
