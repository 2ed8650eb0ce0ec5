#pragma once

// The heads-up display of a started game: the interface scene (the left
// part with the diary button, the right part with the hint and skip
// buttons, the score pop-up layers) plus what the game draws itself: the
// items list, hint runes, the comment box, the minigame banner and the
// rapid-click penalty video. It reports button presses and shows what it is
// told; it speaks to the interface script through game variables.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/ContentNames.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class DataKeeper;
class SoundCatalogue;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class SceneLayer;
class ScenePlayer;
class SceneVariableManager;
} // namespace SceneTools

namespace VovizUrozez
{
class GroupManager;
}

namespace TheGame
{

class CommentBox;
class GroupsDisplayList;
class HintRune;
class MiniGameDescription;
class PopupItemsManager;
class RapidClickPenaltyVideo;

class UI
{
public:
    static constexpr const char* kSceneFile = Content::kInterfaceScene;
    static constexpr const char* kLeftPart = "left_part_parent";
    static constexpr const char* kRightPart = "right_part_parent";
    static constexpr const char* kDiaryButton = "left_part_parent/diary_ui_parent/book_selection";
    static constexpr const char* kHintButton =
        "right_part_parent/hint_skip_button_parent/hint_button_parent/hint_button";
    static constexpr const char* kSkipButton =
        "right_part_parent/hint_skip_button_parent/skip_button_parent/skip_button";
    static constexpr std::int32_t kContainerLayer = 10;
    static constexpr std::size_t kPopupLayers = 5;
    static constexpr float kSlideSpeed = 1.5f;
    static constexpr float kSlideDistance = 200.0f;
    static constexpr float kSmallestRuneRadius = 80.0f;

    // Fatal when a part, the diary button or a score layer is missing:
    // "UI ctor. can't find layer: <path>".
    UI(GameTools::DataKeeper& keeper, GUITools::GUITextTool& textTool,
       GameTools::SoundCatalogue* sounds, VovizUrozez::GroupManager* groups,
       ZephraEngine::GUIWindow* parent, SceneTools::SceneVariableManager& variables);
    virtual ~UI();

    UI(const UI&) = delete;
    UI& operator=(const UI&) = delete;

    // Runes hide while any of the three is set; the scene and the list use
    // paused alone.
    void Update(bool paused, bool diaryOpen, bool mapOpen);
    // Over a layer of the interface scene or over the items list.
    bool IsMouseOver() const;
    bool IsMouseOverItemsList() const;
    void SetItemsListShown(bool shown);
    // 0 hint button, 1 skip button; the same mode again does nothing.
    void SetButtonMode(std::int32_t mode);
    bool IsHintButtonPushed() const;
    bool IsSkipButtonPushed() const;
    void SetHintUsed(float value);
    void SetSkipUsed();
    // The ring runs on the given parent window, so it stays on the scene of
    // the hinted layer.
    HintRune& AddHintRune(const ZephraEngine::Vector2& point, float size,
                          ZephraEngine::GUIWindow* parent);
    void SetDiaryButtonEnabled(bool enabled);
    bool IsDiaryButtonClicked() const;

    SceneTools::ScenePlayer& GetScene() const { return *m_scene; }
    CommentBox& GetCommentBox() const { return *m_commentBox; }
    MiniGameDescription& GetDescription() const { return *m_description; }
    GroupsDisplayList* GetItemsList() const { return m_itemsList.get(); }
    RapidClickPenaltyVideo& GetPenaltyVideo() const { return *m_penaltyVideo; }
    PopupItemsManager& GetPopupItems() const { return *m_popupItems; }
    const std::vector<std::unique_ptr<HintRune>>& GetHintRunes() const { return m_hintRunes; }
    bool AreHintRunesEmpty() const { return m_hintRunes.empty(); }
    // The map button's command; empty when it was not clicked.
    const std::string& GetClickOnMap() const { return *m_clickOnMap; }
    const std::string& GetCursorName() const { return m_cursorName; }
    bool IsPenaltyVideoPlaying() const;

