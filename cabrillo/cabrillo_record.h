// CabrilloRecord: everything the Cabrillo file needs beyond the QSO list and the claimed
// score. The header step (cabrillo_header.h) fills it at the reset of an export run; the writer
// (cabrillo_writer.h) is handed it with the QSOs at each result of that run.
//
// The module's one instance, g_cabrilloRecord, is empty at load and belongs to the module
// (frame/module.h). Host thread only: the Multiplier window's thread never touches it.
#pragma once

#include <string>

struct CabrilloRecord {
  // Texts in the system's ANSI code page, as the host and the operator gave them.
  std::string CallSign;      // the CALLSIGN line and the sent call of every QSO line
  std::string FileCallSign;  // the file name without ".cbr"; made from the reset's call sign
  std::string Operators;
  std::string Name;
  std::string Address;
  std::string AddressCity;
  std::string AddressStateProvince;
  std::string AddressPostalCode;
  std::string AddressCountry;
  std::string Claimed;  // the last claimed score as the settings hold it; never written out
  std::string Contest;  // not written out: the CONTEST line is fixed
  std::string Email;
  std::string Club;
  // Prepared for the file: each line break of the soapbox is CR LF and "SOAPBOX: ".
  std::string SoapBox;
  std::string CategoryOperator;
  std::string CategoryAssisted;
  std::string CategoryBand;
  std::string CategoryMode;
  std::string CategoryPower;
  std::string CategoryStation;
  std::string CategoryTransmitter;
  std::string CategoryOverlay;  // not written out: the file has no CATEGORY-OVERLAY line
  std::string Location;
};
