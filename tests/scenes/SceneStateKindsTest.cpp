// The kinds' fields through a saved scene: saved from one player, restored
// into a new player of the same scene, saved again to the same bytes.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Vector2.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "scenes/SceneAnimation.h"
#include "scenes/SceneAnimationContainer.h"
#include "scenes/SceneFollowMouseSubAnimation.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/SceneMovementSubAnimation.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneState.h"
#include "scenes/SubAnimationTypeTable.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tests/support/SceneStateWriter.h"
#include "tools/Sprite2D.h"

using namespace SceneTools;
using namespace TestSupport;
using ZephraEngine::Vector2;

namespace
{

// Builds a movement element with a speed attribute and a points list holding one point element per
// string.
XmlElement Movement(const std::string& speed, const std::vector<std::string>& points)
{
    XmlElement movement{"movement", {{"speed", speed}}, {}, {}};
    XmlElement& list = movement.Add("points");
    for (const std::string& point : points)
        list.Add("point").text = point;
    return movement;
}

// A walker on a path, a fading lamp and an item that can be picked up.
SceneXml KindsScene(const std::string& speed = "10",
                    const std::vector<std::string>& points = {"0 0", "20 0", "20 20"})
{
    // The "room/item" path places item under room, which is the parent that
    // AnItemMidDragComesBackUnderTheDragWindow checks.
    SceneXml scene;
    scene.Layer("walker", {{"size", "4 4"}})
        .Layer("lamp", {{"size", "4 4"}})
        .Layer("room", {{"position", "100 50"}, {"size", "400 300"}})
        .Layer("room/item", {{"position", "10 20"}, {"size", "40 30"}})
        .AnimationElements("walk", {Movement(speed, points)})
        .Animation("dim", {{"fade", {{"time", "2"}, {"alpha_from", "1"}, {"alpha_to", "0"}}}})
        .Animation("pick", {{"follow_mouse", {{"state", "pick"}, {"offset", "5 -5"}}}});
    return scene;
}

class SceneStateKinds : public testing::Test
{
protected:
    // Every test fails at once if the test system did not start.
    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    std::unique_ptr<ScenePlayer> Load(const SceneXml& scene)
    {
        std::unique_ptr<ScenePlayer> player = m_system.Load(scene);
        player->Play();
        return player;
    }
    void Frame(ScenePlayer& player)
    {
        // Advances the test system by 20 before Update, then ends the frame so that frame messages
        // reset.
        m_system.Frame(20);
        player.Update();
        m_system.EndFrame();
    }
    bool SaveTo(const ScenePlayer& player, const std::wstring& path)
    {
        // CreateState shapes a tree for this player's layers, and SaveState fills it before it is
        // written.
        std::unique_ptr<SceneState> state = player.CreateState();
        player.SaveState(*state);
        return state->Save(path);
    }
    bool Restore(ScenePlayer& player, const std::wstring& path)
    {
        std::unique_ptr<SceneState> state = player.CreateState();
        // LoadState runs whether or not the read succeeded; the caller sees only the result of the
        // read.
        const bool read = state->Load(path);
        player.LoadState(*state);
        return read;
    }
    std::string Bytes(const std::string& name)
    {
        // Save and Load resolve relative paths in the GUI resources folder, so the bytes are read
        // from there.
        return m_system.Gui().Gui().Resources().Folder().ReadFile(name);
    }
    static SceneMovementSubAnimation& Walker(ScenePlayer& player)
    {
        // The cast assumes the walker's movement slot holds a SceneMovementSubAnimation.
        return static_cast<SceneMovementSubAnimation&>(
            *player.GetLayer("walker")->GetAnimation()->GetSlot(SUB_ANIMATION_MOVEMENT));
    }
    std::size_t Errors() { return m_system.Log().Log().GetFrameMessages().size(); }

