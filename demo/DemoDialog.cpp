/*
 * Builds a modal settings dialog from the GUI manager's controls, skinned with frame strips
 * generated in code, then polls it and tears it down. CreateDemoDialog makes one strip per control
 * kind, creates the controls under one panel and registers all of them as modal. PollDemoDialog
 * runs once a frame and reports through the message log. DestroyDemoDialog removes the controls
 * and releases the strips. The DemoDialog struct carries the shared state: the control pointers,
 * the textures to release, and the last slider tick seen.
 */
#include "demo/DemoDialog.h"

#include <cstdint>
#include <memory>

#include "engine/core/MessageManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/resources/Image.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/TextureManager.h"

using namespace ZephraEngine;

namespace QuillmoraDemo
{

namespace
{

// A row of flat 16 x 16 frames, one per colour (0xRRGGBB).
std::unique_ptr<Image> FlatFrames(const std::vector<std::uint32_t>& colours)
{
    // Frames sit side by side in a single row: four colours give a 64 x 16 image, and column 37
    // falls in frame 37 / 16 = 2, at offset 5 within it.
    constexpr std::uint32_t kCell = 16;
    auto image = std::make_unique<Image>();
    const auto count = static_cast<std::uint32_t>(colours.size());
    image->Create(kCell * count, kCell, 32, true);
    for (std::uint32_t row = 0; row < kCell; ++row)
    {
        // Each pixel is four bytes, and the pointer advances by 4 per column; byte 0 takes the red
        // channel of the 0xRRGGBB colour.
        std::uint8_t* pixel = image->GetRow(row);
        for (std::uint32_t column = 0; column < kCell * count; ++column, pixel += 4)
        {
            const std::uint32_t colour = colours[column / kCell];
            // A darker rim makes the control's edge visible.
            const bool rim =
                row == 0 || row == kCell - 1 || column % kCell == 0 || column % kCell == kCell - 1;
            // Halving every channel darkens the one-pixel border, so 0x4A80E0 becomes 0x254070 on
            // the rim.
            const std::uint32_t shade = rim ? 2 : 1;
            pixel[0] = static_cast<std::uint8_t>(((colour >> 16) & 0xFF) / shade);
            pixel[1] = static_cast<std::uint8_t>(((colour >> 8) & 0xFF) / shade);
            pixel[2] = static_cast<std::uint8_t>((colour & 0xFF) / shade);
            pixel[3] = 0xFF;
        }
    }
    return image;
}

ShaderDescriptor Frames(TextureManager& textures, DemoDialog& dialog, const std::string& name,
                        const std::vector<std::uint32_t>& colours)
{
    // The texture is kept in dialog.pictures so DestroyDemoDialog can release it; the descriptor
    // refers to it only by name.
    dialog.pictures.push_back(textures.CreateTexture(FlatFrames(colours), name, false, false));
    ShaderDescriptor description;
    const auto count = static_cast<std::uint16_t>(colours.size());
    // The net has count frames across one row, which matches the strip that FlatFrames lays out;
    // filtering is off, so stretched frames keep their hard rims.
    description.AddNetTexture(count, 1, name, count, 0.0f, false, true);
    description.SetFiltered(false);
    return description;
}

void Log(const std::wstring& text)
{
    // Logging is skipped when no message manager exists.
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Write(text);
}

} // namespace

DemoDialog CreateDemoDialog(GUIManager& gui, TextureManager& textures, const std::string& fontName)
{
    DemoDialog dialog;
    // Normal, hover, pressed, disabled; the check box repeats them checked.
    const ShaderDescriptor button =
        Frames(textures, dialog, "demo_dialog_button", {0x3060B0, 0x4A80E0, 0x203C70, 0x707070});
    const ShaderDescriptor check =
        Frames(textures, dialog, "demo_dialog_check",
               {0x803030, 0xB04848, 0x501818, 0x308030, 0x48B048, 0x185018, 0x606060, 0x808080});
    const ShaderDescriptor track =
        Frames(textures, dialog, "demo_dialog_track", {0x383838, 0x505050, 0x303030});
    const ShaderDescriptor thumb =
        Frames(textures, dialog, "demo_dialog_thumb", {0xD0B030, 0xF0D050, 0x907820, 0x707070});
    // The empty descriptor gives the panel no texture; its look comes only from the colour set
    // just below.
    const ShaderDescriptor plain;

    // A 400 x 300 panel at (312, 234) is centred in 1024 x 768: (1024 - 400) / 2 = 312 and (768 -
    // 300) / 2 = 234.
    dialog.panel = gui.CreateGUIWindow({312, 234}, {400, 300}, nullptr, &plain, nullptr);
    dialog.panel->SetColor(Color{0.18f, 0.2f, 0.26f, 0.95f});

    dialog.title = gui.CreateGUITextLabel({20, 246}, {360, 40}, dialog.panel);
    dialog.title->SetFont(fontName, dialog.title->GetBaseStyle());
    dialog.title->SetAlignment(GUITextLabel::kAlignCenterH | GUITextLabel::kAlignCenterV);
    dialog.title->SetInscribable(true);
    dialog.title->SetText(L"Quillmora settings");

    dialog.name = gui.CreateGUIEditBox({20, 190}, {360, 36}, nullptr, nullptr, dialog.panel);
    dialog.name->SetFont(fontName, dialog.name->GetBaseStyle());
    dialog.name->SetFontHeight(28);
    dialog.name->SetMaxVisibleTextLength(340);
    dialog.name->SetMaxCount(33);

    dialog.check = gui.CreateGUICheckBox({20, 136}, {32, 32}, nullptr, &check);
    dialog.check->SetParent(dialog.panel);

    dialog.slider = gui.CreateGUISlider({80, 142}, {300, 20}, nullptr, &track);
    dialog.slider->SetParent(dialog.panel);
    // The thumb is created as a child of the slider, not of the panel. Its maximum of 280 is the
    // track's width of 300 less the thumb's width of 20.
    dialog.toddler = gui.CreateGUIButton({0, 0}, {20, 20}, nullptr, &thumb, dialog.slider);
    dialog.slider->SetToddler(dialog.toddler);
    dialog.slider->SetToddlerMaximum({280, 0});
    dialog.slider->SetTickCount(11);

    dialog.ok = gui.CreateGUIButton({20, 20}, {160, 48}, nullptr, &button, dialog.panel);
    dialog.cancel = gui.CreateGUIButton({220, 20}, {160, 48}, nullptr, &button, dialog.panel);

    // Quads made from a description start with transparent black vertices.
    for (GUIWindow* quad :
         {static_cast<GUIWindow*>(dialog.check), static_cast<GUIWindow*>(dialog.slider),
          static_cast<GUIWindow*>(dialog.toddler), static_cast<GUIWindow*>(dialog.ok),
          static_cast<GUIWindow*>(dialog.cancel)})
        quad->SetColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
    GUIWindow* const controls[] = {dialog.panel,  dialog.title,   dialog.name, dialog.check,
                                   dialog.slider, dialog.toddler, dialog.ok,   dialog.cancel};
    for (GUIWindow* control : controls)
        gui.AddModal(control);
    // The struct is returned by value but only points at the controls; the GUI manager's pools
    // hold them until DestroyDemoDialog.
    return dialog;
}

bool PollDemoDialog(DemoDialog& dialog)
{
    // A dialog that was never created, or is already hidden, reports nothing, so the caller can
    // keep polling after it closes.
    if (dialog.panel == nullptr || !dialog.panel->IsOwnVisible())
        return false;
    if (dialog.check->IsClicked())
        Log(dialog.check->IsChecked() ? L"Demo dialog: checked" : L"Demo dialog: unchecked");
    // lastTick starts at 0, so the first poll logs only if the slider is already off tick 0.
    if (dialog.slider->GetTick() != dialog.lastTick)
    {
        dialog.lastTick = dialog.slider->GetTick();
        Log(L"Demo dialog: slider at " + std::to_wstring(dialog.lastTick));
    }
    if (!dialog.ok->IsClicked() && !dialog.cancel->IsClicked())
        return false;
    // If both buttons were clicked in the same frame, OK wins.
    Log((dialog.ok->IsClicked() ? L"Demo dialog: OK, name '" : L"Demo dialog: cancelled, name '") +
        dialog.name->GetEditText() + L"'");
    // Hiding the panel makes every later poll return false at the top, so true is reported once
    // per close.
    dialog.panel->SetVisible(false);
    return true;
}

void DestroyDemoDialog(GUIManager& gui, TextureManager& textures, DemoDialog& dialog)
{
    gui.DestroyGUITextLabel(dialog.title);
    gui.DestroyGUIEditBox(dialog.name);
    // The lambda accepts any pool that has Remove. A control its pool does not hold is neither
    // taken off the modal list nor deleted.
    auto destroy = [&gui](auto& pool, auto* control)
    {
        if (pool.Remove(control))
        {
            gui.RemoveModal(control);
            delete control;
        }
    };
    // The panel goes last, after the controls placed on it.
    destroy(gui.GetSliders(), dialog.slider);
    destroy(gui.GetCheckBoxes(), dialog.check);
    destroy(gui.GetButtons(), dialog.toddler);
    destroy(gui.GetButtons(), dialog.ok);
    destroy(gui.GetButtons(), dialog.cancel);
    destroy(gui.GetWindows(), dialog.panel);
    for (Texture2D* picture : dialog.pictures)
        textures.ReleaseTexture(picture);
    // Resetting the struct nulls every pointer and empties the picture list, so a later
    // PollDemoDialog returns false at once.
    dialog = DemoDialog{};
}

} // namespace QuillmoraDemo
