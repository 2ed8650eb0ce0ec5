#pragma once

// A character dialog shown phrase by phrase in a text area of the interface
// scene: the phrases are the texts under one key prefix, each fades in,
// waits for a click or a script's request, and fades out before the next.

#include <cstdint>
#include <string>
#include <vector>

namespace ZephraEngine
{
class GUITextLabel;
class GUIWindow;
} // namespace ZephraEngine

namespace GameTools
{
class DataKeeper;
}

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class ScenePlayer;
class SceneVariableManager;
} // namespace SceneTools

namespace VovizUrozez
{
struct DialogState;
}

namespace TheGame
{

class Dialog
{
public:
    enum State : std::int32_t
    {
        STATE_IDLE = 0,
        STATE_FADING_IN = 1,
        STATE_SHOWN = 2,
        STATE_FADING_OUT = 3,
    };
    static constexpr const char* kTextAreaLayer = "dialog_text_area";
    static constexpr const char* kTextParentLayer = "dialog_text_parent";
    static constexpr const char* kPrefix = "gameplay/dialogs/";
    static constexpr float kFadeSpeed = 3.0f;

    // Fatal without the text area (or when it is no text label) or the
    // text parent in the scene. Only the constructor reads the scene.
    Dialog(GUITools::GUITextTool& textTool, SceneTools::SceneVariableManager& variables,
           GameTools::DataKeeper& keeper, SceneTools::ScenePlayer& scene);
    virtual ~Dialog() = default;

    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Fatal when the name has no texts.
    void Start(const std::string& name, bool modal);
    void Stop();
    void Update();
    // The phrase at the index, when there is one.
    void ShowPhrase();
    bool IsActive() const { return m_active; }
    void SaveState(VovizUrozez::DialogState& state) const;
    // Starts a saved dialog again at its phrase. Saved data never ends the
    // program: a name without texts is logged and left idle, an index out
    // of range is brought into it with a warning.
    void Restore(const VovizUrozez::DialogState& state);

    std::int32_t GetState() const { return m_state; }
    std::int32_t GetIndex() const { return m_index; }
    bool IsModal() const { return m_modal; }
    bool IsStopRequested() const { return m_stopRequested; }
    float GetAlpha() const { return m_alpha; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetPrefix() const { return m_prefix; }
    const std::vector<std::string>& GetPhrases() const { return m_phrases; }
    ZephraEngine::GUITextLabel& GetTextArea() const { return *m_textArea; }
    ZephraEngine::GUIWindow& GetTextParent() const { return *m_textParent; }

private:
    // A script's request, or a click on a dialog that is not modal.
    bool AdvanceRequested() const;

    GUITools::GUITextTool& m_textTool;
    std::int32_t m_state = STATE_IDLE;
    std::int32_t m_index = 0;
    bool m_modal = false;
    std::string* m_currentPhrase = nullptr;
    std::string* m_showNext = nullptr;
    std::string m_name;
    std::string m_prefix;
    float m_alpha = 0.0f;
    bool m_active = false;
    bool m_stopRequested = false;
    std::vector<std::string> m_phrases;
    ZephraEngine::GUITextLabel* m_textArea = nullptr;
    ZephraEngine::GUIWindow* m_textParent = nullptr;
};

} // namespace TheGame
