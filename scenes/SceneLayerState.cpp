/*
 * Writes one layer as a record: its name, the fixed fields, then the animation's state when there
 * is one, flushed at the end. Read takes the name on its own first and checks it, then reads the
 * fixed part of kFixedSize bytes and then the animation.
 */
#include "scenes/SceneLayerState.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/StringUtils.h"
#include "scenes/SceneStateFields.h"
#include "scenes/SceneStateRecordReader.h"
#include "scenes/SceneStateRecordWriter.h"

namespace SceneTools
{

namespace
{

// Time, alpha, the two flags and the position.
constexpr std::uint32_t kFixedSize = 18;

} // namespace

void SceneLayerState::Write(ZephraEngine::FileBinary& stream) const
{
    // The whole layer in one write.
    SceneStateRecordWriter record(stream);
    record.String(name);
    record.Float(layerTime);
    record.Float(alpha);
    record.Flag(visible);
    record.Flag(enabled);
    record.Float(x);
    record.Float(y);
    if (animation != nullptr)
        animation->Write(record);
    record.Flush();
}

void SceneLayerState::Read(ZephraEngine::FileBinary& stream)
{
    const std::string readName = ReadStateString(stream);
    // A different name means the record belongs to another layer, so reading stops with FileError.
    if (readName != name)
        throw ZephraEngine::FileError(L"Can't load layer '" + ZephraEngine::NarrowToWide(name) +
                                      L"' state - wrong name '" +
                                      ZephraEngine::NarrowToWide(readName) + L"'");
    SceneStateRecordReader fixed(stream, kFixedSize);
    layerTime = fixed.Float();
    alpha = fixed.Float();
    visible = fixed.Flag();
    enabled = fixed.Flag();
    x = fixed.Float();
    y = fixed.Float();
    // Read only when this state has an animation, so the state must be shaped like the layer that
    // wrote it.
    if (animation != nullptr)
        animation->Read(stream);
}

} // namespace SceneTools
