/*
 * Brings up DirectSound 8 for the engine: the constructor creates the device, takes exclusive
 * cooperation on the main window, creates the primary buffer in a fixed 16-bit stereo 22050 Hz
 * format and, when 3D sound is asked for, gets the listener; then it plays a short silent buffer.
 * A failed step logs, releases what was made and throws. Refresh restores a lost primary buffer
 * and commits the listener's deferred settings, which SetListenerPosition and
 * SetListenerOrientation queue. Sounds and buffers are made here as Sound_DS8 and SoundBuffer_DS8,
 * and failed HRESULTs are logged by name.
 */
#include "engine/platform/SoundSystem_DS8.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/SoundBuffer_DS8.h"
#include "engine/platform/Sound_DS8.h"
#include "engine/platform/Window.h"

namespace ZephraEngine
{
namespace
{

// Nothing is logged when no message manager exists.
void Log(const std::wstring& text)
{
    if (MessageManager::instance)
    {
        MessageManager::instance->Write(text);
    }
}

void LogError(const std::wstring& text)
{
    if (MessageManager::instance)
    {
        MessageManager::instance->Error(text);
    }
}

// Two channels of 2 bytes make a block of 4, and 22050 × 4 = 88200 bytes per second.
WAVEFORMATEX PrimaryFormat()
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 22050;
    format.nAvgBytesPerSec = 88200;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    return format;
}

} // namespace

SoundSystem_DS8::SoundSystem_DS8(bool sound3D) : m_3D(sound3D)
{
    Log(L"\nInitialization of DirectSound Subsystem:");
    Log(L"...Creating a device...");
    if (DirectSoundCreate8(nullptr, &m_device, nullptr) != DS_OK)
    {
        Fail(L"Failed to create a device");
    }

    Log(L"...Set cooperative level...");
    // Without a window the handle is null.
    HWND window = Window::instance ? Window::instance->GetHandle() : nullptr;
    if (m_device->SetCooperativeLevel(window, DSSCL_EXCLUSIVE) != DS_OK)
    {
        Fail(L"Failed to set cooperative level");
    }

    Log(L"...Create primary buffer...");
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(DSBUFFERDESC);
    // A primary buffer takes no size or format at creation; the format is set afterwards.
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | (m_3D ? DSBCAPS_CTRL3D : 0);
    desc.dwBufferBytes = 0;
    desc.lpwfxFormat = nullptr;
    if (m_device->CreateSoundBuffer(&desc, &m_primaryBuffer, nullptr) != DS_OK)
    {
        Fail(L"Failed to create primary buffer");
    }

    Log(L"...Set primary buffer format...");
    const WAVEFORMATEX format = PrimaryFormat();
    if (m_primaryBuffer->SetFormat(&format) != DS_OK)
    {
        Fail(L"Failed to set primary buffer format");
    }

    // A missing listener is not fatal: 3D is switched off and the system runs in 2D.
    if (m_3D)
    {
        Log(L"...Get the 3D listener from the primary buffer...");
        void* listener = nullptr;
        if (m_primaryBuffer->QueryInterface(IID_IDirectSound3DListener, &listener) != DS_OK)
        {
            LogError(L"Failed to get the 3D listener from the primary buffer");
            m_3D = false;
        }
        else
        {
            m_listener = static_cast<IDirectSound3DListener*>(listener);
        }
    }

    Log(L"");
    ResetListener();
    WarmUp();
}

SoundSystem_DS8::~SoundSystem_DS8()
{
    Log(L"DirectSound system destroying:");
    ReleaseAll(true);
}

void SoundSystem_DS8::Fail(const wchar_t* message)
{
    LogError(message);
    // A failed start releases quietly; the release lines belong to shut-down.
    ReleaseAll(false);
    throw Error(L"Unknown error");
}

void SoundSystem_DS8::ReleaseAll(bool announce)
{
    // Released in reverse order of creation, listener, primary buffer, device; each pointer is
    // nulled, so a second call does nothing.
    if (m_listener)
    {
        if (announce)
            Log(L"...Releasing 3D listener...");
        m_listener->Release();
        m_listener = nullptr;
    }
    if (m_primaryBuffer)
    {
        if (announce)
            Log(L"...Releasing primary buffer...");
        m_primaryBuffer->Release();
        m_primaryBuffer = nullptr;
    }
    if (m_device)
    {
        if (announce)
            Log(L"...Releasing device...");
        m_device->Release();
        m_device = nullptr;
    }
}

