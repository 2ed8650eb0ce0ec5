/*
 * Keeps named sound instances, each in a volume group, on top of the engine's sound manager. The
 * constructor binds four group volumes to config variables, and Load adopts the manager's live
 * sounds into the GUI group before creating instances from the audio XML. Update, called once a
 * frame, advances group and entry fades and turns finished fade-outs into queued stop or pause
 * requests. It also pushes each entry's combined volume to its sound. Play, pause, stop and resume
 * look up requests in the manager's queue and erase them to call off a pending end.
 */
#include "tools/SoundCatalogue.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Random.h"
#include "engine/core/Sound.h"
#include "engine/core/SoundManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

namespace GameTools
{
namespace
{

using ZephraEngine::SoundManager;

const char* const kAudioFile = "data\\audio\\audio.xml";
const char* const kAudioFolder = "data\\audio\\";
// Group for sounds adopted from the sound manager in Load; the destructor does not release their
// sounds.
const char* const kGuiGroupName = "_GUI_SOUNDS";
// Config variables the four group volumes are bound to; the GUI group has none and follows the
// sound volume.
const char* const kMusicVariable = "g_music_volume";
const char* const kEnvironmentVariable = "g_environment_volume";
const char* const kSoundVariable = "g_sound_volume";
const char* const kVoiceVariable = "g_voice_volume";
// Seconds: a play of a name within this time of any of its instances' last play is dropped.
constexpr float kDoubleStartGuard = 0.02f;
// A fade counts as finished once progress passes this, so dt steps that sum to just under 1
// through float rounding still end it.
constexpr float kFadeEnd = 0.9999f;
constexpr float kNoise = 0.0005f;
// A count from the file creates that many sounds at once; far more than any
// sound needs would only stall the loading.
constexpr std::uint32_t kMaxInstances = 1024;

// One step of a fade; true when it reached its end. A fade of no duration
// ends at once (dividing by zero would leave the progress NaN for good).
bool StepFade(float dt, float& progress, float duration, float start, float target, float& factor)
{
    if (duration > 0.0f)
    {
        progress += dt / duration;
    }
    else
    {
        progress = 1.0f;
    }
    const float u = std::clamp(progress, 0.0f, 1.0f);
    // With start 1, target 0, duration 2 and dt 0.5 from progress 0, the first step gives progress
    // 0.25 and factor 0.75; on the fourth step progress 1 passes kFadeEnd and the factor snaps to
    // 0.
    factor = start * (1.0f - u) + target * u;
    if (progress > kFadeEnd)
    {
        factor = target;
        return true;
    }
    return false;
}

// Looks sound up by pointer in the manager's request map. The request argument is only written
// when a request is found, so callers preset it to a value their next comparison cannot match.
bool QueuedRequest(ZephraEngine::Sound* sound, SoundManager::Request* request = nullptr)
{
    auto& requests = SoundManager::instance->GetRequests();
    const auto found = requests.find(sound);
    if (found == requests.end())
    {
        return false;
    }
    if (request)
    {
        *request = found->second;
    }
    return true;
}

// Binds the setting to the float at bound, limited to 0..1, with the default passed as text with
// six decimals; without a config instance the member keeps the constructor's value.
void RegisterVolume(const char* name, float* bound, float defaultVolume)
{
    if (ZephraEngine::Config::instance)
    {
        ZephraEngine::Config::instance->AddVariable(name, ZephraEngine::CONFIG_TYPE_FLOAT, true,
                                                    bound,
                                                    ZephraEngine::FloatToString(defaultVolume, 6));
        ZephraEngine::Config::instance->SetRange(name, 0.0, 1.0);
    }
}

} // namespace

SoundCatalogue::SoundCatalogue(float defaultMusicVolume, float defaultSoundVolume,
                               float defaultVoiceVolume, float defaultEnvironmentVolume)
    : m_environmentVolume(defaultEnvironmentVolume), m_musicVolume(defaultMusicVolume),
      m_soundVolume(defaultSoundVolume), m_voiceVolume(defaultVoiceVolume)
{
    RegisterVolume(kMusicVariable, &m_musicVolume, defaultMusicVolume);
    RegisterVolume(kEnvironmentVariable, &m_environmentVolume, defaultEnvironmentVolume);
    RegisterVolume(kSoundVariable, &m_soundVolume, defaultSoundVolume);
    RegisterVolume(kVoiceVariable, &m_voiceVolume, defaultVoiceVolume);

    // Created before any other group, so the GUI group gets index 0, which is also the group an
    // Entry has by default.
    m_guiGroup = AddGroup(kGuiGroupName);
    m_voicesGroup = AddGroup("voices");
    m_soundsGroup = AddGroup("sounds");
    m_musicGroup = AddGroup("music");
    m_environmentGroup = AddGroup("environment");

    // Read from the members after registration, so the groups start from the values the settings
    // left in them; the GUI group follows the sound setting.
    SetGroupVolume("voices", m_voiceVolume);
    SetGroupVolume("sounds", m_soundVolume);
    SetGroupVolume("music", m_musicVolume);
    SetGroupVolume("environment", m_environmentVolume);
    SetGroupVolume(kGuiGroupName, m_soundVolume);
}

SoundCatalogue::~SoundCatalogue()
{
    if (SoundManager::instance)
    {
        for (const auto& entry : m_entries)
        {
            // GUI entries hold sounds adopted from the manager in Load rather than made with
            // CreateSound, so they are not released here.
            if (entry->group != m_guiGroup)
            {
                SoundManager::instance->ReleaseSound(entry->sound);
            }
        }
    }
    m_entries.clear();
    m_groups.clear();
    if (ZephraEngine::Config::instance)
    {
        for (const char* name :
             {kMusicVariable, kEnvironmentVariable, kSoundVariable, kVoiceVariable})
        {
            ZephraEngine::Config::instance->StoreValue(name);
        }
    }
}

void SoundCatalogue::Load()
{
    SoundManager* manager = SoundManager::instance;
    if (!manager)
    {
        return;
    }

    // Adopted sounds start at the GUI group's base volume; Update later multiplies in fades and
    // the entry's own factor.
    const float guiVolume = m_groups[static_cast<std::size_t>(m_guiGroup)]->volume;
    for (std::int32_t id : manager->GetLiveIds())
    {
        ZephraEngine::Sound* sound = manager->GetSound(id);
        // A live sound the catalogue already holds is not added a second time.
        const bool held = std::any_of(m_entries.begin(), m_entries.end(),
                                      [sound](const auto& entry) { return entry->sound == sound; });
        if (held)
        {
            continue;
        }
        auto entry = std::make_unique<Entry>();
        entry->name = sound->GetFileName();
        entry->group = m_guiGroup;
        entry->sound = sound;
        sound->SetVolume(guiVolume);
        m_entries.push_back(std::move(entry));
    }

    std::unique_ptr<XMLNode<char>> root;
    try
    {
        XMLParser().ParseFile(kAudioFile, root);
    }
    catch (const ZephraEngine::FileError& error)
    {
        ZephraEngine::MessageManager::instance->Abort(error.GetMessageText());
    }
    if (!root)
    {
        ZephraEngine::MessageManager::instance->Abort(
            L"Incorrect '" + ZephraEngine::NarrowToWide(kAudioFile) + L"' file format");
    }
    ReadElements(*root);
}

void SoundCatalogue::ReadElements(XMLNode<char>& root)
{
    // Folders are walked with a list, not by recursion: nesting depth comes
    // from the file. Children go on in reverse so they come off in order.
    std::vector<std::pair<XMLNode<char>*, std::string>> pending;
    const auto pushChildren = [&pending](XMLNode<char>& node, const std::string& prefix)
    {
        const auto& children = node.GetChildren();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
        {
            const std::string name = (*child)->node->GetName();
            // Names join element names below the root with '/': <music><menu
            // file_name=.../></music> queues music, then music/menu.
            pending.emplace_back((*child)->node, prefix.empty() ? name : prefix + "/" + name);
        }
    };
    pushChildren(root, "");

    while (!pending.empty())
    {
        auto [node, fullName] = std::move(pending.back());
        pending.pop_back();
        const char* fileName = node->GetAttribute("file_name");
        // An element without file_name is a folder: its other attributes are not read, and its
        // children are queued under its full name.
        if (!node->HasAttribute("file_name"))
        {
            pushChildren(*node, fullName);
            continue;
        }

        // Each value is preset before its attribute is read into it: not looping, not in memory,
        // no saved state, one instance, and the sounds track.
        bool loop = false;
        bool memory = false;
        bool saveState = false;
        node->ReadBoolAttribute("loop", loop);
        node->ReadBoolAttribute("memory", memory);
        node->ReadBoolAttribute("save_state", saveState);
        std::uint32_t count = 1;
        if (const char* text = node->GetAttribute("count"))
        {
            ZephraEngine::ParseUInts(text, &count, 1);
        }
        std::string group = "sounds";
        node->ReadStringAttribute("track", group);
        // A count above the limit skips the element and logs an error. A count of 0 passes but
        // creates no instance, so the name stays unknown to PlaySound.
        if (count > kMaxInstances)
        {
            ZephraEngine::MessageManager::instance->Error(
                L"Too many instances (" + ZephraEngine::UIntToWString(count) + L") of sound '" +
                ZephraEngine::NarrowToWide(fullName) + L"'");
            continue;
        }
        // The audio folder is prefixed to file_name as written: x.ogg becomes data\audio\x.ogg.
        AddSound(count, group, fullName, kAudioFolder + std::string(fileName ? fileName : ""), loop,
                 memory, saveState);
    }
}

void SoundCatalogue::AddSound(std::uint32_t count, const std::string& groupName,
                              const std::string& name, const std::string& file, bool loop,
                              bool memory, bool saveState)
{
    // A track names a group, which is created on first use; the group's volume at this moment is
    // the start volume of every instance.
    const std::int32_t group = AddGroup(groupName);
    const float volume = m_groups[static_cast<std::size_t>(group)]->volume;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        auto entry = std::make_unique<Entry>();
        entry->name = name;
        entry->group = group;
        entry->loop = loop;
        // Each instance is a separate engine sound on the same file, so PlaySound can start one
        // while others of the name still play.
        entry->sound = SoundManager::instance->CreateSound(file, memory, saveState);
        entry->sound->SetLooping(loop);
        entry->sound->SetVolume(volume);
        m_entries.push_back(std::move(entry));
    }
}

