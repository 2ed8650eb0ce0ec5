/*
 * Drives a GUI text label from scene animation nodes. Change reads a node's attributes into the
 * label and into this object. Each Update turns the label about its centre and advances a typing
 * effect that reveals characters through their alpha. SaveState and LoadState carry the typing
 * clock and, when the layer asks for it, the text. Change and Update both find the label by
 * casting the sprite's control, so a control that is no label is never touched.
 */
#include "scenes/SceneTextLabelSubAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUITextLabel.h"
#include "scenes/ExpandTextVariables.h"
#include "scenes/ParseSceneValue.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneServices.h"
#include "scenes/SceneTextLabelSubAnimationState.h"
#include "tools/GUITextTool.h"
#include "tools/Sprite2D.h"

using ZephraEngine::GUITextLabel;

namespace SceneTools
{

namespace
{

// Angles within this of zero, of either sign, count as no rotation, and the custom transform is
// dropped.
constexpr float kAngleTolerance = 0.0001f;

// Found by substring, so "left right" is left.
std::uint32_t AlignmentFlags(const std::string& horizontal, const std::string& vertical)
{
    const auto has = [](const std::string& text, const char* word)
    { return text.find(word) != std::string::npos; };
    // Each axis takes the first word it finds in the order shown. A value matching none leaves
    // that axis's bits at 0; for example, "centre" does not contain "center" and adds nothing.
    std::uint32_t flags = 0;
    if (has(horizontal, "left"))
        flags = GUITextLabel::kAlignLeft;
    else if (has(horizontal, "right"))
        flags = GUITextLabel::kAlignRight;
    else if (has(horizontal, "center"))
        flags = GUITextLabel::kAlignCenterH;
    if (has(vertical, "top"))
        flags |= GUITextLabel::kAlignTop;
    else if (has(vertical, "bottom"))
        flags |= GUITextLabel::kAlignBottom;
    else if (has(vertical, "center"))
        flags |= GUITextLabel::kAlignCenterV;
    return flags;
}

// A 2D translation; z stays 0.
ZephraEngine::Matrix4 Translation(float x, float y)
{
    return ZephraEngine::Matrix4::Translation({x, y, 0.0f});
}

} // namespace

// Read once from the layer's node, not from each animation node. Any nonzero integer turns it on,
// and text that atoi cannot parse gives 0.
SceneTextLabelSubAnimation::SceneTextLabelSubAnimation(const SubAnimationContext& context)
    : SceneSubAnimation(context), m_textTool(context.textTool)
{
    if (const char* value = m_layer->GetNode().GetAttribute("store_text_in_state"))
        m_storeTextInState = std::atoi(value) != 0;
}

void SceneTextLabelSubAnimation::Change(GameTools::XMLNode<char>& node, float /*layerTime*/,
                                        float /*startTime*/, float /*startOffset*/)
{
    // Marks the animation playing and clears the previous playing flag; the typing branch below
    // then sets m_playing afresh.
    BeginChange();
    auto* label = dynamic_cast<GUITextLabel*>(m_sprite->GetControl());
    // Without a label nothing can be configured. Setting m_initial back makes SaveState skip this
    // kind's fields, as if it had never changed.
    if (label == nullptr)
    {
        m_initial = true;
        return;
    }
    // A variable manager must be set before Change, since it is dereferenced without a check.
    const SceneVariableManager& variables = *m_variables;

    // Runs on every change, even without alignment attributes, because the kept alignment strings
    // are reapplied.
    ApplyAlignment(node, *label);
    // The angle persists, and every later Update rotates by it.
    ReadSceneFloat(node, "angle", variables, m_angle);
    if (node.HasAttribute("font"))
    {
        std::string font;
        ReadSceneString(node, "font", variables, font);
        // The group is invalidated before any font, alignment or multilined change.
        label->InvalidateGroup();
        label->SetFont(font, label->GetBaseStyle());
    }
    if (node.HasAttribute("text_color"))
    {
        ZephraEngine::Color color;
        ReadSceneColor(node, "text_color", variables, color);
        label->SetTextColor(color, label->GetBaseStyle());
    }
    // A typing_time restarts the effect from zero progress and keeps the animation playing until
    // Update shows every character.
    if (node.HasAttribute("typing_time"))
    {
        m_typingProgress = 0.0f;
        ReadSceneFloat(node, "typing_time", variables, m_typingTime);
        m_playing = true;
    }
    else
    {
        // A typing effect cut short must not leave characters hidden.
        if (m_typingTime > 0.0f)
            ShowCharacters(*label, label->GetCharacters().size());
        m_typingTime = 0.0f;
        m_playing = false;
    }
    // These values start from the label's own, so an absent attribute, or one equal to the current
    // value, leaves the label as it is.
    bool multilined = label->IsMultilined();
    ReadSceneBool(node, "multilined", variables, multilined);
    if (multilined != label->IsMultilined())
    {
        label->InvalidateGroup();
        label->SetMultilined(multilined);
    }
    if (node.HasAttribute("line_spacing"))
    {
        float spacing = label->GetLineSpacing();
        ReadSceneFloat(node, "line_spacing", variables, spacing);
        label->SetLineSpacing(spacing);
    }
    bool inscribable = label->IsInscribable();
    ReadSceneBool(node, "inscribable_in_bounds", variables, inscribable);
    if (inscribable != label->IsInscribable())
        label->SetInscribable(inscribable);
    if (node.HasAttribute("intersymbol_factor"))
    {
        float factor = label->GetBaseStyle()->intersymbolFactor;
        ReadSceneFloat(node, "intersymbol_factor", variables, factor);
        label->SetIntersymbolFactor(factor);
    }
    std::string group;
    ReadSceneString(node, "inscribable_in_bounds_group", variables, group);
    // A non-empty group implies inscribable and turns it on even if inscribable_in_bounds was 0
    // above.
    if (!group.empty())
    {
        if (!label->IsInscribable())
            label->SetInscribable(true);
        label->SetInscribableGroup(group);
    }
    if (node.HasAttribute("font_size"))
    {
        float size = label->GetFontHeight();
        ReadSceneFloat(node, "font_size", variables, size);
        label->SetFontHeight(size);
    }
    if (node.HasAttribute("text"))
    {
        std::string value;
        ReadSceneString(node, "text", variables, value);
        label->SetText(ResolveText(value));
    }
}

void SceneTextLabelSubAnimation::Update(float /*layerTime*/)
{
    // Runs first, so completion reflects m_playing as the previous Update or Change left it.
    StepCompletion();
    auto* label = dynamic_cast<GUITextLabel*>(m_sprite->GetControl());
    if (label == nullptr)
        return;
    // Rotation is reapplied every frame because it is built from the label's current absolute
    // position.
    Rotate(*label);
    // Without a typing effect, Change left m_playing false, so there is nothing more to do.
    if (m_typingTime <= 0.0f)
        return;
    // Progress grows by the scene's frame step and is held at typingTime. For example, with
    // typing_time 2 and steps of 0.5, it reaches 2 on the fourth update.
    m_typingProgress = std::clamp(m_typingProgress + SceneFrameTime(), 0.0f, m_typingTime);
    // Characters must be parsed before they are counted.
    if (label->IsParsePending())
        label->ParseText();
    const std::size_t count = label->GetCharacters().size();
    // Truncates. With 10 characters and progress 0.5 of 2, this gives 2.5, so 2 show; all of them
    // show only once progress reaches typingTime.
    const auto shown =
        static_cast<std::size_t>(m_typingProgress / m_typingTime * static_cast<float>(count));
    ShowCharacters(*label, shown);
    // Playing ends on the update that shows the last character, and an empty label ends at once;
    // the next StepCompletion then sets complete.
    m_playing = shown != count;
}

std::wstring SceneTextLabelSubAnimation::ResolveText(const std::string& value) const
{
    std::wstring text;
    // The size check keeps a lone quote from counting as a literal, while two quotes give empty
    // text. Without a text tool, a key resolves to empty text before expansion.
    if (value.size() > 1 && value.front() == '\'' && value.back() == '\'')
        text = ZephraEngine::NarrowToWide(value.substr(1, value.size() - 2));
    else if (m_textTool != nullptr)
        text = m_textTool->GetText(value);
    return ExpandTextVariables(text, *m_variables);
}

void SceneTextLabelSubAnimation::ApplyAlignment(GameTools::XMLNode<char>& node, GUITextLabel& label)
{
    ReadSceneString(node, "alignment_h", *m_variables, m_alignmentH);
    ReadSceneString(node, "alignment_v", *m_variables, m_alignmentV);
    const std::uint32_t flags = AlignmentFlags(m_alignmentH, m_alignmentV);
    // Unchanged flags return early, which skips group invalidation and relayout.
    if (flags == label.GetAlignment())
        return;
    label.InvalidateGroup();
    label.SetAlignment(flags);
    label.UpdateLayout();
}

void SceneTextLabelSubAnimation::Rotate(GUITextLabel& label) const
{
    if (std::fabs(m_angle) <= kAngleTolerance)
    {
        if (label.HasCustomTransform())
            label.SetCustomTransform(false, label.GetCustomTransform());
        return;
    }
    // The transform composes Translation(position), Translation(half), the rotation and
    // Translation(-half), so the label turns about its centre and then sits at its absolute
    // position.
    const ZephraEngine::Vector2 position = label.GetAbsolutePosition();
    const ZephraEngine::Vector2 half = label.GetSize() * 0.5f;
    ZephraEngine::Matrix4 rotation;
    rotation.m[0] = std::cos(m_angle);
    rotation.m[1] = -std::sin(m_angle);
    rotation.m[4] = std::sin(m_angle);
    rotation.m[5] = std::cos(m_angle);
    using ZephraEngine::Matrix4;
    const Matrix4 aboutCentre = Matrix4::Multiply(
        Translation(half.x, half.y), Matrix4::Multiply(rotation, Translation(-half.x, -half.y)));
    label.SetCustomTransform(true,
                             Matrix4::Multiply(Translation(position.x, position.y), aboutCentre));
}

void SceneTextLabelSubAnimation::ShowCharacters(GUITextLabel& label, std::size_t shown)
{
    // Stale placements would lend their colours to the new characters.
    if (label.IsParsePending())
        label.ParseText();
    const auto& placements = label.GetPlacements();
    for (std::size_t i = 0; i < placements.size(); ++i)
    {
        // A shown count at or beyond the number of placements makes every character visible.
        const float alpha = i < shown ? 1.0f : 0.0f;
        // Only real changes, so a finished effect costs no new vertices.
        if (placements[i].color.a == alpha)
            continue;
        ZephraEngine::Color color = placements[i].color;
        color.a = alpha;
        label.SetCharacterColor(color, static_cast<std::uint32_t>(i));
    }
}

void SceneTextLabelSubAnimation::SaveState(SceneSubAnimationState& state) const
{
    SceneSubAnimation::SaveState(state);
    // The base stores the frame flags; an initial state carries nothing more, matching Write's use
    // of defaults.
    if (state.initial)
        return;
    // The state must be of the text-label kind for this cast.
    auto& saved = static_cast<SceneTextLabelSubAnimationState&>(state);
    saved.storeText = m_storeTextInState;
    // Cleared first, so a reused state holds no old text when storing is off.
    saved.text.clear();
    if (m_storeTextInState)
        if (const auto* label = dynamic_cast<const GUITextLabel*>(m_sprite->GetControl()))
            saved.text = label->GetText();
    saved.typingTime = m_typingTime;
    saved.typingProgress = m_typingProgress;
}

void SceneTextLabelSubAnimation::LoadState(const SceneSubAnimationState& state)
{
    SceneSubAnimation::LoadState(state);
    if (state.initial)
        return;
    const auto& saved = static_cast<const SceneTextLabelSubAnimationState&>(state);
    // The loaded flag replaces the layer's setting, and text is restored only if it was stored.
    m_storeTextInState = saved.storeText;
    if (m_storeTextInState)
        if (auto* label = dynamic_cast<GUITextLabel*>(m_sprite->GetControl()))
            label->SetText(saved.text);
    // With time and progress restored, the next Update resumes revealing from that point.
    m_typingTime = saved.typingTime;
    m_typingProgress = saved.typingProgress;
}

} // namespace SceneTools
