#pragma once

// The strategy guide in the interface scene's "window_strategy". The scene's
// scripts open and close the window and switch between the chapter menu and
// the page view through game variables; this screen fills in the chapter
// titles, the page texts and the screenshot thumbnails, follows the chapter
// buttons and the page arrows, and shows a screenshot enlarged when its
// thumbnail is clicked. Any key closes the enlarged screenshot; Esc without
// one closes the window, as the scripts' Close does.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "framework/GameHandlerBase.h"
#include "game/shell/StrategyGuide.h"

namespace ZephraEngine
{
class GUIButton;
class GUITextLabel;
class GUIWindow;
} // namespace ZephraEngine

namespace GUITools
{
class GUITextTool;
}

namespace TheGame
{

class GUIGameCursor;
class GUIGameUI;

class GameHandlerGameStrategy : public GameFramework::GameHandlerBase
{
public:
    static constexpr const char* kGuideFile = "extras\\strategy_guide\\guide.xml";
    static constexpr const char* kScreensFolder = "extras\\strategy_guide\\screens\\";
    // Where a clicked screenshot is shown large, in the window.
    static constexpr ZephraEngine::Vector2 kEnlargedPosition{200.0f, 170.0f};
    static constexpr ZephraEngine::Vector2 kEnlargedSize{640.0f, 480.0f};

    // Reads the guide file when it is on disk; a malformed one aborts. The
    // guide's texts come from its own file, so the text tool is not kept.
    GameHandlerGameStrategy(GUITools::GUITextTool& texts, GUIGameCursor& cursor, GUIGameUI& ui);
    ~GameHandlerGameStrategy() override;

    GameHandlerGameStrategy(const GameHandlerGameStrategy&) = delete;
    GameHandlerGameStrategy& operator=(const GameHandlerGameStrategy&) = delete;

    void Update() override;

    const std::vector<StrategyGuideChapter>& GetChapters() const { return m_chapters; }
    std::size_t GetChapterIndex() const { return m_chapter; }
    std::size_t GetPageIndex() const { return m_page; }
    bool IsBound() const { return m_bound; }
    bool IsOpen() const { return m_open; }
    bool IsEnlarged() const { return m_enlarged; }
    const std::vector<ZephraEngine::GUIButton*>& GetChapterButtons() const { return m_buttons; }
    const std::vector<ZephraEngine::GUIWindow*>& GetIcons() const { return m_icons; }
    // The thumbnail shown in icon i, or null.
    ZephraEngine::GUIWindow* GetThumbnail(std::size_t icon) const;
    ZephraEngine::GUIWindow* GetEnlargedWindow() const { return m_enlargedWindow; }

private:
    struct Thumbnail
    {
        ZephraEngine::GUIWindow* window;
        // Its icon, and the picture it shows, kept with it: a missing
        // picture before it leaves its own icon hidden.
        std::size_t icon;
        std::string picture;
    };

    void Bind();
    void UpdateThumbnails();
    void TurnRight();
    void TurnLeft();
    void UpdateChapterButtons();
    void ShowPage();
    void DestroyThumbnails();
    void OpenEnlarged(const std::string& picture);
    void Close();
    void CloseEnlarged();
    void SetGameVar(const char* name, const std::string& value);

    GUIGameCursor& m_cursor;
    GUIGameUI& m_ui;
    bool m_bound = false;
    bool m_open = false;
    bool m_enlarged = false;
    std::vector<StrategyGuideChapter> m_chapters;
    // The first page prepared on opening is the second chapter's; the
    // scripts show the chapter menu first.
    std::size_t m_chapter = 1;
    std::size_t m_page = 0;
    std::vector<ZephraEngine::GUIButton*> m_buttons;
    std::vector<ZephraEngine::GUITextLabel*> m_titles;
    ZephraEngine::GUITextLabel* m_text = nullptr;
    ZephraEngine::GUITextLabel* m_textFull = nullptr;
    ZephraEngine::GUITextLabel* m_pageNumber = nullptr;
    std::vector<ZephraEngine::GUIWindow*> m_icons;
    ZephraEngine::GUIButton* m_arrowLeft = nullptr;
    ZephraEngine::GUIButton* m_arrowRight = nullptr;
    ZephraEngine::GUIButton* m_back = nullptr;
    ZephraEngine::GUIWindow* m_window = nullptr;
    std::vector<Thumbnail> m_thumbnails;
    ZephraEngine::GUIWindow* m_enlargedWindow = nullptr;
    std::string& m_isInWindow;
};

} // namespace TheGame
