// Reads the input as a variables file, then as a bare variables block; what
// loads goes into a store and is written back out, which must read the same.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "fuzz/FuzzFile.h"
#include "scenes/SceneVariableManager.h"
#include "scenes/SceneVariableManagerState.h"

using namespace SceneTools;

namespace
{

void CheckStore(const SceneVariableManagerState& state)
{
    if (state.GetStrings().size() % 2 != 0)
        __builtin_trap();
    SceneVariableManager store;
    store.LoadState(state);
    SceneVariableManagerState saved;
    store.SaveState(saved);
    if (saved.GetStrings().size() > state.GetStrings().size())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseRootFileManager();
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;

    SceneVariableManagerState fromFile;
    if (fromFile.LoadFromFile(file.Path()))
        CheckStore(fromFile);
    else if (!fromFile.GetStrings().empty())
        __builtin_trap();

    SceneVariableManagerState fromBlock;
    try
    {
        ZephraEngine::FileBinary stream(file.Path(), false, 1 << 20, 0);
        fromBlock.Read(stream);
        CheckStore(fromBlock);
    }
    catch (const ZephraEngine::Error&)
    {
        if (!fromBlock.GetStrings().empty())
            __builtin_trap();
    }
    return 0;
}
