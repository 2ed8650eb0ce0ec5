// The interface panel on the headless GUI, each against its plain part in
// the same run: (a) ten hint-rune rings (200 rune windows) against a loop
// computing the same matrices and alphas and setting them on the same
// windows, at most 1.3 times; (b) the panel's update (twelve idle list
// entries, three rings, a comment, the banner with an unchanged text)
// against its interface scene's update alone, at most 2 times.

#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/CheckRun.h"
#include "bench/support/RatioReporter.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "fuzz/HeadlessGui.h"
#include "fuzz/PublishedSprites.h"
#include "game/logic/CommentBox.h"
#include "game/logic/HintRune.h"
#include "game/logic/MiniGameDescription.h"
#include "game/logic/UI.h"
#include "quests/GroupManager.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/HiddenObjectXml.h"
#include "tests/support/SceneFiles.h"
#include "tests/support/logic/HudFiles.h"
#include "tools/DataKeeper.h"
#include "tools/GUITextTool.h"
#include "tools/Sprite2D.h"

namespace
{

constexpr int kRings = 10;
// 16,666,667 ns is one frame at 60 Hz.
constexpr std::uint64_t kFrameNanoseconds = 16666667;

struct Hud
{
    Hud()
    {
        // The penalty video's player makes its texture at its first update.
        gui.Render().KeepImageTextures(true);
        // All files are written before the text tool and group manager are made. The group manager
        // reads items.xml, which has twelve entries, and takes the text tool, so the order
        // matters.
        files.Write("data\\texts\\texts.xml", TestSupport::TextsXml(TestSupport::HudTexts()));
        files.Write(TheGame::UI::kSceneFile, TestSupport::HudSceneXml().Text());
        files.Write("data\\ingame_ui\\ui.lua", TestSupport::HudScript());
        files.Write("data\\scenes\\room\\items.xml", TestSupport::ItemsXml(12, 1));
        for (const auto& [path, bytes] : TestSupport::HudPenaltyClips())
            files.Write(path, bytes);
        texts = std::make_unique<GUITools::GUITextTool>();
        groups = std::make_unique<VovizUrozez::GroupManager>("data\\scenes\\room\\items.xml",
                                                             *texts, "room");
    }
    // One frame of the clock.
    void Tick()
    {
        // The clock advances first, and the timers update after it.
        gui.Clock().AdvanceNanoseconds(kFrameNanoseconds);
        ZephraEngine::TimerManager::instance->Update();
    }

