#pragma once

// Quest and navigation files of the hint system, written as XML text under a
// temporary data root that a file manager is pointed at.

#include <string>

#include "tests/support/QuestFiles.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

namespace TestSupport
{

class QuestXml
{
public:
    QuestXml();

    // Each returns the engine path to hand to the loaders.
    std::string WriteQuests(const std::string& xml);
    std::string WriteNavigation(const std::string& xml);

    const TempDir& Dir() const { return m_dir; }

private:
    TempDir m_dir;
    ScopedFileManager m_files;
};

} // namespace TestSupport