void SoundCatalogue::Update()
{
    if (!SoundManager::instance)
    {
        return;
    }
    const float dt = ZephraEngine::TimerManager::instance->GetFrameTime();

    for (const auto& group : m_groups)
    {
        if (StepFade(dt, group->fadeProgress, group->fadeDuration, group->fadeStart,
                     group->fadeTarget, group->fadeFactor))
        {
            // Idle groups still pass through StepFade each frame: pinning progress at 1 stops it
            // from growing, and the factor stays at fadeTarget.
            group->fadeProgress = 1.0f;
        }
    }

    for (const auto& owned : m_entries)
    {
        Entry& entry = *owned;
        // Once the stop or pause a fade ended in is gone from the manager's map, the factor
        // returns to full so the next play is heard.
        if (entry.endRequestPending && !QueuedRequest(entry.sound))
        {
            entry.endRequestPending = false;
            entry.fadeFactor = 1.0f;
        }
        if (entry.fading && StepFade(dt, entry.fadeProgress, entry.fadeDuration, entry.fadeStart,
                                     entry.fadeTarget, entry.fadeFactor))
        {
            entry.fading = false;
            // The factor stays faded until the request is done: resetting it
            // now would play the last frames at full volume.
            if (entry.stopAtFadeEnd)
            {
                SoundManager::instance->QueueRequest(entry.sound, SoundManager::REQUEST_STOP);
                entry.endRequestPending = true;
            }
            else if (entry.pauseAtFadeEnd)
            {
                SoundManager::instance->QueueRequest(entry.sound, SoundManager::REQUEST_PAUSE);
                entry.endRequestPending = true;
            }
        }
        // Every entry, playing or not, has its volume rewritten each frame, which also draws fresh
        // noise.
        ApplyVolume(entry);
    }

    // The four setting members are refreshed from their groups every frame; the GUI group's volume
    // is not copied back.
    m_voiceVolume = m_groups[static_cast<std::size_t>(m_voicesGroup)]->volume;
    m_soundVolume = m_groups[static_cast<std::size_t>(m_soundsGroup)]->volume;
    m_musicVolume = m_groups[static_cast<std::size_t>(m_musicGroup)]->volume;
    m_environmentVolume = m_groups[static_cast<std::size_t>(m_environmentGroup)]->volume;
}

