/*
 * Reads the level list into per-level and per-stage records made by the derived manager's factory
 * methods. Load parses the file and creates one level record per root child and one stage record
 * per grandchild. It fills in their indices, lets ReadLevel and ReadStage bind each record to its
 * element, and logs the counts. The records point into the parsed document, which the manager
 * keeps for as long as they exist.
 */
#include "framework/LevelManagerBase.h"

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;
using GameTools::XMLNode;

namespace GameFramework
{

LevelManagerBase::~LevelManagerBase()
{
    // The records are released before the document, so none outlives the elements it points into.
    m_stages.clear();
    m_levels.clear();
    m_document.reset();
}

void LevelManagerBase::GetResourceFiles(const StageInfo&, std::vector<std::string>&) {}

void LevelManagerBase::Load()
{
    try
    {
        GameTools::XMLParser parser;
        // A parse that yields no document is turned into a file error and, like any other file
        // error, is passed to the message manager's abort.
        parser.ParseFile(kLevelsFile, m_document);
        if (m_document == nullptr)
            throw FileError(L"Incorrect \"" + NarrowToWide(kLevelsFile) + L"\" file format");
    }
    catch (const FileError& error)
    {
        MessageManager::instance->Abort(error.GetMessageText());
    }

    // Every child counts, text runs included, as the list was always read.
    const auto& children = m_document->GetChildren();
    // Both outer lists get one slot per child, so level record i and its stage list share index i.
    m_levels.resize(children.size());
    m_stages.resize(children.size());
    std::uint32_t stageTotal = 0;
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        XMLNode<char>& levelElement = *children[i]->node;
        // The derived manager creates the record, and its index is set before ReadLevel so an
        // override can use it.
        m_levels[i].reset(CreateLevelInfo());
        LevelInfo& level = *m_levels[i];
        level.index = static_cast<std::uint32_t>(i);
        ReadLevel(level, levelElement);
        const auto& grandchildren = levelElement.GetChildren();
        // Set after ReadLevel, because the base ReadLevel resets the count to 0.
        level.stageCount = static_cast<std::uint32_t>(grandchildren.size());
        std::vector<std::unique_ptr<StageInfo>>& stages = m_stages[i];
        stages.resize(grandchildren.size());
        for (std::size_t j = 0; j < grandchildren.size(); ++j)
        {
            stages[j].reset(CreateStageInfo());
            StageInfo& stage = *stages[j];
            // Positions are set before ReadStage so an override can see where the stage lies.
            stage.level = static_cast<std::uint32_t>(i);
            stage.stage = static_cast<std::uint32_t>(j);
            ReadStage(stage, *grandchildren[j]->node);
        }
        // Example: a root with two children holding 3 and 4 elements gives 2 level records,
        // stageTotal 7, and the log line "Found 2 stages with 7 levels".
        stageTotal += level.stageCount;
    }
    // The words are swapped: levels are counted first, stages second.
    MessageManager::instance->Write(L"Level Manager: Found " +
                                    UIntToWString(static_cast<std::uint32_t>(children.size())) +
                                    L" stages with " + UIntToWString(stageTotal) + L" levels...\n");
}

void LevelManagerBase::ReadLevel(LevelInfo& level, XMLNode<char>& element)
{
    // The base only binds the element and clears the count; Load sets the real count afterwards.
    level.element = &element;
    level.stageCount = 0;
}

void LevelManagerBase::ReadStage(StageInfo& stage, XMLNode<char>& element)
{
    stage.element = &element;
}

} // namespace GameFramework
