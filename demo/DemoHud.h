#pragma once

// The in-game interface panel over the sample location: the panel's parts
// with the hint button, a hint rune ring on a clicked spot, a hint arrow,
// the comment strip, the dialog's phrases and the minigame banner. Keys: "U"
// slides the parts away and back, "K" turns the hint button into the skip
// button and back, a click on the location starts a rune ring there, "A"
// shows the next arrow, "C" a comment (a click cuts it short), "T" starts the
// dialog (a click shows the next phrase), "B" raises and lowers the banner.
// Below it the inventory bar, which rises with the cursor at the bottom
// edge: "I" gives the next item (its pop-up, then its flight into a
// flashing slot), a click on a slot picks the item up, another puts it back.

#include <cstdint>
#include <memory>
#include <string>

namespace GameTools
{
class DataKeeper;
template <typename T>
class XMLNode;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class SceneVariableManager;
}

namespace TheGame
{
class Dialog;
class HintArrowsManager;
class Inventory;
class UI;
} // namespace TheGame

namespace QuillmoraDemo
{

class DemoHud
{
public:
    // Copies the panel's scene, pictures, clips and fonts from sampleFolder
    // into folder.
    static void InstallSample(const std::wstring& folder, const std::string& sampleFolder);
    // Registers the panel's fonts; the texts come from the installed sample.
    DemoHud();
    ~DemoHud();

    DemoHud(const DemoHud&) = delete;
    DemoHud& operator=(const DemoHud&) = delete;

    // After the GUI manager's step of the frame; keys says the keyboard is
    // the game's (the console is closed).
    void Update(bool keys);
    // Shows each part once, one step at frames 10 to 120.
    void TourStep(std::uint64_t frame);

private:
    void TogglePanel();
    void ToggleButtonMode();
    void StartRune(float x, float y);
    void NextArrow();
    void ShowComment();
    void StartDialog();
    void ToggleBanner();
    void GiveItem();

    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    std::unique_ptr<GUITools::GUITextTool> m_texts;
    std::unique_ptr<SceneTools::SceneVariableManager> m_variables;
    std::unique_ptr<TheGame::UI> m_ui;
    std::unique_ptr<TheGame::HintArrowsManager> m_arrows;
    std::unique_ptr<TheGame::Dialog> m_dialog;
    std::unique_ptr<GameTools::XMLNode<char>> m_items;
    std::unique_ptr<TheGame::Inventory> m_inventory;
    std::size_t m_nextItem = 0;
    std::size_t m_nextArrow = 0;
};

} // namespace QuillmoraDemo
