/*
 * Checks how particle systems are loaded and simulated: every field of both file versions is read,
 * damaged or missing files give the built-in fallback plus a log line, and the shader comes from a
 * description beside the file. It also checks emission counts frame by frame, seeded random draws,
 * gravity, floor bounces, and the interpolation of colour and size along the keys. The fixture
 * writes files into the test folder and loads them by a backslash path; Start then makes a pooled
 * live copy from that template. Time moves only through m_services.Frame, which steps the fake
 * clock, then the particle systems, then the sprite groups, so Step reports the length of the last
 * frame.
 */
#include "engine/resources/ParticleSystem.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Random.h"
#include "engine/resources/Model.h"
#include "engine/resources/Shader.h"
#include "engine/resources/SpriteGroup.h"
#include "engine/resources/VertexBuffer.h"
#include "tests/resources/ParticleServices.h"
#include "tests/support/ParticleFiles.h"
#include "tests/support/ShaderDescriptionFiles.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

class ParticleSystemTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_services.Ok()); }

    // Writes particles/<stem>.psf (and the .srf beside it) and reads it.
    std::unique_ptr<ParticleSystem> Load(const std::string& stem, const Bytes& bytes,
                                         const Bytes& srf = {}, bool lazyTextures = false)
    {
        // The file is written with forward slashes into the folder but loaded by the backslash
        // path, which is also the name GetSourceName reports.
        WriteZepsf(m_services.System().Folder(), "particles/" + stem, bytes, srf);
        return ParticleSystem::Load("particles\\" + stem + ".psf", lazyTextures);
    }

    // A pooled live copy of the file's system, emitting from the start.
    ParticleSystem& Start(const std::string& stem, const ZepsfSystem& system, bool loop)
    {
        // Each call replaces m_template, which destroys the template of the previous Start.
        m_template = Load(stem, MakeZepsf(system));
        ParticleSystem& live = *m_services.Particles().CreateParticleSystem(*m_template);
        live.loop = loop;
        live.emitting = true;
        return live;
    }

    // Seconds of the last frame: after Frame(125) this is 0.125.
    float Step() const { return TimerManager::instance->GetFrameTime(); }

    ParticleServices m_services;
    // Kept in the fixture so the template stays alive for as long as the test uses copies made
    // from it.
    std::unique_ptr<ParticleSystem> m_template;
};

// Still particles that live long: emission alone decides what is alive.
ZepsfSystem Quiet()
{
    ZepsfSystem system;
    system.gravityOn = false;
    system.floorOn = false;
    system.lifetime = {100, 100, 100, 100, 100, 100};
    system.speed = {};
    return system;
}

// Each field gets a value unlike the defaults, and each of the six keys differs, so a field read
// into the wrong place or key fails ExpectParameters. Seven particles also tell a loaded file
// apart from the built-in one with 100.
ZepsfSystem Distinct()
{
    ZepsfSystem s;
    s.particleCount = 7;
    s.cycleLength = 2.5f;
    s.gravityOn = false;
    s.gravity = 3.5f;
    s.floorOn = false;
    s.floorHeight = -2.25f;
    s.bounceFactor = 0.75f;
    s.dieWhenStopped = false;
    s.minimumSpeedFactor = 0.125f;
    s.interpolateEmission = false;
    for (std::size_t k = 0; k < 6; ++k)
    {
        const float f = static_cast<float>(k);
        s.emission[k] = 1 + f;
        s.lifetime[k] = 2 + f;
        s.lifetimeSpread[k] = 0.5f * f;
        s.direction[k] = {f, -f, 0.5f * f};
        s.directionSpread[k] = {0.25f * f, 0.125f, -f};
        s.color[k] = {0.1f * f, 0.2f, 0.3f, 1 - 0.1f * f};
        s.size[k] = 3 + f;
        s.speed[k] = 4 + f;
        s.speedSpread[k] = 0.5f + f;
    }
    s.emissionShape = 1;
    s.boxMinimum = {-1, -2, -3};
    s.boxMaximum = {4, 5, 6};
    return s;
}

// Exact comparison, since values read from a file are expected to come back unchanged.
void ExpectVector(const std::array<float, 3>& expected, const Vector3& actual)
{
    EXPECT_EQ(expected[0], actual.x);
    EXPECT_EQ(expected[1], actual.y);
    EXPECT_EQ(expected[2], actual.z);
}

