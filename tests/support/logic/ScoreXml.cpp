/*
 * Builds the score catalogue and the score settings texts as plain strings; the catalogue's odd
 * entries are the cases the score tests check.
 */
#include "tests/support/logic/ScoreXml.h"

namespace TestSupport
{

std::string ScoreXml()
{
    return R"(<score>
  <bonus name="nothing"/>
  <plate name="gold" points="300" icon_name="gold_icon"/>
  <bonus name="x" points="10" icon_name="y"/>
  <plate name="p" points="20" icon_name="y"/>
  <bonus name="minus" points="-5"/>
  <bonus name="huge" points="4294967296"/>
  <bonus name="letters" points="abc"/>
  <bonus name="empty" points=""/>
  <bonus name="twice" points="3"/>
  <bonus name="twice" points="7"/>
  <bonus name="free" points="40" add_score="0"/>
</score>
)";
}

std::string ScoreSettingsXml(const std::string& value)
{
    // With the default value the text is <settings><popup_displacement value="20
    // -30"/></settings>.
    return "<settings><popup_displacement value=\"" + value + "\"/></settings>";
}

} // namespace TestSupport
