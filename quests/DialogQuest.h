/*
 * Declares the dialog quest, which keeps only the dialog name beyond the base quest data.
 */
#pragma once

#include "quests/QuestItem.h"

namespace VovizUrozez
{

class DialogQuest : public QuestItem
{
public:
    DialogQuest(const std::string& name, const std::string& scene,
                GameTools::XMLNode<char>& element);

    const std::string& GetDialog() const { return m_dialog; }

private:
    std::string m_dialog;
};

} // namespace VovizUrozez
