// The result operation's module-wide state: the claimed score and the result text of the last
// GetResult0 call (report/result.cpp). Both live from load to unload; only the host's thread
// touches them.
#pragma once

#include <cstdint>
#include <string>

// The claimed score of the last GetResult0 call: points times the sum of all multipliers, as
// 32-bit two's-complement arithmetic gives it (a product beyond the int32 range wraps). Set
// before the export run of the same call, so the Cabrillo file of that call prints it. 0 at
// load.
extern int32_t g_claimedScore;

// The text the last GetResult0 call returned; the pointer it handed out stays valid until the
// next call. Empty at load.
extern std::string g_resultText;
