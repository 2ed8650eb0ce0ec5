/*
 * Builds a scratch install layout inside the fixture's folder and points the process at it. For
 * the object's lifetime, the ScopedEnvironment members redirect the XDG variables to subfolders,
 * and the compat layer's executable path is set to a "game" file in the program folder. Each
 * constructor, destructor and file change ends by invalidating the compat path cache so that later
 * lookups see the new state. The destructor clears the executable path override.
 */
#include "tests/support/InstallTree.h"

#include <fstream>

#include <sys/stat.h>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"

namespace TestSupport
{

InstallTree::InstallTree()
{
    const std::filesystem::path root = m_folder.Path();
    // The test's machine folder is listed first, and /etc/xdg stays in the search list after it.
    m_machine = std::make_unique<ScopedEnvironment>("XDG_CONFIG_DIRS",
                                                    (root / "machine").string() + ":/etc/xdg");
    m_user = std::make_unique<ScopedEnvironment>("XDG_CONFIG_HOME", (root / "user").string());
    m_data = std::make_unique<ScopedEnvironment>("XDG_DATA_HOME", (root / "data-home").string());
    std::filesystem::create_directories(root / "runtime");
    // The XDG base directory rules expect the runtime directory to be accessible only by its
    // owner.
    chmod((root / "runtime").c_str(), 0700);
    m_runtime = std::make_unique<ScopedEnvironment>("XDG_RUNTIME_DIR", (root / "runtime").string());
    std::filesystem::create_directories(ProgramFolder());
    compat::SetExecutablePathOverride(compat::Utf8ToWide((ProgramFolder() / "game").string()));
    compat::InvalidatePathCache();
}

InstallTree::~InstallTree()
{
    compat::SetExecutablePathOverride(L"");
    compat::InvalidatePathCache();
}

void InstallTree::SetRegistryValue(Hive hive, const std::string& key, const std::string& name,
                                   const std::string& text)
{
    // Backslashes become slashes, so a key "A\\B" maps to machine/win32-registry/A/B.ini or the
    // same path under user.
    std::string relative = key;
    for (char& c : relative)
    {
        if (c == '\\')
            c = '/';
    }
    const std::filesystem::path file = m_folder.Path() /
                                       (hive == Hive::Machine ? "machine" : "user") /
                                       "win32-registry" / (relative + ".ini");
    std::filesystem::create_directories(file.parent_path());
    // Opens in append mode, so repeated calls add lines and a repeated name gives two lines. The
    // temporary stream closes at the end of this statement, before the cache is invalidated.
    std::ofstream(file, std::ios::app) << name << "=" << text << "\n";
    compat::InvalidatePathCache();
}

void InstallTree::WriteProgramFile(const std::string& relative, const std::string& bytes)
{
    m_folder.WriteFile("program/" + relative, bytes);
    compat::InvalidatePathCache();
}

std::filesystem::path InstallTree::ProgramFolder() const
{
    return m_folder.Path() / "program";
}

std::filesystem::path InstallTree::DataHome() const
{
    return m_folder.Path() / "data-home";
}

} // namespace TestSupport
