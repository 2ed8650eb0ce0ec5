#pragma once

// One sparkle over a layer of a location's scene: a short animation centred
// on the layer (shifted by its offset) that its group's scheduler restarts.
// It plays once and hides again.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "quests/QuestContentNames.h"

namespace GameTools
{
class DataKeeper;
class Sprite2D;
} // namespace GameTools

namespace SceneTools
{
class SceneLayer;
class ScenePlayer;
} // namespace SceneTools

namespace ZephraEngine
{
class GUIWindow;
}

namespace VovizUrozez
{

class GlintGroup;
class QuestItem;

class Glint
{
public:
    static constexpr const char* kShaderName = Content::kGlint;
    static constexpr float kSize = 64.0f;
    static constexpr std::int32_t kWindowLayer = 50;
    static constexpr float kFramesPerSecond = 10.0f;

    // The sprite goes under the scene's window, stopped, and is placed at
    // once. Nothing is owned but the sprite.
    Glint(const std::string& name, GlintGroup& group, GameTools::DataKeeper& keeper,
          SceneTools::ScenePlayer& scene, SceneTools::SceneLayer& layer,
          const ZephraEngine::Vector2& offset);
    virtual ~Glint();

    Glint(const Glint&) = delete;
    Glint& operator=(const Glint&) = delete;

    // Centred on the layer and shifted by the offset, in the scene window's
    // coordinates.
    void UpdatePosition();
    // Plays the animation once from its first frame.
    void Restart();
    // Tied to quests and every one of them solved.
    bool AreQuestsSolved() const;
    // The layer's control is effectively enabled.
    bool IsLayerEnabled() const;
    // What the scheduler may light: quests open, the layer enabled and its
    // sprite's window effectively visible.
    bool IsEligible() const;
    bool IsPlaying() const;
    void AddQuest(QuestItem& quest) { m_quests.push_back(&quest); }

    const std::string& GetName() const { return m_name; }
    GlintGroup& GetGroup() const { return *m_group; }
    GameTools::Sprite2D& GetSprite() const { return *m_sprite; }
    const std::vector<QuestItem*>& GetQuests() const { return m_quests; }
    SceneTools::ScenePlayer& GetScene() const { return *m_scene; }
    SceneTools::SceneLayer& GetLayer() const { return *m_layer; }
    const ZephraEngine::Vector2& GetOffset() const { return m_offset; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

private:
    // The layer's own control, else its sprite's.
    ZephraEngine::GUIWindow* LayerControl() const;
    // The layer sprite's window, else the layer's own control.
    ZephraEngine::GUIWindow* LayerSpriteWindow() const;

    std::string m_name;
    GlintGroup* m_group;
    std::unique_ptr<GameTools::Sprite2D> m_sprite;
    std::vector<QuestItem*> m_quests;
    SceneTools::ScenePlayer* m_scene;
    SceneTools::SceneLayer* m_layer;
    ZephraEngine::Vector2 m_offset;
    bool m_enabled = true;
};

} // namespace VovizUrozez