void SoundCatalogue::ApplyVolume(Entry& entry)
{
    const Group& group = *m_groups[static_cast<std::size_t>(entry.group)];
    const float noise = (ZephraEngine::RandomUnit() * 2.0f - 1.0f) * kNoise;
    // An entry volume of 1, entry fade 0.5, group volume 0.8 and group fade 1 give 0.4 plus an
    // offset scaled by kNoise. The clamp keeps a silent product at 0 when that offset is negative.
    const float volume = entry.volume * entry.fadeFactor * group.volume * group.fadeFactor + noise;
    entry.sound->SetVolume(std::clamp(volume, 0.0f, 1.0f));
}

void SoundCatalogue::PlaySound(const std::string& name, bool fadeIn, float fadeTime)
{
    SoundManager* manager = SoundManager::instance;
    if (!manager)
    {
        return;
    }
    const float now = ZephraEngine::TimerManager::instance->GetTime();

    Entry* chosen = nullptr;
    for (const auto& entry : m_entries)
    {
        if (entry->name != name)
        {
            continue;
        }
        // One instance played under 0.02 s ago cancels the whole call, even when another is free:
        // a play at 10.00 s blocks one at 10.01 s.
        if (entry->played && std::fabs(now - entry->lastPlayTime) < kDoubleStartGuard)
        {
            return;
        }
        // Never played first, then the least recently played.
        if (!chosen || (chosen->played && !entry->played) ||
            (chosen->played == entry->played && entry->lastPlayTime < chosen->lastPlayTime))
        {
            chosen = entry.get();
        }
    }
    if (!chosen)
    {
        ZephraEngine::MessageManager::instance->Error(L"Can't find sound '" +
                                                      ZephraEngine::NarrowToWide(name) + L"'!");
        return;
    }

    chosen->played = true;
    // A looping instance that is playing, or has a play queued, is not restarted; only a pending
    // stop is called off and its time updated.
    if (chosen->loop && StateOf(*chosen) == SOUND_PLAYING)
    {
        SoundManager::Request request = SoundManager::REQUEST_PLAY;
        const bool stopQueued = chosen->endRequestPending &&
                                QueuedRequest(chosen->sound, &request) &&
                                request == SoundManager::REQUEST_STOP;
        if ((chosen->fading && chosen->stopAtFadeEnd) || stopQueued)
        {
            // A fade-out to stop is cancelled, also one that ended this
            // frame and left its stop queued.
            if (stopQueued)
            {
                manager->GetRequests().erase(chosen->sound);
            }
            chosen->fading = false;
            chosen->endRequestPending = false;
            chosen->fadeFactor = 1.0f;
            chosen->stopAtFadeEnd = false;
            // Calling off the stop also resets the factor set by SetSoundVolume to 1.
            chosen->volume = 1.0f;
        }
        chosen->lastPlayTime = now;
        return;
    }

    if (fadeIn)
    {
        // The fade starts from silence and is applied before Play, so the sound is not heard at
        // full volume before Update's first step; any pending end request is dropped.
        chosen->fading = true;
        chosen->fadeProgress = 0.0f;
        chosen->fadeStart = 0.0f;
        chosen->fadeTarget = 1.0f;
        chosen->fadeDuration = fadeTime;
        chosen->fadeFactor = 0.0f;
        chosen->stopAtFadeEnd = false;
        chosen->pauseAtFadeEnd = false;
        chosen->endRequestPending = false;
        ApplyVolume(*chosen);
    }
    else if (chosen->endRequestPending)
    {
        // The play replaces the queued end request: start at full volume.
        chosen->endRequestPending = false;
        chosen->fadeFactor = 1.0f;
    }
    manager->Play(chosen->sound, false);
    chosen->lastPlayTime = now;
    // m_startCount only grows, so the highest startOrder among a name's instances marks the one
    // LastStarted returns.
    chosen->startOrder = ++m_startCount;
}

