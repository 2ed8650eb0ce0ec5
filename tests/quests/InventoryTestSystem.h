#pragma once

// What the inventory suites run on: the scene suites' offscreen GUI system
// with the particle and sprite-group managers, a catalogue parsed from
// inventory.xml text, the item models, flat shaders for every picture the
// sample catalogue names, the trail's particle system, gameplay variables
// and a sound catalogue on the manual mixer holding the pick and put sounds.
// Doubles: a pop-up the test steers, a notifier that records, and a minimal
// derived inventory that adds items in the calling order the base expects.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "quests/GiveItemPopUpWindowBase.h"
#include "quests/InventoryBase.h"
#include "quests/InventoryNotifierBase.h"
#include "quests/InventorySlotBase.h"
#include "scenes/SceneVariableManager.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tools/XMLNode.h"

namespace ZephraEngine
{
class ParticleSystemManager;
class SpriteGroupManager;
} // namespace ZephraEngine

namespace GameTools
{
class SoundCatalogue;
}

namespace TestSupport
{

// 0xRRGGBB of the flat pictures.
constexpr std::uint32_t kBigColour = 0x20C040;
constexpr std::uint32_t kIconColour = 0xC04020;
constexpr std::uint32_t kTrailColour = 0xFFFFFF;

class FakePopUp : public VovizUrozez::GiveItemPopUpWindowBase
{
public:
    void Update() override {}
    void Show(bool open) override { shown = open; }
    void SetVisible(bool on) override { visible = on; }
    bool IsVisible() const override { return visible; }
    ZephraEngine::Vector2 GetPosition() const override { return position; }
    ZephraEngine::Vector2 GetItemPlacePosition() const override { return place; }
    ZephraEngine::GUIWindow* GetItemPlaceWindow() const override { return nullptr; }
    void AttachItemIcon(VovizUrozez::InventoryItem& item) override { attached.push_back(&item); }
    bool IsCloseRequested() const override { return closeRequested; }

    bool shown = false;
    bool visible = true;
    bool closeRequested = false;
    ZephraEngine::Vector2 position{100.0f, 50.0f};
    ZephraEngine::Vector2 place{30.0f, 40.0f};
    std::vector<VovizUrozez::InventoryItem*> attached;
};

class RecordingNotifier : public VovizUrozez::InventoryNotifierBase
{
public:
    void Notify(VovizUrozez::InventoryItemManager& item) override { told.push_back(&item); }

    std::vector<VovizUrozez::InventoryItemManager*> told;
};

// An empty window of 64 x 64 in the panel.
class TestSlot : public VovizUrozez::InventorySlotBase
{
public:
    explicit TestSlot(ZephraEngine::GUIWindow* panel);
    void SetItemManager(VovizUrozez::InventoryItemManager* item) override;
};

class TestInventory : public VovizUrozez::InventoryBase
{
public:
    TestInventory(GameTools::XMLNode<char>* document, GameTools::DataKeeper& keeper,
                  GameTools::SoundCatalogue* sounds, SceneTools::SceneVariableManager& variables,
                  float spacing, VovizUrozez::InventoryNotifierBase* notifier);

    // Unknown names abort as the game's inventory does.
    VovizUrozez::InventorySlotBase* AddItem(const std::string& name) override;
    void Update();
    VovizUrozez::InventoryItemManager& Entry(std::size_t index) const;
};

class InventoryTestSystem
{
public:
    InventoryTestSystem();
    ~InventoryTestSystem();

    InventoryTestSystem(const InventoryTestSystem&) = delete;
    InventoryTestSystem& operator=(const InventoryTestSystem&) = delete;

    bool Ok() const { return m_system.Ok(); }
    SceneTestSystem& System() { return m_system; }
    GameTools::DataKeeper& Keeper() { return m_system.Keeper(); }
    ScopedLog& Log() { return m_system.Log(); }
    SceneTools::SceneVariableManager& Variables() { return m_variables; }
    GameTools::SoundCatalogue& Sounds() { return *m_sounds; }
    ZephraEngine::ParticleSystemManager& Particles() { return *m_particles; }

    // Parses the text; the root stays until the next call.
    GameTools::XMLNode<char>& Catalogue(const std::string& xml);
    // The item node of that name in the sample catalogue.
    GameTools::XMLNode<char>& Node(const std::string& name);
    // The engine's frame: GUI, sprites, particles, sprite groups, models.
    void Frame(std::uint32_t milliseconds = 20);
    void Draw() { m_system.Draw(); }
    std::uint32_t At(float x, float y) { return m_system.At(x, y); }

private:
    SceneTestSystem m_system;
    std::unique_ptr<ZephraEngine::SpriteGroupManager> m_groups;
    std::unique_ptr<ZephraEngine::ParticleSystemManager> m_particles;
    SceneTools::SceneVariableManager m_variables;
    std::unique_ptr<GameTools::SoundCatalogue> m_sounds;
    std::unique_ptr<GameTools::XMLNode<char>> m_catalogue;
};

} // namespace TestSupport
