// The input as a saved dialog record and then frame events over fixed
// texts: the record is restored, then each byte starts, stops, clicks,
// writes the script's next request or saves. Saved data never ends the
// program: only a script's start of a dialog without texts may abort (it is
// never asked for here), nothing may escape, crash or hang, and the phrase
// index stays inside the list.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Error.h"
#include "engine/platform/Controls.h"
#include "fuzz/HeadlessGui.h"
#include "fuzz/PublishedSprites.h"
#include "game/logic/Dialog.h"
#include "quests/DialogState.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/SceneFiles.h"
#include "tests/support/SceneXml.h"
#include "tools/DataKeeper.h"
#include "tools/GUITextTool.h"

namespace
{

constexpr const char* kScene = "data\\ingame_ui\\ui.xml";
// Indexed by bits 2–3 of the first byte for the restored record; "talk" has three phrases, "solo"
// one, "missing" none and the empty name none, while Start below only ever picks from the first
// two.
const char* const kNames[] = {"talk", "solo", "missing", ""};

// MOUSE1 down for one frame when the fuzzer says so.
class FuzzControls : public ZephraEngine::Controls
{
public:
    // Sets or clears the one-frame MOUSE1 press in the base class's map.
    void Click(bool down) { m_pressedOnce["MOUSE1"] = down; }
};

struct Interface
{
    Interface()
    {
        files.Write("data\\texts\\texts.xml",
                    "<texts language=\"C.UTF-8\"><gameplay><dialogs>"
                    "<talk><p1 t=\"One\"/><p10 t=\"Ten\"/><p2 t=\"Two\"/></talk>"
                    "<solo><only t=\"Alone\"/></solo>"
                    "</dialogs></gameplay></texts>");
        files.Write(kScene,
                    TestSupport::SceneXml("ingame_ui")
                        .Layer("dialog_text_parent", {{"position", "10 10"}, {"size", "400 100"}})
                        .Layer("dialog_text_parent/dialog_text_area",
                               {{"type", "text_label"}, {"size", "380 80"}, {"text", "''"}})
                        .Text());
        texts = std::make_unique<GUITools::GUITextTool>();
        // The scene is given the text tool and variables, so both are made before it, and it is
        // played once for every run.
        scene = std::make_unique<SceneTools::ScenePlayer>(kScene, keeper, nullptr, texts.get(),
                                                          nullptr, &variables, nullptr, false);
        scene->Play();
    }

    TestSupport::HeadlessGui gui;
    TestSupport::PublishedSprites published;
    FuzzControls controls;
    TestSupport::SceneFiles files;
    GameTools::DataKeeper keeper;
    SceneTools::SceneVariableManager variables;
    std::unique_ptr<GUITools::GUITextTool> texts;
    std::unique_ptr<SceneTools::ScenePlayer> scene;
};

Interface& Shared()
{
    // Allocated and never deleted, so the interface is never torn down at exit and the same one
    // serves every run.
    static Interface* made = new Interface();
    return *made;
}

// Reads up to four bytes little-endian from at and moves at past them; a short tail fills only the
// low bytes, e.g. 01 02 gives 513, and FF FF FF FF gives -1.
std::int32_t ReadIndex(const std::uint8_t* data, std::size_t size, std::size_t& at)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4 && at < size; ++i, ++at)
        value |= static_cast<std::uint32_t>(data[at]) << (8 * i);
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Interface& shared = Shared();
    std::size_t at = 0;
    VovizUrozez::DialogState state;
    // First byte: bit 0 is running, bit 1 modal, bits 2–3 the name, e.g. 0x0D is running, not
    // modal, name index 3, the empty name.
    if (at < size)
    {
        state.running = (data[at] & 1) != 0;
        state.modal = (data[at] & 2) != 0;
        state.dialogName = kNames[(data[at] >> 2) % 4];
        ++at;
    }
    // The index is taken as read, negative or past the list included, so Restore must cope with
    // any value.
    state.phraseIndex = ReadIndex(data, size, at);

    TheGame::Dialog dialog(*shared.texts, shared.variables, shared.keeper, *shared.scene);
    dialog.Restore(state);
    // Each remaining byte is one frame's event, chosen by its value mod 6; 5 falls to default and
    // only advances time.
    for (; at < size; ++at)
    {
        const std::uint8_t event = data[at];
        // Released before every event so a click from case 2 lasts exactly one frame.
        shared.controls.Click(false);
        switch (event % 6)
        {
        case 0:
            // Bit 3 picks "talk" or "solo" and bit 7 is passed as the second argument.
            dialog.Start(kNames[(event >> 3) % 2], (event & 0x80) != 0);
            break;
        case 1:
            dialog.Stop();
            break;
        case 2:
            shared.controls.Click(true);
            break;
        case 3:
            shared.variables.SetVar("_show_next_dialog_phrase", "1");
            break;
        case 4:
        {
            VovizUrozez::DialogState saved;
            dialog.SaveState(saved);
            // A running record may only save an index inside the current phrase list.
            if (saved.running &&
                (saved.phraseIndex < 0 ||
                 static_cast<std::size_t>(saved.phraseIndex) >= dialog.GetPhrases().size()))
                std::abort();
            break;
        }
        default:
            break;
        }
        // The high nibble sets the step: 1 + 0..15 × 10 gives 1 to 151 ms, e.g. event 0x2A
        // advances 21 ms.
        shared.gui.Clock().AdvanceMilliseconds(1 + (event >> 4) * 10);
        ZephraEngine::TimerManager::instance->Update();
        dialog.Update();
        const auto count = static_cast<std::int32_t>(dialog.GetPhrases().size());
        // Checked after every frame, but only while the dialog has phrases.
        if (count > 0 && (dialog.GetIndex() < 0 || dialog.GetIndex() >= count))
            std::abort();
    }
    // Released so the next run starts with the button up.
    shared.controls.Click(false);
    return 0;
}
