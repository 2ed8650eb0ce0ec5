#pragma once

// The demo's particle fountain: its files are generated at start-up, so the
// demo needs no data files.

#include <memory>
#include <string>

#include "engine/core/Vector3.h"

namespace ZephraEngine
{
class Camera;
class ParticleSystem;
} // namespace ZephraEngine

namespace QuillmoraDemo
{

// What the fountain keeps: its own camera, the template read from the file
// and the live pooled copy the particle manager moves.
struct Fountain
{
    ZephraEngine::Camera* camera = nullptr;
    std::unique_ptr<ZephraEngine::ParticleSystem> source;
    ZephraEngine::ParticleSystem* live = nullptr;
};

// Writes "demo_fountain.psf" and its description "demo_fountain.srf"
// (additive, textured with the registered picture named texture) into folder,
// the file manager's base folder; reads the template and starts a looping
// pooled copy spouting from x pixels across the bottom of a width x height
// window. Particles fall along -z, so the fountain's orthographic camera looks
// along +y with z up: pixels across, pixels up. Needs the camera, model,
// sprite-group and particle-system managers; the particle and sprite-group
// managers' updates move and write it each frame.
Fountain CreateFountain(const std::wstring& folder, const std::string& texture, float x,
                        float width, float height);
// Releases the live copy and the camera; the template goes with the record.
void ReleaseFountain(Fountain& fountain);

} // namespace QuillmoraDemo
