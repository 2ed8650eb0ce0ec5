/*
 * Tests the sound manager against fakes for the sound system, buffers and file readers that record
 * each call into g_calls. Calls() returns that record as one comma-separated line, so a test can
 * check the order of work. The fixture installs a timer manager and the fake system as global
 * instances before building the manager, and destroys the manager before clearing them. Tests
 * cover id reuse, queued requests while disabled, pausing on disable, buffer sharing, a failed
 * seek on a stream, and the listener reset.
 */
#include "engine/core/SoundManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Sound.h"
#include "engine/core/SoundBuffer.h"
#include "engine/core/SoundBufferManager.h"
#include "engine/core/SoundFileReader.h"
#include "engine/core/SoundSystem.h"
#include "engine/core/TimerManager.h"
#include "tests/support/FakeClock.h"

using namespace ZephraEngine;

namespace
{

// What the fakes were asked to do, in order.
std::vector<std::string> g_calls;

// A reader of silence whose size follows the name: "long" files stream.
class FakeReader : public SoundFileReader
{
public:
    explicit FakeReader(const std::string& fileName) : SoundFileReader(fileName)
    {
        m_channels = 2;
        m_bitsPerSample = 16;
        m_sampleRate = 44100;
        // Names containing "long" report 3000000 bytes of data, which the buffer test shows is
        // large enough to stream; others report 1000.
        m_dataSize = fileName.find("long") != std::string::npos ? 3000000 : 1000;
    }
    void Open() override {}
    void Close() override {}
    void Rewind() override {}
    // Each read returns no bytes and ends at once, so no audio data is ever produced.
    void Read(void*, std::uint32_t, std::uint32_t& bytesRead, bool& endReached) override
    {
        bytesRead = 0;
        endReached = true;
    }
    // Seeking always fails, which the position test relies on.
    bool SeekTime(float) override { return false; }
    float TellTime() override { return 0.0f; }
};

class FakeBuffer : public SoundBuffer
{
public:
    using SoundBuffer::SoundBuffer;
    ~FakeBuffer() override { g_calls.push_back("delete buffer " + m_fileName); }

    void Update() override
    {
        g_calls.push_back("update buffer " + m_fileName);
        SoundBuffer::Update();
    }
    // Keeps the source it is created from, so a test can see which buffer a clone was built from.
    void CreateBuffer(SoundBuffer* source) override { this->source = source; }
    void DestroyBuffer() override {}
    bool FillChunk(std::uint32_t, std::uint32_t) override { return true; }
    void QueueChunk(std::uint32_t) override {}
    void UnqueueProcessedBuffers(std::vector<std::uint32_t>*) override {}
    float GetQueueOffset() override { return 0.0f; }

    SoundBuffer* source = nullptr;

protected:
    SoundFileReader* CreateReader(ReaderType) override { return new FakeReader(m_fileName); }
    void MovePlayCursor(std::uint32_t) override {}
};

class FakeSound : public Sound
{
public:
    using Sound::Sound;

    void Update(bool enabled) override
    {
        g_calls.push_back("update " + m_fileName);
        Sound::Update(enabled);
    }
    // The fake keeps its own state, set after the base call, because GetState reads that state
    // rather than any device.
    void Play() override
    {
        g_calls.push_back("play " + m_fileName);
        Sound::Play();
        m_state = STATE_PLAYING;
    }
    void Pause() override
    {
        g_calls.push_back("pause " + m_fileName);
        Sound::Pause();
        m_state = STATE_PAUSED;
    }
    void Stop() override
    {
        g_calls.push_back("stop " + m_fileName);
        Sound::Stop();
        m_state = STATE_STOPPED;
    }
    void ApplyPendingPosition() override
    {
        g_calls.push_back("position " + m_fileName);
        Sound::ApplyPendingPosition();
    }
    std::int32_t GetState() override { return m_state; }

private:
    std::int32_t m_state = STATE_STOPPED;
};

class FakeSystem : public SoundSystem
{
public:
    Sound* CreateSound(const std::string& fileName, bool preload, bool extraFlag) override
    {
        return new FakeSound(fileName, m_bufferManager, preload, extraFlag);
    }
    Sound* CloneSound(Sound* source) override
    {
        // A clone is always made preloaded and keeps the source's extra flag.
        return CreateSound(source->GetFileName(), true, source->GetExtraFlag());
    }
    SoundBuffer* CreateSoundBuffer(const std::string& fileName, std::uint8_t* decodeBuffer,
                                   bool preload) override
    {
        g_calls.push_back("create buffer " + fileName);
        auto* buffer = new FakeBuffer(fileName, decodeBuffer, preload);
        // A new buffer loads with no source, while a clone loads from its source buffer.
        buffer->Load(nullptr);
        return buffer;
    }
    SoundBuffer* CloneSoundBuffer(SoundBuffer* source, std::uint8_t* decodeBuffer) override
    {
        g_calls.push_back("clone buffer " + source->GetFileName());
        auto* buffer = new FakeBuffer(source->GetFileName(), decodeBuffer, source->IsPreloaded());
        buffer->Load(source);
        return buffer;
    }
};

class SoundManagerTest : public testing::Test
{
protected:
    SoundManagerTest()
    {
        g_calls.clear();
        TimerManager::instance = &m_timers;
        SoundSystem::instance = &m_system;
        // The manager is built only after both globals point at the fixture's objects.
        m_manager = std::make_unique<SoundManager>();
    }
    ~SoundManagerTest() override
    {
        // The manager goes first, while the globals it may use are still set.
        m_manager.reset();
        SoundSystem::instance = nullptr;
        TimerManager::instance = nullptr;
    }

