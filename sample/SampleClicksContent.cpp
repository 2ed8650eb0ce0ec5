#include "sample/SampleClicksContent.h"

namespace SampleContent
{

std::string KeyDropZones()
{
    return R"(<drop_zones><chest_lock sound="sounds/key_turn"/></drop_zones>)";
}

std::string ClicksTexts()
{
    return R"(    <comments>
      <item_misuse>
        <key><chest><c1 t="The chest has no keyhole"/></chest></key>
        <default>
          <c1 t="That does not work here"/>
          <c2 t="Not like this"/>
        </default>
      </item_misuse>
    </comments>
)";
}

} // namespace SampleContent