void SoundCatalogue::PauseSound(const std::string& name, bool fadeOut, float fadeTime)
{
    if (!SoundManager::instance)
    {
        return;
    }
    for (const auto& entry : m_entries)
    {
        if (entry->name != name)
        {
            continue;
        }
        if (!fadeOut)
        {
            SoundManager::instance->QueueRequest(entry->sound, SoundManager::REQUEST_PAUSE);
            continue;
        }
        // The fade runs for every instance of the name, paused or stopped ones too, and Update
        // queues the pause when it ends.
        FadeOut(*entry, fadeTime, false);
        ApplyVolume(*entry);
    }
}

void SoundCatalogue::StopSound(const std::string& name, bool fadeOut, float fadeTime)
{
    SoundManager* manager = SoundManager::instance;
    if (!manager)
    {
        return;
    }
    for (const auto& entry : m_entries)
    {
        if (entry->name != name)
        {
            continue;
        }
        if (!fadeOut)
        {
            if (manager->IsEnabled())
            {
                entry->sound->Stop();
            }
            else
            {
                manager->QueueRequest(entry->sound, SoundManager::REQUEST_STOP);
            }
            continue;
        }
        // As with pause, Update queues the stop when the fade ends, whatever state the instance is
        // in.
        FadeOut(*entry, fadeTime, true);
    }
}

