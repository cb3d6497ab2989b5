#include "cli/scorer_ui.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using V = CabrilloDialogValues;

struct Case {
  const char* key;
  std::string V::*member;
};

const Case kKeys[] = {
    {"NAME", &V::Name},
    {"name", &V::Name},
    {"ADDRESS-CITY", &V::AddressCity},
    {"Address_City", &V::AddressCity},
    {"Address_St_Prov", &V::AddressStateProvince},
    {"address-state-province", &V::AddressStateProvince},
    {"Address_PostalCode", &V::AddressPostalCode},
    {"E-MAIL", &V::Email},
    {"Email", &V::Email},
    {"Category", &V::CategoryOperator},
    {"CATEGORY-OPERATOR", &V::CategoryOperator},
    {"Category_Overlay", &V::CategoryOverlay},
    {"category-power", &V::CategoryPower},
    {"LOCATION", &V::Location},
    {"SoapBox", &V::SoapBox},
    {"CALLSIGN", &V::CallSign},
    {"Operators", &V::Operators},
};

TEST(HeaderOverride, KnowsTheDialogsLabelsAndTheSettingsKeys) {
  for (const Case& c : kKeys) {
    const std::optional<HeaderOverride> o = HeaderOverrideFor(c.key, "x");
    ASSERT_TRUE(o) << c.key;
    EXPECT_EQ(o->member, c.member) << c.key;
  }
  for (const char* unknown : {"CLAIMED", "Claimed", "CLAIMED-SCORE", "", "NAMES", "MyName"}) {
    EXPECT_FALSE(HeaderOverrideFor(unknown, "x")) << unknown;
  }
}

TEST(HeaderOverride, GivesTheSoapboxTheEditBoxsLineBreaks) {
  EXPECT_EQ(HeaderOverrideFor("SOAPBOX", "one\ntwo\r\nthree\n")->value, "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(HeaderOverrideFor("SOAPBOX", "\n")->value, "\r\n");
}

TEST(ScorerUi, ConfirmsTheHeaderDialogWithTheGivenValuesInPlace) {
  std::ostringstream messages;
  CScorerUi ui({*HeaderOverrideFor("NAME", "Anna Svensson"),
                *HeaderOverrideFor("category-power", "LOW"), *HeaderOverrideFor("Club", "")},
               messages);
  V values;
  values.Name = "old";
  values.Club = "SSA";
  values.CategoryPower = "HIGH";
  values.Email = "kept@example.org";
  EXPECT_TRUE(ui.RunCabrilloDialog(values));
  EXPECT_EQ(values.Name, "Anna Svensson");
  EXPECT_EQ(values.CategoryPower, "LOW");
  EXPECT_EQ(values.Club, "");
  EXPECT_EQ(values.Email, "kept@example.org");

  int multiplier = 1;
  std::string name = "ANNA";
  EXPECT_FALSE(ui.RunSetupDialog(multiplier, name));
  EXPECT_EQ(multiplier, 1);
  EXPECT_EQ(name, "ANNA");

  ui.ShowMessage("File produced: SM5XYZ.cbr", "Output", 0x40);
  EXPECT_EQ(messages.str(), "skolp: Output: File produced: SM5XYZ.cbr\n");
}

}  // namespace
