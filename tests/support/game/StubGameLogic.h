#pragma once

// A game logic for the shell's tests: it loads in a scripted number of
// steps, counts its frames, finishes or pauses on request, and reads its
// location's resources and writes into its profile's current gameplay when
// it is deleted (so a game logic outliving either shows as a use after
// free).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/GameLogicFactoryBase.h"
#include "game/shell/PlayableGameLogic.h"

namespace TestSupport
{

class StubGameLogic : public TheGame::PlayableGameLogic
{
public:
    // Set to "<level>-<stage>" in the gameplay's variables on deletion.
    static constexpr const char* kLeftVariable = "_stub_left_location";

    StubGameLogic(GameFramework::StageInfo& stage, GameFramework::LevelInfo& level,
                  const TheGame::GameLogicContext& context, int loadSteps,
                  std::shared_ptr<std::vector<std::string>> events);
    ~StubGameLogic() override;

    bool Load() override;
    void Update() override;
    // Closes the window SetWindowOpen left open.
    bool CloseTopWindow() override { return std::exchange(m_windowOpen, false); }
    void SetWindowOpen(bool open) { m_windowOpen = open; }
    bool IsWindowOpen() const { return m_windowOpen; }

    // Status 2 with what the handler copies.
    void Finish(bool returnToMenu, const std::string& text);

    int GetLoadCalls() const { return m_loadCalls; }
    int GetUpdates() const { return m_updates; }
    const TheGame::GameLogicContext& GetContext() const { return m_context; }

private:
    TheGame::GameLogicContext m_context;
    int m_loadSteps;
    int m_loadCalls = 0;
    int m_updates = 0;
    bool m_windowOpen = false;
    // Shared: a game logic may outlive its factory.
    std::shared_ptr<std::vector<std::string>> m_events;
};

// Makes stub game logics that load in loadSteps steps; installed as the
// game's factory while it lives, and removed again.
class StubGameLogicFactory : public TheGame::GameLogicFactoryBase
{
public:
    // Installs a new factory and returns it (owned by the factory slot).
    static StubGameLogicFactory& Install(int loadSteps = 3);
    static void Uninstall();

    std::unique_ptr<TheGame::PlayableGameLogic>
    Create(GameFramework::StageInfo& stage, GameFramework::LevelInfo& level,
           const TheGame::GameLogicContext& context) override;

    // The last one made (it may be deleted by now: see GetEvents).
    StubGameLogic* GetLast() const { return m_last; }
    // "create <level>-<stage>" and "delete <level>-<stage>" in order.
    const std::vector<std::string>& GetEvents() const { return *m_events; }
    void SetLoadSteps(int steps) { m_loadSteps = steps; }

private:
    explicit StubGameLogicFactory(int loadSteps) : m_loadSteps(loadSteps) {}

    int m_loadSteps;
    StubGameLogic* m_last = nullptr;
    std::shared_ptr<std::vector<std::string>> m_events =
        std::make_shared<std::vector<std::string>>();
};

// Uninstalls the stub factory when a test ends.
struct StubGameLogicInstallation
{
    explicit StubGameLogicInstallation(int loadSteps = 3)
        : factory(StubGameLogicFactory::Install(loadSteps))
    {
    }
    ~StubGameLogicInstallation() { StubGameLogicFactory::Uninstall(); }

    StubGameLogicFactory& factory;
};

} // namespace TestSupport
