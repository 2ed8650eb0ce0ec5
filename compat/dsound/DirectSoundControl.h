#pragma once

// Test and start-up controls of the DirectSound stand-in that DirectSound
// itself does not have: which back end DirectSoundCreate8 opens, the manual
// mixer that tests drive with the compat clock, read-only inspection of a
// buffer, and failure injection.

#include <cstdint>
#include <vector>

#include "compat/dsound/DirectSound.h"

namespace compat
{

enum class DirectSoundBackend
{
    Device,   // SDL audio output; "no driver" when it cannot be opened (the default)
    Manual,   // no output; tests pull mixed frames
    NoDriver, // every DirectSoundCreate8 fails with DSERR_NODRIVER
};

// Applies to devices created from now on.
void SetDirectSoundBackend(DirectSoundBackend backend);
DirectSoundBackend GetDirectSoundBackend();
// Output rate of manual devices created from now on; 44,100 by default.
void SetManualMixRate(std::uint32_t framesPerSecond);

// The device's output rate in frames per second (0 for a null device).
std::uint32_t GetOutputRate(IDirectSound8* device);

// Manual devices only (false otherwise): mixes frames of interleaved stereo
// floats into out, which holds 2 * frames values.
bool MixFrames(IDirectSound8* device, float* out, std::uint32_t frames);
// Manual devices only: mixes as many frames as the compat clock has advanced
// since the device was created or last mixed, and appends them to out. Frames
// pulled with MixFrames count as mixed time too.
bool MixToClock(IDirectSound8* device, std::vector<float>& out);
// The most recently created device that is still alive, or nullptr; lets a
// test reach the device an engine object owns.
IDirectSound8* LatestDirectSoundDevice();

struct DirectSoundBufferState
{
    bool primary = false;
    DWORD flags = 0;
    DWORD bytes = 0;
    WAVEFORMATEX format{};
    LONG volume = 0;
    DWORD frequency = 0; // 0: the format's rate
    bool playing = false;
    bool looping = false;
    bool lost = false;
    DWORD playCursor = 0;
    const void* data = nullptr; // the same for a buffer and its duplicates
    int openLocks = 0;
};

// false for a null buffer.
bool InspectDirectSoundBuffer(IDirectSoundBuffer* buffer, DirectSoundBufferState& state);
// Number of secondary buffers alive in all devices.
int CountDirectSoundBuffers();

// Marks a buffer lost, as when another application takes the device: it
// stops, reports DSBSTATUS_BUFFERLOST and refuses Lock and Play until Restore.
void SetDirectSoundBufferLost(IDirectSoundBuffer* buffer, bool lost);
// While set, creating a buffer (primary or secondary) or duplicating one fails
// with DSERR_OUTOFMEMORY.
void SetDirectSoundCreateFailure(bool fail);

} // namespace compat
