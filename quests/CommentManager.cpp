/*
 * Picks random texts from a text group. The text tool lists the keys under a path, one key is
 * drawn, and its text is fetched through the full key path.
 */
#include "quests/CommentManager.h"

#include <vector>

#include "engine/core/Random.h"
#include "quests/QuestLog.h"
#include "tools/GUITextTool.h"

namespace VovizUrozez
{

CommentManager::CommentManager(const GUITools::GUITextTool& textTool) : m_textTool(&textTool) {}

std::wstring CommentManager::GetRandomComment(const std::string& path) const
{
    std::vector<std::string> keys;
    m_textTool->GetKeysUnder(path, keys);
    if (keys.empty())
        QuestAbort(L"Can't find random texts at '" + Wide(path) + L"'!");
    // The draw is below the key count, so with 3 keys the index is 0, 1 or 2.
    const std::uint32_t pick = ZephraEngine::RandomBelow(static_cast<std::uint32_t>(keys.size()));
    // The keys are found with or without a trailing "/"; the text is too.
    const std::string prefix = path.back() == '/' ? path : path + "/";
    // For key "a", the paths "clicks" and "clicks/" both give the text key "clicks/a".
    return m_textTool->GetText(prefix + keys[pick]);
}

bool CommentManager::HasComments(const std::string& path) const
{
    std::vector<std::string> keys;
    m_textTool->GetKeysUnder(path, keys);
    return !keys.empty();
}

} // namespace VovizUrozez
