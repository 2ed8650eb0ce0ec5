// The effect-file reader: every version with its substitutes, strings at the
// length boundaries, the damaged files with their exact texts, and the file
// interface's part (size, position, short reads).

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/pyro/PyroLocal.h"
#include "tests/support/pyro/PyroFileWriter.h"
#include "tests/support/pyro/PyroTestDevice.h"

using namespace PyroParticles;
using namespace TestSupport;
using PyroTest::LoadedKit;
using PyroTest::MemoryFileIO;

namespace
{

std::vector<float> Values(const Local::Curve& curve)
{
    // Keeps only the key values, in order, and drops their times.
    std::vector<float> values;
    for (const Local::CurveKey& key : curve.keys)
        values.push_back(key.value);
    return values;
}

std::string LoadError(const Bytes& bytes)
{
    try
    {
        // Loading happens in LoadedKit's constructor. If it does not throw, the marker "(loaded)"
        // is returned.
        LoadedKit kit(bytes);
    }
    catch (const CPyroException& error)
    {
        return error.what();
    }
    return "(loaded)";
}

TEST(PyroFile, EachVersionReadsToItsEndWithItsSubstitutes)
{
    for (std::uint32_t version : {0x24000u, 0x24FFFu, 0x25000u, 0x26000u, 0x27000u, 0x28000u})
    {
        SCOPED_TRACE(testing::Message() << std::hex << version);
        PyroFileSpec spec = SimplePyroSpec(version);
        spec.mesh = true;
        // A second shape stored as a TGA picture. No layer uses it, so its frames stay only
        // because of the true flag below.
        spec.shapes.push_back({"tga", 2, 0, "", {{MakeTga(PatternPicture(3, 3), {32}), 1, 1}}});
        if (version >= 0x28000)
            spec.shapes.push_back({"outside", 3, 1, "frames.dat", {}});
        PyroLayerSpec& layer = spec.emitters[0].layers[0];
        layer.pointCount = 2;
        layer.meshSourceCount = 1;
        // Spec curve indices are one higher than the parsed ones: spec curves[17] comes back as
        // read.curves[16].
        layer.curves[2] = PyroConstant(2);
        layer.curves[9] = PyroConstant(9);
        layer.curves[13] = PyroConstant(13);
        layer.curves[17] = PyroConstant(17);
        layer.curves[18] = PyroConstant(18);
        layer.curves[19] = PyroConstant(19);
        layer.curves[27] = PyroConstant(27);
        spec.emitters[0].curves[14] = PyroConstant(14);
        const Bytes bytes = MakePyroFile(spec);

        // The true flag keeps frames of shapes no layer uses. OnlyUsedShapesMakeTextures shows
        // false dropping them.
        const Local::FileData file = Local::ParseFile(bytes.data(), bytes.size(), true);
        ASSERT_EQ(version >= 0x28000 ? 3u : 2u, file.shapes.size());
        EXPECT_EQ("dot", file.shapes[0].name);
        EXPECT_EQ(1u, file.shapes[0].frames.size());
        EXPECT_EQ(spec.shapes[1].frames[0].image, file.shapes[1].frames[0].image);
        if (version >= 0x28000)
        {
            EXPECT_EQ("frames.dat", file.shapes[2].externalSource);
            EXPECT_TRUE(file.shapes[2].frames.empty());
        }
        EXPECT_EQ(1u, file.mesh.objectCount);
        EXPECT_EQ(2u, file.mesh.materialCount);
        ASSERT_EQ(1u, file.emitters.size());
        const Local::Emitter& emitter = file.emitters[0];
        EXPECT_EQ("fire", emitter.name);
        EXPECT_EQ(8.0f, emitter.floats[7]); // EF8 is the last but one field
        const Local::Layer& read = emitter.layers[0];
        EXPECT_EQ(0, read.shapeIndex);
        EXPECT_EQ(2u, read.points.size());
        EXPECT_EQ(42u, read.pointsValue);
        ASSERT_EQ(1u, read.meshSources.size());
        EXPECT_EQ(9u, read.meshSources[0].referenceId);
        EXPECT_EQ(10.0f, read.floats[9]);

        if (version >= 0x25000)
        {
            // Before 0x25000 the emitter's curves 12 and 13 both read as {2, 8} and ei2 as 17.
            // From 0x25000 on, curve 13 is stored in the file and comes back as 14, with ei2 18.
            EXPECT_EQ((std::vector<float>{1, 4}), Values(emitter.curves[12]));
            EXPECT_EQ(std::vector<float>{14}, Values(emitter.curves[13]));
            EXPECT_EQ(18u, emitter.ei2);
        }
        else
        {
            EXPECT_EQ((std::vector<float>{2, 8}), Values(emitter.curves[12]));
            EXPECT_EQ((std::vector<float>{2, 8}), Values(emitter.curves[13]));
            EXPECT_EQ(17u, emitter.ei2);
        }
        // Before 0x26000, layer curves 16 to 18 are copies of curves 1, 8 and 12. From 0x26000
        // they are read from the file.
        const bool copies = version < 0x26000;
        EXPECT_EQ(std::vector<float>{copies ? 2.0f : 17.0f}, Values(read.curves[16]));
        EXPECT_EQ(std::vector<float>{copies ? 9.0f : 18.0f}, Values(read.curves[17]));
        EXPECT_EQ(std::vector<float>{copies ? 13.0f : 19.0f}, Values(read.curves[18]));
        if (version >= 0x27000)
        {
            EXPECT_EQ(std::vector<float>{27}, Values(read.curves[26]));
        }
        else
        {
            // Before 0x27000, curve 26 is a single zero key at time 0 with its flag cleared.
            ASSERT_EQ(1u, read.curves[26].keys.size());
            EXPECT_EQ(0.0f, read.curves[26].keys[0].time);
            EXPECT_EQ(0.0f, read.curves[26].keys[0].value);
            EXPECT_FALSE(read.curves[26].flag);
        }
    }
}

TEST(PyroFile, StringsAtEveryLengthBoundary)
{
    // The lengths sit around 255 and 0xFFFF, where a string's length encoding may change, and past
    // them.
    for (std::size_t length : {0u, 254u, 255u, 300u, 0xFFFDu, 0xFFFEu, 70000u})
    {
        SCOPED_TRACE(length);
        PyroFileSpec spec = SimplePyroSpec();
        std::string name(length, 'x');
        for (std::size_t i = 0; i < length; ++i)
            name[i] = static_cast<char>('a' + i % 26);
        spec.emitters[0].name = name;
        LoadedKit kit(MakePyroFile(spec));
        EXPECT_EQ(name, kit.file->GetFileEmitter(0).GetName());
    }
}

TEST(PyroFile, DamagedFilesGiveTheirTexts)
{
    for (const DamagedPyroFile& damaged : DamagedPyroFiles())
    {
        SCOPED_TRACE(damaged.name);
        EXPECT_EQ(damaged.message, LoadError(damaged.bytes));
    }
}

TEST(PyroFile, NestingCountsEmitterLevels)
{
    LoadedKit kit(MakePyroFile(NestedPyroSpec(16)));
    EXPECT_EQ("level1", kit.file->GetFileEmitter(0).GetName());
    // Sixteen nested levels load; a seventeenth is refused. The expected text ends with a space.
    EXPECT_EQ("Invalid or corrupted .pyro file ", LoadError(MakePyroFile(NestedPyroSpec(17))));
}

TEST(PyroFile, ReadsFromTheCurrentPositionToTheEnd)
{
    const Bytes effect = MakePyroFile(SimplePyroSpec());
    // Sized once and copied into: GCC 12 at -O2 misreads an inlined insert
    // at the end as writing out of bounds.
    Bytes bytes(13 + effect.size(), 0xEE);
    std::copy(effect.begin(), effect.end(), bytes.begin() + 13);
    PyroTest::PyroTestDevice device;
    auto library = CreateParticleLibrary(PYRO_SDK_VERSION, 0);
    library->Init(device, 0);

    MemoryFileIO io(bytes);
    // Origin 0 seeks from the start. Loading must begin after the 13 filler bytes and leave the
    // position at the file's end.
    ASSERT_EQ(0, io.Seek(13, 0));
    auto file = library->LoadPyroFile(io);
    EXPECT_EQ(1u, file->GetNumFileEmitters());
    EXPECT_EQ(bytes.size(), io.Tell());

    MemoryFileIO shortReads(effect);
    // Each Read returns at most 10 bytes. The message reports the whole remaining size as
    // requested and 10 as read.
    shortReads.readLimit = 10;
    try
    {
        library->LoadPyroFile(shortReads);
        FAIL() << "a short read was accepted";
    }
    catch (const CPyroException& error)
    {
        EXPECT_EQ("Archive serialization error: Cannot read " + std::to_string(effect.size()) +
                      " bytes, 10 readed",
                  std::string(error.what()));
    }
}

// Claims a size past the limit without holding it: nothing may be read.
class HugeFileIO : public IPyroFileIO
{
public:
    // Counts every requested byte and returns none, so any read attempt is visible.
    std::uint32_t Read(void*, std::uint32_t size) override
    {
        reads += size;
        return 0;
    }
    std::uint32_t Write(const void*, std::uint32_t) override { return 0; }
    int Seek(std::int32_t offset, int origin) override
    {
        // Origin 2 seeks from the end, which lets a size check find kSize through Tell.
        position = origin == 2 ? kSize + offset : offset;
        return 0;
    }
    std::uint32_t Tell() override { return position; }

