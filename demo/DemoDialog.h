#pragma once

// A small modal dialog built from the GUI controls: a title, an edit box, a
// check box, a slider and two buttons, drawn from flat pictures made in
// code. The GUI manager runs it; the demo polls it once a frame.

#include <cstdint>
#include <string>
#include <vector>

namespace ZephraEngine
{
class GUIButton;
class GUICheckBox;
class GUIEditBox;
class GUIManager;
class GUISlider;
class GUITextLabel;
class GUIWindow;
class Texture2D;
class TextureManager;
} // namespace ZephraEngine

namespace QuillmoraDemo
{

struct DemoDialog
{
    ZephraEngine::GUIWindow* panel = nullptr;
    ZephraEngine::GUITextLabel* title = nullptr;
    ZephraEngine::GUIEditBox* name = nullptr;
    ZephraEngine::GUICheckBox* check = nullptr;
    ZephraEngine::GUISlider* slider = nullptr;
    ZephraEngine::GUIButton* toddler = nullptr;
    ZephraEngine::GUIButton* ok = nullptr;
    ZephraEngine::GUIButton* cancel = nullptr;
    std::vector<ZephraEngine::Texture2D*> pictures;
    std::uint32_t lastTick = 0;
};

// Centred in a 1024 x 768 virtual screen; every control is modal. Text uses
// the font registered under fontName (none: the labels stay empty).
DemoDialog CreateDemoDialog(ZephraEngine::GUIManager& gui, ZephraEngine::TextureManager& textures,
                            const std::string& fontName);
// Logs what the player did this frame; true once OK or Cancel was clicked,
// which hides the dialog.
bool PollDemoDialog(DemoDialog& dialog);
// Takes every control out of its pool and the modal list, and releases the
// pictures.
void DestroyDemoDialog(ZephraEngine::GUIManager& gui, ZephraEngine::TextureManager& textures,
                       DemoDialog& dialog);

} // namespace QuillmoraDemo
