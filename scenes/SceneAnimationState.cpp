/*
 * Writes or reads the records of the slots that hold a state, type ids ascending. The reader must
 * have the same slots filled as the writer.
 */
#include "scenes/SceneAnimationState.h"

namespace SceneTools
{

void SceneAnimationState::Write(SceneStateRecordWriter& record) const
{
    for (const auto& slot : slots)
        if (slot != nullptr)
            slot->Write(record);
}

void SceneAnimationState::Read(ZephraEngine::FileBinary& stream)
{
    for (const auto& slot : slots)
        if (slot != nullptr)
            slot->Read(stream);
}

} // namespace SceneTools
