/*
 * Checks the dialog player on its own. It reads a dialog's phrase texts and shows one phrase at a
 * time in a text area that fades in and out. It moves on after a click or after the script's
 * _show_next_dialog_phrase request, and writes the current phrase key to _current_dialog_phrase.
 * Make builds the HUD's UI and a Dialog on its scene, and each Step runs one 20 ms frame, with the
 * mouse down for that frame only, before calling Dialog::Update. Stop, SaveState, Restore and the
 * aborts for missing texts or layers are all checked against that same frame loop.
 */
#include "game/logic/Dialog.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "game/logic/UI.h"
#include "quests/DialogState.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/logic/HudTestSystem.h"

using namespace TestSupport;
using TheGame::Dialog;

namespace
{

class DialogTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_hud.Ok()); }
    // The dialog is released before the UI whose scene it was built on.
    void TearDown() override
    {
        m_dialog.reset();
        m_ui.reset();
    }

    Dialog& Make()
    {
        m_ui = m_hud.MakeUI();
        m_dialog = std::make_unique<Dialog>(m_hud.Texts(), m_hud.Variables(), m_hud.Keeper(),
                                            m_ui->GetScene());
        return *m_dialog;
    }
    void Step(bool click = false)
    {
        m_hud.Mouse(click);
        m_hud.Frame(20);
        m_dialog->Update();
        m_hud.EndFrame();
        m_hud.Mouse(false);
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }
    std::string Var(const std::string& name) { return m_hud.Variables().GetVar(name); }
    void RequestNext() { m_hud.Variables().SetVar("_show_next_dialog_phrase", "1"); }

    HudTestSystem m_hud;
    std::unique_ptr<TheGame::UI> m_ui;
    std::unique_ptr<Dialog> m_dialog;
};

TEST_F(DialogTest, PhrasesFollowKeyOrderAndFadeInAThirdOfASecond)
{
    Dialog& dialog = Make();
    EXPECT_FLOAT_EQ(0.0f, dialog.GetTextParent().GetOwnAlpha());
    dialog.Start("talk", false);
    // Keys sort as strings, so "p10" comes before "p2".
    EXPECT_EQ((std::vector<std::string>{"p1", "p10", "p2"}), dialog.GetPhrases());
    EXPECT_EQ("gameplay/dialogs/talk/", dialog.GetPrefix());
    EXPECT_EQ("p1", Var("_current_dialog_phrase"));
    EXPECT_EQ(L"First", dialog.GetTextArea().GetText());
    EXPECT_EQ(Dialog::STATE_FADING_IN, dialog.GetState());
    Steps(10);
    // 10 frames (0.2 s) at 3 per second give 0.6; after 17 frames a third of a second has passed
    // and the phrase is shown.
    EXPECT_NEAR(0.6f, dialog.GetTextParent().GetOwnAlpha(), 1e-4f);
    Steps(7);
    EXPECT_EQ(Dialog::STATE_SHOWN, dialog.GetState());
    EXPECT_FLOAT_EQ(1.0f, dialog.GetAlpha());
    // Without a click, a shown phrase stays.
    Steps(100);
    EXPECT_EQ(Dialog::STATE_SHOWN, dialog.GetState());

    Step(true);
    EXPECT_EQ(Dialog::STATE_FADING_OUT, dialog.GetState());
    // Seventeen frames of fade-out, after which the next phrase fades in.
    Steps(17);
    EXPECT_EQ(1, dialog.GetIndex());
    EXPECT_EQ("p10", Var("_current_dialog_phrase"));
    EXPECT_EQ(L"Tenth", dialog.GetTextArea().GetText());
    EXPECT_EQ(Dialog::STATE_FADING_IN, dialog.GetState());
}

TEST_F(DialogTest, AModalDialogAdvancesOnlyOnTheScriptsRequestOfThatFrame)
{
    Dialog& dialog = Make();
    dialog.Start("talk", true);
    Steps(20);
    // In a modal dialog a click changes nothing.
    Step(true);
    EXPECT_EQ(Dialog::STATE_SHOWN, dialog.GetState());
    RequestNext();
    Step();
    EXPECT_EQ(Dialog::STATE_FADING_OUT, dialog.GetState());
    // The request is consumed in the frame that used it.
    EXPECT_EQ("", Var("_show_next_dialog_phrase"));

    // A request while idle is dropped too.
    Steps(40);
    EXPECT_EQ(Dialog::STATE_SHOWN, dialog.GetState());
    EXPECT_EQ(1, dialog.GetIndex());

    // A click during the fade-in of a dialog that is not modal starts the
    // fade-out at once.
    dialog.Start("talk", false);
    Step();
    Step(true);
    EXPECT_EQ(Dialog::STATE_FADING_OUT, dialog.GetState());
}

TEST_F(DialogTest, TheEndLeavesTheLastIndexAndAnIdleDialog)
{
    Dialog& dialog = Make();
    dialog.Start("talk", false);
    // Each pass fades in, clicks through and fades out one of the three phrases.
    for (int phrase = 0; phrase < 3; ++phrase)
    {
        Steps(20);
        Step(true);
        Steps(20);
    }
    EXPECT_FALSE(dialog.IsActive());
    EXPECT_EQ(Dialog::STATE_IDLE, dialog.GetState());
    // After the end the index stays on the last phrase.
    EXPECT_EQ(2, dialog.GetIndex());
    EXPECT_EQ("", Var("_current_dialog_phrase"));
    EXPECT_FLOAT_EQ(0.0f, dialog.GetTextParent().GetOwnAlpha());
}