// Particle count, emission shape and box are read from the system itself; everything else comes
// from its parameters.
void ExpectParameters(const ZepsfSystem& file, std::uint32_t version, const ParticleSystem& system)
{
    const ParticleParameters& p = system.GetParameters();
    EXPECT_EQ(file.particleCount, system.GetParticleCount());
    EXPECT_EQ(file.cycleLength, p.cycleLength);
    EXPECT_EQ(file.gravityOn, p.gravityOn);
    EXPECT_EQ(file.gravity, p.gravity);
    EXPECT_EQ(file.floorOn, p.floorOn);
    EXPECT_EQ(file.floorHeight, p.floorHeight);
    EXPECT_EQ(file.bounceFactor, p.bounceFactor);
    EXPECT_EQ(file.dieWhenStopped, p.dieWhenStopped);
    EXPECT_EQ(file.minimumSpeedFactor, p.minimumSpeedFactor);
    EXPECT_EQ(file.interpolateEmission, p.interpolateEmission);
    for (std::size_t k = 0; k < 6; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(file.emission[k], p.emission[k]);
        EXPECT_EQ(file.lifetime[k], p.lifetime[k]);
        EXPECT_EQ(file.lifetimeSpread[k], p.lifetimeSpread[k]);
        ExpectVector(file.direction[k], p.direction[k]);
        ExpectVector(file.directionSpread[k], p.directionSpread[k]);
        EXPECT_EQ(file.color[k][0], p.color[k].r);
        EXPECT_EQ(file.color[k][1], p.color[k].g);
        EXPECT_EQ(file.color[k][2], p.color[k].b);
        EXPECT_EQ(file.color[k][3], p.color[k].a);
        EXPECT_EQ(file.size[k], p.size[k]);
        EXPECT_EQ(file.speed[k], p.speed[k]);
        // Version 203 has no speed spreads.
        EXPECT_EQ(version >= 204 ? file.speedSpread[k] : 0.0f, p.speedSpread[k]);
    }
    EXPECT_EQ(file.emissionShape, system.emissionShape);
    ExpectVector(file.boxMinimum, system.GetEmissionBox().worldMin);
    ExpectVector(file.boxMaximum, system.GetEmissionBox().worldMax);
}

// Particles emitted this frame: only they have aged by exactly one step.
std::uint32_t Newborn(const ParticleSystem& system, float step)
{
    std::uint32_t count = 0;
    for (const Particle& particle : system.GetParticles())
        if (!particle.dead && particle.age == step)
            ++count;
    return count;
}

} // namespace

TEST_F(ParticleSystemTest, EveryFieldOfBothVersionsIsRead)
{
    const ZepsfSystem file = Distinct();
    for (std::uint32_t version : {203u, 204u})
    {
        SCOPED_TRACE(version);
        const Bytes bytes = MakeZepsf(file, version);
        // The two versions differ in size, because 203 is written without the speed spreads.
        EXPECT_EQ(version == 204 ? kZepsfSize204 : kZepsfSize203, bytes.size());
        // A well-formed file logs nothing.
        const std::size_t before = m_services.LogLines();
        std::unique_ptr<ParticleSystem> system = Load("v" + std::to_string(version), bytes);
        EXPECT_EQ(before, m_services.LogLines());
        EXPECT_EQ("particles\\v" + std::to_string(version) + ".psf", system->GetSourceName());
        ExpectParameters(file, version, *system);

        // Fresh state: every particle dead, index 0 handed out first.
        ASSERT_EQ(7u, system->GetParticles().size());
        for (const Particle& particle : system->GetParticles())
            EXPECT_TRUE(particle.dead);
        // Stored from 6 down to 0, so taking from the back yields 0 first.
        EXPECT_EQ((std::vector<std::uint32_t>{6, 5, 4, 3, 2, 1, 0}), system->GetFreeList());
        EXPECT_EQ(7u, system->GetSpriteGroup().GetCapacity());
        EXPECT_FALSE(system->paused);
        EXPECT_FALSE(system->loop);
        EXPECT_FALSE(system->emitting);
        EXPECT_EQ(0.0f, system->cycleTime);
        // -1 marks that no emission key has been passed yet; Stop puts it back.
        EXPECT_EQ(-1, system->GetLastKey());
        EXPECT_EQ(0u, system->GetPeakLiveCount());
        EXPECT_TRUE(system->points.empty());
    }
}

