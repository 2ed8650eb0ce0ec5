/*
 * Implements DirectSound 8 on a software mixer. Each Device owns a Mixer and either feeds it to an
 * SDL audio device, whose callback mixes on SDL's audio thread, or leaves it to the caller to pull
 * frames through MixFrames and MixToClock. Each secondary buffer registers a Voice with its
 * device's Mixer and changes that voice only under the mixer's mutex, which the mixing code also
 * holds. Callers must set a cooperative level before creating buffers. The functions in namespace
 * compat choose the backend and let tests inspect buffers, mark them lost and force creation
 * failures.
 */
#include "compat/dsound/DirectSound.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <new>

#include <SDL.h>

#include "compat/dsound/DirectSoundControl.h"
#include "compat/dsound/MixerLocal.h"
#include "compat/win32/Clock.h"
#include "compat/win32/Counted.h"

// Interface identifiers are only compared inside this process.
const GUID IID_IDirectSound3DListener = {
    0x51AD0001, 0x0D53, 0x4D30, {'l', 'i', 's', 't', 'e', 'n', 0, 1}};
const GUID IID_IDirectSound3DBuffer = {
    0x51AD0002, 0x0D53, 0x4D30, {'b', 'u', 'f', '3', 'd', 0, 0, 1}};
const GUID DS3DALG_DEFAULT = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace compat::dsound
{
namespace
{

// Declared ahead so the device registry below can hold pointers to it.
class Device;

// Guards g_backend, g_manualRate and g_devices; the atomics beside them need no lock.
std::mutex g_registryMutex;
// NoDriver makes device creation fail, Manual gives a mixer the caller drives, and Device opens
// real SDL output.
DirectSoundBackend g_backend = DirectSoundBackend::Device;
// Read when a manual device opens, so a change only reaches devices created afterwards.
std::uint32_t g_manualRate = 44100;
// While set, every buffer creation and duplication fails with DSERR_OUTOFMEMORY before anything is
// allocated; device creation is unaffected.
std::atomic<bool> g_createFailure{false};
// Live secondary buffers: each constructor adds one and the destructor removes one; primary
// buffers are not counted.
std::atomic<int> g_bufferCount{0};
// Devices in creation order; each device removes itself when destroyed.
std::vector<Device*> g_devices;

// The rate asked of SDL; the device may run at another rate, and the mixer is built with the
// obtained one.
constexpr std::uint32_t kDeviceRate = 44100;
// Frames per callback period: 1024 frames at 44100 Hz is about 23 ms.
constexpr std::uint16_t kDeviceFrames = 1024;

bool SameGuid(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

// Accepts only 8- or 16-bit PCM in mono or stereo whose derived fields agree: 22050 Hz stereo
// 16-bit needs nBlockAlign 4 and nAvgBytesPerSec 88200. Null gives DSERR_INVALIDPARAM and any
// other mismatch DSERR_BADFORMAT; cbSize is not checked.
HRESULT CheckPcmFormat(const WAVEFORMATEX* format)
{
    if (!format)
    {
        return DSERR_INVALIDPARAM;
    }
    const bool valid = format->wFormatTag == WAVE_FORMAT_PCM &&
                       (format->nChannels == 1 || format->nChannels == 2) &&
                       (format->wBitsPerSample == 8 || format->wBitsPerSample == 16) &&
                       format->nSamplesPerSec >= DSBFREQUENCY_MIN &&
                       format->nSamplesPerSec <= DSBFREQUENCY_MAX &&
                       format->nBlockAlign == format->nChannels * format->wBitsPerSample / 8 &&
                       format->nAvgBytesPerSec == format->nSamplesPerSec * format->nBlockAlign;
    return valid ? DS_OK : DSERR_BADFORMAT;
}

// Keeps listener values staged until they are committed.
class Listener3D final : public compat::Counted<IDirectSound3DListener>
{
public:
    HRESULT QueryInterface(REFIID, void** object) override
    {
        if (object)
        {
            *object = nullptr;
        }
        return DSERR_NOINTERFACE;
    }
    HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override
    {
        m_pending[0] = x;
        m_pending[1] = y;
        m_pending[2] = z;
        // Any apply value other than DS3D_IMMEDIATE only stages the values.
        return apply == DS3D_IMMEDIATE ? CommitDeferredSettings() : DS_OK;
    }
    HRESULT SetOrientation(D3DVALUE frontX, D3DVALUE frontY, D3DVALUE frontZ, D3DVALUE topX,
                           D3DVALUE topY, D3DVALUE topZ, DWORD apply) override
    {
        const D3DVALUE values[6] = {frontX, frontY, frontZ, topX, topY, topZ};
        // Orientation fills slots 3 to 8, after the three position slots.
        std::copy(values, values + 6, m_pending + 3);
        return apply == DS3D_IMMEDIATE ? CommitDeferredSettings() : DS_OK;
    }
    // Nothing in the mix depends on the listener: sounds sit at its position.
    HRESULT CommitDeferredSettings() override
    {
        std::copy(m_pending, m_pending + 9, m_committed);
        return DS_OK;
    }

private:
    // Position xyz, then the front vector, then the top vector: the origin, facing (0,0,1) with
    // (0,1,0) up.
    D3DVALUE m_pending[9] = {0, 0, 0, 0, 0, 1, 0, 1, 0};
    D3DVALUE m_committed[9] = {0, 0, 0, 0, 0, 1, 0, 1, 0};
};

// Offers only reference counting; it is handed out for buffers created with DSBCAPS_CTRL3D.
class Buffer3D final : public compat::Counted<IDirectSound3DBuffer>
{
public:
    HRESULT QueryInterface(REFIID, void** object) override
    {
        if (object)
        {
            *object = nullptr;
        }
        return DSERR_NOINTERFACE;
    }
};

// Records format, volume and the lost flag; it holds no mixer reference, so nothing set here
// changes what is mixed.
class PrimaryBuffer final : public compat::Counted<IDirectSoundBuffer>
{
public:
    // Flags are kept for the DSBCAPS_CTRL3D and DSBCAPS_CTRLVOLUME checks.
    explicit PrimaryBuffer(DWORD flags) : m_flags(flags)
    {
        // DirectSound's primary format until the application sets one.
        m_format = {WAVE_FORMAT_PCM, 2, 22050, 44100, 2, 8, 0};
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
        {
            return DSERR_INVALIDPARAM;
        }
        *object = nullptr;
        // Each successful query makes a separate listener object.
        if (SameGuid(iid, IID_IDirectSound3DListener) && (m_flags & DSBCAPS_CTRL3D) != 0)
        {
            *object = static_cast<IDirectSound3DListener*>(new Listener3D);
            return DS_OK;
        }
        return DSERR_NOINTERFACE;
    }
    // There is no buffer memory, so both cursors always read 0.
    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override
    {
        if (playCursor)
        {
            *playCursor = 0;
        }
        if (writeCursor)
        {
            *writeCursor = 0;
        }
        return DS_OK;
    }
    HRESULT GetStatus(DWORD* status) override
    {
        if (!status)
        {
            return DSERR_INVALIDPARAM;
        }
        *status = m_lost ? DSBSTATUS_BUFFERLOST : 0;
        return DS_OK;
    }
    // Writing the primary buffer needs DSSCL_WRITEPRIMARY, which we never grant.
    HRESULT Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) override
    {
        return DSERR_INVALIDCALL;
    }
    HRESULT Play(DWORD reserved, DWORD, DWORD flags) override
    {
        // The primary buffer can only be played looping.
        if (reserved != 0 || (flags & DSBPLAY_LOOPING) == 0)
        {
            return DSERR_INVALIDPARAM;
        }
        return m_lost ? DSERR_BUFFERLOST : DS_OK;
    }
    HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
    HRESULT SetFormat(const WAVEFORMATEX* format) override
    {
        const HRESULT result = CheckPcmFormat(format);
        if (result == DS_OK)
        {
            m_format = *format;
        }
        return result;
    }
    HRESULT SetVolume(LONG volume) override
    {
        if ((m_flags & DSBCAPS_CTRLVOLUME) == 0)
        {
            return DSERR_CONTROLUNAVAIL;
        }
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        {
            return DSERR_INVALIDPARAM;
        }
        m_volume = volume;
        return DS_OK;
    }
    // The frequency control is never offered on the primary buffer.
    HRESULT SetFrequency(DWORD) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT Stop() override { return DS_OK; }
    HRESULT Unlock(void*, DWORD, void*, DWORD) override { return DSERR_INVALIDCALL; }
    // Clearing the flag is all a restore does.
    HRESULT Restore() override
    {
        m_lost = false;
        return DS_OK;
    }

    // Leaves size, frequency, cursor and data at whatever the caller set; InspectDirectSoundBuffer
    // resets them first.
    void Inspect(DirectSoundBufferState& state) const
    {
        state.primary = true;
        state.flags = m_flags;
        state.format = m_format;
        state.volume = m_volume;
        state.lost = m_lost;
    }
    void SetLost(bool lost) { m_lost = lost; }

private:
    DWORD m_flags;
    WAVEFORMATEX m_format{};
    LONG m_volume = 0;
    bool m_lost = false;
};

// Owns one Voice registered with the device's Mixer from construction to destruction. The sample
// bytes live in a shared BufferData, so a duplicate plays the same memory that Lock hands out for
// the original.
class SecondaryBuffer final : public compat::Counted<IDirectSoundBuffer>
{
public:
    // The voice is added under the mixer's lock so mixing never sees it half-registered.
    SecondaryBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<BufferData> data, DWORD flags)
        : m_mixer(std::move(mixer)), m_flags(flags)
    {
        m_voice.data = std::move(data);
        std::lock_guard<std::mutex> lock(m_mixer->mutex);
        m_mixer->AddVoice(&m_voice);
        ++g_bufferCount;
    }

    // The duplicate of another buffer: same data and parameters, stopped at 0.
    SecondaryBuffer(const SecondaryBuffer& original) : m_mixer(original.m_mixer)
    {
        // The lock is taken before reading the original's voice so a concurrent SetVolume or
        // SetFrequency is not seen half-done; the sample data is shared, not copied.
        std::lock_guard<std::mutex> lock(m_mixer->mutex);
        m_flags = original.m_flags;
        m_voice.data = original.m_voice.data;
        m_voice.frequency = original.m_voice.frequency;
        m_voice.volume = original.m_voice.volume;
        m_voice.gain = original.m_voice.gain;
        m_mixer->AddVoice(&m_voice);
        ++g_bufferCount;
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
        {
            return DSERR_INVALIDPARAM;
        }
        *object = nullptr;
        if (SameGuid(iid, IID_IDirectSound3DBuffer) && (m_flags & DSBCAPS_CTRL3D) != 0)
        {
            *object = static_cast<IDirectSound3DBuffer*>(new Buffer3D);
            return DS_OK;
        }
        return DSERR_NOINTERFACE;
    }

    // The write cursor is reported equal to the play cursor.
    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override
    {
        std::lock_guard<std::mutex> lock(m_mixer->mutex);
        const DWORD position = PlayCursorLocked();
        if (playCursor)
        {
            *playCursor = position;
        }
        if (writeCursor)
        {
            *writeCursor = position;
        }
        return DS_OK;
    }

    // LOOPING is reported only while the buffer is playing.
    HRESULT GetStatus(DWORD* status) override
    {
        if (!status)
        {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard<std::mutex> lock(m_mixer->mutex);
        DWORD result = 0;
        if (m_voice.playing)
        {
            result |= DSBSTATUS_PLAYING;
            if (m_voice.looping)
            {
                result |= DSBSTATUS_LOOPING;
            }
        }
        if (m_voice.lost)
        {
            result |= DSBSTATUS_BUFFERLOST;
        }
        *status = result;
        return DS_OK;
    }

    // Lock returns up to two regions that wrap past the end: with size 1000, offset 800 and 500
    // bytes, the first region is 200 bytes at 800 and the second is 300 bytes at 0.
    HRESULT Lock(DWORD offset, DWORD bytes, void** audio1, DWORD* bytes1, void** audio2,
                 DWORD* bytes2, DWORD flags) override
    {
        if (!audio1 || !bytes1)
        {
            return DSERR_INVALIDPARAM;
        }
        *audio1 = nullptr;
        *bytes1 = 0;
        if (audio2)
        {
            *audio2 = nullptr;
        }
        if (bytes2)
        {
            *bytes2 = 0;
        }
        // The size is set once, when the buffer is created, so it is read outside the lock.
        const DWORD size = m_voice.data->size;
        {
            std::lock_guard<std::mutex> lock(m_mixer->mutex);
            if (m_voice.lost)
            {
                return DSERR_BUFFERLOST;
            }
            if ((flags & DSBLOCK_FROMWRITECURSOR) != 0)
            {
                // The cursor is read under the lock because mixing moves it.
                offset = PlayCursorLocked();
            }
        }
        if ((flags & DSBLOCK_ENTIREBUFFER) != 0)
        {
            // DSBLOCK_ENTIREBUFFER overrides the byte count but not the offset, so the lock still
            // wraps from the offset.
            bytes = size;
        }
        // Since bytes never exceeds size, the two regions never overlap.
        if (bytes == 0 || bytes > size || offset >= size)
        {
            return DSERR_INVALIDPARAM;
        }
        const DWORD first = std::min(bytes, size - offset);
        const DWORD second = bytes - first;
        // A wrapping lock needs both second-region out pointers.
        if (second != 0 && (!audio2 || !bytes2))
        {
            return DSERR_INVALIDPARAM;
        }
        std::uint8_t* base = m_voice.data->bytes.get();
        *audio1 = base + offset;
        *bytes1 = first;
        if (second != 0)
        {
            *audio2 = base;
            *bytes2 = second;
        }
        // Recorded so Unlock can match it and the destructor can check that none remain open.
        m_locks.push_back({base + offset, first, second});
        return DS_OK;
    }

    // The first open lock whose start matches and whose lengths cover the given ones is removed;
    // the second pointer is not compared. No data moves, since the caller wrote straight into the
    // buffer.
    HRESULT Unlock(void* audio1, DWORD bytes1, void*, DWORD bytes2) override
    {
        for (auto it = m_locks.begin(); it != m_locks.end(); ++it)
        {
            if (it->start == audio1 && bytes1 <= it->first && bytes2 <= it->second)
            {
                m_locks.erase(it);
                return DS_OK;
            }
        }
        return DSERR_INVALIDPARAM;
    }

    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override
    {
        // Only DSBPLAY_LOOPING is accepted, and the priority must be 0.
        if (reserved != 0 || priority != 0 || (flags & ~DSBPLAY_LOOPING) != 0)
        {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard<std::mutex> lock(m_mixer->mutex);
        if (m_voice.lost)
        {
            return DSERR_BUFFERLOST;
        }
        // The cursor is left as it is, so Play resumes from where Stop left off.
        m_voice.playing = true;
        m_voice.looping = (flags & DSBPLAY_LOOPING) != 0;
        return DS_OK;
    }

    HRESULT SetCurrentPosition(DWORD position) override
    {
        if (position >= m_voice.data->size)
        {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard<std::mutex> lock(m_mixer->mutex);
        // The cursor holds whole frames in its upper 32 bits, so the position is rounded down to a
        // frame: with nBlockAlign 4, position 10 becomes frame 2 and reads back as 8.
        m_voice.cursor = static_cast<std::uint64_t>(position / m_voice.data->format.nBlockAlign)
                         << 32;
        return DS_OK;
    }

    HRESULT SetFormat(const WAVEFORMATEX*) override { return DSERR_INVALIDCALL; }

    HRESULT SetVolume(LONG volume) override
    {
        if ((m_flags & DSBCAPS_CTRLVOLUME) == 0)
        {
            return DSERR_CONTROLUNAVAIL;
        }
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        {
            return DSERR_INVALIDPARAM;
        }
        // The gain depends only on the argument, so it is computed before taking the lock.
        const float gain = GainOfVolume(volume);
        std::lock_guard<std::mutex> lock(m_mixer->mutex);
        m_voice.volume = volume;
        m_voice.gain = gain;
        return DS_OK;
    }

    HRESULT SetFrequency(DWORD frequency) override
    {
        if ((m_flags & DSBCAPS_CTRLFREQUENCY) == 0)
        {
            return DSERR_CONTROLUNAVAIL;
        }
        // DSBFREQUENCY_ORIGINAL is allowed even though it is outside the min-max range.
        if (frequency != DSBFREQUENCY_ORIGINAL &&
            (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX))
        {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard<std::mutex> lock(m_mixer->mutex);
        m_voice.frequency = frequency;
        return DS_OK;
    }

    HRESULT Stop() override
    {
        std::lock_guard<std::mutex> lock(m_mixer->mutex);
        // The cursor is kept, so a later Play continues from here.
        m_voice.playing = false;
        return DS_OK;
    }

    HRESULT Restore() override
    {
        std::lock_guard<std::mutex> lock(m_mixer->mutex);
        m_voice.lost = false;
        return DS_OK;
    }

    void Inspect(DirectSoundBufferState& state)
    {
        std::lock_guard<std::mutex> lock(m_mixer->mutex);
        state.primary = false;
        state.flags = m_flags;
        state.bytes = m_voice.data->size;
        state.format = m_voice.data->format;
        state.volume = m_voice.volume;
        state.frequency = m_voice.frequency;
        state.playing = m_voice.playing;
        state.looping = m_voice.playing && m_voice.looping;
        state.lost = m_voice.lost;
        state.playCursor = PlayCursorLocked();
        state.data = m_voice.data->bytes.get();
        state.openLocks = static_cast<int>(m_locks.size());
    }

    // Losing a buffer also stops it; Restore only clears the flag, so a restored buffer stays
    // stopped until Play.
    void SetLost(bool lost)
    {
        std::lock_guard<std::mutex> lock(m_mixer->mutex);
        m_voice.lost = lost;
        if (lost)
        {
            m_voice.playing = false;
        }
    }

private:
    // Private, so the object is only destroyed through reference counting. The voice is removed
    // under the lock so mixing is never still using it while it goes away.
    ~SecondaryBuffer() override
    {
        // A buffer released while locked leaves the lock's pointers dangling.
        assert(m_locks.empty());
        std::lock_guard<std::mutex> lock(m_mixer->mutex);
        m_mixer->RemoveVoice(&m_voice);
        --g_bufferCount;
    }

    // Needs the mixer lock held. Drops the fractional part of the cursor and converts frames to
    // bytes: frame 3 with nBlockAlign 4 gives 12.
    DWORD PlayCursorLocked() const
    {
        return static_cast<DWORD>((m_voice.cursor >> 32) * m_voice.data->format.nBlockAlign);
    }

    struct OpenLock
    {
        void* start;
        DWORD first;
        DWORD second;
    };

    std::shared_ptr<Mixer> m_mixer;
    DWORD m_flags = 0;
    // The mixer keeps this member's address, so the buffer must stay where it is while registered.
    Voice m_voice;
    std::vector<OpenLock> m_locks;
};

class Device final : public compat::Counted<IDirectSound8>
{
public:
    // Device output: DSERR_NODRIVER when SDL audio cannot be opened.
    HRESULT Open(DirectSoundBackend backend)
    {
        // A manual device needs no SDL: its mixer runs at the configured rate and its clock starts
        // now, for MixToClock.
        m_manual = backend == DirectSoundBackend::Manual;
        if (m_manual)
        {
            m_mixer = std::make_shared<Mixer>(g_manualRate);
            m_clockStart = MonotonicNanoseconds();
            return DS_OK;
        }
        // SDL counts subsystem initialisations, so each device records its own and quits it in the
        // destructor.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            return DSERR_NODRIVER;
        }
        m_sdlInitialised = true;
        SDL_AudioSpec wanted{};
        wanted.freq = static_cast<int>(kDeviceRate);
        // 32-bit float stereo; AudioCallback counts frames as two floats.
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 2;
        wanted.samples = kDeviceFrames;
        wanted.callback = &Device::AudioCallback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        m_sdlDevice =
            SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        // On failure the partly opened device is left for the caller to release; its destructor
        // undoes only what was set up.
        if (m_sdlDevice == 0 || obtained.freq <= 0)
        {
            return DSERR_NODRIVER;
        }
        // The mixer must exist before the device is unpaused, because the callback uses it.
        m_mixer = std::make_shared<Mixer>(static_cast<std::uint32_t>(obtained.freq));
        SDL_PauseAudioDevice(m_sdlDevice, 0);
        return DS_OK;
    }

    HRESULT QueryInterface(REFIID, void** object) override
    {
        if (object)
        {
            *object = nullptr;
        }
        return DSERR_NOINTERFACE;
    }

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer,
                              void* outer) override
    {
        if (!buffer)
        {
            return DSERR_INVALIDPARAM;
        }
        *buffer = nullptr;
        if (!desc || desc->dwSize != sizeof(DSBUFFERDESC) || outer)
        {
            return DSERR_INVALIDPARAM;
        }
        // SetCooperativeLevel must be called first.
        if (m_level == 0)
        {
            return DSERR_INVALIDCALL;
        }
        if ((desc->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0)
        {
            // A primary description may carry no size and no format, and may not ask for frequency
            // control or a static buffer.
            if (desc->dwBufferBytes != 0 || desc->lpwfxFormat ||
                (desc->dwFlags & (DSBCAPS_CTRLFREQUENCY | DSBCAPS_STATIC)) != 0)
            {
                return DSERR_INVALIDPARAM;
            }
            if (g_createFailure)
            {
                return DSERR_OUTOFMEMORY;
            }
            *buffer = new PrimaryBuffer(desc->dwFlags);
            return DS_OK;
        }
        const HRESULT formatResult = CheckPcmFormat(desc->lpwfxFormat);
        if (formatResult != DS_OK)
        {
            return formatResult;
        }
        // 3D buffers must be mono.
        if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX ||
            ((desc->dwFlags & DSBCAPS_CTRL3D) != 0 && desc->lpwfxFormat->nChannels != 1))
        {
            return DSERR_INVALIDPARAM;
        }
        if (g_createFailure)
        {
            return DSERR_OUTOFMEMORY;
        }
        auto data = std::make_shared<BufferData>();
        // The non-throwing allocation turns a failed allocation into DSERR_OUTOFMEMORY.
        data->bytes.reset(new (std::nothrow) std::uint8_t[desc->dwBufferBytes]);
        if (!data->bytes)
        {
            return DSERR_OUTOFMEMORY;
        }
        data->size = desc->dwBufferBytes;
        data->format = *desc->lpwfxFormat;
        // Fills with silence: 128 is the midpoint of unsigned 8-bit samples, and 16-bit samples
        // are signed, so 0 is silent.
        std::memset(data->bytes.get(), data->format.wBitsPerSample == 8 ? 128 : 0, data->size);
        *buffer = new SecondaryBuffer(m_mixer, std::move(data), desc->dwFlags);
        return DS_OK;
    }

    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original,
                                 IDirectSoundBuffer** duplicate) override
    {
        if (!duplicate)
        {
            return DSERR_INVALIDPARAM;
        }
        *duplicate = nullptr;
        if (!original)
        {
            return DSERR_INVALIDPARAM;
        }
        // Only secondary buffers from this file can be duplicated; a primary buffer gives
        // DSERR_INVALIDCALL.
        auto* source = dynamic_cast<SecondaryBuffer*>(original);
        if (!source)
        {
            return DSERR_INVALIDCALL;
        }
        if (g_createFailure)
        {
            return DSERR_OUTOFMEMORY;
        }
        *duplicate = new SecondaryBuffer(*source);
        return DS_OK;
    }

    HRESULT SetCooperativeLevel(HWND, DWORD level) override
    {
        // The window is ignored; any level from DSSCL_NORMAL to DSSCL_WRITEPRIMARY is stored.
        if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY)
        {
            return DSERR_INVALIDPARAM;
        }
        m_level = level;
        return DS_OK;
    }

    bool IsManual() const { return m_manual; }
    // 0 before Open has built a mixer.
    std::uint32_t GetOutputRate() const { return m_mixer ? m_mixer->GetOutputRate() : 0; }

    // Writes 2 × frames interleaved floats and adds to the total that MixToClock measures against.
    void MixManual(float* out, std::uint32_t frames)
    {
        std::lock_guard<std::mutex> lock(m_mixer->mutex);
        m_mixer->Mix(out, frames);
        m_framesMixed += frames;
    }

    // Appends the frames due since the clock started: after 0.5 s at 48000 Hz with 10000 frames
    // already mixed, 14000 frames (28000 floats) are added. Nanoseconds times rate can exceed 64
    // bits, hence the 128-bit product. If nothing is due, out is left unchanged.
    void MixToClock(std::vector<float>& out)
    {
        const std::uint64_t elapsed = MonotonicNanoseconds() - m_clockStart;
        const auto due = static_cast<std::uint64_t>(static_cast<unsigned __int128>(elapsed) *
                                                    m_mixer->GetOutputRate() / 1000000000u);
        if (due <= m_framesMixed)
        {
            return;
        }
        const auto frames = static_cast<std::uint32_t>(due - m_framesMixed);
        const std::size_t start = out.size();
        out.resize(start + 2 * static_cast<std::size_t>(frames));
        MixManual(out.data() + start, frames);
    }

private:
    ~Device() override
    {
        {
            // Leaves the registry before teardown so LatestDirectSoundDevice stops returning it.
            std::lock_guard<std::mutex> lock(g_registryMutex);
            g_devices.erase(std::remove(g_devices.begin(), g_devices.end(), this), g_devices.end());
        }
        if (m_sdlDevice != 0)
        {
            // The device is closed, which stops its callback, before the audio subsystem is quit.
            SDL_CloseAudioDevice(m_sdlDevice);
        }
        if (m_sdlInitialised)
        {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    // Runs on SDL's audio thread, where nothing may be thrown: a period that
    // cannot be mixed is played as silence.
    static void AudioCallback(void* userdata, Uint8* stream, int length) noexcept
    {
        auto* device = static_cast<Device*>(userdata);
        // Each frame is two floats, 8 bytes, so 8192 bytes are 1024 frames.
        const auto frames = static_cast<std::uint32_t>(length) / (2 * sizeof(float));
        try
        {
            // Mixing waits here while another thread holds the mixer lock.
            std::lock_guard<std::mutex> lock(device->m_mixer->mutex);
            device->m_mixer->Mix(reinterpret_cast<float*>(stream), frames);
        }
        catch (...)
        {
            std::memset(stream, 0, static_cast<std::size_t>(length));
        }
    }

    std::shared_ptr<Mixer> m_mixer;
    bool m_manual = false;
    bool m_sdlInitialised = false;
    SDL_AudioDeviceID m_sdlDevice = 0;
    DWORD m_level = 0;
    std::uint64_t m_clockStart = 0;
    std::uint64_t m_framesMixed = 0;

    friend HRESULT CreateDevice(IDirectSound8** directSound);
};

// Reads the backend once and then opens without the registry lock held.
HRESULT CreateDevice(IDirectSound8** directSound)
{
    DirectSoundBackend backend;
    {
        std::lock_guard<std::mutex> lock(g_registryMutex);
        backend = g_backend;
    }
    if (backend == DirectSoundBackend::NoDriver)
    {
        return DSERR_NODRIVER;
    }
    auto* device = new Device;
    const HRESULT result = device->Open(backend);
    if (result != DS_OK)
    {
        // The destructor is private, so a device that failed to open is released instead of
        // deleted.
        device->Release();
        return result;
    }
    {
        std::lock_guard<std::mutex> lock(g_registryMutex);
        // Only a device that opened successfully is registered.
        g_devices.push_back(device);
    }
    *directSound = device;
    return DS_OK;
}

// Null for SDL-backed devices and for objects not made here.
Device* ManualDevice(IDirectSound8* device)
{
    auto* concrete = dynamic_cast<Device*>(device);
    return concrete && concrete->IsManual() ? concrete : nullptr;
}

} // namespace
} // namespace compat::dsound

// Only the default device exists, so any device GUID or aggregation pointer is rejected.
HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** directSound, void* outer)
{
    if (!directSound)
    {
        return DSERR_INVALIDPARAM;
    }
    *directSound = nullptr;
    // Only the default device exists.
    if (device || outer)
    {
        return DSERR_INVALIDPARAM;
    }
    return compat::dsound::CreateDevice(directSound);
}

