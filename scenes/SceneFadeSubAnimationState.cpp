#include "scenes/SceneFadeSubAnimationState.h"

#include "engine/core/FileBinary.h"
#include "scenes/SceneStateFields.h"

namespace SceneTools
{

std::unique_ptr<SceneSubAnimationState> SceneFadeSubAnimationState::CreateDefault() const
{
    return std::make_unique<SceneFadeSubAnimationState>();
}

void SceneFadeSubAnimationState::WriteBody(ZephraEngine::FileBinary& stream) const
{
    stream.WriteFloat(time);
    stream.WriteFloat(alphaFrom);
    stream.WriteFloat(alphaTo);
    WriteStateFlag(stream, loop);
    stream.WriteFloat(start);
}

void SceneFadeSubAnimationState::ReadBody(ZephraEngine::FileBinary& stream)
{
    time = ReadStateFloat(stream);
    alphaFrom = ReadStateFloat(stream);
    alphaTo = ReadStateFloat(stream);
    loop = ReadStateFlag(stream);
    start = ReadStateFloat(stream);
}

} // namespace SceneTools
