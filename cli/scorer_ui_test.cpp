/*
 * Tests the `--set` key lookup, the edit-box line breaks, the header value checks, the call check,
 * and how CScorerUi fills the dialog and handles messages. Most tests loop over a table of cases
 * and stream the case's key or value with each expectation, so a failing row can be found.
 */
#include "cli/scorer_ui.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>

namespace {

using V = CabrilloDialogValues;

// A key as it might be typed and the dialog field it must reach.
struct Case {
  const char* key;
  std::string V::*member;
};

// Mixes dialog labels, settings-key spellings, and upper, lower and mixed case. Two spellings of
// the state or province field reach the same member.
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
  // CLAIMED and CLAIMED-SCORE are refused, and so are the empty key and near misses such as
  // "NAMES".
  for (const char* unknown : {"CLAIMED", "Claimed", "CLAIMED-SCORE", "", "NAMES", "MyName"}) {
    EXPECT_FALSE(HeaderOverrideFor(unknown, "x")) << unknown;
  }
}

TEST(HeaderOverride, GivesTheSoapboxTheEditBoxsLineBreaks) {
  // An existing CR LF is kept, and every bare LF, the last one included, gets its CR.
  EXPECT_EQ(HeaderOverrideFor("SOAPBOX", "one\ntwo\r\nthree\n")->value, "one\r\ntwo\r\nthree\r\n");
  // A lone LF at the start also gets a CR.
  EXPECT_EQ(HeaderOverrideFor("SOAPBOX", "\n")->value, "\r\n");
}

TEST(ScorerUi, ConfirmsTheHeaderDialogWithTheGivenValuesInPlace) {
  std::ostringstream messages;
  // An empty value is still an override: it clears the loaded Club.
  CScorerUi ui({*HeaderOverrideFor("NAME", "Anna Svensson"),
                *HeaderOverrideFor("category-power", "LOW"), *HeaderOverrideFor("Club", "")},
               messages);
  V values;
  values.Name = "old";
  values.Club = "SSA";
  values.CategoryPower = "HIGH";
  // A field with no override keeps its loaded value.
  values.Email = "kept@example.org";
  EXPECT_TRUE(ui.RunCabrilloDialog(values));
  EXPECT_EQ(values.Name, "Anna Svensson");
  EXPECT_EQ(values.CategoryPower, "LOW");
  EXPECT_EQ(values.Club, "");
  EXPECT_EQ(values.Email, "kept@example.org");

  int multiplier = 1;
  std::string name = "ANNA";
  // The setup dialog reports no OK and leaves both arguments as they were.
  EXPECT_FALSE(ui.RunSetupDialog(multiplier, name));
  EXPECT_EQ(multiplier, 1);
  EXPECT_EQ(name, "ANNA");

  // skolp names the Cabrillo file itself, with its full path; other messages pass through.
  ui.ShowMessage("File produced: SM5XYZ.cbr", "Output", 0x40);
  // A "File produced" note is neither printed nor flagged.
  EXPECT_FALSE(ui.FileNotProduced());
  ui.ShowMessage("Something else", "Output", 0x40);
  EXPECT_EQ(messages.str(), "skolp: Output: Something else\n");
  ui.ShowMessage("File not produced: SM5XYZ.cbr", "Output", 0x40);
  // A "File not produced" note sets the flag and prints nothing, so the stream still holds only
  // the earlier line.
  EXPECT_TRUE(ui.FileNotProduced());
  EXPECT_EQ(messages.str(), "skolp: Output: Something else\n");
}

// A key, the value typed for it, and what that value must become.
struct ValueCase {
  const char* key;
  const char* value;
  const char* stored;  // the value after the check; nullptr: refused
};

