#include "scenes/SceneEditBoxSubAnimation.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/StringUtils.h"
#include "engine/gui/GUIEditBox.h"
#include "scenes/ParseSceneValue.h"
#include "tools/Sprite2D.h"

namespace SceneTools
{

namespace
{

// The box holds at most limit - 1 characters, so n allows n. The limit is a
// signed 32-bit count: it saturates there instead of wrapping to 0 or below,
// which would refuse every character.
std::int32_t CharacterLimit(std::uint32_t count)
{
    constexpr std::uint32_t kLargest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(count >= kLargest ? kLargest : count + 1);
}

} // namespace

SceneEditBoxSubAnimation::SceneEditBoxSubAnimation(const SubAnimationContext& context)
    : SceneTextLabelSubAnimation(context)
{
}

void SceneEditBoxSubAnimation::Change(GameTools::XMLNode<char>& node, float layerTime,
                                      float startTime, float startOffset)
{
    SceneTextLabelSubAnimation::Change(node, layerTime, startTime, startOffset);
    auto* box = dynamic_cast<ZephraEngine::GUIEditBox*>(m_sprite->GetControl());
    if (box == nullptr)
    {
        m_initial = true;
        return;
    }
    std::string cursor;
    ReadSceneString(node, "cursor", *m_variables, cursor);
    const std::wstring caret = ZephraEngine::NarrowToWide(cursor);
    if (!caret.empty())
        box->SetCaretCharacter(caret.front());
    if (node.HasAttribute("max_text_character_count"))
    {
        std::uint32_t count = 0;
        ReadSceneUInt(node, "max_text_character_count", *m_variables, count);
        box->SetMaxCount(CharacterLimit(count));
    }
    float width = box->GetMaxTextWidth();
    ReadSceneFloat(node, "max_text_length", *m_variables, width);
    box->SetMaxTextWidth(width);
    if (node.HasAttribute("max_visible_text_length"))
    {
        width = box->GetVisibleWidth();
        ReadSceneFloat(node, "max_visible_text_length", *m_variables, width);
        box->SetMaxVisibleTextLength(width);
    }
    // As written: the edited text takes no "%name%" reference.
    if (const char* text = node.GetAttribute("text"))
        box->SetText(ResolveText(text));
}

} // namespace SceneTools
