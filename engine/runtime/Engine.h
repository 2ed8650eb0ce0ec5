#pragma once

// Brings the engine's services up in order, publishing each through its
// class's instance pointer, drives the engine's part of every frame and
// takes the services down again.

#include <memory>
#include <string>

#include "engine/runtime/EngineSettings.h"

namespace ZephraEngine
{

class RenderSystem;

class Engine
{
public:
    // Makes the render system in place of the Direct3D 8 one, for a
    // benchmark that times the game without a device; null (the default): the
    // device's. The engine owns what it returns.
    using RenderSystemMaker = RenderSystem* (*)(const EngineSettings& settings);
    static void SetRenderSystemMaker(RenderSystemMaker maker);

    static constexpr const wchar_t* kDefaultName = L"Zephra Engine";
    static constexpr std::int32_t kDefaultVersion = 74;

    // Throws what a service other than the texture information box and the
    // sound services throws, after taking down what was made.
    explicit Engine(const EngineSettings& settings);
    virtual ~Engine();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Configuration, timers, messages, input, GUI, console; then the log's
    // frame list starts anew.
    void BeginFrame();
    // Device, resource managers and sound, before drawing.
    void Update();
    // Presentation, print-screen, per-frame resets and the exit notice; a
    // frame that was not drawn is not presented, so the screen keeps its
    // last picture.
    void EndFrame(bool present = true);
    // Triggers "exit": the main loop ends after this frame.
    void RequestExit();
    // applicationName + " v" + version / 100 + "." + two digits of version % 100.
    std::wstring GetTitleWithVersion() const;

    const EngineSettings& GetSettings() const { return *m_settings; }
    bool IsComInitialised() const { return m_comInitialised; }

private:
    void Start();
    // Deletes every published service (console first, timers before files)
    // and empties its instance pointer.
    static void DestroyServices();

    std::unique_ptr<EngineSettings> m_settings;
    // There is no COM here: the flag stays false.
    bool m_comInitialised = false;
};

} // namespace ZephraEngine
