/*
 * Builds the demo's paragraph label. The one function creates a GUITextLabel with no parent, sets
 * the named font in the label's base style, turns on wrapping and centring on both axes, and gives
 * it text in which one braced run has its own colour.
 */
#include "demo/DemoText.h"

#include "engine/gui/GUITextLabel.h"

using namespace ZephraEngine;

namespace QuillmoraDemo
{

std::unique_ptr<GUITextLabel> MakeDemoParagraph(GUIFontManager& fonts, const std::string& fontName,
                                                Camera* guiCamera, const Vector2& position,
                                                const Vector2& size)
{
    auto label = std::make_unique<GUITextLabel>(&fonts, nullptr, guiCamera, nullptr, position, size,
                                                nullptr, nullptr);
    label->SetFont(fontName, label->GetBaseStyle());
    label->SetMultilined(true);
    label->SetAlignment(GUITextLabel::kAlignCenterH | GUITextLabel::kAlignCenterV);
    // The markup's first braced group sets the colour for the second braced group only, and the
    // text around it keeps the base style.
    label->SetText(L"Behind the mill the old lane bends towards the river, where "
                   L"{rule color(1 0.8 0.2 1)}{a brass key waits under the third stone}"
                   L" for whoever reads the signs along the way.");
    return label;
}

} // namespace QuillmoraDemo