void SoundCatalogue::ResumeSound(const std::string& name)
{
    SoundManager* manager = SoundManager::instance;
    if (!manager)
    {
        return;
    }
    for (const auto& entry : m_entries)
    {
        if (entry->name != name)
        {
            continue;
        }
        SoundManager::Request request = SoundManager::REQUEST_PLAY;
        // Only a queued pause is erased; a queued stop or play is left to the manager.
        if (QueuedRequest(entry->sound, &request) && request == SoundManager::REQUEST_PAUSE)
        {
            manager->GetRequests().erase(entry->sound);
        }
        // The second test reuses the request read above, so it also catches a pause that a
        // finished fade-out queued and that was just erased.
        if (entry->pauseAtFadeEnd ||
            (entry->endRequestPending && request == SoundManager::REQUEST_PAUSE))
        {
            entry->fading = false;
            entry->pauseAtFadeEnd = false;
            entry->endRequestPending = false;
            entry->fadeFactor = 1.0f;
        }
        // Only paused instances are started; a stopped one stays stopped but still has its volume
        // reapplied.
        if (StateOf(*entry) == SOUND_PAUSED)
        {
            manager->Play(entry->sound, false);
        }
        ApplyVolume(*entry);
    }
}

void SoundCatalogue::SetSoundVolume(const std::string& name, float factor)
{
    for (const auto& entry : m_entries)
    {
        if (entry->name == name)
        {
            entry->volume = factor;
            if (SoundManager::instance)
            {
                ApplyVolume(*entry);
            }
        }
    }
}

