#pragma once

#include <string>

#include "compat/dsound/DirectSound.h"
#include "engine/core/SoundSystem.h"

namespace ZephraEngine
{

// The DirectSound 8 sound system: the device, the primary buffer and the 3D
// listener. Construction throws Error when there is no usable device; the
// engine then runs without sound.
class SoundSystem_DS8 : public SoundSystem
{
public:
    // Cooperates with the engine window, when there is one.
    explicit SoundSystem_DS8(bool sound3D);
    ~SoundSystem_DS8() override;

    // Restores a lost primary buffer and commits deferred listener settings.
    void Refresh() override;
    Sound* CreateSound(const std::string& fileName, bool preload, bool extraFlag) override;
    Sound* CloneSound(Sound* source) override;
    SoundBuffer* CreateSoundBuffer(const std::string& fileName, std::uint8_t* decodeBuffer,
                                   bool preload) override;
    SoundBuffer* CloneSoundBuffer(SoundBuffer* source, std::uint8_t* decodeBuffer) override;
    // Deferred until the next Refresh.
    void SetListenerPosition(float x, float y, float z) override;
    void SetListenerOrientation(float frontX, float frontY, float frontZ, float topX, float topY,
                                float topZ) override;

    // Logs "DirectSound Subsystem (<method>): <error text>" when result is not
    // 0; returns whether it was 0.
    static bool ReportError(const wchar_t* method, HRESULT result);
    // DirectSound's name of a result code.
    static std::wstring ErrorText(HRESULT result);

    bool Has3D() const { return m_3D; }
    IDirectSound8* GetDevice() const { return m_device; }
    IDirectSoundBuffer* GetPrimaryBuffer() const { return m_primaryBuffer; }
    IDirectSound3DListener* GetListener() const { return m_listener; }

private:
    [[noreturn]] void Fail(const wchar_t* message);
    // announce: log each release, as shut-down does.
    void ReleaseAll(bool announce);
    void WarmUp();

    bool m_3D;
    IDirectSound8* m_device = nullptr;
    IDirectSoundBuffer* m_primaryBuffer = nullptr;
    IDirectSound3DListener* m_listener = nullptr;
};

} // namespace ZephraEngine