// The contest's defaults must stay valid, a value is spelt as the list spells it, and a
// CALLSIGN is checked as --call is, since the file is named after the call.
const ValueCase kValues[] = {
    {"CATEGORY-OPERATOR", "SINGLE-OP", "SINGLE-OP"},
    {"CATEGORY-OPERATOR", "multi-multi", "MULTI-MULTI"},
    {"CATEGORY-OPERATOR", "SINGLE", nullptr},
    {"CATEGORY-ASSISTED", "NON-ASSISTED", "NON-ASSISTED"},
    {"CATEGORY-BAND", "ALL", "ALL"},
    {"CATEGORY-BAND", "160m", "160M"},
    {"CATEGORY-BAND", "2M", nullptr},
    {"CATEGORY-MODE", "RTTY", "RTTY"},
    {"CATEGORY-MODE", "DIGI", "DIGI"},
    {"CATEGORY-MODE", "PSK", nullptr},
    {"CATEGORY-POWER", "low", "LOW"},
    {"CATEGORY-POWER", "100W", nullptr},
    {"CATEGORY-POWER", "", nullptr},
    {"CATEGORY-STATION", "FIXED", "FIXED"},
    {"CATEGORY-STATION", "EXPEDITION", "EXPEDITION"},
    {"CATEGORY-TRANSMITTER", "ONE", "ONE"},
    {"CATEGORY-TRANSMITTER", "THREE", nullptr},
    {"Category_Overlay", "NONE", "NONE"},
    {"CATEGORY-OVERLAY", "ROOKIE", "ROOKIE"},
    {"CATEGORY-OVERLAY", "OLD-TIMER", nullptr},
    {"CALLSIGN", "SM5XYZ/P", "SM5XYZ/P"},
    {"CALLSIGN", "", nullptr},
    {"CALLSIGN", "../SM5XYZ", nullptr},
    {"NAME", "Anna Svensson", "Anna Svensson"},
    {"SOAPBOX", "", ""},
};

// Each value goes through HeaderOverrideFor first, as a `--set` value would, before it is checked.
TEST(HeaderOverride, TakesACategoryValueOfItsCabrilloListOnly) {
  for (const ValueCase& c : kValues) {
    std::optional<HeaderOverride> o = HeaderOverrideFor(c.key, c.value);
    ASSERT_TRUE(o) << c.key;
    const std::string problem = HeaderValueProblem(*o);
    if (c.stored == nullptr) {
      // A refused value is tested only for having some problem text, not for its wording.
      EXPECT_NE(problem, "") << c.key << "=" << c.value;
    } else {
      EXPECT_EQ(problem, "") << c.key << "=" << c.value;
      // An accepted value is tested for its spelling after the check, so "160m" must come back as
      // "160M".
      EXPECT_EQ(o->value, c.stored) << c.key << "=" << c.value;
    }
  }
}

TEST(CallSignProblem, RefusesWhatCannotNameAFile) {
  // Lower case passes: the check does not look at letter case.
  for (const char* call : {"SM5XYZ", "sm5xyz", "OH0/SM5XYZ", "SM5XYZ/P", "SM5XYZ/7"}) {
    EXPECT_EQ(CallSignProblem(call), "") << call;
  }
  const std::pair<const char*, const char*> kRefused[] = {
      {"", "is empty"},
      {"SM5 XYZ", "holds a blank"},
      {"SM5XYZ\t", "holds a blank"},
      {"..", "holds \"..\""},
      {"SM5..XYZ", "holds \"..\""},
      {"SM5XYZ\\P", "holds a \"\\\""},
      {"/SM5XYZ", "is no call sign: a \"/\" may only stand between its parts"},
      {"SM5XYZ/", "is no call sign: a \"/\" may only stand between its parts"},
      {"SM5//XYZ", "is no call sign: a \"/\" may only stand between its parts"},
      {"SM5XYZ:", "holds \":\"; a call has letters, digits and \"/\" only"},
      {"SM5XYZ.", "holds \".\"; a call has letters, digits and \"/\" only"},
  };
  // The expected texts fix the order of the checks. "SM5XYZ." reaches the last check, while ".."
  // is caught earlier by its own check.
  for (const auto& [call, problem] : kRefused) EXPECT_EQ(CallSignProblem(call), problem) << call;
}

}  // namespace
