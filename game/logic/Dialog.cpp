/*
 * Shows a named dialog phrase by phrase in the interface scene's text area, fading the text parent
 * window in and out through m_alpha. The constructor finds both layers and binds two scene
 * variables: one holds the key of the phrase now shown, and a script fills the other to ask for
 * the next phrase. Start lists the text keys under kPrefix plus the name and shows the first one.
 * Update, once a frame, steps through fading in, shown and fading out, and moves to the next
 * phrase after each fade-out until the list runs out or a Stop ends it. SaveState and Restore
 * carry the name, the modality and the phrase index across a save.
 */
#include "game/logic/Dialog.h"

#include <algorithm>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "quests/DialogState.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tools/GUITextTool.h"
#include "tools/Sprite2D.h"

using ZephraEngine::MessageManager;

namespace TheGame
{

namespace
{

// Thresholds with a small margin, so the fades end without the float alpha having to hit exactly 1
// or 0.
constexpr float kOpaque = 0.9999f;
constexpr float kGone = 0.0001f;

// Aborts when the scene has no layer of that name; when there are several, the first one found is
// used.
SceneTools::SceneLayer& FindFirst(SceneTools::ScenePlayer& scene, const char* name)
{
    std::vector<SceneTools::SceneLayer*> found;
    if (scene.GetLayers().FindLayersByName(name, found) == 0 || found.empty())
        MessageManager::instance->Abort(L"Dialog: Cannot find layer '" +
                                        ZephraEngine::NarrowToWide(name) + L"'!");
    return *found.front();
}

// Null for a layer without a sprite; the constructor turns that into an abort.
ZephraEngine::GUIWindow* WindowOf(const SceneTools::SceneLayer& layer)
{
    return layer.GetSprite() != nullptr ? layer.GetSprite()->GetControl() : nullptr;
}

void Log(const std::wstring& text, std::int32_t level)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Write(text, level);
}

} // namespace

Dialog::Dialog(GUITools::GUITextTool& textTool, SceneTools::SceneVariableManager& variables,
               GameTools::DataKeeper& /*keeper*/, SceneTools::ScenePlayer& scene)
    : m_textTool(textTool)
{
    // The cast yields null both for a missing window and for a window that is no text label, and
    // either case aborts.
    m_textArea =
        dynamic_cast<ZephraEngine::GUITextLabel*>(WindowOf(FindFirst(scene, kTextAreaLayer)));
    if (m_textArea == nullptr)
        MessageManager::instance->Abort(L"Dialog: layer 'dialog_text_area' is not a text label!");
    m_textParent = WindowOf(FindFirst(scene, kTextParentLayer));
    if (m_textParent == nullptr)
        MessageManager::instance->Abort(L"Dialog: Cannot find layer 'dialog_text_parent'!");
    // The dialog starts hidden; only Update raises the parent's alpha.
    m_textParent->SetAlpha(0.0f);
    // Pointers into the variable manager, made when missing; the manager must outlive the dialog.
    m_currentPhrase = &variables.GetOrCreateVar("_current_dialog_phrase");
    m_showNext = &variables.GetOrCreateVar("_show_next_dialog_phrase");
}

void Dialog::Start(const std::string& name, bool modal)
{
    m_name = name;
    m_modal = modal;
    m_active = true;
    m_stopRequested = false;
    m_alpha = 0.0f;
    // Example: the name intro gives the prefix gameplay/dialogs/intro/, and each phrase is a key
    // under it.
    m_prefix = kPrefix + name + "/";
    m_phrases.clear();
    m_index = 0;
    // A request left over from earlier is dropped, so the first phrase is not skipped at once.
    m_showNext->clear();
    m_textTool.GetKeysUnder(m_prefix, m_phrases);
    ShowPhrase();
    m_state = STATE_FADING_IN;
    if (m_phrases.empty())
        MessageManager::instance->Abort(L"Dialog list '" + ZephraEngine::NarrowToWide(name) +
                                        L"' is empty!");
}

