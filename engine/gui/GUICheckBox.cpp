/*
 * Extends the button with a checked flag that each click flips and with a state number shifted by
 * three while checked; the constructor swaps in the check-box sound groups.
 */
#include "engine/gui/GUICheckBox.h"

namespace ZephraEngine
{

GUICheckBox::GUICheckBox(GUISoundGroupManager* sounds, Camera* guiCamera, GUIWindow* parent,
                         const Vector2& position, const Vector2& size, const Model* model,
                         const ShaderDescriptor* description)
    : GUIButton(sounds, guiCamera, parent, position, size, model, description)
{
    m_selectSound = "gui_default_check_box_select";
    m_clickSound = "gui_default_check_box_click";
}

bool GUICheckBox::Update(const std::vector<Vector2>& points, bool held, bool hit)
{
    const bool took = GUIButton::Update(points, held, hit);
    // Only a frame that the base update took and that ended in a click flips the flag.
    if (took && m_clicked)
        m_checked = !m_checked;
    return took;
}

std::int32_t GUICheckBox::GetState() const
{
    if (!IsEnabled())
        return m_checked ? 7 : 6;
    const std::int32_t state = GUIButton::GetState();
    // Example: checked and hovered gives 1 + 3 = 4.
    return m_checked ? state + 3 : state;
}

} // namespace ZephraEngine
