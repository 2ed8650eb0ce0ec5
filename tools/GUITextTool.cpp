#include "tools/GUITextTool.h"

#include <cstring>
#include <memory>
#include <utility>

#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Locale.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using GameTools::XMLNode;
using ZephraEngine::MessageManager;

namespace GUITools
{
namespace
{

using TextNode = XMLNode<wchar_t>;

void LogError(const std::wstring& text)
{
    MessageManager::instance->Error(text);
}

// Document order, first occurrence wins. Walked with a list rather than by
// recursion, so a deeply nested file cannot exhaust the stack. The first
// attribute is read before any lookup sorts the node's attributes.
void CollectTexts(TextNode& root, std::map<std::string, std::wstring>& texts)
{
    std::vector<std::pair<TextNode*, std::string>> pending{{&root, std::string()}};
    while (!pending.empty())
    {
        auto [node, path] = std::move(pending.back());
        pending.pop_back();
        const auto& children = node->GetChildren();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
        {
            const std::size_t nameLength = std::strlen((*child)->name);
            std::string childPath;
            childPath.reserve(path.size() + 1 + nameLength);
            childPath = path;
            if (!path.empty())
                childPath += '/';
            childPath.append((*child)->name, nameLength);
            pending.emplace_back((*child)->node, std::move(childPath));
        }
        const auto& attributes = node->GetAttributes();
        if (!path.empty() && !attributes.empty())
        {
            const wchar_t* value = attributes.front()->value;
            // Files mostly list their keys in order, so the end is the first
            // guess; an existing key stays as it is.
            texts.emplace_hint(texts.end(), std::move(path), value != nullptr ? value : L"");
        }
    }
}

} // namespace

GUITextTool::GUITextTool()
{
    std::unique_ptr<TextNode> root;
    try
    {
        std::unique_ptr<ZephraEngine::FileTextual> file =
            ZephraEngine::FileManager::instance->OpenTextFile(kTextsFile);
        GameTools::XMLParser().Parse(*file, root);
    }
    catch (const ZephraEngine::FileError& error)
    {
        LogError(error.GetMessageText());
        root.reset();
    }
    if (root == nullptr)
    {
        LogError(L"Incorrect 'data\\texts\\texts.xml' format");
        return;
    }
    CollectTexts(*root, m_texts);

    ZephraEngine::GUIManager* gui = ZephraEngine::GUIManager::instance;
    if (TextNode* input = root->GetChild("input_letters"); input == nullptr)
        LogError(L"(GUITextTool::GUITextTool): Input letters node not found");
    else if (const wchar_t* letters = input->GetAttribute("letters"); letters == nullptr)
        LogError(L"(GUITextTool::GUITextTool): Letters for input not found");
    else
        gui->SetInputLetters(letters);

    if (TextNode* noBreak = root->GetChild("no_break_lines_letters"); noBreak != nullptr)
    {
        if (const wchar_t* letters = noBreak->GetAttribute("letters"); letters == nullptr)
            LogError(L"(GUITextTool::GUITextTool): No break lines letters not found");
        else
            gui->SetNoBreakLinesLetters(letters);
    }

    const wchar_t* language = root->GetAttribute("language");
    if (language == nullptr || *language == L'\0')
    {
        LogError(L"(GUITextTool::GUITextTool): Unknown language");
    }
    else
    {
        bool fellBack = false;
        const std::string locale =
            ZephraEngine::SetTextLanguage(ZephraEngine::WideToNarrow(language), fellBack);
        if (fellBack)
            MessageManager::instance->Warning(
                L"(GUITextTool::GUITextTool): Language '" + std::wstring(language) +
                L"' is not installed, using " + ZephraEngine::NarrowToWide(locale));
    }

    if (const wchar_t* hard = root->GetAttribute("hard_line_break"); hard != nullptr)
    {
        m_hardLineBreak = std::wcstol(hard, nullptr, 10) != 0;
        gui->SetBreakAnywhere(m_hardLineBreak);
    }
}

const std::wstring& GUITextTool::GetText(const std::string& key) const
{
    if (key.empty())
        return m_emptyText;
    const auto found = m_texts.find(key);
    if (found != m_texts.end())
        return found->second;
    LogError(L"(GUITextTool::GetText): There is no '" + ZephraEngine::NarrowToWide(key) +
             L"' text");
    return m_missingText;
}

bool GUITextTool::HasText(const std::string& key) const
{
    return m_texts.find(key) != m_texts.end();
}

void GUITextTool::GetKeysUnder(const std::string& path, std::vector<std::string>& keys) const
{
    if (path.empty())
        return;
    const std::string prefix = path.back() == '/' ? path : path + "/";
    for (auto it = m_texts.lower_bound(prefix);
         it != m_texts.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        keys.push_back(it->first.substr(prefix.size()));
}

} // namespace GUITools
