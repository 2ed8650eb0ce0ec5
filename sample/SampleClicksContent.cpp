/*
 * Each function returns one sample template filled with no values: the key's drop zones, and the
 * clicks' texts.
 */
#include "sample/SampleClicksContent.h"

#include "sample/ContentTemplate.h"

namespace SampleContent
{

std::string KeyDropZones()
{
    return ContentTemplate::Sample("clicks/drop_zones_key.xml").Fill();
}

std::string ClicksTexts()
{
    return ContentTemplate::Sample("clicks/texts.xml").Fill();
}

} // namespace SampleContent
