/*
 * Writes quest and navigation XML under a temporary data root and returns the backslash engine
 * paths the loaders take.
 */
#include "tests/support/QuestXml.h"

namespace TestSupport
{

// m_dir is declared before m_files, so the folder exists before the file manager reads its path.
QuestXml::QuestXml() : m_files(m_dir.EnginePath(), false) {}

std::string QuestXml::WriteQuests(const std::string& xml)
{
    m_dir.WriteFile("data/hint_system/quest_se.xml", xml);
    return "data\\hint_system\\quest_se.xml";
}

std::string QuestXml::WriteNavigation(const std::string& xml)
{
    m_dir.WriteFile("data/hint_system/navigation_se.xml", xml);
    return "data\\hint_system\\navigation_se.xml";
}

} // namespace TestSupport
