// Profiles and the profile list. The first byte chooses: even, the rest is a
// profile's data in a valid head with sums; odd, it is the list file's data.
// Every profile of the folder is then loaded and the list read, as at start.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"
#include "engine/core/Error.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "tests/support/HeaderWriter.h"
#include "tests/support/ProfileFiles.h"

using namespace GameFramework;

namespace
{

class FuzzProfile : public ProfileBase
{
public:
    using ProfileBase::ProfileBase;
    void SaveScene() override {}
    void LoadScene() override {}
};

class FuzzProfileManager : public ProfileManagerBase
{
public:
    using ProfileManagerBase::ProfileManagerBase;
    ProfileBase* CreateProfile(std::int32_t mode, const std::wstring& name) override
    {
        return new FuzzProfile(m_saveFolder, mode, name);
    }
};

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qm-fuzz-profiles-" + std::to_string(getpid()));
    return folder;
}

void Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<long>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::filesystem::path& folder = Folder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "profiles");
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    TestSupport::ProfileBlock block;
    block.name = u"Ann";
    Write(folder / "profiles" / "ann.upf", TestSupport::MakeProfileFile(block));
    if ((data[0] & 1) == 0)
        Write(folder / "profiles" / "fuzz.upf",
              TestSupport::MakeHeaderFile("QJ5PF", 122, rest, true));
    else
        Write(folder / "profiles.pmf", TestSupport::MakeHeaderFile("FLPMF", 101, rest, false));
    compat::InvalidatePathCache();
    FuzzProfileManager manager(compat::Utf8ToWide(folder.string()));
    manager.Load();
    return 0;
}