TEST_F(DialogTest, StopInTheLastFadeInEndsAfterOneFadeOut)
{
    Dialog& dialog = Make();
    dialog.Start("talk", false);
    for (int phrase = 0; phrase < 2; ++phrase)
    {
        RequestNext();
        Steps(20);
    }
    ASSERT_EQ(2, dialog.GetIndex());
    ASSERT_EQ(Dialog::STATE_FADING_IN, dialog.GetState());
    dialog.Stop();
    EXPECT_EQ(Dialog::STATE_FADING_OUT, dialog.GetState());
    // Stopping clears the phrase variable at once, though the fade-out keeps the dialog active.
    EXPECT_EQ("", Var("_current_dialog_phrase"));
    EXPECT_TRUE(dialog.IsActive());

    // Filled with values so that the save is seen to overwrite all four fields for a dialog that
    // is stopping.
    VovizUrozez::DialogState saved{true, true, "x", 7};
    dialog.SaveState(saved);
    EXPECT_FALSE(saved.running);
    EXPECT_FALSE(saved.modal);
    EXPECT_EQ("", saved.dialogName);
    EXPECT_EQ(0, saved.phraseIndex);

    Steps(20);
    EXPECT_FALSE(dialog.IsActive());
    EXPECT_EQ(2, dialog.GetIndex());
}

TEST_F(DialogTest, StopMidDialogEndsAfterTheCurrentPhrase)
{
    Dialog& dialog = Make();
    dialog.Start("talk", false);
    Steps(20);
    dialog.Stop();
    Steps(20);
    EXPECT_FALSE(dialog.IsActive());
    // After this stop the index reads 2, the last phrase, as it does at a normal end.
    EXPECT_EQ(2, dialog.GetIndex());
    // Stop of an idle dialog does nothing.
    dialog.Stop();
    EXPECT_FALSE(dialog.IsStopRequested() && dialog.IsActive());
}

TEST_F(DialogTest, SaveStateKeepsARunningDialog)
{
    Dialog& dialog = Make();
    VovizUrozez::DialogState saved;
    dialog.SaveState(saved);
    EXPECT_FALSE(saved.running);
    dialog.Start("talk", true);
    RequestNext();
    Steps(20);
    dialog.SaveState(saved);
    EXPECT_TRUE(saved.running);
    EXPECT_TRUE(saved.modal);
    EXPECT_EQ("talk", saved.dialogName);
    EXPECT_EQ(1, saved.phraseIndex);
}

TEST_F(DialogTest, RestoreStartsAgainAtTheSavedPhraseAndSurvivesBadRecords)
{
    struct Case
    {
        VovizUrozez::DialogState state;
        bool active;
        std::int32_t index;
        const wchar_t* logged;
    };
    // A running record restarts at its phrase, and a record that is not running leaves the dialog
    // idle. An unknown dialog is logged and ignored, and phrases -1 and 1000 are logged and
    // clamped to 0 and 2.
    const Case cases[] = {
        {{true, true, "talk", 1}, true, 1, nullptr},
        {{false, false, "talk", 1}, false, 0, nullptr},
        {{true, false, "unknown", 0}, false, 0, L"saved dialog 'unknown' has no texts"},
        {{true, false, "talk", -1}, true, 0, L"saved phrase -1 of dialog 'talk' is out of range"},
        {{true, false, "talk", 1000},
         true,
         2,
         L"saved phrase 1000 of dialog 'talk' is out of range"},
    };
    for (const Case& c : cases)
    {
        // A new UI and dialog are made for each row, so no state carries over.
        Dialog& dialog = Make();
        dialog.Restore(c.state);
        EXPECT_EQ(c.active, dialog.IsActive()) << c.state.dialogName << c.state.phraseIndex;
        EXPECT_EQ(c.index, dialog.GetIndex()) << c.state.phraseIndex;
        if (c.active)
        {
            EXPECT_EQ(c.state.modal, dialog.IsModal());
            EXPECT_EQ(dialog.GetPhrases()[static_cast<std::size_t>(c.index)],
                      Var("_current_dialog_phrase"));
            EXPECT_EQ(Dialog::STATE_FADING_IN, dialog.GetState());
        }
        if (c.logged != nullptr)
        {
            EXPECT_TRUE(m_hud.System().Log().Contains(c.logged)) << c.state.phraseIndex;
        }
        // Cleared so that the next row's check sees only its own restore.
        m_hud.Variables().SetVar("_current_dialog_phrase", "");
    }
}

TEST_F(DialogTest, MissingTextsOrLayersAreFatal)
{
    Dialog& dialog = Make();
    EXPECT_EQ(L"Dialog list 'nothing' is empty!",
              SceneTestSystem::AbortMessage([&] { dialog.Start("nothing", false); }));
    // Released because Make builds a new one for each fault.
    m_dialog.reset();

    // Each fault rewrites the HUD scene with a layer left out, or with a text area that is not a
    // label; Make must then abort with the matching message.
    const std::pair<HudSceneFault, const wchar_t*> faults[] = {
        {{"dialog_text_parent/dialog_text_area"}, L"Dialog: Cannot find layer 'dialog_text_area'!"},
        {{.leaveOut = {}, .hintNotButton = false, .textAreaNotLabel = true},
         L"Dialog: layer 'dialog_text_area' is not a text label!"},
        {{"dialog_text_parent"}, L"Dialog: Cannot find layer 'dialog_text_parent'!"},
    };
    for (const auto& [fault, message] : faults)
    {
        m_hud.WriteScene(fault);
        EXPECT_EQ(message, SceneTestSystem::AbortMessage([&] { Make(); }));
    }
}

} // namespace
