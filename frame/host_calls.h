// The work of the entry points for a given module: each function takes the host's arguments
// that its entry point reads, exactly as the host passes them (null texts and dates
// included), and answers as that entry point does, behind the same barrier: nothing leaves by
// exception. The extern "C" functions of Stats.dll call these with the module of the library;
// tests call them with a module of their own.
#pragma once

#include "frame/module.h"

namespace host_calls {

// The arguments of AddData0 and RemoveData0 that the module reads.
struct HostQso {
  const char* ownCall;
  const char* call;
  const COleDateTime* time;
  unsigned int freqHz;
  const char* mode;
  const char* rstSent;
  const char* rstRcvd;
  const char* numberSent;
  const char* exchRcvd;
  const char* areaSource;
  const char* prefix;
  const char* continent;
  const char* band;
};

// Failure answer: 0.
int IsValidExchg0(CModule& module, const char* exchange, int field);
// Failure answer: 1, as always.
int ResetStats0(CModule& module, int exportFlag, const char* ownCall, COleDateTime* contestStart,
                COleDateTime* contestEnd, const char* operatorName);
// Failure answer: 0 (refused).
int AddData0(CModule& module, const HostQso& qso);
// Failure answer: 0 (nothing removed).
int RemoveData0(CModule& module, const HostQso& qso);
// Failure answer: 1 (no new multiplier), the buffer untouched.
int CheckCall0(CModule& module, const char* call, const char* areaSource, const char* prefix,
               const char* band, const char* otherBand, char* previousExchange);
// Failure answer: the result text as far as it was built; *exported untouched.
const char* GetResult0(CModule& module, int* exported);
// Failure: returns.
void SetupSet0(CModule& module);

}  // namespace host_calls