void Dialog::Restore(const VovizUrozez::DialogState& state)
{
    if (!state.running)
        return;
    // The keys are checked here because Start would abort on an empty list.
    std::vector<std::string> keys;
    m_textTool.GetKeysUnder(kPrefix + state.dialogName + "/", keys);
    if (keys.empty())
    {
        Log(L"Dialog: saved dialog '" + ZephraEngine::NarrowToWide(state.dialogName) +
                L"' has no texts; not restored.",
            ZephraEngine::MESSAGE_ERROR);
        return;
    }
    Start(state.dialogName, state.modal);
    const std::int32_t last = static_cast<std::int32_t>(m_phrases.size()) - 1;
    // Example: with 5 phrases, a saved index 7 becomes 4 and a negative index becomes 0, each with
    // a warning.
    m_index = std::clamp(state.phraseIndex, 0, last);
    if (m_index != state.phraseIndex)
        Log(L"Dialog: saved phrase " + ZephraEngine::IntToWString(state.phraseIndex) +
                L" of dialog '" + ZephraEngine::NarrowToWide(state.dialogName) +
                L"' is out of range; phrase " + ZephraEngine::IntToWString(m_index) + L" shown.",
            ZephraEngine::MESSAGE_WARNING);
    // Start showed phrase 0; this replaces it with the restored phrase.
    ShowPhrase();
}

void Dialog::ShowPhrase()
{
    // An out-of-range index leaves the text area and the current-phrase variable as they were.
    if (m_index < 0 || static_cast<std::size_t>(m_index) >= m_phrases.size())
        return;
    const std::string& phrase = m_phrases[static_cast<std::size_t>(m_index)];
    // The text is looked up by prefix plus key, while the variable gets the bare key.
    m_textArea->SetText(m_textTool.GetText(m_prefix + phrase));
    *m_currentPhrase = phrase;
}

bool Dialog::AdvanceRequested() const
{
    // A script's request advances even a modal dialog; a click advances only a dialog that is not
    // modal.
    if (!m_showNext->empty())
        return true;
    const ZephraEngine::Controls* input = ZephraEngine::Controls::instance;
    return !m_modal && input != nullptr && input->IsKeyPressedOnce("MOUSE1");
}

void Dialog::Update()
{
    if (m_active)
    {
        const float frame = ZephraEngine::TimerManager::instance->GetFrameTime();
        switch (m_state)
        {
        case STATE_FADING_IN:
            m_alpha = std::clamp(m_alpha + kFadeSpeed * frame, 0.0f, 1.0f);
            if (m_alpha > kOpaque)
            {
                m_state = STATE_SHOWN;
                m_alpha = 1.0f;
            }
            // A request during the fade-in turns it into a fade-out from the alpha reached so far,
            // so a phrase can be skipped before it is fully shown.
            if (AdvanceRequested())
                m_state = STATE_FADING_OUT;
            break;
        case STATE_SHOWN:
            if (AdvanceRequested())
                m_state = STATE_FADING_OUT;
            break;
        case STATE_FADING_OUT:
            m_alpha = std::clamp(m_alpha - kFadeSpeed * frame, 0.0f, 1.0f);
            if (m_alpha < kGone)
            {
                // The next phrase is set only after the old one has faded out, so the text never
                // changes while it is visible.
                ++m_index;
                const std::int32_t count = static_cast<std::int32_t>(m_phrases.size());
                if (m_index < count && !m_stopRequested)
                {
                    ShowPhrase();
                    m_state = STATE_FADING_IN;
                }
                else
                {
                    m_state = STATE_IDLE;
                    // The index stays on the last phrase, whether the list ran out or a Stop cut
                    // it short.
                    m_index = count - 1;
                    m_active = false;
                    m_currentPhrase->clear();
                }
            }
            break;
        default:
            break;
        }
    }
    // Applied even when inactive, so the parent keeps the near-zero alpha the dialog ended at.
    m_textParent->SetAlpha(std::clamp(m_alpha, 0.0f, 1.0f));
    // A script's request counts for this frame only.
    m_showNext->clear();
}

void Dialog::Stop()
{
    if (!m_active)
        return;
    // An idle dialog stays idle; any other state fades out from its current alpha, and with
    // m_stopRequested set it ends instead of moving on.
    m_state = m_state == STATE_IDLE ? STATE_IDLE : STATE_FADING_OUT;
    m_stopRequested = true;
    m_currentPhrase->clear();
    m_showNext->clear();
}

void Dialog::SaveState(VovizUrozez::DialogState& state) const
{
    // A dialog that is stopped but still fading out is saved as not running, so it does not come
    // back on load.
    if (!m_active || m_stopRequested)
    {
        state = VovizUrozez::DialogState{};
        return;
    }
    state.running = true;
    state.modal = m_modal;
    state.dialogName = m_name;
    state.phraseIndex = m_index;
}

} // namespace TheGame