    // The calls since the last look, as one line.
    static std::string Calls()
    {
        std::string text;
        for (const std::string& call : g_calls)
        {
            // Joins calls with ", "; the record is then cleared so each call shows up in one look
            // only.
            text += (text.empty() ? "" : ", ") + call;
        }
        g_calls.clear();
        return text;
    }

    TestSupport::FakeClock m_clock;
    TimerManager m_timers;
    FakeSystem m_system;
    std::unique_ptr<SoundManager> m_manager;
};

} // namespace

TEST_F(SoundManagerTest, IdsAreReusedFirstInFirstOut)
{
    EXPECT_EQ(m_manager->GetBufferManager(), m_system.GetBufferManager());
    Sound* a = m_manager->CreateSound("a.wav", true, false);
    Sound* b = m_manager->CreateSound("b.wav", true, false);
    Sound* c = m_manager->CreateSound("c.wav", true, true);
    EXPECT_EQ(0, m_manager->GetSoundId(a));
    EXPECT_EQ(1, m_manager->GetSoundId(b));
    EXPECT_EQ(2, m_manager->GetSoundId(c));
    EXPECT_TRUE(c->GetExtraFlag());

    // Freed ids queue up: b's 1 then a's 0, so d gets 1 and e gets 0. Releasing null or a sound
    // the manager never made changes nothing.
    m_manager->ReleaseSound(b);
    m_manager->ReleaseSound(a);
    m_manager->ReleaseSound(nullptr);
    FakeSound foreign("x.wav", m_manager->GetBufferManager(), true, false);
    m_manager->ReleaseSound(&foreign);
    Sound* d = m_manager->CreateSound("d.wav", true, false);
    Sound* e = m_manager->CreateSound("e.wav", true, false);
    EXPECT_EQ(1, m_manager->GetSoundId(d));
    EXPECT_EQ(0, m_manager->GetSoundId(e));
    // Live ids follow the order the sounds took them: c, d, e.
    EXPECT_EQ((std::vector<std::int32_t>{2, 1, 0}), m_manager->GetLiveIds());
    Sound* f = m_manager->CreateSound("f.wav", true, false);
    // Only once the queue is empty does a sound get a new id, 3.
    EXPECT_EQ(3, m_manager->GetSoundId(f)) << "the next id once the free ids are used up";
}

TEST_F(SoundManagerTest, QueuedRequestsReplaceEachOtherAndWaitWhileDisabled)
{
    Sound* a = m_manager->CreateSound("a.wav", true, false);
    Sound* b = m_manager->CreateSound("b.wav", true, false);
    Calls();

    m_manager->Play(a, false);
    // A second request for a replaces its play, so two requests remain, not three.
    m_manager->QueueRequest(a, SoundManager::REQUEST_STOP);
    m_manager->Play(b, false);
    EXPECT_EQ(2u, m_manager->GetRequests().size());

    // While disabled, Update still updates every sound and buffer but leaves the requests queued.
    m_manager->Update(false);
    EXPECT_EQ("update a.wav, update b.wav, update buffer a.wav, update buffer b.wav", Calls())
        << "requests wait while disabled";
    m_manager->Play(b, true);
    EXPECT_EQ("", Calls()) << "playing now is queued while disabled";

    m_manager->Update(true);
    const std::string stop = "stop a.wav";
    // Playing also applies the sound's pending position.
    const std::string play = "play b.wav, position b.wav";
    // Requests are applied in the order of the sounds' addresses, so the expected line depends on
    // which pointer is lower.
    const std::string requests = a < b ? stop + ", " + play : play + ", " + stop;
    EXPECT_EQ(requests + ", update a.wav, update b.wav, update buffer a.wav, update buffer b.wav",
              Calls());
    EXPECT_TRUE(m_manager->GetRequests().empty());

    m_manager->Play(a, true);
    EXPECT_EQ("play a.wav, position a.wav", Calls()) << "plays at once when enabled";
}

TEST_F(SoundManagerTest, ReleasingASoundDropsItsRequest)
{
    Sound* a = m_manager->CreateSound("a.wav", true, false);
    m_manager->Play(a, false);
    // Releasing a sound removes its queued play, so the next enabled Update touches nothing.
    m_manager->ReleaseSound(a);
    EXPECT_TRUE(m_manager->GetRequests().empty());
    Calls();
    m_manager->Update(true);
    EXPECT_EQ("", Calls());
}