void SoundCatalogue::FadeOut(Entry& entry, float fadeTime, bool stop)
{
    entry.fading = true;
    entry.fadeProgress = 0.0f;
    // The fade runs from the current factor, so a fade-out that cuts into a fade-in at 0.4 goes
    // from 0.4 to 0 over the full fadeTime.
    entry.fadeStart = entry.fadeFactor;
    entry.fadeTarget = 0.0f;
    entry.fadeDuration = fadeTime;
    entry.stopAtFadeEnd = stop;
    entry.pauseAtFadeEnd = !stop;
}

SoundCatalogue::Entry* SoundCatalogue::LastStarted(const std::string& name)
{
    Entry* found = nullptr;
    for (const auto& entry : m_entries)
    {
        if (entry->name == name && (!found || entry->startOrder > found->startOrder))
        {
            found = entry.get();
        }
    }
    return found;
}

std::int32_t SoundCatalogue::StateOf(const Entry& entry) const
{
    // Preset to stop, so a missing request cannot read as a queued play. A queued pause or stop
    // does not override the engine's own state until the manager acts on it.
    SoundManager::Request request = SoundManager::REQUEST_STOP;
    if (QueuedRequest(entry.sound, &request) && request == SoundManager::REQUEST_PLAY)
    {
        return SOUND_PLAYING;
    }
    const std::int32_t state = entry.sound->GetState();
    return state == SOUND_PLAYING || state == SOUND_PAUSED ? state : SOUND_STOPPED;
}

float SoundCatalogue::GetSoundPosition(const std::string& name)
{
    if (!SoundManager::instance)
    {
        return 0.0f;
    }
    Entry* entry = LastStarted(name);
    return entry ? entry->sound->GetPosition() : 0.0f;
}

void SoundCatalogue::SetSoundPosition(const std::string& name, float seconds)
{
    if (!SoundManager::instance)
    {
        return;
    }
    if (Entry* entry = LastStarted(name))
    {
        entry->sound->SetPosition(seconds);
    }
}

std::int32_t SoundCatalogue::GetSoundState(const std::string& name)
{
    if (!SoundManager::instance)
    {
        return SOUND_STOPPED;
    }
    Entry* entry = LastStarted(name);
    return entry ? StateOf(*entry) : SOUND_STOPPED;
}

void SoundCatalogue::SetGroupVolume(const std::string& group, float volume)
{
    const std::int32_t index = FindGroup(group);
    if (index >= 0)
    {
        m_groups[static_cast<std::size_t>(index)]->volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void SoundCatalogue::FadeGroup(const std::string& group, float target, float time)
{
    const std::int32_t index = FindGroup(group);
    if (index < 0)
    {
        return;
    }
    Group& record = *m_groups[static_cast<std::size_t>(index)];
    // Starting from the current factor lets a new fade begin mid-way without a jump. The target is
    // not clamped here, and a time of 0 makes the next Update set the factor to it.
    record.fadeStart = record.fadeFactor;
    record.fadeTarget = target;
    record.fadeProgress = 0.0f;
    record.fadeDuration = time;
}

SoundCatalogue::Entry* SoundCatalogue::FindSound(const std::string& name)
{
    for (const auto& entry : m_entries)
    {
        if (entry->name == name)
        {
            return entry.get();
        }
    }
    return nullptr;
}

std::int32_t SoundCatalogue::FindGroup(const std::string& name) const
{
    for (std::size_t i = 0; i < m_groups.size(); ++i)
    {
        if (m_groups[i]->name == name)
        {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::int32_t SoundCatalogue::AddGroup(const std::string& name)
{
    const std::int32_t existing = FindGroup(name);
    if (existing >= 0)
    {
        return existing;
    }
    // A new group starts at volume 1 with progress 1, so no fade runs. Nothing before the
    // destructor removes a group, so the indices handed out stay valid.
    auto group = std::make_unique<Group>();
    group->name = name;
    m_groups.push_back(std::move(group));
    return static_cast<std::int32_t>(m_groups.size() - 1);
}

const SoundCatalogue::Group* SoundCatalogue::GetGroup(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_groups.size())
    {
        return nullptr;
    }
    return m_groups[static_cast<std::size_t>(index)].get();
}

} // namespace GameTools
