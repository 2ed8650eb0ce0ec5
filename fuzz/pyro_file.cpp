// Loads the input as an effect file through the particle kit, makes its
// textures on a decoding device, runs emitter 0 for steps of very different
// lengths and draws each one, checking what the kit promises: a bounded
// particle count and draws inside the staging buffer.

#include <cstdint>
#include <vector>

#include "compat/pyro/Pyro.h"
#include "tests/support/pyro/PyroTestDevice.h"

using namespace PyroParticles;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PyroTest::PyroTestDevice device;
    try
    {
        auto library =
            CreateParticleLibrary(PYRO_SDK_VERSION, size & 1 ? PYRO_LIBRARY_KEEP_UNUSED_SHAPES : 0);
        library->Init(device, 0);
        PyroTest::MemoryFileIO io(std::vector<std::uint8_t>(data, data + size));
        auto file = library->LoadPyroFile(io);
        file->CreateTextures();
        if (file->GetNumFileEmitters() == 0)
            return 0;
        auto emitter = file->CreateEmitter(file->GetFileEmitter(0).GetName());
        float time = 0;
        for (float step : {0.02f, 0.2f, 0.0f, 1.5f, 0.02f, 3600.0f, 0.02f})
        {
            emitter->Prepare(time, step);
            emitter->Move(time, step, 10, -20, 0, true);
            time += step;
            if (emitter->GetNumParticles() > PYRO_MAX_PARTICLES)
                __builtin_trap();
            device.draws.clear();
            emitter->Render();
            for (const PyroTest::DrawCall& draw : device.draws)
            {
                if (draw.quadCount == 0 || draw.firstQuad + draw.quadCount > PYRO_QUADS_PER_BATCH)
                    __builtin_trap();
            }
        }
        emitter->Reset();
        if (emitter->HasLiveParticles())
            __builtin_trap();
    }
    catch (const CPyroException&)
    {
    }
    return 0;
}
