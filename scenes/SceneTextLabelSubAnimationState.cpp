#include "scenes/SceneTextLabelSubAnimationState.h"

#include "engine/core/FileBinary.h"
#include "scenes/SceneStateFields.h"

namespace SceneTools
{

std::unique_ptr<SceneSubAnimationState> SceneTextLabelSubAnimationState::CreateDefault() const
{
    return std::make_unique<SceneTextLabelSubAnimationState>(typeId);
}

void SceneTextLabelSubAnimationState::WriteBody(ZephraEngine::FileBinary& stream) const
{
    stream.WriteFloat(typingTime);
    stream.WriteFloat(typingProgress);
    WriteStateFlag(stream, storeText);
    if (storeText)
        WriteStateText(stream, text);
}

void SceneTextLabelSubAnimationState::ReadBody(ZephraEngine::FileBinary& stream)
{
    typingTime = ReadStateFloat(stream);
    typingProgress = ReadStateFloat(stream);
    storeText = ReadStateFlag(stream);
    text.clear();
    if (storeText)
        text = ReadStateText(stream);
}

} // namespace SceneTools