namespace compat
{

using namespace compat::dsound;

// Applies only to devices created afterwards.
void SetDirectSoundBackend(DirectSoundBackend backend)
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    g_backend = backend;
}

DirectSoundBackend GetDirectSoundBackend()
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    return g_backend;
}

void SetManualMixRate(std::uint32_t framesPerSecond)
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    // 0 selects 44100.
    g_manualRate = framesPerSecond != 0 ? framesPerSecond : 44100;
}

std::uint32_t GetOutputRate(IDirectSound8* device)
{
    auto* concrete = dynamic_cast<Device*>(device);
    return concrete ? concrete->GetOutputRate() : 0;
}

// out must hold 2 × frames floats; false for a null out or a device that is not manual.
bool MixFrames(IDirectSound8* device, float* out, std::uint32_t frames)
{
    Device* manual = ManualDevice(device);
    if (!manual || !out)
    {
        return false;
    }
    manual->MixManual(out, frames);
    return true;
}

bool MixToClock(IDirectSound8* device, std::vector<float>& out)
{
    Device* manual = ManualDevice(device);
    if (!manual)
    {
        return false;
    }
    manual->MixToClock(out);
    return true;
}

// Returns the most recently created live device without adding a reference.
IDirectSound8* LatestDirectSoundDevice()
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    return g_devices.empty() ? nullptr : g_devices.back();
}

bool InspectDirectSoundBuffer(IDirectSoundBuffer* buffer, DirectSoundBufferState& state)
{
    // The state is reset first, so fields a primary buffer does not fill read as defaults.
    state = DirectSoundBufferState{};
    if (auto* secondary = dynamic_cast<SecondaryBuffer*>(buffer))
    {
        secondary->Inspect(state);
        return true;
    }
    if (auto* primary = dynamic_cast<PrimaryBuffer*>(buffer))
    {
        primary->Inspect(state);
        return true;
    }
    return false;
}

// Counts secondary buffers only.
int CountDirectSoundBuffers()
{
    return g_bufferCount;
}

// Buffers not created here are ignored.
void SetDirectSoundBufferLost(IDirectSoundBuffer* buffer, bool lost)
{
    if (auto* secondary = dynamic_cast<SecondaryBuffer*>(buffer))
    {
        secondary->SetLost(lost);
    }
    else if (auto* primary = dynamic_cast<PrimaryBuffer*>(buffer))
    {
        primary->SetLost(lost);
    }
}

// Affects buffer creation and duplication, not device creation.
void SetDirectSoundCreateFailure(bool fail)
{
    g_createFailure = fail;
}

} // namespace compat
