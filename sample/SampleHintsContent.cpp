#include "sample/SampleHintsContent.h"

#include "sample/ContentTemplate.h"

namespace SampleContent
{

std::string HintTexts()
{
    return ContentTemplate::Sample("hints/texts.xml").Fill();
}

std::string HintQuests()
{
    return ContentTemplate::Sample("hints/quests.xml").Fill();
}

std::string HintNavigation()
{
    // The map shows the close-ups as the harbour.
    return ContentTemplate::Sample("hints/navigation.xml").Fill();
}

} // namespace SampleContent