    // Declared first, the headless GUI is built before the other members and destroyed after them;
    // MakeRings and MakePanel read GUIManager::instance while it exists.
    TestSupport::HeadlessGui gui;
    TestSupport::PublishedSprites published;
    TestSupport::SceneFiles files;
    GameTools::DataKeeper keeper;
    SceneTools::SceneVariableManager variables;
    std::unique_ptr<GUITools::GUITextTool> texts;
    std::unique_ptr<VovizUrozez::GroupManager> groups;
};

std::vector<std::unique_ptr<TheGame::HintRune>> MakeRings(Hud& hud)
{
    std::vector<std::unique_ptr<TheGame::HintRune>> rings;
    for (int i = 0; i < kRings; ++i)
    {
        // Each ring hangs from the root window and shares the HUD's keeper. The centres sit 80
        // apart, from 100 to 820.
        auto rune = std::make_unique<TheGame::HintRune>(
            ZephraEngine::GUIManager::instance->GetRootWindow(), hud.keeper);
        rune->SetCentre({100.0f + 80.0f * i, 300.0f});
        rune->SetTargetRadius(100.0f);
        rune->Start();
        rings.push_back(std::move(rune));
    }
    return rings;
}

void RuneRings(benchmark::State& state)
{
    Hud hud;
    auto rings = MakeRings(hud);
    for (auto _ : state)
    {
        hud.Tick();
        for (const auto& rune : rings)
        {
            // Held in the hold phase: the same work every frame.
            if (rune->GetPhase() == TheGame::HintRune::PHASE_OPENING || !rune->IsActive())
                rune->Start();
            rune->Update();
        }
    }
}
// Keeping each repetition's row as well as the aggregates leaves every repetition in the output.
BENCHMARK(RuneRings)->ReportAggregatesOnly(false)->Apply(BenchSupport::SteadyRuns<0, 5>);

// The same matrices and alphas, straight onto the same windows.
void RuneRingsPlain(benchmark::State& state)
{
    Hud hud;
    auto rings = MakeRings(hud);
    float angle = 0.0f;
    float radius = 400.0f;
    float alpha = 0.0f;
    for (auto _ : state)
    {
        hud.Tick();
        const float frame = ZephraEngine::TimerManager::instance->GetFrameTime();
        // The angle turns 3 per second, the radius shrinks by 1 per second from 400 down to 100,
        // and alpha rises by 2 per second up to 1.
        angle += 3.0f * frame;
        radius = std::max(100.0f, radius - frame);
        alpha = std::min(1.0f, alpha + 2.0f * frame);
        for (const auto& rune : rings)
        {
            // This writes each rune's transform and alpha straight onto its window and sprite,
            // without HintRune::Update.
            for (std::size_t i = 0; i < TheGame::HintRune::kRunes; ++i)
            {
                GameTools::Sprite2D& sprite = *rune->GetRunes()[i];
                ZephraEngine::GUIWindow& window = *sprite.GetControl();
                window.SetCustomTransform(true, TheGame::HintRune::RuneTransform(rune->GetCentre(),
                                                                                 radius, angle, i,
                                                                                 window.GetSize()));
                sprite.SetAlpha(alpha);
            }
        }
    }
}
BENCHMARK(RuneRingsPlain)->ReportAggregatesOnly(false)->Apply(BenchSupport::SteadyRuns<0, 5>);

std::unique_ptr<TheGame::UI> MakePanel(Hud& hud)
{
    // The panel is built on the root window with the HUD's keeper, text tool, groups and
    // variables; the third argument is null.
    auto ui = std::make_unique<TheGame::UI>(hud.keeper, *hud.texts, nullptr, hud.groups.get(),
                                            ZephraEngine::GUIManager::instance->GetRootWindow(),
                                            hud.variables);
    ui->GetDescription().SetShown(true);
    ui->GetDescription().SetText(L"Turn the rings");
    ui->SetItemsListShown(true);
    return ui;
}

void PanelUpdate(benchmark::State& state)
{
    Hud hud;
    auto ui = MakePanel(hud);
    for (auto _ : state)
    {
        hud.Tick();
        // The ring count is topped up to three before each update.
        while (ui->GetHintRunes().size() < 3)
            ui->AddHintRune({300.0f, 300.0f}, 100.0f, ui->GetRuneContainer());
        // Re-showing for 3 s whenever less than 1.5 s is left keeps the comment on screen every
        // frame.
        if (ui->GetCommentBox().GetTimeLeft() < 1.5f)
            ui->GetCommentBox().Show(L"A comment that stays a while", 3.0f, true);
        ui->GetDescription().SetText(L"Turn the rings");
        ui->Update(false, false, false);
    }
}
BENCHMARK(PanelUpdate)->ReportAggregatesOnly(false)->Apply(BenchSupport::SteadyRuns<0, 5>);

void PanelSceneOnly(benchmark::State& state)
{
    Hud hud;
    auto ui = MakePanel(hud);
    for (auto _ : state)
    {
        hud.Tick();
        // Only the panel's interface scene is updated here, which gives the denominator of the
        // second check.
        ui->GetScene().Update();
    }
}
BENCHMARK(PanelSceneOnly)->ReportAggregatesOnly(false)->Apply(BenchSupport::SteadyRuns<0, 5>);

} // namespace

int main(int argc, char** argv)
{
    // In each check, the first benchmark over the second must stay within the limit.
    const BenchSupport::RatioCheck checks[] = {
        {"RuneRings", "RuneRingsPlain", "ten rune rings / the same matrices and alphas", 1.3},
        {"PanelUpdate", "PanelSceneOnly", "panel update / its scene update alone", 2.0},
    };
    return BenchSupport::RunCheckingRatios(argc, argv, checks);
}
