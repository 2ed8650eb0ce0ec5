#pragma once

// Named layers of frames cut from the texture atlases of one shader, read
// from "GFTPF" files; the shader's description is the ".srf" file beside the
// pack.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZephraEngine
{
class FileBinary;
class Shader;
} // namespace ZephraEngine

namespace GameTools
{

class TexturePack
{
public:
    struct Frame
    {
        // A texture of the pack's shader; 0xFFFFFFFF means none.
        std::uint32_t textureIndex = 0;
        float minU = 0.0f;
        float minV = 0.0f;
        float maxU = 0.0f;
        float maxV = 0.0f;
        // Stored on the atlas turned by a quarter turn.
        bool rotated = false;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        // Pixels as shown on screen (already exchanged for rotated frames).
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // width * height bits, row by row, least significant bit first; empty
        // means the whole frame is hit.
        std::vector<std::uint8_t> mask;
    };

    struct Layer
    {
        // Frames per second.
        float speed = 0.0f;
        std::vector<std::unique_ptr<Frame>> frames;
    };

    // Reads the pack; throws Error with the file's message when it cannot.
    TexturePack(const std::string& path, bool lazyTextures);
    // The default pack: one layer "default" showing all of texture 0 of a
    // copy of shader.
    explicit TexturePack(const ZephraEngine::Shader& shader);
    virtual ~TexturePack();

    TexturePack(const TexturePack&) = delete;
    TexturePack& operator=(const TexturePack&) = delete;

    // A missing layer is logged and answered with the first by name.
    Layer& GetLayer(const std::string& name);
    // A missing layer is logged and answered with 1.
    std::uint32_t GetFrameCount(const std::string& name);

    const std::string& GetFileName() const { return m_fileName; }
    ZephraEngine::Shader* GetShader() const { return m_shader; }
    const std::map<std::string, std::unique_ptr<Layer>>& GetLayers() const { return m_layers; }

private:
    void Read(std::int32_t version, ZephraEngine::FileBinary& stream);
    void LogMissingLayer(const std::string& name) const;

    std::string m_fileName;
    ZephraEngine::Shader* m_shader = nullptr;
    std::map<std::string, std::unique_ptr<Layer>> m_layers;
};

} // namespace GameTools
