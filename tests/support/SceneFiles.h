#pragma once

// Scene XML files for the scene tests: written under a fresh data root, with
// engine paths ("data\scenes\a.xml") mapped to folders, and a file manager on
// that root published for the fixture's life. The loader cases below are
// shared with the fuzz seeds.

#include <string>
#include <vector>

#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

namespace TestSupport
{

struct SceneFile
{
    std::string path; // engine path, "\" separators
    std::string text;
};

// One feature of the scene loader; its scene is always kScenePath.
struct SceneCase
{
    std::string name;
    std::vector<SceneFile> files;
};

inline constexpr const char* kScenePath = "data\\scenes\\scene.xml";
inline constexpr const char* kLibraryPath = "data\\scenes\\lib.xml";
inline constexpr const char* kIncludePath = "data\\scenes\\inc\\a.xml";

class SceneFiles
{
public:
    SceneFiles();

    SceneFiles(const SceneFiles&) = delete;
    SceneFiles& operator=(const SceneFiles&) = delete;

    void Write(const std::string& enginePath, const std::string& text) const;
    void Write(const std::vector<SceneFile>& files) const;

    // The data root as the file manager's messages show it.
    std::wstring RootPath() const;

private:
    TempDir m_root;
    ScopedFileManager m_files;
};

// Each case's files, the scene first, then the library and include scene a
// when it has them.
std::vector<SceneCase> SceneLoaderCases();
// A scene whose "layers" section holds a chain of elements reaching the
// given element depth (the root is level 1).
std::string DeepScene(int levels);

} // namespace TestSupport
