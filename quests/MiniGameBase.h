#pragma once

// The base of every puzzle minigame: what it was built from, its own GUI
// window under the minigame layer's window, its name and description, the
// completed/skipped/active flags and the cursor settings. Completion and
// kill are told to the hint system and to the scripts of every scene of the
// location, once each.

#include <memory>
#include <string>

#include "quests/MiniGameContext.h"

namespace SceneTools
{
class SceneLayer;
} // namespace SceneTools

namespace VovizUrozez
{

class MiniGameStateBase;

class MiniGameBase
{
public:
    // One game variable shared by every minigame: "yes" or "no".
    static constexpr const char* kAllowToCloseVariable = "_allow_to_close_mini_game";
    static constexpr const char* kCompletedVariablePrefix = "_mini_game_completed-";
    static constexpr const char* kCompleteFunctionPrefix = "ON_MINI_GAME_COMPLETE_";
    static constexpr const char* kKillFunctionPrefix = "ON_MINI_GAME_KILL_";
    static constexpr const wchar_t* kDefaultDescription = L"mini game description";

    // Needs the GUI manager, context.variables, context.node and
    // context.layerWindow; the rest may be null. Sets
    // "_allow_to_close_mini_game" to "yes".
    explicit MiniGameBase(const MiniGameContext& context);
    // Hands the own window back to the GUI manager when it still holds it.
    virtual ~MiniGameBase();

    MiniGameBase(const MiniGameBase&) = delete;
    MiniGameBase& operator=(const MiniGameBase&) = delete;

    // Once a frame; nothing in the base.
    virtual void Update(bool inputBlocked);
    // The own window's visible flag.
    virtual void Show(bool show);
    // The first call only: sets the flags, tells the hint system, calls
    // "ON_MINI_GAME_COMPLETE_<name>" in every scene of the group that has it
    // (group order), then SetActive(false).
    virtual void Complete(bool skipped);
    virtual bool IsCompleted() const;
    // The argument of the completing call.
    virtual bool WasSkipped() const;
    // The first call only: "ON_MINI_GAME_KILL_<name>" in every scene of the
    // group that has it. Flags and hint system are left alone.
    virtual void Kill();
    // Called instead of re-creating the minigame when "is_soft_reset" is
    // set; nothing in the base.
    virtual void SoftReset();
    virtual void SetAllowToClose(bool allow);
    // The variable reads exactly "yes".
    virtual bool IsAllowedToClose() const;
    // True: the minigame, not the game, chooses the cursor.
    virtual bool IsCursorOwner() const;
    virtual void SetCursorOwner(bool owner);
    virtual const std::string& GetCursorName() const;
    virtual bool IsCursorVisible() const;
    virtual void SetCursorVisible(bool visible);
    virtual void SetActive(bool active);
    // A new state of the minigame's own class; the base makes a
    // MiniGameStateBase.
    virtual std::unique_ptr<MiniGameStateBase> CreateState() const;
    // Active, completed and skipped into the state, and back.
    virtual void GetState(MiniGameStateBase& state) const;
    virtual void SetState(const MiniGameStateBase& state);

    const MiniGameContext& GetContext() const { return m_context; }
    ZephraEngine::GUIWindow* GetWindow() const { return m_window; }
    const std::string& GetName() const { return m_name; }
    const std::wstring& GetDescription() const { return m_description; }
    const std::string& GetCompletedVariableName() const { return m_completedVariable; }
    bool IsActive() const { return m_active; }
    bool IsSoftReset() const { return m_softReset; }

protected:
    // The location scene's layer at that path, with a sprite or with a GUI
    // window; a missing one ends the game naming it.
    SceneTools::SceneLayer& FindSpriteLayer(const std::string& path) const;
    SceneTools::SceneLayer& FindWindowLayer(const std::string& path) const;
    // A sound of the catalogue; nothing when the game was given none.
    void PlaySound(const std::string& name, bool fadeIn = false, float fadeTime = 0.0f) const;
    void SetCursorName(const std::string& name) { m_cursorName = name; }
    // For games whose reset is always the soft one, whatever the entry says.
    void SetSoftReset(bool softReset) { m_softReset = softReset; }

private:
    void CallInEveryScene(const std::string& function) const;

    MiniGameContext m_context;
    ZephraEngine::GUIWindow* m_window = nullptr;
    std::string m_name;
    std::wstring m_description;
    std::string m_completedVariable;
    std::string m_cursorName;
    bool m_cursorVisible = true;
    bool m_active = true;
    bool m_completed = false;
    bool m_skipped = false;
    bool m_cursorOwner = false;
    bool m_softReset = false;
    bool m_killPending = true;
};

} // namespace VovizUrozez
