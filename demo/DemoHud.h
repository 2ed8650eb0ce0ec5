#pragma once

// The in-game interface panel over the sample location: the panel's parts
// with the hint button, a hint rune ring on a clicked spot, a hint arrow,
// the comment strip, the dialog's phrases and the minigame banner. Keys: "U"
// slides the parts away and back, "K" turns the hint button into the skip
// button and back, a click on the location starts a rune ring there, "A"
// shows the next arrow, "C" a comment (a click cuts it short), "T" starts the
// dialog (a click shows the next phrase), "B" raises and lowers the banner.
// Below it the inventory bar, which rises with the cursor at the bottom
// edge and starts with a few demo-only items, so its arrows turn pages: "I"
// gives the next item (its pop-up, whose button lets it fly into a flashing
// slot), a click on a slot picks the item up, another puts it back. "S"
// opens the sample's shop search over the location, with the items list in
// the bar's place: a click on an object (or "F") sends it flying onto its
// entry, which pulses and is crossed out once its group is complete; the
// shop's door (or "S") leaves it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZephraEngine
{
class GUIWindow;
}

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
class ScenePlayer;
class SceneVariableManager;
} // namespace SceneTools

namespace VovizUrozez
{
class GroupManager;
class Item;
} // namespace VovizUrozez

namespace TheGame
{
class Dialog;
class GroupsDisplayList;
class HintArrowsManager;
class HoItemFly;
class Inventory;
class UI;
} // namespace TheGame

namespace QuillmoraDemo
{

class DemoHud
{
public:
    // Copies the panel's scene, pictures, clips and fonts from sampleFolder
    // into folder, and adds the demo's own items to the copied catalogue
    // and texts.
    static void InstallSample(const std::wstring& folder, const std::string& sampleFolder);
    // Registers the panel's fonts; the texts come from the installed sample.
    DemoHud();
    ~DemoHud();

    DemoHud(const DemoHud&) = delete;
    DemoHud& operator=(const DemoHud&) = delete;

    // After the GUI manager's step of the frame; keys says the keyboard is
    // the game's (the console is closed).
    void Update(bool keys);
    // Shows each part once: the panel's one step at frames 10 to 100, then
    // the bar and the search, each step once the last one has played out.
    void TourStep(std::uint64_t frame);
    bool IsTourOver() const { return m_tourStage >= kTourStages; }

private:
    static constexpr std::size_t kTourStages = 14;

    void TogglePanel();
    void ToggleButtonMode();
    void StartRune(float x, float y);
    void NextArrow();
    void ShowComment();
    void StartDialog();
    void ToggleBanner();
    void GiveItem();
    void ClosePopUp();
    void TurnPage(bool right);
    void PickUpItem();
    void PutItemBack();
    void ToggleSearch();
    // The first object still to find, or the one under a click.
    void FindNext();
    void FindClicked();
    void Find(VovizUrozez::Item& item);
    void UpdateSearch();
    // One step of the bar's and the search's part of the tour.
    void RunTourStage(std::size_t stage);
    bool IsTourStageDone(std::size_t stage) const;
    bool IsBarAtRest() const;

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

    std::unique_ptr<VovizUrozez::GroupManager> m_groups;
    ZephraEngine::GUIWindow* m_searchWindow = nullptr;
    std::unique_ptr<SceneTools::ScenePlayer> m_search;
    ZephraEngine::GUIWindow* m_listWindow = nullptr;
    // Made when the search opens, so the list slides in each time.
    std::unique_ptr<TheGame::GroupsDisplayList> m_list;
    std::vector<std::unique_ptr<TheGame::HoItemFly>> m_flies;

    std::size_t m_tourStage = 0;
    std::uint64_t m_tourStageFrames = 0;
    // The page before the tour turns it.
    std::int32_t m_tourPage = 0;
};

} // namespace QuillmoraDemo
