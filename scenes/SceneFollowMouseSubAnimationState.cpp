#include "scenes/SceneFollowMouseSubAnimationState.h"

#include "engine/core/FileBinary.h"
#include "scenes/SceneStateFields.h"

namespace SceneTools
{

namespace
{

void WritePoint(ZephraEngine::FileBinary& stream, const ZephraEngine::Vector2& point)
{
    stream.WriteFloat(point.x);
    stream.WriteFloat(point.y);
}

ZephraEngine::Vector2 ReadPoint(ZephraEngine::FileBinary& stream)
{
    ZephraEngine::Vector2 point;
    point.x = ReadStateFloat(stream);
    point.y = ReadStateFloat(stream);
    return point;
}

} // namespace

std::unique_ptr<SceneSubAnimationState> SceneFollowMouseSubAnimationState::CreateDefault() const
{
    return std::make_unique<SceneFollowMouseSubAnimationState>();
}

void SceneFollowMouseSubAnimationState::WriteBody(ZephraEngine::FileBinary& stream) const
{
    stream.WriteUInt32(mode);
    stream.WriteUInt32(0);
    stream.WriteUInt32(0);
    WritePoint(stream, home);
    WritePoint(stream, offset);
    WritePoint(stream, dropStart);
    stream.WriteFloat(dropProgress);
}

void SceneFollowMouseSubAnimationState::ReadBody(ZephraEngine::FileBinary& stream)
{
    mode = stream.ReadUInt32();
    stream.ReadUInt32();
    stream.ReadUInt32();
    home = ReadPoint(stream);
    offset = ReadPoint(stream);
    dropStart = ReadPoint(stream);
    dropProgress = ReadStateFloat(stream);
}

} // namespace SceneTools