TEST_F(ParticleSystemTest, TheBuiltInSystemHasTheDefaults)
{
    // The default-constructed system must match a file written from ZepsfSystem defaults at
    // version 204, and its shader has no layers.
    ParticleSystem system;
    EXPECT_EQ("self_made", system.GetSourceName());
    ExpectParameters(ZepsfSystem{}, 204, system);
    EXPECT_TRUE(system.GetSpriteGroup().GetModel().GetShader()->GetLayers().empty());
}

TEST_F(ParticleSystemTest, ADamagedFileGivesTheBuiltInSystemAndOneLogLine)
{
    std::vector<DamagedFile> files = DamagedZepsfFiles();
    // A path that is never written, expected to be refused as a short read.
    files.push_back({"missing", {}, Refusal::ShortRead});
    for (const DamagedFile& file : files)
    {
        SCOPED_TRACE(file.name);
        const std::string path = "particles\\broken_" + file.name + ".psf";
        if (file.name != "missing")
            WriteZepsf(m_services.System().Folder(), "particles/broken_" + file.name, file.bytes);
        const std::size_t before = m_services.LogLines();
        std::wstring message;
        try
        {
            // The constructor throws an Error on a refused file, so reaching the next line means
            // it accepted the bytes.
            ParticleSystem system(path, false);
            ADD_FAILURE() << "read";
        }
        catch (const Error& error)
        {
            message = error.GetMessageText();
        }
        // Widened one char per wchar_t, which is enough for the ASCII names used here.
        const std::wstring name(path.begin(), path.end());
        switch (file.refusal)
        {
        case Refusal::Incorrect:
            EXPECT_EQ(L"Incorrect '" + name + L"' file format", message);
            break;
        case Refusal::WrongVersion:
            EXPECT_EQ(L"Incorrect '" + name + L"' format version, current is 204", message);
            break;
        // Other refusals are only required to carry some message.
        default:
            EXPECT_FALSE(message.empty());
            break;
        }
        // A refusal logs exactly one error line, and that line contains the thrown message.
        ASSERT_EQ(before + 1, m_services.LogLines());
        const LogMessage& line = m_services.System().Log().Log().GetFrameMessages().back();
        EXPECT_EQ(MESSAGE_ERROR, line.level);
        EXPECT_NE(std::wstring::npos, line.text.find(message));

        // Load does not throw: it returns the built-in system, known by its name and its 100
        // particles, and it logs a second line.
        std::unique_ptr<ParticleSystem> fallback = ParticleSystem::Load(path, false);
        EXPECT_EQ("self_made", fallback->GetSourceName());
        EXPECT_EQ(100u, fallback->GetParticleCount());
        EXPECT_EQ(before + 2, m_services.LogLines());
    }
}

