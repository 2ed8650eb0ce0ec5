#pragma once

// The catalogue entry of one inventory item, read from its node of
// data\inventory\inventory.xml: pictures, model, parts and the drop zones it
// may be used on, with which of those it has been used on already.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "quests/QuestContentNames.h"

namespace GameTools
{
template <typename T>
class XMLNode;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class SceneVariableManager;
}

namespace VovizUrozez
{

class InventoryItemInfo
{
public:
    // Longer names cannot be written to the saved inventory.
    static constexpr std::size_t kMaxNameLength = 254;
    static constexpr const char* kDefaultModel = Content::kDefaultItemModel;

    struct DropZoneEntry
    {
        std::string zoneName;
        bool used = false;
        bool animatedApplication = false;
        std::string sound;
        std::string condition;
    };

    // Without a text tool the display name stays empty. Content errors
    // abort (FatalError).
    InventoryItemInfo(const GUITools::GUITextTool* textTool, GameTools::XMLNode<char>& node);
    virtual ~InventoryItemInfo() = default;

    InventoryItemInfo(const InventoryItemInfo&) = delete;
    InventoryItemInfo& operator=(const InventoryItemInfo&) = delete;

    // Icons by count first, then the first condition (in byte order) that
    // holds, else the icon shader.
    std::string GetIconName(const SceneTools::SceneVariableManager& variables,
                            std::int32_t count) const;
    // A zone the entries do not list is allowed.
    bool CanApplyTo(std::string_view zoneName,
                    const SceneTools::SceneVariableManager& variables) const;
    // animated takes the last matching entry's flag; untouched when none
    // matches.
    void MarkZoneUsed(std::string_view zoneName, bool& animated);
    std::string GetUseSound(std::string_view zoneName) const;
    void GetPendingZones(std::vector<std::string>& zones) const;
    // Leaves the all-zones-used flag as it is.
    void SetPendingZones(const std::vector<std::string>& zones);

    const std::string& GetName() const { return m_name; }
    const std::wstring& GetDisplayName() const { return m_displayName; }
    std::int32_t GetTotalCount() const { return m_totalCount; }
    const std::string& GetIconShader() const { return m_iconShader; }
    float GetIconAnimationSpeed() const { return m_iconAnimationSpeed; }
    const std::string& GetBigShader() const { return m_bigShader; }
    float GetBigItemAnimationSpeed() const { return m_bigItemAnimationSpeed; }
    const std::string& GetModel() const { return m_model; }
    const ZephraEngine::Vector2& GetOffsetPoint() const { return m_offsetPoint; }
    const std::vector<DropZoneEntry>& GetDropZones() const { return m_dropZones; }
    bool AreAllZonesUsed() const { return m_allZonesUsed; }
    const std::map<std::string, std::string>& GetParts() const { return m_parts; }
    const std::map<std::uint32_t, std::string>& GetIconsByCount() const { return m_iconsByCount; }
    const std::map<std::string, std::string>& GetIconsByCondition() const
    {
        return m_iconsByCondition;
    }
    const std::string& GetSound() const { return m_sound; }

private:
    // The required "shader" of child (or of the item node itself).
    std::string RequiredShader(GameTools::XMLNode<char>& child) const;
    void CheckNameLength(const std::string& name) const;
    void ReadDropZones(GameTools::XMLNode<char>& node);
    void ReadParts(GameTools::XMLNode<char>& node);
    void ReadIcons(GameTools::XMLNode<char>& node);

    std::string m_name;
    std::wstring m_displayName;
    std::int32_t m_totalCount = 1;
    std::string m_iconShader;
    float m_iconAnimationSpeed = 10.0f;
    std::string m_bigShader;
    float m_bigItemAnimationSpeed = 10.0f;
    std::string m_model = kDefaultModel;
    ZephraEngine::Vector2 m_offsetPoint;
    std::vector<DropZoneEntry> m_dropZones;
    bool m_allZonesUsed = false;
    std::map<std::string, std::string> m_parts;
    std::map<std::uint32_t, std::string> m_iconsByCount;
    std::map<std::string, std::string> m_iconsByCondition;
    std::string m_sound;
};

} // namespace VovizUrozez
