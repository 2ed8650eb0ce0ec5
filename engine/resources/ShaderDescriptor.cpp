/*
 * Builds material descriptions either from a versioned ZESRF file or layer by layer in code, and
 * derives texture names and a sharing key from them. Every layer passes through Normalised however
 * it arrives, so later code can divide by the cell counts and loop over frames without checking
 * for zero. Names read from a file are resolved against the file's folder by PrefixedName, while
 * names added in code are kept as given.
 */
#include "engine/resources/ShaderDescriptor.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/ByteReader.h"
#include "engine/resources/ResourceFile.h"
#include "engine/resources/ResourceLog.h"

namespace ZephraEngine
{
namespace
{

// A grid dimension of 0 and a numbered-frames layer without frames would
// leave nothing to bind, so both count as 1.
TextureLayer Normalised(TextureLayer layer)
{
    layer.cellsAcross = std::max<std::uint32_t>(layer.cellsAcross, 1);
    layer.cellsDown = std::max<std::uint32_t>(layer.cellsDown, 1);
    // Only numbered-frames layers are raised here; a single or net layer keeps a frameCount of 0.
    if (layer.kind == TEXTURE_LAYER_FRAMES && layer.frameCount == 0)
        layer.frameCount = 1;
    return layer;
}

// A name without a folder (none, or only a leading "\") is taken from the
// description file's folder; the leading "\" is dropped first.
std::string PrefixedName(const std::string& name, const std::string& path)
{
    // Examples with path "data\mats\a.zesrf": "\rock" and "rock" both become "data\mats\rock",
    // while "tex\rock" is returned unchanged because its last "\" is past position 0.
    const std::size_t nameSlash = name.rfind('\\');
    if (name.empty() || (nameSlash != std::string::npos && nameSlash != 0))
        return name;
    const std::string bare = nameSlash == 0 ? name.substr(1) : name;
    const std::size_t pathSlash = path.rfind('\\');
    // A path without a folder leaves the bare name, so "\rock" with path "a.zesrf" gives "rock".
    if (pathSlash == std::string::npos)
        return bare;
    return path.substr(0, pathSlash) + "\\" + bare;
}

} // namespace

ShaderDescriptor::ShaderDescriptor(const std::string& path)
{
    try
    {
        // A FileError from anywhere in Read is logged here and rethrown as Error, which LoadShader
        // catches.
        Read(path);
    }
    catch (const FileError& error)
    {
        LogResourceError(error.GetMessageText());
        throw Error(error.GetMessageText());
    }
}

void ShaderDescriptor::Read(const std::string& path)
{
    const std::wstring name = NarrowToWide(path);
    std::uint32_t version = 0;
    const std::unique_ptr<FileBinary> stream =
        OpenVersionedFile(path, "ZESRF", kCacheLimit, kVersion, kVersion, version);

    // Fields are read in file order: filter flag, blend flag, the two blend factors, the layer
    // count, then one record per layer.
    m_filtered = stream->ReadUInt8() != 0;
    m_alphaBlend = stream->ReadUInt8() != 0;
    std::uint8_t blend[8] = {};
    // The two blend factors arrive as raw bytes in the eight-byte buffer and are decoded by
    // ByteReader, source first, then destination.
    stream->Read(blend, 2, 4);
    ByteReader blendReader(blend, sizeof(blend));
    blendReader.ReadU32(m_sourceBlend);
    blendReader.ReadU32(m_destinationBlend);
    // Each layer is read before it is stored, so a count the file cannot
    // hold ends in a short read, not a large allocation.
    const std::uint32_t count = stream->ReadUInt32();
    for (std::uint32_t i = 0; i < count; ++i)
    {
        TextureLayer layer;
        layer.mipMaps = stream->ReadUInt8() != 0;
        layer.kind = stream->ReadUInt32();
        // A kind above TEXTURE_LAYER_FRAMES ends the read with a FileError, which the constructor
        // rethrows as Error.
        if (layer.kind > TEXTURE_LAYER_FRAMES)
            throw FileError(IncorrectFormatText(name));
        layer.cellsAcross = stream->ReadUInt32();
        layer.cellsDown = stream->ReadUInt32();
        // The frame count is 16 bits in the file, unlike the 32-bit cell counts.
        layer.frameCount = stream->ReadUInt16();
        layer.speed = stream->ReadFloat();
        layer.addressMode = stream->ReadUInt32();
        layer.name = PrefixedName(stream->ReadString(), path);
        m_layers.push_back(Normalised(std::move(layer)));
    }
    stream->Close();
}

std::uint32_t ShaderDescriptor::AddLayer(TextureLayer layer)
{
    m_layers.push_back(Normalised(std::move(layer)));
    return static_cast<std::uint32_t>(m_layers.size() - 1);
}

std::uint32_t ShaderDescriptor::AddTexture(const std::string& name, bool mipMaps, bool borderClamp)
{
    TextureLayer layer;
    layer.mipMaps = mipMaps;
    // A true borderClamp gives address mode 0 (clamp) and false gives 1 (wrap); the kind stays
    // TEXTURE_LAYER_SINGLE.
    layer.addressMode = borderClamp ? 0 : 1;
    layer.name = name;
    return AddLayer(std::move(layer));
}

std::uint32_t ShaderDescriptor::AddNetTexture(std::uint32_t cellsAcross, std::uint32_t cellsDown,
                                              const std::string& name, std::uint16_t frameCount,
                                              float speed, bool mipMaps, bool borderClamp)
{
    TextureLayer layer;
    layer.mipMaps = mipMaps;
    layer.kind = TEXTURE_LAYER_NET;
    layer.cellsAcross = cellsAcross;
    layer.cellsDown = cellsDown;
    layer.frameCount = frameCount;
    layer.speed = speed;
    layer.addressMode = borderClamp ? 0 : 1;
    layer.name = name;
    return AddLayer(std::move(layer));
}

std::uint32_t ShaderDescriptor::AddFrameTextures(const std::string& name, std::uint16_t frameCount,
                                                 float speed, bool mipMaps, bool borderClamp)
{
    TextureLayer layer;
    layer.mipMaps = mipMaps;
    layer.kind = TEXTURE_LAYER_FRAMES;
    layer.frameCount = frameCount;
    layer.speed = speed;
    layer.addressMode = borderClamp ? 0 : 1;
    layer.name = name;
    return AddLayer(std::move(layer));
}

std::string ShaderDescriptor::GetTextureName(std::uint32_t layer, std::uint32_t frame) const
{
    if (layer >= m_layers.size())
        return std::string();
    std::string name = m_layers[layer].name;
    // Only numbered-frames layers change with the frame; single and net layers return the stored
    // name for any frame.
    if (name.empty() || m_layers[layer].kind != TEXTURE_LAYER_FRAMES)
        return name;
    const std::string digits = std::to_string(frame);
    // The digits overwrite the name's tail: "fire0" with frame 3 gives "fire3", and with frame 12
    // gives "fir12". A name shorter than the digits is returned unchanged.
    if (name.size() >= digits.size())
        name.replace(name.size() - digits.size(), digits.size(), digits);
    return name;
}

std::string ShaderDescriptor::GetKey() const
{
    std::string key;
    key.reserve(255);
    // Only frame count and name go into the key, so layers differing in kind, mip maps or address
    // mode get equal keys. For example, layers (1, "rock") and (4, "fire0") give "1%rock4%fire0".
    for (const TextureLayer& layer : m_layers)
        key += std::to_string(layer.frameCount) + "%" + layer.name;
    return key;
}

} // namespace ZephraEngine
