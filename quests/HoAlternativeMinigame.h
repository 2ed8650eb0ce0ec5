#pragma once

// A game played instead of a hidden-object search: each success earns the
// next item of the search's list. The location's game logic creates it when
// the alternative search starts, feeds it the items still to find, takes an
// item each time one is earned, asks it for hint areas and deletes it once
// it is finished. Every operation is empty or false here; the derived game
// implements them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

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
class SceneVariableManager;
}

namespace VovizUrozez
{

class HoAlternativeMinigameState;

class HoAlternativeMinigame
{
public:
    // An area a hint points at, in virtual-screen units; the hint shows at
    // its centre with half its diagonal as the radius.
    struct HintArea
    {
        float width = 0.0f;
        float height = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
    };

    // Nothing is owned; any may be null.
    HoAlternativeMinigame(GUITools::GUITextTool* textTool,
                          SceneTools::SceneVariableManager* variables,
                          GameTools::DataKeeper* gameData, GameTools::SoundCatalogue* sounds,
                          ZephraEngine::GUIWindow* parentWindow);
    virtual ~HoAlternativeMinigame();

    HoAlternativeMinigame(const HoAlternativeMinigame&) = delete;
    HoAlternativeMinigame& operator=(const HoAlternativeMinigame&) = delete;

    virtual void Update(bool inputBlocked);
    // The areas a hint should point at now; none means no hint.
    virtual void GetHintAreas(std::vector<HintArea>& areas);
    // The window a hint's rings ride on: over the whole game and under
    // whatever covers it. The parent window unless the game says otherwise.
    virtual ZephraEngine::GUIWindow* GetHintWindow() const;
    // The game has ended and may be deleted.
    virtual bool IsFinished();
    // The player has just earned an item.
    virtual bool IsItemEarned();
    // The earned item was taken; position is its place in the list.
    virtual void OnItemCollected(const ZephraEngine::Vector2& position);
    // The items of the search still to be found when the game starts.
    virtual void Start(std::int32_t itemCount);
    virtual void OnAllItemsCollected();
    // A new state of the game's own class; the base makes an empty one.
    virtual std::unique_ptr<HoAlternativeMinigameState> CreateState() const;
    virtual void GetState(HoAlternativeMinigameState& state) const;
    virtual void SetState(const HoAlternativeMinigameState& state);

    GUITools::GUITextTool* GetTextTool() const { return m_textTool; }
    SceneTools::SceneVariableManager* GetVariables() const { return m_variables; }
    GameTools::DataKeeper* GetGameData() const { return m_gameData; }
    GameTools::SoundCatalogue* GetSounds() const { return m_sounds; }
    ZephraEngine::GUIWindow* GetParentWindow() const { return m_parentWindow; }

    // The game logic shows this cursor while the game runs; the derived game
    // keeps it current.
    bool IsCursorVisible() const { return m_cursorVisible; }
    const std::string& GetCursorName() const { return m_cursorName; }

protected:
    void SetCursorVisible(bool visible) { m_cursorVisible = visible; }
    void SetCursorName(const std::string& name) { m_cursorName = name; }

private:
    GameTools::DataKeeper* m_gameData;
    GUITools::GUITextTool* m_textTool;
    SceneTools::SceneVariableManager* m_variables;
    GameTools::SoundCatalogue* m_sounds;
    ZephraEngine::GUIWindow* m_parentWindow;
    bool m_cursorVisible = true;
    std::string m_cursorName = "default";
};

} // namespace VovizUrozez
