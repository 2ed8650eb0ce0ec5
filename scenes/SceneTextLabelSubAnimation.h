#pragma once

#include <string>

#include "scenes/SceneSubAnimation.h"

namespace ZephraEngine
{
class GUITextLabel;
}

namespace SceneTools
{

// A label's look and text, a rotation about its centre and a typing effect
// that shows the characters one after another.
class SceneTextLabelSubAnimation : public SceneSubAnimation
{
public:
    explicit SceneTextLabelSubAnimation(const SubAnimationContext& context);

    // Turns the label about its centre and plays the typing effect; playing
    // ends once every character shows.
    void Update(float layerTime) override;
    // A control that is no label leaves the kind initial.
    void Change(GameTools::XMLNode<char>& node, float layerTime, float startTime,
                float startOffset) override;

    bool IsStoringTextInState() const { return m_storeTextInState; }
    float GetTypingTime() const { return m_typingTime; }
    float GetTypingProgress() const { return m_typingProgress; }

protected:
    // A value between single quotes is the text itself, any other a text
    // key; then the scene variables marked in it are filled in.
    std::wstring ResolveText(const std::string& value) const;

private:
    void ApplyAlignment(GameTools::XMLNode<char>& node, ZephraEngine::GUITextLabel& label);
    void Rotate(ZephraEngine::GUITextLabel& label) const;
    // Character i shows when i < shown.
    static void ShowCharacters(ZephraEngine::GUITextLabel& label, std::size_t shown);

    GUITools::GUITextTool* m_textTool;
    // Kept between changes: an animation naming only "text" aligns as the
    // layer's node did.
    std::string m_alignmentH;
    std::string m_alignmentV;
    float m_angle = 0.0f;
    bool m_storeTextInState = false;
    float m_typingTime = 0.0f;
    float m_typingProgress = 0.0f;

public:
    // The saved state: the frame's flags, then this kind's fields.
    void SaveState(SceneSubAnimationState& state) const override;
    void LoadState(const SceneSubAnimationState& state) override;
};

} // namespace SceneTools
