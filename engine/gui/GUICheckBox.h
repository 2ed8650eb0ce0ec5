#pragma once

// A button that flips its checked flag on every click. States 0 to 2 are
// the button's, 3 to 5 the same checked, 6 and 7 disabled and checked
// disabled.

#include "engine/gui/GUIButton.h"

namespace ZephraEngine
{

class GUICheckBox : public GUIButton
{
public:
    GUICheckBox(GUISoundGroupManager* sounds, Camera* guiCamera, GUIWindow* parent,
                const Vector2& position, const Vector2& size, const Model* model,
                const ShaderDescriptor* description);

    bool Update(const std::vector<Vector2>& points, bool held, bool hit) override;
    std::int32_t GetState() const override;

    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }

private:
    bool m_checked = false;
};

} // namespace ZephraEngine
