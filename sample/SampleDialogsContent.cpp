/*
 * Returns the harbour dialog content as strings, each read from one sample template under dialogs
 * and returned after Fill with no arguments.
 */
#include "sample/SampleDialogsContent.h"

#include "sample/ContentTemplate.h"

namespace SampleContent
{

std::string DialogsTexts()
{
    return ContentTemplate::Sample("dialogs/texts.xml").Fill();
}

std::string HarbourDialogsTexts()
{
    return ContentTemplate::Sample("dialogs/texts_harbour.xml").Fill();
}

std::string HarbourDialogsScript()
{
    // Lua source rather than XML, from the same template store.
    return ContentTemplate::Sample("dialogs/harbour.lua").Fill();
}

std::string DialogsScoreEntries()
{
    return ContentTemplate::Sample("dialogs/score.xml").Fill();
}

} // namespace SampleContent