TEST_F(ParticleSystemTest, TheDescriptionBesideTheFileGivesTheShader)
{
    ZesrfDescription textured;
    textured.alphaBlend = true;
    textured.layers.push_back({});
    textured.layers[0].name = "spark";
    const Bytes broken = DamagedZesrfFiles().front().bytes;
    struct Case
    {
        const char* name;
        Bytes srf;
        std::size_t layers;
        std::size_t logLines;
    };
    // A description beside the file gives its one layer. A missing one gives a shader without
    // layers and no log line. A broken one also gives no layers but logs one line.
    const Case cases[] = {
        {"beside", MakeZesrf(textured), 1, 0},
        {"missing", {}, 0, 0},
        {"broken", broken, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::size_t before = m_services.LogLines();
        // Lazy: the texture itself is not there to load.
        std::unique_ptr<ParticleSystem> system = Load(c.name, MakeZepsf(Distinct()), c.srf, true);
        EXPECT_EQ(std::string("particles\\") + c.name + ".psf", system->GetSourceName());
        EXPECT_EQ(before + c.logLines, m_services.LogLines());
        const Shader* shader = system->GetSpriteGroup().GetModel().GetShader();
        ASSERT_NE(nullptr, shader);
        ASSERT_EQ(c.layers, shader->GetLayers().size());
        if (c.layers > 0)
        {
            // The layer name is taken relative to the folder of the .psf, so spark becomes
            // particles\spark.
            EXPECT_EQ("particles\\spark", shader->GetLayers()[0].name);
        }
        // The model flags are the same whichever shader was found.
        EXPECT_EQ(SpriteGroup::kModelFlags, system->GetSpriteGroup().GetModel().GetFlags());
    }
}

TEST_F(ParticleSystemTest, ALongPathKeepsItsWholeName)
{
    const std::string folder(120, 'f');
    // Three 120-letter folders plus the file name make a path of 375 characters, longer than the
    // 260-character limit of classic Windows paths.
    const std::string stem = folder + "/" + folder + "/" + folder + "/fountain";
    WriteZepsf(m_services.System().Folder(), stem, MakeZepsf(Distinct()));
    std::string path = stem + ".psf";
    for (char& letter : path)
        if (letter == '/')
            letter = '\\';
    ASSERT_GT(path.size(), 259u);
    std::unique_ptr<ParticleSystem> system = ParticleSystem::Load(path, false);
    EXPECT_EQ(path, system->GetSourceName());
    // Seven particles show that the file itself was read, not the 100-particle fallback.
    EXPECT_EQ(7u, system->GetParticleCount());
}

TEST_F(ParticleSystemTest, EmissionFollowsTheRateTheKeysAndThePool)
{
    ZepsfSystem bursts = Quiet();
    bursts.interpolateEmission = false;
    bursts.emission = {30, 0, 0, 0, 0, 0};
    ZepsfSystem dry = Quiet();
    dry.emission = {1000, 1000, 1000, 1000, 1000, 1000};
    dry.lifetime = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};

    struct Case
    {
        const char* name;
        ZepsfSystem system;
        bool loop;
        std::uint64_t stepMs;
        std::size_t frames;
        std::size_t stopBefore;              // the frame before which Stop is called
        std::vector<std::uint32_t> perFrame; // when empty, only the total counts
        std::uint32_t total;
        std::uint32_t tolerance;
    };
    // No frame index reaches the largest size_t, so Stop is never called in these cases.
    constexpr std::size_t kNoStop = ~std::size_t(0);
    // Worked numbers at the default 10 a second: at 125 ms a frame, 1.25 particles are due. The
    // whole counts go 1, 1, 1, 2 as the remainder reaches 1 in frame 3, and seven frames give 8 of
    // the 8.75 due; from frame 7, when the cycle ends at 1 s, a non-looping system emits nothing.
    // Bursts land in frames 0, 7 and 15, which end at 0.125, 1 and 2 s. The dry pool of 100 fills
    // at once and refills in frames 4 and 8, as each batch dies at 0.5 s.
    const std::vector<Case> cases = {
        // 10 a second, give or take one at a cycle seam.
        {"rate over one cycle", Quiet(), true, 16, 63, kNoStop, {}, 10, 1},
        {"rate over five cycles", Quiet(), true, 16, 313, kNoStop, {}, 50, 1},
        {"bursts at each cycle start",
         bursts,
         true,
         125,
         16,
         kNoStop,
         {30, 0, 0, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 30},
         90,
         0},
        // 125 a frame wanted; the pool of 100 refills when they die at 0.5 s.
        {"a dry pool resumes",
         dry,
         true,
         125,
         9,
         kNoStop,
         {100, 0, 0, 0, 100, 0, 0, 0, 100},
         300,
         0},
        {"one cycle without looping",
         Quiet(),
         false,
         125,
         12,
         kNoStop,
         {1, 1, 1, 2, 1, 1, 1, 0, 0, 0, 0, 0},
         8,
         0},
        {"stopped", Quiet(), true, 125, 8, 4, {1, 1, 1, 2, 0, 0, 0, 0}, 5, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = Start(c.name, c.system, c.loop);
        std::uint32_t total = 0;
        for (std::size_t frame = 0; frame < c.frames; ++frame)
        {
            SCOPED_TRACE(frame);
            // Stop runs before this frame's update, and it must clear emitting, the cycle time,
            // the last key and the accumulator together.
            if (frame == c.stopBefore)
            {
                system.Stop();
                EXPECT_FALSE(system.emitting);
                EXPECT_EQ(0.0f, system.cycleTime);
                EXPECT_EQ(-1, system.GetLastKey());
                EXPECT_EQ(0.0f, system.GetAccumulator());
            }
            m_services.Frame(c.stepMs);
            const std::uint32_t born = Newborn(system, Step());
            if (!c.perFrame.empty())
            {
                EXPECT_EQ(c.perFrame[frame], born);
            }
            total += born;
            // Every particle is either live or on the free list, never both.
            EXPECT_LE(system.GetLiveCount(), system.GetParticleCount());
            EXPECT_EQ(system.GetParticleCount() - system.GetLiveCount(),
                      system.GetFreeList().size());
        }
        EXPECT_NEAR(double(c.total), double(total), double(c.tolerance));
        // Only a looping system that was never stopped is still emitting at the end.
        EXPECT_EQ(c.loop && c.stopBefore == kNoStop, system.emitting);
        // Stopped systems keep their particles until their lives end.
        EXPECT_EQ(c.system.lifetime[0] > 10.0f ? total : 100u, system.GetPeakLiveCount());
        m_services.Particles().ReleaseParticleSystem(&system);
    }
}

TEST_F(ParticleSystemTest, ALongFrameWrapsTheCycleAtOnce)
{
    ParticleSystem& system = Start("suspend", Quiet(), true);
    m_services.Frame(125);
    // 1000.25 s after a suspend: 1000.375 s into the cycles.
    m_services.Frame(1000250);
    // 0.125 + 1000.25 = 1000.375 s. After this single update the cycle stands at 0.375 with no
    // whole cycles left over, and looping keeps the system emitting.
    EXPECT_EQ(0.375f, system.cycleTime);
    EXPECT_TRUE(system.emitting);
}

namespace
{

// The random results expected for one particle: its start position, its lifetime, and its six
// direction keys and six speed keys.
struct Draws
{
    Vector3 position;
    float lifetime = 0.0f;
    Vector3 directionKeys[6];
    float speedKeys[6] = {};
};

// The Part's draws for one particle, made again from the seed.
Draws Redraw(const ZepsfSystem& file, const ParticleSystem& system)
{
    Draws draws;
    switch (system.emissionShape)
    {
    // Box: one draw per axis between the box corners, then the result is moved by the offset.
    case 1:
        draws.position.x = RandomBetween(file.boxMinimum[0], file.boxMaximum[0]);
        draws.position.y = RandomBetween(file.boxMinimum[1], file.boxMaximum[1]);
        draws.position.z = RandomBetween(file.boxMinimum[2], file.boxMaximum[2]);
        draws.position = system.offset + draws.position;
        break;
    case 2:
    {
        const auto count = static_cast<std::int32_t>(system.points.size());
        // Without points no draw is made, and the position keeps its default value.
        if (count == 0)
            break;
        if (!system.alongLines)
        {
            draws.position = system.points[std::size_t(RandomIntBetween(0, count - 1))];
            break;
        }
        // A single point is used as it is, again without a draw.
        if (count == 1)
        {
            draws.position = system.points[0];
            break;
        }
        // Picks a segment start from 0 to count - 2, then a point a random fraction of the way to
        // the next point; with three points, that is segment 0 or 1.
        const std::size_t i = std::size_t(RandomIntBetween(0, count - 2));
        const Vector3 along = system.points[i + 1] - system.points[i];
        draws.position = system.points[i] + along * RandomUnit();
        break;
    }
    // Shape 0, and any shape not handled above such as 7, starts at the offset without a draw.
    default:
        draws.position = system.offset;
        break;
    }
    draws.lifetime = RandomAround(file.lifetime[0], file.lifetimeSpread[0]);
    for (std::size_t j = 0; j < 6; ++j)
    {
        const auto& d = file.direction[j];
        const auto& s = file.directionSpread[j];
        // A key is still when both its direction and its spread are shorter than 0.05. A still key
        // after the first copies the previous key and makes no draw.
        const bool still = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) < 0.05f &&
                           std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]) < 0.05f;
        Vector3 key = j > 0 ? draws.directionKeys[j - 1] : Vector3{};
        if (j == 0 || !still)
        {
            key.x = RandomAround(d[0], s[0]);
            key.y = RandomAround(d[1], s[1]);
            key.z = RandomAround(d[2], s[2]);
        }
        // A copied key is normalised again, as every key is.
        key.Normalize(1.0f);
        draws.directionKeys[j] = key;
    }
    for (std::size_t j = 0; j < 6; ++j)
        draws.speedKeys[j] = RandomAround(file.speed[j], file.speedSpread[j]);
    return draws;
}

