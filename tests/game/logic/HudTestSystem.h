#pragma once

// What the interface panel suites run on: the inventory bar's offscreen
// system (scene player, fonts, items list pictures, sounds) plus the panel's
// scene and script, its pictures (the rune picture a net of four frames),
// fonts, texts and a 16 x 16 two-frame penalty clip with its alpha clip.

#include <memory>
#include <string>

#include "tests/game/logic/InventoryBarSystem.h"
#include "tests/support/logic/HudFiles.h"

namespace TheGame
{
class UI;
}

namespace VovizUrozez
{
class GroupManager;
}

namespace TestSupport
{

inline constexpr std::uint32_t kRuneFrames = 4;
// Flat pictures: the rune frames are grey 0x202020 times the frame plus one,
// the scene's layers 0x808080.
inline constexpr std::uint32_t kCommentColour = 0xA04040;
inline constexpr std::uint32_t kBannerColour = 0x4060C0;

class HudTestSystem
{
public:
    HudTestSystem();
    ~HudTestSystem();

    HudTestSystem(const HudTestSystem&) = delete;
    HudTestSystem& operator=(const HudTestSystem&) = delete;

    bool Ok() const { return m_bar.Ok(); }
    InventoryBarSystem& Bar() { return m_bar; }
    SceneTestSystem& System() { return m_bar.System(); }
    GameTools::DataKeeper& Keeper() { return m_bar.Keeper(); }
    SceneTools::SceneVariableManager& Variables() { return m_bar.Variables(); }
    GUITools::GUITextTool& Texts() { return *m_texts; }

    // Rewrites the interface scene.
    void WriteScene(const HudSceneFault& fault);
    // A panel over the scene, parented to the GUI root; groups may be null.
    std::unique_ptr<TheGame::UI> MakeUI(VovizUrozez::GroupManager* groups = nullptr);
    // A group manager of two groups of three items.
    VovizUrozez::GroupManager& Groups();

    void MoveTo(float x, float y) { m_bar.MoveTo(x, y); }
    void Mouse(bool down) { m_bar.Mouse(down); }
    void Frame(std::uint32_t milliseconds = 20) { m_bar.Frame(milliseconds); }
    // The clock moves by microseconds.
    void FrameMicro(std::uint64_t microseconds);
    void EndFrame() { m_bar.EndFrame(); }
    // A click of the next frame: down now, up after the frame.
    void Click(float x, float y);

private:
    InventoryBarSystem m_bar;
    std::unique_ptr<GUITools::GUITextTool> m_texts;
    std::unique_ptr<VovizUrozez::GroupManager> m_groups;
};

} // namespace TestSupport
