#pragma once

// The registry of named shaders, models, particle systems and texture packs,
// filled from resource-list files at once or in timed steps spread over
// frames. An unregistered name is logged and answered with a default of its
// kind.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/ShaderDescriptor.h"

namespace ZephraEngine
{
class Model;
class ParticleSystem;
class Shader;
class Timer;
} // namespace ZephraEngine

namespace GameTools
{

template <typename T>
class XMLNode;
class TexturePack;

class DataKeeper
{
public:
    // LoadResources and FinishLoading: everything at once.
    static constexpr std::uint32_t kAllSteps = 0xFFFFFFFF;

    enum RecordKind : std::int32_t
    {
        RECORD_SHADER = 0,
        RECORD_MODEL = 1,
        RECORD_PARTICLE_SYSTEM = 2,
        RECORD_TEXTURE_PACK = 3,
    };

    // A queued entry.
    struct Record
    {
        std::int32_t kind = RECORD_SHADER;
        std::string name;
        bool lazyTextures = false;
    };
    struct ShaderRecord : Record
    {
        ZephraEngine::ShaderDescriptor description;
        // Made by the tile expansion: private shader, never registered.
        bool tile = false;
        bool doNotSkipFrames = false;
    };
    struct ModelRecord : Record
    {
        std::string path;
        bool colorVertices = true;
        bool speedGiven = false;
        float speed = -1.0f;
    };
    // Particle systems and texture packs.
    struct FileRecord : Record
    {
        std::string path;
    };

    DataKeeper();
    virtual ~DataKeeper();

    DataKeeper(const DataKeeper&) = delete;
    DataKeeper& operator=(const DataKeeper&) = delete;

    // Reads a resource list; with loadNow every entry is made and registered
    // at once, otherwise queued. A list that cannot be read or parsed aborts
    // (FatalError).
    void AddResourceFile(const std::string& path, bool loadNow);
    // One loading step; call once per frame until the step reaches the
    // finishing steps + 101.
    void LoadStep();
    // Makes the queued entries up to step percent of the queue within the
    // step budget; kAllSteps makes the whole queue without a budget. True
    // when the step is done.
    bool LoadResources(std::uint32_t step, float startSeconds);
    // A derived keeper's own last work, for steps 101 to finishing steps +
    // 100 (or kAllSteps when loading at once); true when the step is done.
    // LoadStep also calls it with steps 1 to 100 whenever loading ran out of
    // budget, so overrides must ignore steps below 101.
    virtual bool FinishLoading(std::uint32_t step);

    // Register under name and take ownership; null is ignored. A duplicate
    // name is logged and the new resource released: the first one stays.
    void AddShader(const std::string& name, ZephraEngine::Shader* shader);
    void AddModel(const std::string& name, std::unique_ptr<ZephraEngine::Model> model);
    void AddParticleSystem(const std::string& name,
                           std::unique_ptr<ZephraEngine::ParticleSystem> system);
    void AddTexturePack(const std::string& name, std::unique_ptr<TexturePack> pack);

    bool HasModel(const std::string& name) const;
    // The registered resource, or the default of its kind (logged). The
    // keeper keeps ownership.
    ZephraEngine::Shader* GetShader(const std::string& name);
    ZephraEngine::Model* GetModel(const std::string& name);
    ZephraEngine::ParticleSystem* GetParticleSystem(const std::string& name);
    TexturePack* GetTexturePack(const std::string& name);

    std::uint32_t GetStep() const { return m_step; }
    void SetStep(std::uint32_t step) { m_step = step; }
    float GetProgress() const { return m_progress; }
    void SetProgress(float progress) { m_progress = progress; }
    float GetStepBudget() const { return m_stepBudget; }
    void SetStepBudget(float seconds) { m_stepBudget = seconds; }
    bool GetContinueWithinFrame() const { return m_continueWithinFrame; }
    void SetContinueWithinFrame(bool continueWithinFrame)
    {
        m_continueWithinFrame = continueWithinFrame;
    }
    std::uint32_t GetFinishingSteps() const { return m_finishingSteps; }
    void SetFinishingSteps(std::uint32_t steps) { m_finishingSteps = steps; }

    // Load order.
    const std::vector<Record*>& GetQueue() const { return m_queue; }
    // Entries the current pass has handled.
    std::uint32_t GetProcessed() const { return m_processed; }
    const std::vector<ZephraEngine::Shader*>& GetTileShaders() const { return m_tileShaders; }

private:
    void ReadNode(XMLNode<char>& node, const std::string& prefix, const std::string& listPath,
                  bool loadNow);
    void ReadEntry(XMLNode<char>& node, const std::string& name, const std::string& listPath,
                   bool loadNow);
    void Create(const Record& record);
    bool ExpandTiles();
    void AddTiles(std::uint32_t index, const Record& record);

    ZephraEngine::Timer* m_timer = nullptr;
    float m_stepBudget = 0.1f;
    bool m_continueWithinFrame = false;
    std::vector<Record*> m_queue;
    std::vector<std::unique_ptr<ShaderRecord>> m_shaderRecords;
    std::vector<std::unique_ptr<ModelRecord>> m_modelRecords;
    std::vector<std::unique_ptr<FileRecord>> m_particleRecords;
    std::vector<std::unique_ptr<FileRecord>> m_packRecords;
    std::vector<Record*> m_nextQueue;
    std::uint32_t m_step = 0;
    std::uint32_t m_processed = 0;
    std::uint32_t m_finishingSteps = 1;
    float m_progress = 0.0f;
    ZephraEngine::Shader* m_defaultShader = nullptr;
    std::unique_ptr<ZephraEngine::Model> m_defaultModel;
    std::unique_ptr<ZephraEngine::ParticleSystem> m_defaultParticleSystem;
    std::unique_ptr<TexturePack> m_defaultTexturePack;
    std::map<std::string, ZephraEngine::Shader*> m_shaders;
    std::map<std::string, std::unique_ptr<ZephraEngine::Model>> m_models;
    std::map<std::string, std::unique_ptr<ZephraEngine::ParticleSystem>> m_particleSystems;
    std::map<std::string, std::unique_ptr<TexturePack>> m_texturePacks;
    std::vector<ZephraEngine::Shader*> m_tileShaders;
};

} // namespace GameTools
