/*
 * Prepares the Cabrillo header record for an export run and keeps the operator's header texts in
 * the settings between runs. EditCabrilloHeader loads the record from the settings and the own
 * call sign, copies it into the dialog's values through kSharedFields, runs the dialog through
 * ModuleUi and, only on OK, copies the values back and stores them. FileCallSignOf and
 * SoapBoxForFile turn the call sign into a file name and the stored soapbox into SOAPBOX lines, so
 * the record is ready for the file whether or not the operator confirmed.
 */
#include "cabrillo/cabrillo_header.h"

#include "cabrillo/cabrillo_dialog.h"
#include "cabrillo/cabrillo_record.h"
#include "cabrillo/mbcs_text.h"
#include "platform/settings.h"

namespace {

using R = CabrilloRecord;
using V = CabrilloDialogValues;

// The record fields the dialog shows and gives back; CLAIMED is shown only.
struct SharedField {
  // The pairs of member pointers let one loop copy every field each way; a field added to both
  // structs is shown and kept only once it is listed here.
  std::string R::*record;
  std::string V::*dialog;
};
// FileCallSign has no entry, so an edited call sign leaves the file name as LoadRecord made it
// from the argument.
const SharedField kSharedFields[] = {
    {&R::CallSign, &V::CallSign},
    {&R::Operators, &V::Operators},
    {&R::Name, &V::Name},
    {&R::Address, &V::Address},
    {&R::AddressCity, &V::AddressCity},
    {&R::AddressStateProvince, &V::AddressStateProvince},
    {&R::AddressPostalCode, &V::AddressPostalCode},
    {&R::AddressCountry, &V::AddressCountry},
    {&R::Contest, &V::Contest},
    {&R::Email, &V::Email},
    {&R::Club, &V::Club},
    {&R::SoapBox, &V::SoapBox},
    {&R::CategoryOperator, &V::CategoryOperator},
    {&R::CategoryAssisted, &V::CategoryAssisted},
    {&R::CategoryBand, &V::CategoryBand},
    {&R::CategoryMode, &V::CategoryMode},
    {&R::CategoryPower, &V::CategoryPower},
    {&R::CategoryStation, &V::CategoryStation},
    {&R::CategoryTransmitter, &V::CategoryTransmitter},
    {&R::CategoryOverlay, &V::CategoryOverlay},
    {&R::Location, &V::Location},
};

// The six ASCII blanks that isspace knows in the C locale, tested without any locale so the trim
// does not depend on the host's settings.
bool IsTrimmedBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsTrimmedBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimmedBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsRefusedInFileNames(char c) {
  // The cast matters: as a signed char, a byte such as 0xC5 would be negative, fall under 0x20 and
  // be replaced.
  return static_cast<unsigned char>(c) < 0x20 ||
         std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
}

// Names Windows gives to devices whatever extension follows: "CON.cbr" would be the console.
bool IsDeviceName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    // Only ASCII letters are folded, so "nul" matches NUL while other bytes stay as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  // Exactly four characters ending in 1 to 9: "COM1" and "lpt9" match, "COM10" (five long) and
  // "COM0" do not.
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

void LoadRecord(R& r, ProfileStore& settings, const std::string& callSign,
                LeadBytePredicate isLeadByte) {
  // The call sign is kept exactly as given, blanks included; only FileCallSign is cleaned.
  r.CallSign = callSign;
  r.FileCallSign = FileCallSignOf(callSign, isLeadByte);
  // Operators is the one key read with a default, the call sign, so a first run shows the own call
  // as operator.
  r.Operators = ReadSettingText(settings, kKeyOperators, callSign);
  r.Name = ReadSettingText(settings, kKeyName);
  r.Address = ReadSettingText(settings, kKeyAddress);
  r.AddressCity = ReadSettingText(settings, kKeyAddressCity);
  r.AddressStateProvince = ReadSettingText(settings, kKeyAddressStateProvince);
  r.AddressPostalCode = ReadSettingText(settings, kKeyAddressPostalCode);
  r.AddressCountry = ReadSettingText(settings, kKeyAddressCountry);
  // Read here but never written by StoreRecord, so the dialog only shows whatever value the
  // settings hold.
  r.Claimed = ReadSettingText(settings, kKeyClaimed);
  // Whatever the operator chose last time, the categories start from the contest's defaults.
  r.Contest = "SKOLP-NY-RTTY";
  r.CategoryOperator = "SINGLE-OP";
  r.CategoryOverlay = "NONE";
  r.CategoryMode = "RTTY";
  r.CategoryBand = "ALL";
  r.CategoryPower = "HIGH";
  r.CategoryTransmitter = "ONE";
  r.Location = "DX";
  r.CategoryStation = "FIXED";
  r.CategoryAssisted = "NON-ASSISTED";
  r.Email = ReadSettingText(settings, kKeyEmail);
  r.Club = ReadSettingText(settings, kKeyClub);
  // The settings hold line breaks as "<CR>" and "<LF>"; decoded, "first<CR><LF>second" is shown as
  // "first\r\nsecond".
  r.SoapBox = DecodeSoapBox(ReadSettingText(settings, kKeySoapBox));
}

// Writes in this order; keys not yet in the file end up appended in it. CallSign, Claimed,
// Location and the other categories stay in the record for this run only.
void StoreRecord(ProfileStore& settings, const R& r, const std::string& encodedSoapBox) {
  WriteSettingText(settings, kKeyOperators, r.Operators);
  WriteSettingText(settings, kKeyName, r.Name);
  WriteSettingText(settings, kKeyAddress, r.Address);
  WriteSettingText(settings, kKeyAddressCity, r.AddressCity);
  WriteSettingText(settings, kKeyAddressStateProvince, r.AddressStateProvince);
  WriteSettingText(settings, kKeyAddressPostalCode, r.AddressPostalCode);
  WriteSettingText(settings, kKeyAddressCountry, r.AddressCountry);
  WriteSettingText(settings, kKeyCategory, r.CategoryOperator);
  WriteSettingText(settings, kKeyCategoryOverlay, r.CategoryOverlay);
  WriteSettingText(settings, kKeyContest, r.Contest);
  WriteSettingText(settings, kKeyEmail, r.Email);
  WriteSettingText(settings, kKeyClub, r.Club);
  WriteSettingText(settings, kKeySoapBox, encodedSoapBox);
}

}  // namespace