// Bit for bit, which is stricter than comparing the floats.
bool SameVector(const Vector3& a, const Vector3& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST_F(ParticleSystemTest, ASeededRunDrawsInTheOrderOfTheFormulas)
{
    // Four particles are emitted in the first frame only. Key 2 is zero with no spread, and key 4
    // has a spread of only 0.04, so both keys are still.
    ZepsfSystem file = Quiet();
    file.interpolateEmission = false;
    file.emission = {4, 0, 0, 0, 0, 0};
    file.lifetime = {3, 3, 3, 3, 3, 3};
    file.lifetimeSpread = {1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f};
    file.direction = {{{0, 0, 1}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 1, 1}}};
    file.directionSpread = {
        {{0.5f, 0.5f, 0.5f}, {0.25f, 1, 0}, {0, 0, 0}, {1, 0, 1}, {0.04f, 0, 0}, {0, 0, 0}}};
    file.boxMinimum = {-1, -2, -3};
    file.boxMaximum = {4, 5, 6};
    ZepsfSystem spreadSpeeds = file;
    spreadSpeeds.speed = {1, 2, 3, 4, 5, 6};
    spreadSpeeds.speedSpread = {0.5f, 0.5f, 1, 1, 2, 2};

    const std::vector<Vector3> line = {{0, 0, 0}, {10, 0, 0}, {10, 10, 5}};
    struct Case
    {
        const char* name;
        const ZepsfSystem* file;
        std::uint32_t shape;
        std::vector<Vector3> points;
        bool alongLines;
    };
    const Case cases[] = {
        {"offset", &file, 0, {}, false},
        {"shape past 2", &file, 7, {}, false},
        {"box", &file, 1, {}, false},
        {"no points", &file, 2, {}, false},
        {"points", &file, 2, line, false},
        {"along lines", &file, 2, line, true},
        {"along one point", &file, 2, {{3, 4, 5}}, true},
        {"speed spreads", &spreadSpeeds, 0, {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = Start(c.name, *c.file, true);
        system.emissionShape = c.shape;
        system.points = c.points;
        system.alongLines = c.alongLines;
        system.offset = {10, 20, 30};
        // The seed is set just before the frame whose emission is checked, then set again so that
        // Redraw replays the same sequence.
        SetRandomSeed(1234);
        m_services.Frame(125);

        SetRandomSeed(1234);
        ASSERT_EQ(4u, system.GetLiveCount());
        // The plain file leaves speeds at zero, so its particles keep their emission point; the
        // speed-spread case moves them and skips the position check.
        const bool still = c.file->speedSpread[0] == 0.0f;
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            // Particles 0 to 3 are taken from the free list in index order, matching the order in
            // which Redraw is called.
            const Particle& particle = system.GetParticles()[i];
            const Draws draws = Redraw(*c.file, system);
            EXPECT_EQ(draws.lifetime, particle.lifetime);
            for (std::size_t j = 0; j < 6; ++j)
            {
                EXPECT_TRUE(SameVector(draws.directionKeys[j], particle.directionKeys[j])) << j;
                EXPECT_EQ(draws.speedKeys[j], particle.speedKeys[j]) << j;
            }
            // Without speed the particles stay where they were emitted.
            if (still)
            {
                EXPECT_TRUE(SameVector(
                    draws.position, system.GetSpriteGroup().GetSprite(particle.sprite).position));
            }
        }
        // The copy rule: key 2 repeats key 1, key 4 (spread under 0.05) key 3.
        const Particle& first = system.GetParticles()[0];
        for (std::size_t j : {2u, 4u})
        {
            EXPECT_FLOAT_EQ(first.directionKeys[j - 1].x, first.directionKeys[j].x) << j;
            EXPECT_FLOAT_EQ(first.directionKeys[j - 1].y, first.directionKeys[j].y) << j;
            EXPECT_FLOAT_EQ(first.directionKeys[j - 1].z, first.directionKeys[j].z) << j;
        }
        m_services.Particles().ReleaseParticleSystem(&system);
    }
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameSprites)
{
    ZepsfSystem file;
    file.emission = {40, 20, 60, 10, 30, 50};
    file.lifetimeSpread = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    file.speedSpread = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    file.floorHeight = -0.5f;
    file.emissionShape = 1;
    m_template = Load("seeded", MakeZepsf(file));

    std::vector<std::vector<std::uint8_t>> runs;
    for (int run = 0; run < 2; ++run)
    {
        ParticleSystem& system = *m_services.Particles().CreateParticleSystem(*m_template);
        system.loop = true;
        system.emitting = true;
        // The same seed before each run's first frame; 24 frames make 3 s.
        SetRandomSeed(77);
        for (int frame = 0; frame < 24; ++frame)
            m_services.Frame(125);
        ASSERT_GT(system.GetLiveCount(), 10u);
        const VertexBuffer& vertices = system.GetSpriteGroup().GetModel().GetVertexBuffer();
        // The raw vertex bytes, count times stride, so a difference in any sprite field shows.
        runs.emplace_back(vertices.GetData(),
                          vertices.GetData() +
                              std::size_t(vertices.GetCount()) * vertices.GetStride());
        m_services.Particles().ReleaseParticleSystem(&system);
    }
    EXPECT_TRUE(runs[0] == runs[1]);
}

TEST_F(ParticleSystemTest, GravityPullsTheFallSpeedDown)
{
    ZepsfSystem file = Quiet();
    file.interpolateEmission = false;
    file.emission = {1, 0, 0, 0, 0, 0};
    file.direction = {{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}}};
    file.directionSpread = {};
    file.speed = {1, 1, 1, 1, 1, 1};
    file.gravityOn = true;
    file.gravity = 2.0f;
    ParticleSystem& system = Start("gravity", file, false);
    // 12.5 along x a frame; the fall speed grows by 0.25 a frame.
    const float expectedZ[] = {-3.125f, -9.375f, -18.75f};
    for (std::size_t frame = 0; frame < 3; ++frame)
    {
        m_services.Frame(125);
        const Particle& particle = system.GetParticles()[0];
        const Sprite& sprite = system.GetSpriteGroup().GetSprite(particle.sprite);
        EXPECT_EQ(12.5f * float(frame + 1), sprite.position.x);
        EXPECT_EQ(0.0f, sprite.position.y);
        EXPECT_EQ(expectedZ[frame], sprite.position.z);
        EXPECT_EQ(0.25f * float(frame + 1), particle.fallSpeed);
    }
}

