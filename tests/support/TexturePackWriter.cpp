#include "tests/support/TexturePackWriter.h"

#include <bit>

#include "tests/support/PackWriter.h"

namespace TestSupport
{
namespace
{

void PutFloat(std::string& out, float value)
{
    PutUInt32(out, std::bit_cast<std::uint32_t>(value));
}

void PutName(std::string& out, const std::string& name)
{
    out.push_back(static_cast<char>(name.size() + 1));
    out += name;
    out.push_back('\0');
}

// One layer "idle" at speed 10 whose single frame uses texture 1 and has a
// mask of maskBytes bytes.
PackLayerSpec MaskedLayer(std::size_t maskBytes)
{
    PackFrameSpec frame;
    frame.textureIndex = 1;
    frame.width = 8;
    frame.height = 1;
    frame.mask = std::string(maskBytes, '\x5A');
    return {"idle", 10.0f, {frame}};
}

} // namespace

std::string MakeTexturePackData(const std::vector<PackLayerSpec>& layers, std::int32_t version)
{
    std::string data;
    PutUInt32(data, static_cast<std::uint32_t>(layers.size()));
    for (const PackLayerSpec& layer : layers)
    {
        PutName(data, layer.name);
        if (version >= 102)
            PutFloat(data, layer.speed);
        PutUInt32(data, static_cast<std::uint32_t>(layer.frames.size()));
        for (const PackFrameSpec& frame : layer.frames)
        {
            PutUInt32(data, frame.textureIndex);
            PutFloat(data, frame.minU);
            PutFloat(data, frame.minV);
            PutFloat(data, frame.maxU);
            PutFloat(data, frame.maxV);
            if (version >= 103)
                data.push_back(frame.rotated ? '\1' : '\0');
            PutFloat(data, frame.offsetX);
            PutFloat(data, frame.offsetY);
            if (version >= 102)
            {
                PutUInt32(data, frame.width);
                PutUInt32(data, frame.height);
                PutUInt32(data, static_cast<std::uint32_t>(frame.mask.size()));
                data += frame.mask;
            }
        }
    }
    return data;
}

std::string MakeTexturePack(const std::vector<PackLayerSpec>& layers, std::int32_t version,
                            HeaderDamage damage, const std::string& magic)
{
    return MakeHeaderFile(magic, version, MakeTexturePackData(layers, version), false, damage);
}

std::vector<DamagedTexturePack> DamagedTexturePacks()
{
    const std::vector<PackLayerSpec> good = {MaskedLayer(1)};
    const std::wstring incorrect = L"Incorrect + '{pack}' file format";
    auto shortRead = [](const std::wstring& bytes)
    { return L"Failed to read " + bytes + L" bytes from '{stream}' file"; };
    auto withData = [](const std::string& data)
    { return MakeHeaderFile("GFTPF", 103, data, false); };
    std::vector<DamagedTexturePack> packs;

    packs.push_back(
        {"bad_magic", MakeTexturePack(good, 103, HeaderDamage::None, "GFTPX"), incorrect});
    packs.push_back(
        {"length_off_by_one", MakeTexturePack(good, 103, HeaderDamage::LengthOffByOne), incorrect});

    // Two frames, the first with a long mask so the count fits; cut 10
    // bytes into the second: its minimum v needs 4 bytes, 2 are left.
    {
        PackLayerSpec layer = MaskedLayer(64);
        layer.frames.push_back(layer.frames[0]);
        std::string data = MakeTexturePackData({layer}, 103);
        data.resize(data.size() - (41 + 64) + 10);
        packs.push_back({"truncated_in_frame", withData(data), shortRead(L"4")});
    }
    {
        std::string data = MakeTexturePackData({MaskedLayer(8)}, 103);
        data.resize(data.size() - 3);
        packs.push_back({"truncated_in_mask", withData(data), shortRead(L"8")});
    }
    packs.push_back(
        {"zero_layers", MakeTexturePack({}, 103), L"TexturePack ('{pack}'): No textures in pack"});
    packs.push_back({"duplicate_names", MakeTexturePack({MaskedLayer(1), MaskedLayer(1)}, 103),
                     L"TexturePack ('{pack} '): Layer 'idle' is dublicated"});
    {
        std::string data = MakeTexturePackData(good, 103);
        // After the count (4), the name (6) and the speed (4).
        SetUInt32(data, 14, 0xFFFFFFFF);
        packs.push_back({"huge_frame_count", withData(data), shortRead(L"176093659095")});
    }
    {
        std::string data = MakeTexturePackData(good, 103);
        // The mask length is the last field before the single mask byte.
        SetUInt32(data, data.size() - 5, 0x10000);
        packs.push_back({"mask_past_end", withData(data), shortRead(L"65536")});
    }
    {
        // The name's bytes stay, so the speed is read from "idle" and the
        // frame count from the zero and the speed's first three bytes
        // (00 00 20): 0x20000000 frames of 41 bytes.
        std::string data = MakeTexturePackData(good, 103);
        data[4] = '\0';
        packs.push_back({"name_length_0", withData(data), shortRead(L"22011707392")});
    }
    {
        // The count still includes the zero, which is missing: every later
        // field moves by a byte, and the frame count takes the texture
        // index's low byte (1) as its high byte: 0x01000000 frames.
        std::string data = MakeTexturePackData(good, 103);
        data.erase(9, 1);
        packs.push_back({"name_without_zero", withData(data), shortRead(L"687865856")});
    }
    return packs;
}

} // namespace TestSupport