    bool AreButtonsEnabled() const { return m_buttonsEnabled; }
    void SetButtonsEnabled(bool enabled) { m_buttonsEnabled = enabled; }
    bool IsPanelShown() const { return m_panelShown; }
    void SetPanelShown(bool shown) { m_panelShown = shown; }
    float GetSkipChargeTime() const { return m_skipChargeTime; }
    void SetSkipChargeTime(float seconds) { m_skipChargeTime = seconds; }
    std::int32_t GetButtonMode() const { return m_buttonMode; }
    float GetSlide() const { return m_slide; }
    bool IsItemsListShowed() const { return m_itemsListShowed; }
    ZephraEngine::GUIWindow* GetLeftPart() const { return m_leftPart; }
    ZephraEngine::GUIWindow* GetRightPart() const { return m_rightPart; }
    ZephraEngine::GUIWindow* GetListContainer() const { return m_listContainer; }
    ZephraEngine::GUIWindow* GetRuneContainer() const { return m_runeContainer; }
    ZephraEngine::GUIWindow* GetCommentContainer() const { return m_commentContainer; }
    ZephraEngine::GUIWindow* GetVideoContainer() const { return m_videoContainer; }
    ZephraEngine::GUIWindow* GetLeftBlocker() const { return m_leftBlocker; }
    ZephraEngine::GUIWindow* GetRightBlocker() const { return m_rightBlocker; }

private:
    ZephraEngine::GUIWindow* PartWindow(const char* path) const;
    ZephraEngine::GUIWindow* MakeContainer(ZephraEngine::GUIWindow* parent, bool layered) const;
    // The bound button, else the one at path (fatal when missing).
    bool IsButtonPushed(const SceneTools::SceneLayer* button, const char* path) const;
    void UpdateRunes(bool hidden);
    void UpdatePenaltyVideo();
    void UpdateSlide();

    GameTools::DataKeeper& m_dataKeeper;
    SceneTools::SceneVariableManager& m_variables;
    std::unique_ptr<SceneTools::ScenePlayer> m_scene;
    ZephraEngine::GUIWindow* m_leftPart = nullptr;
    ZephraEngine::GUIWindow* m_rightPart = nullptr;
    // The scene's layers live as long as the scene.
    SceneTools::SceneLayer* m_diaryButton = nullptr;
    // Asked every frame; null when missing, so the look-up by path reports it
    // as it always did.
    const SceneTools::SceneLayer* m_hintButton = nullptr;
    const SceneTools::SceneLayer* m_skipButton = nullptr;
    // Where the scene file puts the parts; the slide offsets them.
    ZephraEngine::Vector2 m_leftPlace;
    ZephraEngine::Vector2 m_rightPlace;
    ZephraEngine::GUIWindow* m_listContainer = nullptr;
    ZephraEngine::GUIWindow* m_runeContainer = nullptr;
    ZephraEngine::GUIWindow* m_commentContainer = nullptr;
    ZephraEngine::GUIWindow* m_leftBlocker = nullptr;
    ZephraEngine::GUIWindow* m_rightBlocker = nullptr;
    ZephraEngine::GUIWindow* m_videoContainer = nullptr;
    std::unique_ptr<RapidClickPenaltyVideo> m_penaltyVideo;
    std::unique_ptr<CommentBox> m_commentBox;
    std::unique_ptr<MiniGameDescription> m_description;
    std::unique_ptr<GroupsDisplayList> m_itemsList;
    std::vector<std::unique_ptr<HintRune>> m_hintRunes;
    std::unique_ptr<PopupItemsManager> m_popupItems;
    std::string* m_clickOnMap = nullptr;
    bool m_buttonsEnabled = true;
    std::int32_t m_buttonMode = 2;
    float m_skipChargeTime = 0.0f;
    bool m_panelShown = true;
    float m_slide = 1.0f;
    bool m_itemsListShowed = false;
    std::string m_cursorName = "default";
};

} // namespace TheGame