bool EditCabrilloHeader(R& r, const std::string& callSign, Env& env, ModuleUi& ui) {
  ProfileStore& settings = env.Settings();
  const LeadBytePredicate isLeadByte = env.LeadBytes();
  LoadRecord(r, settings, callSign, isLeadByte);

  V values;
  for (const SharedField& field : kSharedFields) values.*field.dialog = r.*field.record;
  values.Claimed = r.Claimed;
  const bool confirmed = ui.RunCabrilloDialog(values);
  if (confirmed) {
    for (const SharedField& field : kSharedFields) r.*field.record = values.*field.dialog;
  }

  // Encoded once on both paths, so the settings and the file's SOAPBOX lines come from the same
  // text.
  const std::string encodedSoapBox = EncodeSoapBox(r.SoapBox);
  if (confirmed) StoreRecord(settings, r, encodedSoapBox);
  // Also after a cancel: a soapbox of several lines from the settings must not put a line
  // without "SOAPBOX: " into the file.
  r.SoapBox = SoapBoxForFile(encodedSoapBox, isLeadByte);
  return confirmed;
}

std::string FileCallSignOf(std::string_view callSign, LeadBytePredicate isLeadByte) {
  // Slashes are replaced before trimming: " / " becomes " _ " and then "_", not "TQVX".
  const std::string slashes =
      ReplaceAll(ReplaceAll(callSign, "/", "_", isLeadByte), "\\", "_", isLeadByte);
  std::string name(Trimmed(slashes));
  // Steps by character, not by byte, so the trail byte of a double-byte character is never tested
  // or replaced on its own.
  for (std::size_t at = 0; at < name.size(); at = NextCharacter(name, at, isLeadByte)) {
    if (IsRefusedInFileNames(name[at])) name[at] = '_';
  }
  // Reached only when the call sign was empty or all blanks, as with "" or "   ".
  if (name.empty()) return "TQVX";
  // Checked after trimming, so " nul " becomes "nul_".
  if (IsDeviceName(name)) name += '_';
  return name;
}

std::string SoapBoxForFile(std::string_view encodedSoapBox, LeadBytePredicate isLeadByte) {
  // "<CR>" goes first and its replacement holds no "<LF>", so the second pass drops only the
  // markers: "first<CR><LF>second" becomes "first\r\nSOAPBOX: <LF>second", then "first\r\nSOAPBOX:
  // second".
  return ReplaceAll(ReplaceAll(encodedSoapBox, "<CR>", "\r\nSOAPBOX: ", isLeadByte), "<LF>", "",
                    isLeadByte);
}