    // One byte past 64 MiB.
    static constexpr std::uint32_t kSize = (64u << 20) + 1;
    std::uint32_t position = 0;
    std::uint64_t reads = 0;
};

TEST(PyroFile, FileOverTheLimitIsRefusedUnread)
{
    PyroTest::PyroTestDevice device;
    auto library = CreateParticleLibrary(PYRO_SDK_VERSION, 0);
    library->Init(device, 0);
    HugeFileIO io;
    EXPECT_THROW(library->LoadPyroFile(io), CPyroException);
    // The size alone must cause the refusal, before any Read call.
    EXPECT_EQ(0u, io.reads);
}

TEST(PyroFile, OnlyUsedShapesMakeTextures)
{
    PyroFileSpec spec = SimplePyroSpec();
    spec.shapes.push_back(spec.shapes[0]);
    spec.shapes[1].name = "unused";
    spec.shapes[1].shapeId = 2;
    PyroLayerSpec unknown = spec.emitters[0].layers[0];
    // Id 99 matches no shape, so this layer's shapeIndex comes back as -1.
    unknown.shapeId = 99;
    spec.emitters[0].layers.push_back(unknown);
    const Bytes bytes = MakePyroFile(spec);

    const Local::FileData file = Local::ParseFile(bytes.data(), bytes.size(), false);
    EXPECT_EQ(-1, file.emitters[0].layers[1].shapeIndex);
    EXPECT_TRUE(file.shapes[1].frames.empty());

    LoadedKit kit(bytes);
    kit.file->CreateTextures();
    // Only the used shape is decoded. PYRO_LIBRARY_KEEP_UNUSED_SHAPES also decodes the "unused"
    // copy, making 2.
    EXPECT_EQ(1, kit.device.decodes);
    LoadedKit keeping(bytes, PYRO_LIBRARY_KEEP_UNUSED_SHAPES);
    keeping.file->CreateTextures();
    EXPECT_EQ(2, keeping.device.decodes);
}

TEST(PyroFile, EmitterLookups)
{
    LoadedKit kit(MakePyroFile(SimplePyroSpec()));
    EXPECT_EQ(1u, kit.file->GetNumFileEmitters());
    try
    {
        kit.file->CreateEmitter("nope");
        FAIL();
    }
    catch (const CPyroException& error)
    {
        EXPECT_STREQ("Unable to find Pyro emitter 'nope'", error.what());
    }

    PyroFileSpec empty = SimplePyroSpec();
    // A file with no emitters loads. Asking for index 0 then throws with the index in the text.
    empty.emitters.clear();
    LoadedKit none(MakePyroFile(empty));
    EXPECT_EQ(0u, none.file->GetNumFileEmitters());
    try
    {
        none.file->GetFileEmitter(0);
        FAIL();
    }
    catch (const CPyroException& error)
    {
        EXPECT_STREQ("Unable to find Pyro emitter #0", error.what());
    }
}

} // namespace
