#pragma once

// A layer's particle effect: one emitter of an effect file under
// "data\scenes\common\particles\", run by the particle kit while the layer's
// window is enabled, visible and not transparent, and released otherwise.

#include <cstdint>
#include <memory>
#include <string>

#include "compat/pyro/Pyro.h"
#include "quests/EffectBase.h"

namespace ZephraEngine
{
class GUIWindow;
class Model;
struct Vector2;
} // namespace ZephraEngine

namespace SceneTools
{
class SceneLayer;
class SceneVariableManager;
} // namespace SceneTools

namespace TheGame
{

class PyroDevice;

class Pyro : public VovizUrozez::EffectBase
{
public:
    static constexpr const char* kFolder = "data\\scenes\\common\\particles\\";
    static constexpr float kMaxStep = 0.02f;
    static constexpr float kPreRunStep = 0.2f;
    // A longer frame (after a suspend) is cut: 64 steps are 1.28 s.
    static constexpr int kMaxFrameSteps = 64;
    // 300 s of pre-run.
    static constexpr int kMaxPreRunSteps = 1500;
    static constexpr float kMinAlpha = 0.0001f;

    // Reads the layer's effect attributes; "hot_start" sets the started
    // variable at once. No "effect_file" aborts.
    Pyro(SceneTools::SceneLayer& layer, SceneTools::SceneVariableManager& variables);
    ~Pyro() override;

    // Shows or hides, places the model and, unless paused, steps the emitter
    // by the frame time. A kit or file error while showing aborts.
    void Update(bool paused) override;

    // Set every frame by an owning effect.
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    bool IsShown() const { return m_device != nullptr; }
    float GetTime() const { return m_time; }
    std::uint32_t GetPeakParticles() const { return m_peakParticles; }
    PyroParticles::IPyroParticleEmitter* GetEmitter() const { return m_emitter.get(); }
    PyroDevice* GetDevice() const { return m_device.get(); }
    const std::string& GetStartedVariable() const { return m_startedVariable; }

private:
    void Show();
    void Hide();
    void Advance(float step);
    void PreRun(float target);
    // Kit space: y points down the screen.
    ZephraEngine::Vector2 EmitterPosition() const;
    static void RenderEmitter(ZephraEngine::Model& model, void* user);

    ZephraEngine::GUIWindow* m_window;
    SceneTools::SceneVariableManager& m_variables;
    std::string m_layerPath;
    std::string m_effectFile;
    bool m_manualLoop = false;
    float m_startTime = 0.0f;
    bool m_offsetMovement = false;
    std::string m_startedVariable;
    bool m_enabled = true;
    float m_time = 0.0f;
    std::uint32_t m_peakParticles = 0;
    std::unique_ptr<PyroDevice> m_device;
    std::unique_ptr<PyroParticles::IPyroParticleLibrary> m_library;
    std::unique_ptr<PyroParticles::IPyroFile> m_file;
    std::unique_ptr<PyroParticles::IPyroParticleEmitter> m_emitter;
};

} // namespace TheGame