    // Walking, dimming and carrying the item, a few frames in.
    std::unique_ptr<ScenePlayer> Busy()
    {
        std::unique_ptr<ScenePlayer> player = Load(KindsScene());
        // The mouse is moved before "pick" starts, so the carried item follows it during the seven
        // frames.
        m_system.MoveTo(300.0f, 200.0f);
        player->PlayAnimationOnLayer("walk", "walker");
        player->PlayAnimationOnLayer("dim", "lamp");
        player->PlayAnimationOnLayer("pick", "room/item");
        for (int i = 0; i < 7; ++i)
            Frame(*player);
        return player;
    }

    SceneTestSystem m_system;
};

TEST_F(SceneStateKinds, EveryKindsFieldsComeBack)
{
    std::unique_ptr<ScenePlayer> first = Busy();
    ASSERT_TRUE(SaveTo(*first, L"first.scf"));
    const ZephraEngine::AnimationControl& control = *Walker(*first).GetControl();
    // The clock is copied before first is destroyed, because the control reference dies with the
    // player.
    const float walkTime = control.time;
    first.reset();

    std::unique_ptr<ScenePlayer> second = Load(KindsScene());
    ASSERT_TRUE(Restore(*second, L"first.scf"));
    ASSERT_TRUE(SaveTo(*second, L"second.scf"));
    // Matching bytes show that the restore brought back every saved field.
    EXPECT_EQ(Bytes("first.scf"), Bytes("second.scf"));
    // The new control has one frame per point and the saved clock.
    ASSERT_NE(nullptr, Walker(*second).GetControl());
    // Three points give a three-frame control, and its time equals the saved clock.
    EXPECT_EQ(3u, Walker(*second).GetControl()->GetFrameCount());
    EXPECT_FLOAT_EQ(walkTime, Walker(*second).GetControl()->time);
    EXPECT_EQ(0u, Errors());
}

TEST_F(SceneStateKinds, ARunningMovementKeepsItsControl)
{
    ASSERT_TRUE(SaveTo(*Busy(), L"saved.scf"));
    // The same layers; this walk runs faster on other points.
    std::unique_ptr<ScenePlayer> player = Load(KindsScene("50", {"5 5", "6 6", "7 7"}));
    player->PlayAnimationOnLayer("walk", "walker");
    Frame(*player);
    const ZephraEngine::AnimationControl* control = Walker(*player).GetControl();
    const float speed = control->speed;
    ASSERT_TRUE(Restore(*player, L"saved.scf"));
    SceneMovementSubAnimation& walker = Walker(*player);
    // The running control object is kept, along with its own speed, while the movement's speed of
    // 10 and its points come from the file.
    EXPECT_EQ(control, walker.GetControl());
    EXPECT_EQ(speed, walker.GetControl()->speed);
    EXPECT_EQ(10.0f, walker.GetSpeed());
    ASSERT_EQ(3u, walker.GetPoints().size());
    EXPECT_EQ(20.0f, walker.GetPoints()[2].y);

    // A kept control of another frame count leaves the movement as it was.
    std::unique_ptr<ScenePlayer> four = Load(KindsScene("50", {"5 5", "6 6", "7 7", "8 8"}));
    four->PlayAnimationOnLayer("walk", "walker");
    Frame(*four);
    m_system.Log().Log().ClearFrameMessages();
    EXPECT_TRUE(Restore(*four, L"saved.scf"));
    EXPECT_EQ(1u, Errors());
    EXPECT_EQ(4u, Walker(*four).GetPoints().size());
    EXPECT_EQ(50.0f, Walker(*four).GetSpeed());
}

TEST_F(SceneStateKinds, AnItemMidDragComesBackUnderTheDragWindow)
{
    std::unique_ptr<ScenePlayer> first = Busy();
    const Vector2 carried = first->GetLayer("room/item")->GetSprite()->GetPosition();
    ASSERT_TRUE(SaveTo(*first, L"saved.scf"));
    first.reset();

    std::unique_ptr<ScenePlayer> second = Load(KindsScene());
    SceneLayer& item = *second->GetLayer("room/item");
    // Before the restore, item's control sits under room's control.
    ASSERT_EQ(second->GetLayer("room")->GetControl(), item.GetControl()->GetParent());
    ASSERT_TRUE(Restore(*second, L"saved.scf"));
    // After the restore, item hangs under the layers' top window at the position it had while
    // carried, and it is in picked mode.
    EXPECT_EQ(second->GetLayers().GetTopWindow(), item.GetControl()->GetParent());
    EXPECT_FLOAT_EQ(carried.x, item.GetSprite()->GetPosition().x);
    EXPECT_FLOAT_EQ(carried.y, item.GetSprite()->GetPosition().y);
    EXPECT_EQ(SceneFollowMouseSubAnimation::MODE_PICKED,
              static_cast<SceneFollowMouseSubAnimation&>(
                  *item.GetAnimation()->GetSlot(SUB_ANIMATION_FOLLOW_MOUSE))
                  .GetMode());
}

// A label that keeps its text, a video layer and a plain layer, just loaded.
SceneXml ThreeLayerScene(const std::string& store = "1")
{
    SceneXml scene;
    scene.Layer("label", {{"type", "text_label"}, {"store_text_in_state", store}, {"text", "'Hi'"}})
        .Layer("film", {{"video_file", "video\\clip.ogv"}})
        .Layer("walker");
    return scene;
}

TEST_F(SceneStateKinds, AFreshSceneWritesTheGoldenBytes)
{
    std::unique_ptr<ScenePlayer> player = m_system.Load(ThreeLayerScene());
    ASSERT_TRUE(SaveTo(*player, L"fresh.scf"));

    // Seven records per layer and the label's eighth: kinds no animation has
    // named are initial with default bodies; the window and the label kinds
    // were changed with the layer's own node.
    SceneStateWriter golden;
    golden.SceneName("scene").Layer("label");
    for (std::uint32_t typeId = 0; typeId < 6; ++typeId)
        golden.InitialRecord(typeId);
    // A label without typing has stopped playing at its change.
    golden.Head(6, 0, 1, 0, 0).Head(10, 0).TextBody(0.0f, 0.0f, 1, u"Hi");
    golden.Layer("film");
    for (std::uint32_t typeId = 0; typeId < 6; ++typeId)
        golden.InitialRecord(typeId, true);
    golden.Head(6, 0, 1, 0, 0).Layer("walker");
    for (std::uint32_t typeId = 0; typeId < 6; ++typeId)
        golden.InitialRecord(typeId);
    golden.Head(6, 0, 1, 0, 0).Timers({}).Variables({}).Sounds({}, {}).Tail(0.0f, 0);
    EXPECT_EQ(golden.File(), Bytes("fresh.scf"));
}

TEST_F(SceneStateKinds, AStoredTextComesBackWithItsSurrogatePair)
{
    const std::wstring text = L"a\U0001F600";
    // The label is saved once with storing on and once with it off.
    for (const char* store : {"1", "0"})
    {
        SCOPED_TRACE(store);
        std::unique_ptr<ScenePlayer> first = m_system.Load(ThreeLayerScene(store));
        auto& label =
            dynamic_cast<ZephraEngine::GUITextLabel&>(*first->GetLayer("label")->GetControl());
        label.SetText(text);
        ASSERT_TRUE(SaveTo(*first, L"label.scf"));
        first.reset();
        // n counts UTF-16 units: two for the emoji.
        const bool stored = std::string(store) == "1";
        // These bytes appear in the file only when store is "1".
        const std::string units = std::string("\3\0\0\0a\0\x3D\xD8\x00\xDE\0\0", 12);
        EXPECT_EQ(stored, Bytes("label.scf").find(units) != std::string::npos);

        std::unique_ptr<ScenePlayer> second = m_system.Load(ThreeLayerScene(store));
        ASSERT_TRUE(Restore(*second, L"label.scf"));
        // Without storing, the label shows the scene's 'Hi' again after the restore.
        EXPECT_EQ(stored ? text : std::wstring(L"Hi"), dynamic_cast<ZephraEngine::GUITextLabel&>(
                                                           *second->GetLayer("label")->GetControl())
                                                           .GetText());
    }
}

} // namespace
