#include "scenes/SceneLayerState.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/StringUtils.h"
#include "scenes/SceneStateFields.h"

namespace SceneTools
{

void SceneLayerState::Write(ZephraEngine::FileBinary& stream) const
{
    stream.WriteString(name);
    stream.WriteFloat(layerTime);
    stream.WriteFloat(alpha);
    WriteStateFlag(stream, visible);
    WriteStateFlag(stream, enabled);
    stream.WriteFloat(x);
    stream.WriteFloat(y);
    if (animation != nullptr)
        animation->Write(stream);
}

void SceneLayerState::Read(ZephraEngine::FileBinary& stream)
{
    const std::string readName = ReadStateString(stream);
    if (readName != name)
        throw ZephraEngine::FileError(L"Can't load layer '" + ZephraEngine::NarrowToWide(name) +
                                      L"' state - wrong name '" +
                                      ZephraEngine::NarrowToWide(readName) + L"'");
    layerTime = ReadStateFloat(stream);
    alpha = ReadStateFloat(stream);
    visible = ReadStateFlag(stream);
    enabled = ReadStateFlag(stream);
    x = ReadStateFloat(stream);
    y = ReadStateFloat(stream);
    if (animation != nullptr)
        animation->Read(stream);
}

} // namespace SceneTools
