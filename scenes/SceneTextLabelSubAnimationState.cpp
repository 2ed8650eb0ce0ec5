/*
 * Adds the text-label body to the sub-animation record: typing time and progress as two floats
 * plus the store flag, nine fixed bytes read along with the head, then the text only when the flag
 * is set.
 */
#include "scenes/SceneTextLabelSubAnimationState.h"

#include "engine/core/FileBinary.h"
#include "scenes/SceneStateFields.h"
#include "scenes/SceneStateRecordReader.h"
#include "scenes/SceneStateRecordWriter.h"

namespace SceneTools
{

std::unique_ptr<SceneSubAnimationState> SceneTextLabelSubAnimationState::CreateDefault() const
{
    return std::make_unique<SceneTextLabelSubAnimationState>(typeId);
}

std::uint32_t SceneTextLabelSubAnimationState::FixedBodySize() const
{
    return 9;
}

void SceneTextLabelSubAnimationState::WriteBody(SceneStateRecordWriter& record) const
{
    record.Float(typingTime);
    record.Float(typingProgress);
    record.Flag(storeText);
    if (storeText)
        WriteStateText(record.Stream(), text);
}

void SceneTextLabelSubAnimationState::ReadBody(SceneStateRecordReader& fixed,
                                               ZephraEngine::FileBinary& stream)
{
    typingTime = fixed.Float();
    typingProgress = fixed.Float();
    storeText = fixed.Flag();
    // Cleared before the conditional read, so a record without stored text leaves no earlier text
    // behind.
    text.clear();
    if (storeText)
        text = ReadStateText(stream);
}

} // namespace SceneTools
