/*
 * Writes a fade's saved fields to a state record and reads them back, in one fixed order.
 */
#include "scenes/SceneFadeSubAnimationState.h"

#include "scenes/SceneStateRecordReader.h"
#include "scenes/SceneStateRecordWriter.h"

namespace SceneTools
{

std::unique_ptr<SceneSubAnimationState> SceneFadeSubAnimationState::CreateDefault() const
{
    return std::make_unique<SceneFadeSubAnimationState>();
}

std::uint32_t SceneFadeSubAnimationState::FixedBodySize() const
{
    // 17 bytes: four 4-byte floats plus a one-byte flag, as WriteBody writes them.
    return 17;
}

void SceneFadeSubAnimationState::WriteBody(SceneStateRecordWriter& record) const
{
    // ReadBody must read these fields in exactly this order.
    record.Float(time);
    record.Float(alphaFrom);
    record.Float(alphaTo);
    record.Flag(loop);
    record.Float(start);
}

void SceneFadeSubAnimationState::ReadBody(SceneStateRecordReader& fixed,
                                          ZephraEngine::FileBinary& /*stream*/)
{
    time = fixed.Float();
    alphaFrom = fixed.Float();
    alphaTo = fixed.Float();
    loop = fixed.Flag();
    start = fixed.Float();
}

} // namespace SceneTools
