#pragma once

// The banner that drops in from the screen edge while a puzzle minigame is
// active, with the minigame's description under a fixed title. The game
// logic writes, every frame, whether it shows and its text.

#include <memory>
#include <string>

#include "game/ContentNames.h"
#include "game/logic/BounceCurve.h"

namespace ZephraEngine
{
class GUITextLabel;
class GUIWindow;
} // namespace ZephraEngine

namespace GameTools
{
class DataKeeper;
class Sprite2D;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace TheGame
{

class MiniGameDescription
{
public:
    static constexpr const char* kShader = Content::kMiniGameDescriptionBack;
    static constexpr const char* kTitleKey = Content::kMiniGameDescriptionTitle;
    static constexpr float kOvershoot = 5.0f;
    static constexpr float kHiddenOffset = -100.0f;
    static constexpr float kSpeed = 4.0f;
    static constexpr float kLineSpacing = 0.7f;

    MiniGameDescription(GameTools::DataKeeper& keeper, const GUITools::GUITextTool& textTool,
                        ZephraEngine::GUIWindow* parent);
    // The background, the container, then both labels.
    virtual ~MiniGameDescription();

    MiniGameDescription(const MiniGameDescription&) = delete;
    MiniGameDescription& operator=(const MiniGameDescription&) = delete;

    void Update();

    void SetShown(bool shown) { m_shown = shown; }
    // Only a changed text is laid out again.
    void SetText(const std::wstring& text);

    bool IsShown() const { return m_shown; }
    float GetPosition() const { return m_position; }
    const BounceCurve& GetCurve() const { return m_curve; }
    ZephraEngine::GUIWindow& GetContainer() const { return *m_container; }
    GameTools::Sprite2D& GetBackground() const { return *m_background; }
    ZephraEngine::GUITextLabel& GetDescriptionLabel() const { return *m_descriptionLabel; }
    ZephraEngine::GUITextLabel& GetTitleLabel() const { return *m_titleLabel; }

private:
    ZephraEngine::GUIWindow* m_container = nullptr;
    std::unique_ptr<GameTools::Sprite2D> m_background;
    ZephraEngine::GUITextLabel* m_descriptionLabel = nullptr;
    ZephraEngine::GUITextLabel* m_titleLabel = nullptr;
    std::wstring m_text;
    float m_position = 1.0f;
    BounceCurve m_curve{kOvershoot, kHiddenOffset};
    bool m_shown = false;
};

} // namespace TheGame
