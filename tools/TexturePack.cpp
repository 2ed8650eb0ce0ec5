/*
 * Loads a texture pack: the shader named by the pack path with its extension changed to srf is
 * taken from the shared pool first, then the GFTPF file is read into named layers of frames,
 * taking fields added in versions 102 and 103 only when the stored version has them. Any failure
 * hands the shader back before the exception leaves, and file errors leave as Error. The second
 * constructor builds a one-layer, one-frame pack over a copied shader, and lookups of missing
 * layers log and fall back instead of throwing.
 */
#include "tools/TexturePack.h"

#include <utility>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileFormatHeader.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderManager.h"

using ZephraEngine::Error;
using ZephraEngine::FileBinary;
using ZephraEngine::FileError;
using ZephraEngine::NarrowToWide;
using ZephraEngine::ShaderManager;

namespace GameTools
{
namespace
{

constexpr std::int32_t kCurrentVersion = 101;

// The fewest bytes a layer and a frame take in each layout, for checking
// stored counts before anything is reserved.
std::uint32_t SmallestLayer(std::int32_t version)
{
    // The 4 counts the frame count; from version 102 the layer's speed float adds 4 more, so 101
    // gives 5 and 102 gives 9.
    return 1 + (version >= 102 ? 4 : 0) + 4;
}

std::uint32_t SmallestFrame(std::int32_t version)
{
    // Worked: 28 bytes at version 101 (index, four UVs, two offsets), 40 at 102 (width, height,
    // mask length) and 41 at 103 (rotation byte).
    return 4 + 16 + (version >= 103 ? 1 : 0) + 8 + (version >= 102 ? 12 : 0);
}

} // namespace

TexturePack::TexturePack(const std::string& path, bool lazyTextures) : m_fileName(path)
{
    std::string shaderPath = path;
    ZephraEngine::ChangeExtension(shaderPath, "srf");
    // Loaded before the file is touched, so each catch below must release it again.
    m_shader = ShaderManager::instance->LoadShader(!lazyTextures, shaderPath,
                                                   ShaderManager::kSharedPooled);
    try
    {
        ZephraEngine::FileFormatHeader header("GFTPF", kCurrentVersion, false);
        std::int32_t version = 0;
        // Any stored version is accepted; the one found decides which fields Read takes.
        std::unique_ptr<FileBinary> stream = header.OpenReadAnyVersion(path, version);
        Read(version, *stream);
        stream->Close();
    }
    catch (const FileError& error)
    {
        // Layers read before the failure are dropped before the shader goes back.
        m_layers.clear();
        ShaderManager::instance->ReleaseShader(m_shader);
        throw Error(error.GetMessageText());
    }
    catch (...)
    {
        ShaderManager::instance->ReleaseShader(m_shader);
        throw;
    }
}

TexturePack::TexturePack(const ZephraEngine::Shader& shader) : m_fileName("default")
{
    // The destructor releases m_shader after either constructor, so this pack keeps its own copy.
    m_shader = ShaderManager::instance->CopyShader(shader);
    auto layer = std::make_unique<Layer>();
    // Index 0 and min U/V 0 with max 1 span the whole of texture 0; no size and no mask, so it is
    // hit everywhere.
    auto frame = std::make_unique<Frame>();
    frame->maxU = 1.0f;
    frame->maxV = 1.0f;
    layer->frames.push_back(std::move(frame));
    m_layers.emplace("default", std::move(layer));
}

TexturePack::~TexturePack()
{
    m_layers.clear();
    // At shutdown the shader manager may already be gone; the release is then skipped.
    if (ShaderManager::instance != nullptr)
        ShaderManager::instance->ReleaseShader(m_shader);
}

void TexturePack::Read(std::int32_t version, FileBinary& stream)
{
    const std::wstring file = NarrowToWide(m_fileName);
    const std::uint32_t layerCount = stream.ReadUInt32();
    // Refused because GetLayer answers a missing name with the first layer, which must exist.
    if (layerCount == 0)
        throw FileError(L"TexturePack ('" + file + L"'): No textures in pack");
    // Every count is checked against the stream with the smallest record size before any layer is
    // made or frames reserved.
    ZephraEngine::CheckRecordCount(stream, layerCount, SmallestLayer(version));

    for (std::uint32_t i = 0; i < layerCount; ++i)
    {
        const std::string name = stream.ReadString();
        // A repeated name is an error rather than a merge.
        if (m_layers.count(name) != 0)
            throw FileError(L"TexturePack ('" + file + L" '): Layer '" + NarrowToWide(name) +
                            L"' is dublicated");
        Layer& layer = *m_layers.emplace(name, std::make_unique<Layer>()).first->second;
        if (version >= 102)
            layer.speed = stream.ReadFloat();
        const std::uint32_t frameCount = stream.ReadUInt32();
        ZephraEngine::CheckRecordCount(stream, frameCount, SmallestFrame(version));
        layer.frames.reserve(frameCount);
        for (std::uint32_t j = 0; j < frameCount; ++j)
        {
            auto frame = std::make_unique<Frame>();
            frame->textureIndex = stream.ReadUInt32();
            frame->minU = stream.ReadFloat();
            frame->minV = stream.ReadFloat();
            frame->maxU = stream.ReadFloat();
            frame->maxV = stream.ReadFloat();
            if (version >= 103)
                frame->rotated = stream.ReadUInt8() != 0;
            frame->offsetX = stream.ReadFloat();
            frame->offsetY = stream.ReadFloat();
            if (version >= 102)
            {
                frame->width = stream.ReadUInt32();
                frame->height = stream.ReadUInt32();
                // Sizes are stored as on the atlas; swapping here lets readers use the shown size
                // without checking rotated.
                if (frame->rotated)
                    std::swap(frame->width, frame->height);
                const std::uint32_t maskLength = stream.ReadUInt32();
                // One byte per mask byte, checked before the resize.
                ZephraEngine::CheckRecordCount(stream, maskLength, 1);
                // A zero length leaves the mask empty, which hit tests treat as opaque everywhere.
                if (maskLength > 0)
                {
                    frame->mask.resize(maskLength);
                    stream.Read(frame->mask.data(), maskLength, 1);
                }
            }
            layer.frames.push_back(std::move(frame));
        }
    }
}

void TexturePack::LogMissingLayer(const std::string& name) const
{
    if (ZephraEngine::MessageManager::instance != nullptr)
        ZephraEngine::MessageManager::instance->Error(L"Texture pack '" + NarrowToWide(m_fileName) +
                                                      L"' is not contain '" + NarrowToWide(name) +
                                                      L"' layer");
}

TexturePack::Layer& TexturePack::GetLayer(const std::string& name)
{
    const auto found = m_layers.find(name);
    if (found != m_layers.end())
        return *found->second;
    LogMissingLayer(name);
    // std::map order makes this the first name; the map is never empty, since Read refuses zero
    // layers and the default pack adds one.
    return *m_layers.begin()->second;
}

std::uint32_t TexturePack::GetFrameCount(const std::string& name)
{
    const auto found = m_layers.find(name);
    if (found != m_layers.end())
        return static_cast<std::uint32_t>(found->second->frames.size());
    LogMissingLayer(name);
    // 1 is returned rather than the frame count of the fallback layer GetLayer would give.
    return 1;
}

} // namespace GameTools