TEST_F(SoundManagerTest, DisablingPausesAPlayingSoundUntilEnabled)
{
    Sound* playing = m_manager->CreateSound("p.wav", true, false);
    Sound* paused = m_manager->CreateSound("q.wav", true, false);
    m_manager->Play(playing, true);
    m_manager->Play(paused, true);
    paused->Pause();
    Calls();

    // Disabling pauses only p, which is playing; q was paused by the game and gets no pause call.
    m_manager->Update(false);
    EXPECT_EQ("update p.wav, pause p.wav, update q.wav, update buffer p.wav, update buffer q.wav",
              Calls());
    // A second disabled update must not pause again; its calls are cleared unchecked.
    m_manager->Update(false);
    EXPECT_EQ(Sound::STATE_PAUSED, playing->GetState());
    Calls();
    // Enabling resumes only the sound the manager paused.
    m_manager->Update(true);
    EXPECT_EQ("update p.wav, play p.wav, update q.wav, update buffer p.wav, update buffer q.wav",
              Calls())
        << "the sound the game paused stays paused";
    EXPECT_EQ(Sound::STATE_PLAYING, playing->GetState());
    EXPECT_EQ(Sound::STATE_PAUSED, paused->GetState());
}

TEST_F(SoundManagerTest, SoundsOfOneFileShareItUnlessItStreams)
{
    Sound* first = m_manager->CreateSound("a.wav", true, false);
    // A second sound of a non-streaming file clones the first buffer, even without preload.
    Sound* second = m_manager->CreateSound("a.wav", false, false);
    Sound* longFirst = m_manager->CreateSound("long.ogg", true, false);
    // long.ogg streams, so each sound gets a newly created buffer though both ask for preload.
    Sound* longSecond = m_manager->CreateSound("long.ogg", true, false);
    EXPECT_EQ("create buffer a.wav, clone buffer a.wav, create buffer long.ogg, "
              "create buffer long.ogg",
              Calls());
    EXPECT_EQ(first->GetBuffer(), static_cast<FakeBuffer*>(second->GetBuffer())->source);
    EXPECT_NE(first->GetBuffer(), second->GetBuffer()) << "every sound owns a buffer";
    EXPECT_TRUE(longFirst->GetBuffer()->IsStreaming());
    EXPECT_FALSE(longSecond->GetBuffer()->IsPreloaded()) << "a stream never preloads";

    SoundBufferManager* buffers = m_manager->GetBufferManager();
    // Buffer ids 0 to 3 follow creation order.
    EXPECT_EQ((std::vector<std::int32_t>{0, 1, 2, 3}), buffers->GetLiveIds());
    m_manager->ReleaseSound(second);
    m_manager->ReleaseSound(first);
    // Releasing both sounds of a.wav deletes both its buffers.
    EXPECT_EQ("delete buffer a.wav, delete buffer a.wav", Calls());
    m_manager->CreateSound("b.wav", true, false);
    // second's id 1 was freed before first's 0, so b.wav's buffer takes 1 and the list reads 2, 3,
    // 1.
    EXPECT_EQ((std::vector<std::int32_t>{2, 3, 1}), buffers->GetLiveIds());
    // Releasing a null buffer leaves the three live ids.
    buffers->ReleaseSoundBuffer(nullptr);
    EXPECT_EQ(3u, buffers->GetLiveIds().size());
}

TEST_F(SoundManagerTest, ApplyPendingPositionFailureStopsASoundThatDoesNotLoop)
{
    // The fake reader cannot seek, so a streamed sound fails to move.
    Sound* sound = m_manager->CreateSound("long.ogg", true, false);
    // The position is stored on the sound and as the buffer's pending position until play applies
    // it.
    sound->SetPosition(2.0f);
    EXPECT_FLOAT_EQ(2.0f, sound->GetPosition());
    EXPECT_FLOAT_EQ(2.0f, sound->GetBuffer()->GetPendingPosition());
    // Applying the position fails because the fake cannot seek, so this sound, which does not
    // loop, is stopped and both positions drop to zero.
    m_manager->Play(sound, true);
    EXPECT_EQ(0.0f, sound->GetPosition());
    EXPECT_EQ(0.0f, sound->GetBuffer()->GetPendingPosition());
    EXPECT_EQ(Sound::STATE_STOPPED, sound->GetState());
}

TEST(SoundSystem, ResetListenerFacesDownNegativeZ)
{
    FakeSystem system;
    system.SetListenerPosition(1, 2, 3);
    // Whatever position was set, the listener goes back to the origin facing -Z with +Y up.
    system.ResetListener();
    EXPECT_EQ(0.0f, system.GetListenerPosition().x);
    EXPECT_EQ(0.0f, system.GetListenerPosition().z);
    EXPECT_EQ(-1.0f, system.GetListenerFront().z);
    EXPECT_EQ(1.0f, system.GetListenerTop().y);
    EXPECT_EQ(0.0f, system.GetListenerTop().z);
}
