#include "game/shell/GUIGameCursor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "compat/win32/FileSystem.h"
#include "compat/win32/WindowSystem.h"
#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/resources/Shader.h"
#include "tools/DataKeeper.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

constexpr const char* kDefault = "default";
constexpr const char* kClick = "click";
// In play the cursor's container hangs under the game logic's upper one:
// the images lie far enough in front to stay over all that play and the
// interface's windows draw.
constexpr std::int32_t kImageLayer = 10000;

bool IsRunCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' ||
           c == '-' || c == '.';
}

// The decimal number a run begins with; 0 when there is none or it does not
// fit a float.
float RunValue(std::string_view run)
{
    if (!run.empty() && run.front() == '+')
        run.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(run.data(), run.data() + run.size(), value);
    (void)end;
    if (error != std::errc() || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<float>::max())
        return 0.0f;
    return static_cast<float>(value);
}

// A whole decimal below 2^32, digits only.
bool ReadResourceId(std::string_view text, std::uint32_t& id)
{
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return error == std::errc() && end == text.data() + text.size();
}

// A picture's hot spot from an image offset (GUI y up): the mouse point
// inside the picture, rows down. The window stand-in keeps it inside the
// picture's own size.
int HotSpotCoordinate(float value)
{
    if (!(value > 0.0f))
        return 0;
    return static_cast<int>(std::lround(std::min(value, 65535.0f)));
}

} // namespace

GUIGameCursor::GUIGameCursor(GameTools::DataKeeper& keeper, GUIWindow* container)
    : GUIGameCursorBase(container), m_keeper(keeper), m_infos(ReadCursorFile())
{
    Register(kDefault);
    SetCursor(kDefault);
}

std::map<std::string, GUIGameCursor::CursorInfo> GUIGameCursor::ReadCursorFile()
{
    std::unique_ptr<GameTools::XMLNode<char>> root;
    try
    {
        GameTools::XMLParser().ParseFile(kFile, root);
    }
    catch (const FileError& error)
    {
        MessageManager::instance->Abort(error.GetMessageText());
    }
    if (root == nullptr)
        MessageManager::instance->Abort(L"Incorrect '" + NarrowToWide(kFile) + L"' file format");
    return ReadCursors(*root);
}

std::map<std::string, GUIGameCursor::CursorInfo>
GUIGameCursor::ReadCursors(GameTools::XMLNode<char>& root)
{
    std::map<std::string, CursorInfo> infos;
    std::uint32_t position = 0;
    for (const auto* child : root.GetChildren())
    {
        CursorInfo info;
        info.id = position++;
        GameTools::XMLNode<char>& node = *child->node;
        if (const char* resource = node.GetAttribute("resource_id"))
        {
            if (!ReadResourceId(resource, info.resourceId))
            {
                MessageManager::instance->Warning(
                    L"GUIGameCursor: cursor '" + NarrowToWide(child->name) +
                    L"' has the resource id '" + NarrowToWide(resource) + L"', using " +
                    std::to_wstring(kDefaultResource));
                info.resourceId = kDefaultResource;
            }
        }
        if (const char* size = node.GetAttribute("size"))
            info.size = ReadPair(size);
        if (const char* offset = node.GetAttribute("offset"))
            info.offset = ReadPair(offset);
        infos.emplace(child->name, info);
    }
    return infos;
}

Vector2 GUIGameCursor::ReadPair(std::string_view text)
{
    float values[2] = {0.0f, 0.0f};
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < text.size() && count < 2)
    {
        if (!IsRunCharacter(text[at]))
        {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < text.size() && IsRunCharacter(text[at]))
            ++at;
        values[count++] = RunValue(text.substr(start, at - start));
    }
    return Vector2{values[0], values[1]};
}

const GUIGameCursor::CursorInfo* GUIGameCursor::GetCursorInfo(const std::string& name) const
{
    const auto found = m_infos.find(name);
    if (found == m_infos.end())
    {
        MessageManager::instance->Error(L"(GUIGameCursor::GetCursorInfo): Failed to find '" +
                                        NarrowToWide(name) + L"' cursor");
        return nullptr;
    }
    return &found->second;
}

void GUIGameCursor::SetCursor(const std::string& name)
{
    // The game logic sets its cursor every frame: the same known name needs
    // no look-up (an unknown one is looked up, and logged, each time).
    const bool same = name.empty() ? m_current == kDefault : name == m_current;
    if (!same || m_currentInfo == nullptr)
    {
        m_current = name.empty() ? std::string(kDefault) : name;
        m_currentInfo = GetCursorInfo(m_current);
    }
    if (m_currentInfo != nullptr)
        GUIGameCursorBase::SetCursor(static_cast<std::int32_t>(m_currentInfo->id));
}

void GUIGameCursor::Register(const std::string& name)
{
    const CursorInfo* info = GetCursorInfo(name);
    if (info == nullptr)
        return;
    GUIManager& gui = *GUIManager::instance;
    Shader* shader = m_keeper.GetShader("ui/cursors/" + name);
    GUIWindow* window = gui.CreateGUIWindow(Vector2{}, info->size, nullptr, shader, GetOwner());
    // In front of every other window, the logos' included; a new window's
    // quad has no colour of its own.
    window->SetLayer(kImageLayer);
    window->SetColor(Color{1.0f, 1.0f, 1.0f, 1.0f});

    // The system cursor of this resource, when the content has a picture for
    // it; other resources show the arrow.
    const std::wstring picture =
        L"data\\cursors\\system\\" + std::to_wstring(info->resourceId) + L".bmp";
    if (FileManager::instance->FileExists(WideToNarrow(picture)))
        compat::RegisterCursorImage(static_cast<int>(info->resourceId),
                                    compat::NativePath(FileManager::instance->GetFullPath(picture)),
                                    HotSpotCoordinate(-info->offset.x),
                                    HotSpotCoordinate(info->offset.y));

    AddCursor(window, info->offset, info->id, static_cast<std::int32_t>(info->resourceId));
}

void GUIGameCursor::RegisterCursors()
{
    for (const auto& [name, info] : m_infos)
    {
        if (name != kDefault)
            Register(name);
    }
}

bool GUIGameCursor::Update()
{
    const bool held = Controls::instance->IsKeyPressed("MOUSE1");
    if (m_current == kDefault && held)
        SetCursor(kClick);
    else if (m_current == kClick && !held)
        SetCursor(kDefault);
    return GUIGameCursorBase::Update();
}

} // namespace TheGame
