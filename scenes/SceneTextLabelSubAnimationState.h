#pragma once

#include <string>

#include "scenes/SceneSubAnimationState.h"

namespace SceneTools
{

// Text labels (type id 10) and edit boxes (11).
class SceneTextLabelSubAnimationState : public SceneSubAnimationState
{
public:
    explicit SceneTextLabelSubAnimationState(std::uint32_t typeId) : SceneSubAnimationState(typeId)
    {
    }

    float typingTime = 0.0f;
    float typingProgress = 0.0f;
    // The layer's "store_text_in_state"; the text is kept only with it.
    bool storeText = false;
    std::wstring text;

protected:
    std::unique_ptr<SceneSubAnimationState> CreateDefault() const override;
    std::uint32_t FixedBodySize() const override;
    void WriteBody(SceneStateRecordWriter& record) const override;
    void ReadBody(SceneStateRecordReader& fixed, ZephraEngine::FileBinary& stream) override;
};

} // namespace SceneTools
