#pragma once

// The credits as text labels rising through a window, fading in at the bottom
// and out at the top. Texts come block by block from the text tool
// ("credits/block_NN/title", "credits/block_NN/text_NN"); a label is made
// only when the previous one has risen far enough, so credits of any length
// cost a handful of labels.

#include <cstdint>
#include <deque>
#include <string>

#include "engine/core/Vector2.h"

namespace ZephraEngine
{
class GUITextLabel;
class GUIWindow;
} // namespace ZephraEngine

namespace GUITools
{
class GUITextTool;
}

namespace GameFramework
{

class CreditsBuilder
{
public:
    struct Settings
    {
        // Virtual units per second upwards.
        float speed = 0.0f;
        // Start again from the first block once every label has left.
        bool loop = false;
        // After the last block show "credits/block_end/title", which stays.
        bool endTitle = false;
        // Below this height labels fade in.
        float fadeInHeight = 0.0f;
        // Fully opaque for this distance above the fade-in height.
        float visibleHeight = 0.0f;
        // Then fading out over this distance before removal.
        float fadeOutHeight = 0.0f;
        float lineSpacing = 0.0f;
        float titleSpacing = 0.0f;
        float blockGap = 0.0f;
        std::string titleFont;
        std::string lineFont;
    };

    // Makes the window in parent at position and the first label. Needs the
    // GUI manager and the timer manager; texts is not owned.
    CreditsBuilder(const Settings& settings, const GUITools::GUITextTool& texts,
                   const ZephraEngine::Vector2& position, ZephraEngine::GUIWindow* parent);
    // Removes every label and the window from the GUI.
    virtual ~CreditsBuilder();

    CreditsBuilder(const CreditsBuilder&) = delete;
    CreditsBuilder& operator=(const CreditsBuilder&) = delete;

    void Update();

    // The credits ended (no loop and no end title).
    bool IsDone() const { return m_done; }
    bool IsFinished() const { return m_finished; }
    ZephraEngine::GUIWindow* GetWindow() const { return m_window; }
    // Oldest first.
    const std::deque<ZephraEngine::GUITextLabel*>& GetLabels() const { return m_labels; }

    // "credits/block_NN/title", or with line >= 0 "credits/block_NN/text_NN".
    static std::string MakeKey(std::int32_t block, std::int32_t line = -1);

private:
    enum class LabelKind
    {
        Line,
        Title,
        EndTitle,
    };

    // Makes at most one label; false when there is nothing more.
    bool BuildLabels();
    float AlphaAt(float y) const;

    Settings m_settings;
    std::deque<ZephraEngine::GUITextLabel*> m_labels;
    ZephraEngine::GUIWindow* m_window = nullptr;
    const GUITools::GUITextTool* m_texts = nullptr;
    std::int32_t m_block = -1;
    std::uint32_t m_line = 0;
    float m_scrolled = 0.0f;
    float m_due = 0.0f;
    bool m_done = false;
    bool m_finished = false;
    bool m_endShown = false;
    ZephraEngine::GUITextLabel* m_endLabel = nullptr;
};

} // namespace GameFramework
