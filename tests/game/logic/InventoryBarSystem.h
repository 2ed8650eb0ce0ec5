#pragma once

// What the inventory bar and hidden-object list suites run on: the quest
// inventory suites' offscreen system plus the bar's scene and script, the
// curve models (left and right pages of 536 units over 5 frames, a slide of
// 11 frames rising from -100 to 0), a 30-frame "map/scroll", a 4-frame slot
// flash and strokes, the list's trail, fonts, texts and a sound catalogue
// holding every sound the bar and the list play. Item 9's name is 400
// letters long.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/quests/InventoryTestSystem.h"
#include "tests/support/logic/InventoryBarFiles.h"

namespace GUITools
{
class GUITextTool;
}

namespace TheGame
{
class Inventory;
}

namespace TestSupport
{

inline constexpr std::uint32_t kScrollFrames = 30;
inline constexpr std::uint32_t kFlashFrames = 4;

class InventoryBarSystem
{
public:
    InventoryBarSystem();
    ~InventoryBarSystem();

    InventoryBarSystem(const InventoryBarSystem&) = delete;
    InventoryBarSystem& operator=(const InventoryBarSystem&) = delete;

    bool Ok() const { return m_base.Ok(); }
    InventoryTestSystem& Base() { return m_base; }
    SceneTestSystem& System() { return m_base.System(); }
    GameTools::DataKeeper& Keeper() { return m_base.Keeper(); }
    SceneTools::SceneVariableManager& Variables() { return m_base.Variables(); }
    GameTools::SoundCatalogue& Sounds() { return *m_sounds; }
    GUITools::GUITextTool& Texts() { return *m_texts; }
    GameTools::XMLNode<char>& Catalogue() { return *m_catalogue; }

    void Write(const std::string& relative, const std::string& text);
    // Rewrites the bar's scene.
    void WriteScene(const InventorySceneFault& fault);
    // A new bar over the catalogue, parented to the GUI root.
    std::unique_ptr<TheGame::Inventory> MakeInventory();
    // The order of the last start of the sound, 0 when it never started.
    std::uint64_t LastStart(const std::string& name);

    // The cursor, then one engine frame.
    void MoveTo(float x, float y) { System().MoveTo(x, y); }
    void Mouse(bool down) { System().Mouse(down); }
    // The engine's frame, shader animations included.
    void Frame(std::uint32_t milliseconds = 20);
    void EndFrame() { System().EndFrame(); }

private:
    InventoryTestSystem m_base;
    std::unique_ptr<GameTools::SoundCatalogue> m_sounds;
    std::unique_ptr<GUITools::GUITextTool> m_texts;
    GameTools::XMLNode<char>* m_catalogue = nullptr;
};

} // namespace TestSupport
