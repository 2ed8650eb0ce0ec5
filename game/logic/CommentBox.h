#pragma once

// One line of the heroine's comment in a strip across the screen: it fades
// in, stays for a time that grows with its length, and fades out; a click
// can cut it short.

#include <memory>
#include <string>

#include "game/ContentNames.h"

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

namespace TheGame
{

class CommentBox
{
public:
    static constexpr const char* kShader = Content::kCommentBox;
    static constexpr const char* kFont = Content::kCommentBoxFont;
    static constexpr float kSecondsPerCharacter = 0.05f;
    static constexpr float kFadeSpeed = 3.0f;
    static constexpr float kFadeOutSeconds = 0.3f;
    // Less than this left: a click no longer cuts the comment.
    static constexpr float kLastSkippableSecond = 1.0f;

    CommentBox(GameTools::DataKeeper& keeper, ZephraEngine::GUIWindow* container);
    virtual ~CommentBox();

    CommentBox(const CommentBox&) = delete;
    CommentBox& operator=(const CommentBox&) = delete;

    // Replaces whatever shows, from transparent.
    void Show(const std::wstring& text, float baseSeconds, bool clickable);
    void Update();

    float GetTimeLeft() const { return m_timeLeft; }
    float GetAlpha() const { return m_alpha; }
    bool IsClickable() const { return m_clickable; }
    GameTools::Sprite2D& GetBackground() const { return *m_background; }
    ZephraEngine::GUITextLabel& GetLabel() const { return *m_label; }

private:
    void ApplyAlpha();

    std::unique_ptr<GameTools::Sprite2D> m_background;
    ZephraEngine::GUITextLabel* m_label = nullptr;
    float m_timeLeft = 0.0f;
    float m_alpha = 0.0f;
    bool m_clickable = true;
};

} // namespace TheGame