TEST_F(ParticleSystemTest, TheFloorBouncesUntilTheParticleStops)
{
    ZepsfSystem file = Quiet();
    file.interpolateEmission = false;
    file.emission = {1, 0, 0, 0, 0, 0};
    file.direction = {{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}}};
    file.directionSpread = {};
    file.speed = {1, 1, 1, 1, 1, 1};
    file.gravityOn = true;
    file.gravity = 8.0f;
    file.floorOn = true;
    file.floorHeight = 0.0f;
    file.bounceFactor = 0.5f;
    file.minimumSpeedFactor = 0.3f;
    for (bool die : {true, false})
    {
        SCOPED_TRACE(die);
        file.dieWhenStopped = die;
        ParticleSystem& system = Start(die ? "floor_die" : "floor_stay", file, false);
        // Emitting from z = 1 puts the particle one unit above the floor at height 0.
        system.offset = {0, 0, 1};
        // A reference into the particle array, read again after every frame.
        const Particle& particle = system.GetParticles()[0];

        // The first frame falls 12.5 through the floor: one bounce at half
        // speed, up and along the way it came, written to every key.
        m_services.Frame(125);
        const Sprite& sprite = system.GetSpriteGroup().GetSprite(particle.sprite);
        EXPECT_EQ(12.5f, sprite.position.x);
        // The bounce puts the particle just above the floor, at 0.001, and clears its fall speed;
        // the speed factor becomes the bounce factor, 0.5.
        EXPECT_EQ(0.001f, sprite.position.z);
        EXPECT_EQ(0.5f, particle.speedFactor);
        EXPECT_EQ(0.0f, particle.fallSpeed);
        for (const Vector3& key : particle.directionKeys)
        {
            // Along x plus straight up, normalised, so both parts are sqrt(0.5).
            EXPECT_FLOAT_EQ(std::sqrt(0.5f), key.x);
            EXPECT_EQ(0.0f, key.y);
            EXPECT_FLOAT_EQ(std::sqrt(0.5f), key.z);
        }

        // The second bounce takes the speed factor below the minimum.
        m_services.Frame(125);
        // 0.5 times the bounce factor 0.5 is 0.25, below the minimum of 0.3, so the factor drops
        // to 0.
        EXPECT_EQ(0.0f, particle.speedFactor);
        const float stoppedX = sprite.position.x;
        EXPECT_GT(stoppedX, 12.5f);
        for (int frame = 0; frame < 4; ++frame)
        {
            m_services.Frame(125);
            // With dieWhenStopped the stopped particle is dead from the next frame on; otherwise
            // it holds its place on the floor.
            EXPECT_EQ(die, particle.dead);
            if (die)
                continue;
            EXPECT_EQ(stoppedX, sprite.position.x);
            EXPECT_EQ(0.001f, sprite.position.z);
        }
        m_services.Particles().ReleaseParticleSystem(&system);
    }
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheKeysAlongLife)
{
    ZepsfSystem file = Quiet();
    file.interpolateEmission = false;
    file.emission = {1, 0, 0, 0, 0, 0};
    file.lifetime = {1, 1, 1, 1, 1, 1};
    for (std::size_t k = 0; k < 6; ++k)
    {
        const float f = static_cast<float>(k);
        // Red rises and green falls by 0.2 a key, alpha falls by 0.1 and size grows by 1.
        file.color[k] = {f / 5, 1 - f / 5, 0.5f, 1 - f / 10};
        file.size[k] = 1 + f;
    }
    ParticleSystem& system = Start("fade", file, false);
    const Particle& particle = system.GetParticles()[0];
    // Age 0.375: 1.875 keys along life; age 0.875: 4.375.
    struct Point
    {
        int frames;
        std::size_t key;
        float fraction;
    };
    // The 1 s life spans five gaps between the six keys, so age times 5 gives the key and the
    // fraction toward the next. Three frames reach age 0.375, and four more reach 0.875.
    for (const Point point : {Point{3, 1, 0.875f}, Point{4, 4, 0.375f}})
    {
        for (int frame = 0; frame < point.frames; ++frame)
            m_services.Frame(125);
        SCOPED_TRACE(particle.age);
        const Sprite& sprite = system.GetSpriteGroup().GetSprite(particle.sprite);
        const auto& a = file.color[point.key];
        const auto& b = file.color[point.key + 1];
        const float w = point.fraction;
        EXPECT_FLOAT_EQ(a[0] * (1 - w) + b[0] * w, sprite.color.r);
        EXPECT_FLOAT_EQ(a[1] * (1 - w) + b[1] * w, sprite.color.g);
        EXPECT_FLOAT_EQ(a[2] * (1 - w) + b[2] * w, sprite.color.b);
        EXPECT_FLOAT_EQ(a[3] * (1 - w) + b[3] * w, sprite.color.a);
        EXPECT_FLOAT_EQ(file.size[point.key] * (1 - w) + file.size[point.key + 1] * w, sprite.size);
    }
}

