// Cuts the input at zero bytes into a scene, its include library and the
// include scene "inc\a.xml" (the seeds name it in include lists and
// templates), writes them under a temporary data root and loads the scene.
// An abort (FatalError) is a normal outcome; anything else escaping is not.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "scenes/SceneLoader.h"
#include "tests/support/SceneFiles.h"

namespace
{

struct Root
{
    TestSupport::ScopedLog log;
    TestSupport::SceneFiles files;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Root root;
    const char* const paths[] = {TestSupport::kScenePath, TestSupport::kLibraryPath,
                                 TestSupport::kIncludePath};
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (const char* path : paths)
    {
        std::string part;
        if (start <= input.size())
        {
            const std::size_t end = input.find('\0', start);
            part = input.substr(start, end == std::string::npos ? end : end - start);
            start = end == std::string::npos ? input.size() + 1 : end + 1;
        }
        root.files.Write(path, part);
    }
    try
    {
        SceneTools::SceneLoader loader;
        loader.Load(TestSupport::kScenePath);
    }
    catch (const ZephraEngine::FatalError&)
    {
    }
    root.log.Log().ClearFrameMessages();
    return 0;
}
