#include "scenes/SceneSubAnimationState.h"

#include <string>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "scenes/SceneStateFields.h"

namespace SceneTools
{

void SceneSubAnimationState::Write(ZephraEngine::FileBinary& stream) const
{
    stream.WriteUInt32(typeId);
    // The file's order, not the members'.
    WriteStateFlag(stream, initial);
    WriteStateFlag(stream, playing);
    WriteStateFlag(stream, wasPlaying);
    WriteStateFlag(stream, complete);
    if (initial)
        CreateDefault()->WriteBody(stream);
    else
        WriteBody(stream);
}

void SceneSubAnimationState::Read(ZephraEngine::FileBinary& stream)
{
    const std::uint32_t readType = stream.ReadUInt32();
    if (readType != typeId)
        throw ZephraEngine::FileError(L"Error reading sub animation state from file " +
                                      stream.GetName() + L": Wrong sub animation type '" +
                                      std::to_wstring(readType) + L"'!");
    initial = ReadStateFlag(stream);
    playing = ReadStateFlag(stream);
    wasPlaying = ReadStateFlag(stream);
    complete = ReadStateFlag(stream);
    if (initial)
        CreateDefault()->ReadBody(stream);
    else
        ReadBody(stream);
}

std::unique_ptr<SceneSubAnimationState> SceneSubAnimationState::CreateDefault() const
{
    return std::make_unique<SceneSubAnimationState>(typeId);
}

} // namespace SceneTools
