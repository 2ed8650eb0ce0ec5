/*
 * Loads named shaders, models, particle systems and texture packs listed in XML files, and hands
 * them out by name, giving a default of each kind plus a logged error for unknown names.
 * AddResourceFile walks the parsed tree, building names from enclosing elements, and either
 * creates each entry at once or queues it as a record. LoadStep then creates queued records over
 * many calls. Step 0 (ExpandTiles) adds a tile shader record per frame of animated textures, steps
 * 1 to 100 each create a share of the queue within a time budget, and step 101 finishes. m_queue,
 * m_nextQueue, m_processed and m_step carry the progress between calls.
 */
#include "tools/DataKeeper.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/IntPoint.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Timer.h"
#include "engine/core/TimerManager.h"
#include "engine/core/Vector3.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/Model.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/SpriteGroup.h"
#include "tools/TexturePack.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using ZephraEngine::MessageManager;
using ZephraEngine::Model;
using ZephraEngine::NarrowToWide;
using ZephraEngine::ParticleSystem;
using ZephraEngine::Shader;
using ZephraEngine::ShaderDescriptor;
using ZephraEngine::ShaderManager;

namespace GameTools
{
namespace
{

// The render system's numbering: source alpha, one minus source alpha.
constexpr std::uint32_t kBlendSourceAlpha = 4;
constexpr std::uint32_t kBlendInverseSourceAlpha = 5;
// Flag passed to Model::Load for entries whose color_verticies attribute is true.
constexpr std::uint32_t kColorVerticesFlag = 32;

void LogError(const std::wstring& text)
{
    // With no message manager the error is dropped.
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Error(text);
}

void LogDuplicate(const wchar_t* kind, const std::string& name)
{
    LogError(L"(DataKeeper::AddModel): " + std::wstring(kind) + L" '" + NarrowToWide(name) +
             L"' is duplicated");
}

template <typename T>
T* Missing(const wchar_t* operation, const std::string& name, T* fallback)
{
    // Logs the unknown name and returns the caller's fallback, which in every use here is the
    // matching default resource.
    LogError(L"(DataKeeper::" + std::wstring(operation) + L"): There is no '" + NarrowToWide(name) +
             L"' resource");
    return fallback;
}

template <typename T>
T* Find(const std::map<std::string, std::unique_ptr<T>>& map, const std::string& name,
        const wchar_t* operation, T* fallback)
{
    const auto found = map.find(name);
    return found != map.end() ? found->second.get() : Missing(operation, name, fallback);
}

// A rejected resource dies with its pointer; the first registration stays.
template <typename T>
void Register(std::map<std::string, std::unique_ptr<T>>& map, const std::string& name,
              std::unique_ptr<T> resource, const wchar_t* kind)
{
    // A null resource is ignored, with no log.
    if (resource == nullptr)
        return;
    if (map.count(name) != 0)
        LogDuplicate(kind, name);
    else
        map.emplace(name, std::move(resource));
}

bool ReadBool(XMLNode<char>& node, const char* name, bool fallback)
{
    // An absent attribute keeps fallback, so each call site sets its own default.
    bool value = fallback;
    node.ReadBoolAttribute(name, value);
    return value;
}

std::string ReadPath(XMLNode<char>& node, const char* name, const std::string& listPath)
{
    // Empty when absent; otherwise the value is resolved against the list file's path, so entries
    // can name files relative to their list.
    const char* value = node.GetAttribute(name);
    if (value == nullptr)
        return {};
    std::string resolved;
    ZephraEngine::ResolveRelativePath(listPath, value, resolved);
    return resolved;
}

} // namespace

DataKeeper::DataKeeper()
{
    // Needs TimerManager and ShaderManager instances, both used without a check. The timer
    // measures each load step against m_stepBudget.
    m_timer = ZephraEngine::TimerManager::instance->CreateTimer(0.0f, false);
    m_defaultShader = ShaderManager::instance->CreateShader(ShaderDescriptor(),
                                                            ShaderManager::kShared, true, false);
    // Fallback model: a box from -1 to 1 on each axis.
    m_defaultModel = std::make_unique<Model>(ZephraEngine::Vector3(-1.0f, -1.0f, -1.0f),
                                             ZephraEngine::Vector3(1.0f, 1.0f, 1.0f), 0);
    m_defaultParticleSystem = std::make_unique<ParticleSystem>();
    // The fallback particle system's model is not visible, so an unknown name draws nothing.
    m_defaultParticleSystem->GetSpriteGroup().GetModel().ClearFlags(Model::kVisible);
    // The fallback texture pack is built on the fallback shader.
    m_defaultTexturePack = std::make_unique<TexturePack>(*m_defaultShader);

    // Capacities are reserved up front. The record vectors own heap objects, so the plain pointers
    // in m_queue stay valid as those vectors grow.
    m_queue.reserve(4000);
    m_shaderRecords.reserve(2000);
    m_modelRecords.reserve(2000);
    m_particleRecords.reserve(1000);
    m_packRecords.reserve(100);
    m_tileShaders.reserve(4000);
}

DataKeeper::~DataKeeper()
{
    // The managers may already be gone at destruction, so each release is guarded.
    if (ZephraEngine::TimerManager::instance != nullptr)
        ZephraEngine::TimerManager::instance->ReleaseTimer(m_timer);
    // The queues hold plain pointers into the records, so they are emptied before the records go.
    m_queue.clear();
    m_nextQueue.clear();
    m_shaderRecords.clear();
    m_modelRecords.clear();
    m_particleRecords.clear();
    m_packRecords.clear();
    ShaderManager* shaders = ShaderManager::instance;
    if (shaders != nullptr)
    {
        // Registered and tile shaders go back to the shader manager. m_shaders and m_tileShaders
        // hold plain pointers, so clearing them frees nothing.
        for (const auto& [name, shader] : m_shaders)
            shaders->ReleaseShader(shader);
        for (Shader* shader : m_tileShaders)
            shaders->ReleaseShader(shader);
    }
    m_shaders.clear();
    m_tileShaders.clear();
    m_models.clear();
    m_particleSystems.clear();
    m_texturePacks.clear();
    // The default shader is released after every named and tile shader.
    if (shaders != nullptr)
        shaders->ReleaseShader(m_defaultShader);
    m_defaultModel.reset();
    m_defaultParticleSystem.reset();
    m_defaultTexturePack.reset();
}

void DataKeeper::AddResourceFile(const std::string& path, bool loadNow)
{
    // The parser lives only in this block, so it is gone before the tree is read.
    std::unique_ptr<XMLNode<char>> root;
    {
        XMLParser parser;
        try
        {
            parser.ParseFile(path, root);
        }
        catch (const ZephraEngine::FileError& error)
        {
            // A parse error aborts through the message manager with the parser's message.
            MessageManager::instance->Abort(error.GetMessageText());
        }
    }
    // An empty list has no root: nothing to register.
    if (root != nullptr)
        ReadNode(*root, std::string(), path, loadNow);
}

void DataKeeper::ReadNode(XMLNode<char>& node, const std::string& prefix,
                          const std::string& listPath, bool loadNow)
{
    // An element with a non-empty name attribute is an entry, and its children are not visited.
    const char* name = node.GetAttribute("name");
    if (name != nullptr && name[0] != '\0')
    {
        ReadEntry(node, prefix + name, listPath, loadNow);
        return;
    }
    std::string childPrefix = prefix;
    const char* element = node.GetName();
    // Other elements group entries: their name plus "/" joins the prefix, except for "resources"
    // and unnamed text runs. So <resources><ui><shader name='b'/></ui></resources> registers the
    // shader as "ui/b".
    if (element[0] != '\0' && std::strcmp(element, "resources") != 0)
        childPrefix.append(element).append("/");
    // Text-run children carry no name attribute and no children, so the recursion ends at them.
    for (const XMLNode<char>::NameRecord* child : node.GetChildren())
        ReadNode(*child->node, childPrefix, listPath, loadNow);
}

void DataKeeper::ReadEntry(XMLNode<char>& node, const std::string& name,
                           const std::string& listPath, bool loadNow)
{
    const char* element = node.GetName();
    // Without file_name an entry names the list file itself.
    const std::string filePath = node.GetAttribute("file_name") != nullptr
                                     ? ReadPath(node, "file_name", listPath)
                                     : listPath;

    if (std::strcmp(element, "shader") == 0)
    {
        auto record = std::make_unique<ShaderRecord>();
        record->kind = RECORD_SHADER;
        record->name = name;
        record->lazyTextures = ReadBool(node, "temporary_textures", false);
        record->doNotSkipFrames = ReadBool(node, "do_not_skip_frames", false);
        const bool mipMaps = ReadBool(node, "mip_map", false);
        const bool borderClamp = ReadBool(node, "border_clamp", true);
        ZephraEngine::IntPoint net{1, 1};
        // net_size stays 1 x 1 when absent.
        GetAttributeIntPair(node, "net_size", net);
        // A net without cells across or down divides by zero once animated.
        if (net.x < 1 || net.y < 1)
        {
            LogError(L"(DataKeeper::AddResourceFile): Shader '" + NarrowToWide(name) +
                     L"' has net_size below 1");
            net.x = std::max(net.x, 1);
            net.y = std::max(net.y, 1);
        }
        // strtoul gives 0 for text without a number, and 0 picks a single texture below, just as 1
        // does.
        std::uint32_t frameCount = 1;
        if (const char* value = node.GetAttribute("frame_count"))
            frameCount = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
        float speed = 0.0f;
        // The speed stays 0 when animation_speed is absent.
        if (const char* value = node.GetAttribute("animation_speed"))
            speed = static_cast<float>(std::atof(value));
        if (ReadBool(node, "alpha_blend", false))
            record->description.SetBlending(true, kBlendSourceAlpha, kBlendInverseSourceAlpha);

        const std::string texture = ReadPath(node, "texture_name", listPath);
        // Frame counts above 65535 wrap: 70000 becomes 4464.
        const auto frames = static_cast<std::uint16_t>(frameCount);
        // Textures are added only for a non-empty texture_name; without one the description has no
        // textures.
        const char* textureName = node.GetAttribute("texture_name");
        if (textureName != nullptr && textureName[0] != '\0')
        {
            // One frame or fewer gives a plain texture. More frames with a net other than 1 x 1
            // use the net form; otherwise frame textures are used.
            if (frameCount <= 1)
                record->description.AddTexture(texture, mipMaps, borderClamp);
            else if (net.x != 1 || net.y != 1)
                record->description.AddNetTexture(static_cast<std::uint32_t>(net.x),
                                                  static_cast<std::uint32_t>(net.y), texture,
                                                  frames, speed, mipMaps, borderClamp);
            else
                record->description.AddFrameTextures(texture, frames, speed, mipMaps, borderClamp);
        }

        // A record created now is freed when this branch ends and never reaches ExpandTiles, so
        // its frames get no tile shaders.
        if (loadNow)
            Create(*record);
        else
        {
            // m_queue gets a plain pointer while m_shaderRecords owns the record.
            m_queue.push_back(record.get());
            m_shaderRecords.push_back(std::move(record));
        }
    }
    else if (std::strcmp(element, "model") == 0)
    {
        auto record = std::make_unique<ModelRecord>();
        record->kind = RECORD_MODEL;
        record->name = name;
        // Models default temporary_textures to true, unlike shaders and texture packs.
        record->lazyTextures = ReadBool(node, "temporary_textures", true);
        record->path = filePath;
        record->colorVertices = ReadBool(node, "color_verticies", true);
        if (const char* value = node.GetAttribute("animation_speed"))
            record->speed = static_cast<float>(std::atof(value));
        // speedGiven holds for any speed above -0.0001, 0 included, so only a negative value
        // leaves the loaded model's animation speed as it is. Without animation_speed, the
        // record's initial speed decides.
        record->speedGiven = record->speed > -0.0001f;
        if (loadNow)
            Create(*record);
        else
        {
            m_queue.push_back(record.get());
            m_modelRecords.push_back(std::move(record));
        }
    }
    else if (std::strcmp(element, "particles") == 0 || std::strcmp(element, "texture_pack") == 0)
    {
        // Only "particles" and "texture_pack" reach here, so the first letter tells them apart.
        // Elements of any other name register nothing, with no log.
        const bool particles = element[0] == 'p';
        auto record = std::make_unique<FileRecord>();
        record->kind = particles ? RECORD_PARTICLE_SYSTEM : RECORD_TEXTURE_PACK;
        record->name = name;
        // Particle systems are always lazy, so ExpandTiles never makes tiles for them.
        record->lazyTextures = particles || ReadBool(node, "temporary_textures", false);
        record->path = filePath;
        if (loadNow)
            Create(*record);
        else
        {
            m_queue.push_back(record.get());
            (particles ? m_particleRecords : m_packRecords).push_back(std::move(record));
        }
    }
}

void DataKeeper::Create(const Record& record)
{
    switch (record.kind)
    {
    case RECORD_SHADER:
    {
        const auto& shaderRecord = static_cast<const ShaderRecord&>(record);
        // Tile shaders are private; all others are shared. The third argument is true for records
        // that are not lazy.
        Shader* shader = ShaderManager::instance->CreateShader(
            shaderRecord.description,
            shaderRecord.tile ? ShaderManager::kPrivate : ShaderManager::kShared,
            !record.lazyTextures, false);
        // Only the first layer's animation gets noFrameSkip, and only when that layer has one.
        if (shaderRecord.doNotSkipFrames && !shader->GetShaderLayers().empty() &&
            shader->GetShaderLayers()[0].animation != nullptr)
            shader->GetShaderLayers()[0].animation->noFrameSkip = true;
        // Tile shaders are kept unnamed in m_tileShaders, and only the destructor releases them.
        if (shaderRecord.tile)
            m_tileShaders.push_back(shader);
        else
            AddShader(record.name, shader);
        break;
    }
    case RECORD_MODEL:
    {
        const auto& modelRecord = static_cast<const ModelRecord&>(record);
        std::unique_ptr<Model> model =
            Model::Load(modelRecord.path, modelRecord.colorVertices ? kColorVerticesFlag : 0,
                        record.lazyTextures);
        // The list's speed replaces the one loaded with the model only when speedGiven is set.
        if (modelRecord.speedGiven)
            model->GetAnimation().speed = modelRecord.speed;
        AddModel(record.name, std::move(model));
        break;
    }
    case RECORD_PARTICLE_SYSTEM:
        AddParticleSystem(record.name,
                          ParticleSystem::Load(static_cast<const FileRecord&>(record).path, true));
        break;
    case RECORD_TEXTURE_PACK:
        AddTexturePack(record.name,
                       std::make_unique<TexturePack>(static_cast<const FileRecord&>(record).path,
                                                     record.lazyTextures));
        break;
    // Record kinds other than these four create nothing.
    default:
        break;
    }
}

void DataKeeper::LoadStep()
{
    // Step 0 repeats until ExpandTiles has seen the whole queue. Steps 1 to 100 advance once their
    // share is created; a step that runs out of time stays put and resumes from m_processed on the
    // next call. At 101, LoadResources returns false and FinishLoading accepts the step.
    if (m_step == 0)
    {
        if (ExpandTiles())
            m_step = 1;
    }
    else if (LoadResources(m_step, 0.0f))
        ++m_step;
    else if (FinishLoading(m_step))
        ++m_step;
    // Progress is m_step over m_finishingSteps + 101. With m_finishingSteps at 0, step 50 gives
    // 50/101, about 0.495.
    m_progress = static_cast<float>(m_step) / static_cast<float>(m_finishingSteps + 101);
}

bool DataKeeper::ExpandTiles()
{
    // The budget is measured from the start of this call.
    m_timer->SetTime(0.0f);
    // Reserved only on the first call, when m_processed is 0; tiles can make the new queue several
    // times longer.
    if (m_processed == 0)
        m_nextQueue.reserve(m_queue.size() * 10);
    for (std::size_t index = m_processed; index < m_queue.size(); ++index)
    {
        Record& record = *m_queue[index];
        // Tile records go into m_nextQueue before the record that made them, so their shaders are
        // created first.
        if (!record.lazyTextures)
            AddTiles(static_cast<std::uint32_t>(index), record);
        m_nextQueue.push_back(&record);
        ++m_processed;
        // Time is checked after each record, so every call handles at least one.
        if (m_timer->GetTime() > m_stepBudget)
            return false;
    }
    if (m_processed != m_queue.size())
        return false;
    m_processed = 0;
    // The expanded list becomes the queue, and m_processed restarts at 0 for LoadResources.
    m_queue.swap(m_nextQueue);
    m_nextQueue.clear();
    return true;
}

void DataKeeper::AddTiles(std::uint32_t index, const Record& record)
{
    std::unique_ptr<ShaderDescriptor> loaded;
    const ShaderDescriptor* description = nullptr;
    // Shaders use their own description. Models and file records look for a file of the same name
    // with the srf extension, and add no tiles without one or without a file manager.
    if (record.kind == RECORD_SHADER)
        description = &static_cast<const ShaderRecord&>(record).description;
    else
    {
        std::string path = record.kind == RECORD_MODEL
                               ? static_cast<const ModelRecord&>(record).path
                               : static_cast<const FileRecord&>(record).path;
        ZephraEngine::ChangeExtension(path, "srf");
        if (ZephraEngine::FileManager::instance == nullptr ||
            !ZephraEngine::FileManager::instance->FileExists(path))
            return;
        loaded = std::make_unique<ShaderDescriptor>(path);
        description = loaded.get();
    }

    const std::vector<ZephraEngine::TextureLayer>& layers = description->GetLayers();
    for (std::uint32_t layer = 0; layer < layers.size(); ++layer)
    {
        // Only frame-texture layers with more than one frame split into tiles.
        if (layers[layer].kind != ZephraEngine::TEXTURE_LAYER_FRAMES ||
            layers[layer].frameCount <= 1)
            continue;
        for (std::uint32_t frame = 0; frame < layers[layer].frameCount; ++frame)
        {
            auto tile = std::make_unique<ShaderRecord>();
            tile->kind = RECORD_SHADER;
            char name[48];
            // Named by queue index, layer and frame, so index 12, layer 0, frame 3 gives
            // "tl_12_0_3". Three 10-digit numbers plus "tl_" and two underscores take 35
            // characters, within the 48.
            std::snprintf(name, sizeof(name), "tl_%u_%u_%u", index, layer, frame);
            tile->name = name;
            // Each tile takes its layer's mip setting and always clamps at the border.
            tile->description.AddTexture(description->GetTextureName(layer, frame),
                                         layers[layer].mipMaps, true);
            tile->tile = true;
            // Tiles go only into the new queue, so they are never expanded again.
            m_nextQueue.push_back(tile.get());
            m_shaderRecords.push_back(std::move(tile));
        }
    }
}

bool DataKeeper::LoadResources(std::uint32_t step, float startSeconds)
{
    // Only 1 to 100 and kAllSteps are loading steps; 101 and above return false, so LoadStep moves
    // on to FinishLoading.
    if (step != kAllSteps && (step < 1 || step > 100))
        return false;
    const bool timed = step != kAllSteps;
    for (;;)
    {
        const std::size_t length = m_queue.size();
        // In integers: length / 100.0 * step can truncate one short.
        const std::size_t target = timed ? length * step / 100 : length;
        // A timed step restarts the clock at startSeconds; an untimed run restarts at record 0 and
        // creates all records with no time check.
        if (timed)
            m_timer->SetTime(startSeconds);
        else
            m_processed = 0;
        for (std::size_t index = m_processed; index < target; ++index)
        {
            Create(*m_queue[index]);
            ++m_processed;
            // Checked after each create, so a timed step makes progress on every call.
            if (timed && m_timer->GetTime() > m_stepBudget)
                break;
        }
        if (m_processed != target)
            return false;
        // Unless m_continueWithinFrame is set, one finished step ends the call.
        if (!timed || !m_continueWithinFrame)
            return true;
        if (m_timer->GetTime() >= m_stepBudget)
            return true;
        // With time left, the next step starts in the same call, keeping the time already spent.
        // m_step is advanced here, and LoadStep advances it once more when this returns true.
        step = ++m_step;
        startSeconds = m_timer->GetTime();
        // Past step 100 the loop returns false, leaving m_step at 101 for LoadStep's FinishLoading
        // check.
        if (step > 100)
            return false;
    }
}

bool DataKeeper::FinishLoading(std::uint32_t step)
{
    // Reports completion only for step 101 or an untimed run.
    return step == 101 || step == kAllSteps;
}

void DataKeeper::AddShader(const std::string& name, Shader* shader)
{
    if (shader == nullptr)
        return;
    // On a duplicate name the first shader stays registered and the new one is released at once.
    if (!m_shaders.emplace(name, shader).second)
    {
        LogDuplicate(L"Shader", name);
        ShaderManager::instance->ReleaseShader(shader);
    }
}

void DataKeeper::AddModel(const std::string& name, std::unique_ptr<Model> model)
{
    Register(m_models, name, std::move(model), L"Model");
}

void DataKeeper::AddParticleSystem(const std::string& name, std::unique_ptr<ParticleSystem> system)
{
    Register(m_particleSystems, name, std::move(system), L"Particle System");
}

void DataKeeper::AddTexturePack(const std::string& name, std::unique_ptr<TexturePack> pack)
{
    Register(m_texturePacks, name, std::move(pack), L"Texture Pack");
}

bool DataKeeper::HasModel(const std::string& name) const
{
    // Unlike GetModel, an unknown name logs nothing here.
    return m_models.count(name) != 0;
}

Shader* DataKeeper::GetShader(const std::string& name)
{
    const auto found = m_shaders.find(name);
    // m_shaders holds plain pointers, so Find, which expects unique_ptr values, is not used here.
    return found != m_shaders.end() ? found->second : Missing(L"GetShader", name, m_defaultShader);
}

Model* DataKeeper::GetModel(const std::string& name)
{
    return Find(m_models, name, L"GetModel", m_defaultModel.get());
}

ParticleSystem* DataKeeper::GetParticleSystem(const std::string& name)
{
    return Find(m_particleSystems, name, L"GetParticleSystem", m_defaultParticleSystem.get());
}

TexturePack* DataKeeper::GetTexturePack(const std::string& name)
{
    return Find(m_texturePacks, name, L"GetTexturePack", m_defaultTexturePack.get());
}

} // namespace GameTools