// Plays a tiny buffer once so the first real sound starts without delay.
// Failures here do not matter.
void SoundSystem_DS8::WarmUp()
{
    WAVEFORMATEX format = PrimaryFormat();
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(DSBUFFERDESC);
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME;
    // 32 bytes are eight frames of the 4-byte format.
    desc.dwBufferBytes = 32;
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    if (m_device->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK)
    {
        return;
    }
    void* audio = nullptr;
    DWORD bytes = 0;
    if (buffer->Lock(0, 32, &audio, &bytes, nullptr, nullptr, 0) == DS_OK)
    {
        // Silence of the 16-bit format is 0; the byte 128 would be a loud click.
        std::memset(audio, format.wBitsPerSample == 8 ? 128 : 0, bytes);
        buffer->Unlock(audio, bytes, nullptr, 0);
    }
    // Play and Stop at once; the buffer is released right after.
    buffer->Play(0, 0, 0);
    buffer->Stop();
    buffer->Release();
}

void SoundSystem_DS8::Refresh()
{
    DWORD status = 0;
    // The status is read only when GetStatus succeeds.
    if (m_primaryBuffer &&
        ReportError(L"SoundSystem_DS8::Refresh", m_primaryBuffer->GetStatus(&status)) &&
        status == DSBSTATUS_BUFFERLOST)
    {
        ReportError(L"SoundSystem_DS8::Refresh", m_primaryBuffer->Restore());
    }
    if (m_listener)
    {
        // Deferred listener changes take effect only here, so those set during a frame apply
        // together.
        ReportError(L"SoundSystem_DS8::Refresh", m_listener->CommitDeferredSettings());
    }
}

Sound* SoundSystem_DS8::CreateSound(const std::string& fileName, bool preload, bool extraFlag)
{
    return new Sound_DS8(fileName, m_bufferManager, preload, extraFlag);
}

Sound* SoundSystem_DS8::CloneSound(Sound* source)
{
    return new Sound_DS8(*source);
}

SoundBuffer* SoundSystem_DS8::CreateSoundBuffer(const std::string& fileName,
                                                std::uint8_t* decodeBuffer, bool preload)
{
    auto* buffer = new SoundBuffer_DS8(fileName, decodeBuffer, preload, this);
    // A new buffer loads from its file; a clone below loads from its source after taking its
    // position and length.
    buffer->Load(nullptr);
    return buffer;
}

SoundBuffer* SoundSystem_DS8::CloneSoundBuffer(SoundBuffer* source, std::uint8_t* decodeBuffer)
{
    auto* buffer =
        new SoundBuffer_DS8(source->GetFileName(), decodeBuffer, source->IsPreloaded(), this);
    buffer->CopyPositionAndLength(*source);
    buffer->Load(source);
    return buffer;
}

void SoundSystem_DS8::SetListenerPosition(float x, float y, float z)
{
    // The base class keeps the values; DirectSound gets them deferred, applied at the next
    // Refresh.
    SoundSystem::SetListenerPosition(x, y, z);
    if (m_listener)
    {
        ReportError(L"SoundSystem_DS8::SetListenerPosition",
                    m_listener->SetPosition(x, y, z, DS3D_DEFERRED));
    }
}

void SoundSystem_DS8::SetListenerOrientation(float frontX, float frontY, float frontZ, float topX,
                                             float topY, float topZ)
{
    SoundSystem::SetListenerOrientation(frontX, frontY, frontZ, topX, topY, topZ);
    if (m_listener)
    {
        ReportError(
            L"SoundSystem_DS8::SetListenerOrientation",
            m_listener->SetOrientation(frontX, frontY, frontZ, topX, topY, topZ, DS3D_DEFERRED));
    }
}

bool SoundSystem_DS8::ReportError(const wchar_t* method, HRESULT result)
{
    // Returns true on DS_OK, so calls can chain on success, as Refresh does.
    if (result == DS_OK)
    {
        return true;
    }
    LogError(L"DirectSound Subsystem (" + std::wstring(method) + L"): " + ErrorText(result));
    return false;
}

std::wstring SoundSystem_DS8::ErrorText(HRESULT result)
{
    struct Name
    {
        HRESULT code;
        const wchar_t* text;
    };
    // Codes not listed fall through to the hex form below.
    static const Name kNames[] = {
        {DS_OK, L"DS_OK"},
        {DSERR_ALLOCATED, L"DSERR_ALLOCATED"},
        {DSERR_CONTROLUNAVAIL, L"DSERR_CONTROLUNAVAIL"},
        {DSERR_INVALIDPARAM, L"DSERR_INVALIDPARAM"},
        {DSERR_INVALIDCALL, L"DSERR_INVALIDCALL"},
        {DSERR_BADFORMAT, L"DSERR_BADFORMAT"},
        {DSERR_NODRIVER, L"DSERR_NODRIVER"},
        {DSERR_BUFFERLOST, L"DSERR_BUFFERLOST"},
        {DSERR_OUTOFMEMORY, L"DSERR_OUTOFMEMORY"},
        {DSERR_NOINTERFACE, L"E_NOINTERFACE"},
    };
    for (const Name& name : kNames)
    {
        if (name.code == result)
        {
            return name.text;
        }
    }
    // Any other code prints as eight hex digits: 0x80004005 gives "Unknown error 0x80004005".
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(result));
    return L"Unknown error 0x" + NarrowToWide(hex);
}

} // namespace ZephraEngine
