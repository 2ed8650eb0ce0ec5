#include "sample/SampleHintsContent.h"

namespace SampleContent
{

std::string HintTexts()
{
    return R"(    <ui>
      <hint_unavailable t="Hints are switched off"/>
      <skip_unavailable t="This puzzle cannot be skipped"/>
    </ui>
)";
}

std::string HintQuests()
{
    return R"(  <crate>
    <take_key type="inventory_item" inventory_item="key" highlight_layer="key"/>
  </crate>
)";
}

std::string HintNavigation()
{
    // The map shows the close-ups as the harbour.
    return R"(  <crate map_location="harbour"><harbour layer="close_button"/><lid layer="lid_spot"/></crate>
  <lid map_location="harbour"><crate layer="close_button"/></lid>
)";
}

} // namespace SampleContent