TEST_F(ParticleSystemTest, TheManagerMovesItsCopiesOnlyWhileShown)
{
    m_template = Load("pooled", MakeZepsf(Quiet()));
    // Counted before the copy is made, since the fixture's services may already hold groups and
    // models.
    const std::size_t groups = m_services.Groups().GetPool().GetList().size();
    const std::size_t models = m_services.Models().GetPool().GetList().size();
    ParticleSystem& system = *m_services.Particles().CreateParticleSystem(*m_template);
    // One copy adds one system, one sprite group and one model to the pools; releasing it removes
    // all three.
    EXPECT_EQ(1u, m_services.Particles().GetPool().GetList().size());
    EXPECT_EQ(groups + 1, m_services.Groups().GetPool().GetList().size());
    EXPECT_EQ(models + 1, m_services.Models().GetPool().GetList().size());
    EXPECT_EQ(m_template->GetParameters().cycleLength, system.GetParameters().cycleLength);

    system.loop = true;
    system.emitting = true;
    m_services.Frame(125);
    EXPECT_EQ(0.125f, system.cycleTime);
    // The template is never updated.
    EXPECT_EQ(0.0f, m_template->cycleTime);

    system.paused = true;
    m_services.Frame(125);
    EXPECT_EQ(0.125f, system.cycleTime);
    system.paused = false;
    // With the model not visible the manager skips the system too, so its cycle stays at 0.125.
    // The one particle emitted in the first frame, 1 of 1.25 due, is all it has.
    system.GetSpriteGroup().GetModel().ClearFlags(Model::kVisible);
    m_services.Frame(125);
    EXPECT_EQ(0.125f, system.cycleTime);
    EXPECT_EQ(1u, system.GetLiveCount());

    m_services.Particles().ReleaseParticleSystem(&system);
    EXPECT_TRUE(m_services.Particles().GetPool().GetList().empty());
    EXPECT_EQ(groups, m_services.Groups().GetPool().GetList().size());
    EXPECT_EQ(models, m_services.Models().GetPool().GetList().size());
}
