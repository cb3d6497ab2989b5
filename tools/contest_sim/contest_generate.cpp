/*
 * Builds a whole simulated contest from one seeded Random: stations with a few deliberately
 * near-twin calls recorded as neighbours, a schedule of who runs where each minute, contacts
 * paired out of that schedule, then the lines each submitting station logs with its errors, and
 * last the file names and claimed scores before ComputeTruth. Every step draws from the same
 * engine in a fixed order, so moving a call or adding one draw shifts every later value for a
 * given seed. The worked set filled while pairing contacts is read again when phantom lines pick a
 * station that never worked the logger on that band.
 */
#include "tools/contest_sim/contest_generate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace contest_sim {
namespace {

// The contest's first day (2027-01-01) as days since 1970-01-01, and its start time.
constexpr int kStartDays = 20819;
// Minutes after 00:00 UTC of the first day, so 8 * 60 is 08:00.
constexpr int kStartMinute = 8 * 60;

// Our own draws on top of the engine, so that a seed means the same contest everywhere.
class Random {
 public:
  // The engine is seeded directly, and every helper below reads engine_() itself rather than going
  // through a standard distribution.
  explicit Random(uint64_t seed) : engine_(seed) {}
  // Index in [0, n) by taking a raw draw modulo n; for n of 0 or 1 it returns 0 without drawing,
  // so the number of draws depends on n.
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(engine_() % static_cast<uint64_t>(n)); }
  // Inclusive at both ends: Between(15, 60) draws Below(46) and adds 15, giving 15 to 60.
  int Between(int low, int high) { return low + Below(high - low + 1); }
  // The top 53 bits of a draw scaled by 2^-53, a double in [0, 1).
  double Unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  // Since Unit() is below 1, a p of 1 or more is certain and a p of 0 or less never holds.
  bool Chance(double p) { return Unit() < p; }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    // N comes from the array type, so only real arrays can be passed, not pointers.
    return items[Below(static_cast<int>(N))];
  }
  // Index drawn with the given weights.
  template <size_t N>
  int Weighted(const int (&weights)[N]) {
    // Sums the weights, draws below the total and walks the list subtracting each weight; with {5,
    // 35, 60} a draw of 50 passes 5 (45 left), passes 35 (10 left) and lands on index 2.
    int total = 0;
    for (int w : weights) total += w;
    int draw = Below(total);
    for (size_t i = 0; i < N; ++i) {
      if (draw < weights[i]) return static_cast<int>(i);
      draw -= weights[i];
    }
    // Reached only when no weight exceeded the draw, as with an all-zero list, where the draw is 0
    // and the last index is returned.
    return static_cast<int>(N) - 1;
  }
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    // Fisher–Yates from the back: position i-1 swaps with a draw from the first i positions.
    for (size_t i = items.size(); i > 1; --i)
      std::swap(items[i - 1], items[Below(static_cast<int>(i))]);
  }

 private:
  std::mt19937_64 engine_;
};

constexpr const char* kNordicPrefixes[] = {"SM", "OH", "LA", "OZ", "TF", "OY", "OX", "JW", "JX"};
// Paired with kNordicPrefixes by index, so both arrays must keep the same length and order.
constexpr int kNordicWeights[] = {25, 18, 14, 12, 3, 2, 2, 1, 1};
constexpr const char* kOtherPrefixes[] = {
    "DL", "DK", "G",  "M",  "F",  "I",  "IK", "SP", "OK", "OM", "HA", "YL", "ES", "LY", "UA",
    "RA", "UR", "S5", "9A", "EA", "PA", "ON", "K",  "W",  "N",  "VE", "JA", "LZ", "YO", "EI"};
// Upper-case names, picked uniformly both for stations and for name busts and phantom lines.
constexpr const char* kNames[] = {
    "ANNA",  "LARS",  "ERIK",   "OLE",    "JENS",   "MATTI", "JUHA", "KARL",   "PETER",  "JOHN",
    "MIKE",  "IVAN",  "SERGEI", "HANS",   "PIERRE", "MARCO", "TOM",  "BOB",    "BILL",   "KENJI",
    "NILS",  "SVEN",  "BJORN",  "KARI",   "PEKKA",  "TIMO",  "ARI",  "JON",    "GUNNAR", "EINAR",
    "HELGE", "KNUT",  "ASA",    "INGA",   "LIISA",  "MARI",  "UWE",  "WERNER", "DIETER", "JAN",
    "PIOTR", "TOMAS", "LASZLO", "ANDRIS", "TOOMAS", "VYTAS", "OLEG", "YURI",   "JOSE",   "PACO",
    "WIM",   "LUC",   "DAVE",   "STEVE",  "GARY",   "HIRO",  "IAN",  "PAUL",   "ROB",    "ALEX"};
// Bands outside the contest (30, 17, 12 and 60 m).
constexpr int kOutsideFrequencies[] = {10142, 18103, 24922, 5357};

// RTTY run frequencies per band (kHz).
constexpr int kRunLow[kBandCount] = {1805, 3570, 7030, 14070, 21070, 28070};
// Drawn inclusively with Between; each range lies inside the band's edges in contest_model.cpp, so
// a run frequency never falls outside its band.
constexpr int kRunHigh[kBandCount] = {1845, 3600, 7060, 14110, 21120, 28120};
// Indexed by band, 160 m first, like kRunLow and kRunHigh.
constexpr int kBandWeights[kBandCount] = {1, 3, 3, 3, 2, 1};

// The RTTY letters/figures shift pairs: the same key read in the other shift.
char ShiftTwin(char c) {
  // Letter i of the top keyboard row and digit i share a key, so Q pairs with 1 and P with 0; any
  // other character gives 0, which callers read as not shiftable.
  static constexpr char kLetters[] = "QWERTYUIOP";
  static constexpr char kFigures[] = "1234567890";
  for (int i = 0; i < 10; ++i) {
    if (c == kLetters[i]) return kFigures[i];
    if (c == kFigures[i]) return kLetters[i];
  }
  return 0;
}

// count letters drawn uniformly from A to Z.
std::string RandomLetters(Random& random, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>('A' + random.Below(26));
  return text;
}

// A suffix of 1 to 3 letters (weights 5, 35 and 60, so mostly three) after one digit and a prefix;
// 45% take a weighted Nordic prefix, the rest a uniform other one.
std::string RandomCall(Random& random) {
  static constexpr int kSuffixWeights[] = {5, 35, 60};
  std::string suffix = RandomLetters(random, 1 + random.Weighted(kSuffixWeights));
  std::string digit(1, static_cast<char>('0' + random.Below(10)));
  if (random.Chance(0.45)) {
    // E.g. "SM" + "5" + "ABC"; the portable area below adds 1 to 9 to the digit modulo 10, so it
    // can never repeat the call's own digit (from 5 it gives 6 to 4).
    std::string call = kNordicPrefixes[random.Weighted(kNordicWeights)] + digit + suffix;
    // Portable in another call area of its own country.
    if (random.Chance(0.04))
      call += "/" + std::to_string((digit[0] - '0' + 1 + random.Below(9)) % 10);
    return call;
  }
  std::string call = random.Pick(kOtherPrefixes) + digit + suffix;
  // 2% of the non-Nordic calls get the "OH0/" prefix in front.
  if (random.Chance(0.02)) call = "OH0/" + call;
  return call;
}

// Calls one substitution apart are made on purpose, so that a miscopy may give another
// active station's call.
std::vector<Station> MakeStations(const Options& options, Random& random,
                                  std::vector<std::vector<int>>& neighbours) {
  // Indexes into stations are final here, so neighbours[i] refers to the station at position i.
  std::vector<Station> stations;
  std::unordered_set<std::string> taken;
  // Sized for the full count up front so the new station's slot exists before it is pushed.
  neighbours.assign(options.stations, {});
  // Each pass either adds one station or hits a continue and draws again, so rejected calls cost
  // draws but not stations.
  while (static_cast<int>(stations.size()) < options.stations) {
    Station station;
    int base = -1;
    // 5% of later stations copy an earlier call and replace its last letter before any '/', making
    // a call one substitution from an existing one.
    if (!stations.empty() && random.Chance(0.05)) {
      base = random.Below(static_cast<int>(stations.size()));
      station.call = stations[base].call;
      // For "SM5ABC/7" the '/' is at 6, so the changed character is the 'C' at 5; without a '/' it
      // is the final character.
      size_t last = station.call.find('/') == std::string::npos ? station.call.size() - 1
                                                                : station.call.find('/') - 1;
      // For a call like "OH0/DL1AB" the first '/' follows the digit 0, so no twin is made from it
      // and the loop draws afresh.
      if (!std::isalpha(static_cast<unsigned char>(station.call[last]))) continue;
      // The new letter may equal the old one; that repeats the call, fails the insert below and
      // retries.
      station.call[last] = static_cast<char>('A' + random.Below(26));
    } else {
      station.call = RandomCall(random);
    }
    // Call uniqueness is enforced here for twins and fresh calls alike.
    if (!taken.insert(station.call).second) continue;
    // Neighbours are linked both ways only once the call is accepted; stations.size() is the index
    // the new station is about to take.
    if (base >= 0) {
      neighbours[base].push_back(static_cast<int>(stations.size()));
      neighbours[stations.size()].push_back(base);
    }
    station.name = random.Pick(kNames);
    stations.push_back(std::move(station));
  }
  // A second pass, after every call is drawn, sets the per-station traits.
  for (Station& station : stations) {
    station.submits = !random.Chance(options.no_log_share);
    // A check log can only come from a station that submits, and a multi-op station is never a
    // check log.
    station.check_log = station.submits && random.Chance(options.check_log_share);
    station.multi_op = !station.check_log && random.Chance(0.1);
    // One draw splits into the two shares: with 0.03 and 0.10, a draw of 0.02 gives ±60 minutes,
    // 0.08 gives ±1 to 10, and 0.5 leaves the clock right.
    double draw = random.Unit();
    if (draw < options.hour_offset_share) {
      station.clock_offset = random.Chance(0.5) ? 60 : -60;
    } else if (draw < options.hour_offset_share + options.offset_share) {
      station.clock_offset = random.Between(1, 10) * (random.Chance(0.5) ? 1 : -1);
    }
    // Each layout choice is an independent draw; x_qso_lines alone follows an option.
    Layout& layout = station.layout;
    layout.fixed_columns = random.Chance(0.5);
    layout.crlf = random.Chance(0.4);
    layout.mode_rtty = random.Chance(0.2);
    layout.padded_serials = random.Chance(0.2);
    layout.mixed_case_names = random.Chance(0.1);
    layout.x_qso_lines = random.Chance(options.x_qso_share);
  }
  return stations;
}

// Where each station is on the air: per minute and band, the stations there.
struct Schedule {
  // Minute t on band b is at t * kBandCount + b, so minute 3 on 40 m (band 2) is entry 20.
  std::vector<std::vector<int>> on_band;  // [minute * kBandCount + band]
  std::vector<std::vector<int>> run_khz;  // [station][minute], 0 off the air
  std::vector<double> rate;               // QSOs wanted per minute on the air
};

// Each station gets one continuous span on the air, cut into stints that each sit on one band and
// one run frequency, plus a per-minute QSO rate.
Schedule MakeSchedule(const Options& options, const Contest& contest, Random& random) {
  Schedule schedule;
  const int minutes = contest.minutes;
  schedule.on_band.assign(static_cast<size_t>(minutes) * kBandCount, {});
  schedule.run_khz.assign(contest.stations.size(), {});
  schedule.rate.assign(contest.stations.size(), 0.0);
  for (size_t s = 0; s < contest.stations.size(); ++s) {
    // 30% stay on the whole contest; the rest get 20% to 100% of it but at least 20 minutes: with
    // 240 minutes and a Unit of 0.5, 240 * 0.6 = 144.
    int length = random.Chance(0.3)
                     ? minutes
                     : std::max(20, static_cast<int>(minutes * (0.2 + 0.8 * random.Unit())));
    // The start is drawn so the whole span fits before the end.
    int start = random.Below(minutes - length + 1);
    auto& khz = schedule.run_khz[s];
    khz.assign(minutes, 0);
    // Stints last 15 to 60 minutes on a weighted band and a fixed frequency; the last stint is cut
    // short at the span's end.
    for (int t = start; t < start + length;) {
      int band = random.Weighted(kBandWeights);
      int freq = random.Between(kRunLow[band], kRunHigh[band]);
      int end = std::min(start + length, t + random.Between(15, 60));
      for (; t < end; ++t) {
        khz[t] = freq;
        schedule.on_band[static_cast<size_t>(t) * kBandCount + band].push_back(static_cast<int>(s));
      }
    }
    // From 0.25 to 1.75 times the mean, halved for a station that sends no log, then spread over
    // its minutes: 60 QSOs over 120 minutes is a rate of 0.5.
    double wanted = options.qsos_per_station * (0.25 + 1.5 * random.Unit());
    if (!contest.stations[s].submits) wanted *= 0.5;
    schedule.rate[s] = wanted / length;
  }
  return schedule;
}

// One key per unordered pair and band: the lower index sits from bit 34, the higher from bit 4 and
// the band in the low four bits, so (7, 3, 2) and (3, 7, 2) give the same key.
uint64_t WorkedKey(int x, int y, int band) {
  return (static_cast<uint64_t>(std::min(x, y)) << 34) |
         (static_cast<uint64_t>(std::max(x, y)) << 4) | static_cast<uint64_t>(band);
}

// The QSOs made: each minute, on each band, the stations that want a QSO pair up.
std::vector<Contact> MakeContacts(const Options& options, const Contest& contest,
                                  const Schedule& schedule, Random& random,
                                  std::unordered_set<uint64_t>& worked) {
  // Stations' rates are spread over rounds so a rate above 1 per minute can still be met.
  double top_rate = 0;
  for (double rate : schedule.rate) top_rate = std::max(top_rate, rate);
  // The highest rate rounded up, between 1 and 8; with a top rate of 1.3 there are 2 rounds and a
  // station at 0.5 wants a QSO with chance 0.25 in each.
  const int rounds = std::clamp(static_cast<int>(std::ceil(top_rate)), 1, 8);
  std::vector<Contact> contacts;
  std::vector<int> wanting;
  for (int t = 0; t < contest.minutes; ++t) {
    for (int band = 0; band < kBandCount; ++band) {
      const auto& here = schedule.on_band[static_cast<size_t>(t) * kBandCount + band];
      for (int round = 0; round < rounds; ++round) {
        wanting.clear();
        for (int s : here) {
          if (random.Chance(schedule.rate[s] / rounds)) wanting.push_back(s);
        }
        // Shuffled wanting stations are paired off in order; with an odd count the last one makes
        // no QSO this round.
        random.Shuffle(wanting);
        for (size_t i = 0; i + 1 < wanting.size(); i += 2) {
          int x = wanting[i], y = wanting[i + 1];
          // A pair already worked on this band is not paired again, so dupes arise only in the
          // step below.
          if (!worked.insert(WorkedKey(x, y, band)).second) continue;
          Contact contact;
          contact.a = x;
          contact.b = y;
          contact.minute = t;
          // The frequency is that of the first station of the shuffled pair.
          contact.freq_khz = schedule.run_khz[x][t];
          contacts.push_back(contact);
        }
      }
    }
  }
  // Dupes: the pair works again on the same band a little later.
  const size_t made = contacts.size();
  // The bound made keeps appended dupes from being drawn again as dupe sources.
  for (size_t c = 0; c < made; ++c) {
    if (!random.Chance(options.dupe_rate)) continue;
    Contact again = contacts[c];
    // The repeat comes 2 to 40 minutes later and is dropped if it would fall past the contest's
    // last minute.
    again.minute += random.Between(2, 40);
    if (again.minute < contest.minutes) contacts.push_back(again);
  }
  for (Contact& contact : contacts) {
    // Two thirds of invalid_rate falls on contacts, split evenly between another mode and a
    // frequency outside the six bands; LogContact spends the last third on missing serials.
    if (!random.Chance(options.invalid_rate * 2 / 3)) continue;
    if (random.Chance(0.5)) {
      contact.wrong_mode = true;
    } else {
      contact.freq_khz = random.Pick(kOutsideFrequencies);
    }
  }
  // Stable, so contacts of one minute keep their made order and the dupes slot in by time.
  std::stable_sort(contacts.begin(), contacts.end(),
                   [](const Contact& x, const Contact& y) { return x.minute < y.minute; });
  // Serials are numbered after sorting, so each station's serials rise with time from 1, and a
  // dupe gets serials of its own.
  std::vector<int> serial(contest.stations.size(), 0);
  for (Contact& contact : contacts) {
    contact.serial_a = ++serial[contact.a];
    contact.serial_b = ++serial[contact.b];
  }
  return contacts;
}

// Five miscopies, weighted 25, 15, 15, 25 and 20: a substitution, a dropped or a doubled
// character, a letters/figures shift, or a neighbouring station's call.
std::string BustCall(const std::string& call, const std::vector<int>& neighbours,
                     const Contest& contest, Random& random) {
  std::string busted = call;
  // Draws until a position not on '/' turns up.
  auto position = [&]() {
    for (;;) {
      size_t i = static_cast<size_t>(random.Below(static_cast<int>(call.size())));
      if (call[i] != '/') return i;
    }
  };
  switch (random.Weighted({25, 15, 15, 25, 20})) {
    case 0: {
      size_t i = position();
      // A digit is replaced by a digit and a letter by a letter; the draw may repeat the
      // character, leaving the call unchanged.
      bool digit = std::isdigit(static_cast<unsigned char>(call[i]));
      busted[i] = digit ? static_cast<char>('0' + random.Below(10))
                        : static_cast<char>('A' + random.Below(26));
      break;
    }
    case 1:
      // Calls of three characters or fewer are left whole.
      if (call.size() > 3) busted.erase(position(), 1);
      break;
    case 2: {
      size_t i = position();
      busted.insert(i, 1, call[i]);
      break;
    }
    case 3: {
      // When no character has a shift twin the call stays unchanged.
      std::vector<size_t> shiftable;
      for (size_t i = 0; i < call.size(); ++i) {
        if (ShiftTwin(call[i])) shiftable.push_back(i);
      }
      if (shiftable.empty()) break;
      size_t i = shiftable[random.Below(static_cast<int>(shiftable.size()))];
      busted[i] = ShiftTwin(call[i]);
      break;
    }
    default:
      // A neighbour's call is one substitution from this one by construction in MakeStations; a
      // station without neighbours keeps its call.
      if (!neighbours.empty()) {
        busted =
            contest.stations[neighbours[random.Below(static_cast<int>(neighbours.size()))]].call;
      }
      break;
  }
  // The result can equal the call; LogContact checks for that before flagging a bust.
  return busted;
}

// Three miscopies in equal shares: off by 1 to 9 either way, one digit dropped, or one digit
// doubled.
int BustSerial(int serial, Random& random) {
  std::string digits = std::to_string(serial);
  int busted = serial;
  switch (random.Below(3)) {
    case 0:
      busted = serial + random.Between(1, 9) * (random.Chance(0.5) ? 1 : -1);
      break;
    case 1:
      if (digits.size() > 1)
        busted = std::stoi(digits.erase(random.Below(static_cast<int>(digits.size())), 1));
      break;
    default: {
      size_t i = static_cast<size_t>(random.Below(static_cast<int>(digits.size())));
      busted = std::stoi(digits.insert(i, 1, digits[i]));
      break;
    }
  }
  // A result below 1 or equal to the serial becomes serial + 1: 3 - 5 gives 4, and a one-digit 5
  // after a drop attempt gives 6, so a miscopy always differs from the serial.
  return busted >= 1 && busted != serial ? busted : serial + 1;
}

// A letter replaced, a letter dropped (names longer than two letters only), or another name from
// the list.
std::string BustName(const std::string& name, Random& random) {
  std::string busted = name;
  switch (random.Below(3)) {
    case 0:
      busted[random.Below(static_cast<int>(name.size()))] =
          static_cast<char>('A' + random.Below(26));
      break;
    case 1:
      if (name.size() > 2) busted.erase(random.Below(static_cast<int>(name.size())), 1);
      break;
    default:
      busted = random.Pick(kNames);
      break;
  }
  // An unchanged result, as when the same letter or name is drawn, becomes the name with "N"
  // appended.
  return busted != name ? busted : name + "N";
}

// Station `side` of `contact` writes its line, with the errors it makes.
Line LogContact(const Options& options, const Contest& contest, int c, bool side_a,
                const std::vector<std::vector<int>>& neighbours, Random& random) {
  const Contact& contact = contest.contacts[c];
  // self is the station writing the line and partner the one it worked.
  int self = side_a ? contact.a : contact.b;
  int partner = side_a ? contact.b : contact.a;
  Line line;
  line.contact = c;
  line.minute = contact.minute;
  // 20% of lines carry one minute of jitter.
  line.delay = random.Chance(0.2) ? 1 : 0;
  line.freq_khz = contact.freq_khz;
  line.wrong_mode = contact.wrong_mode;
  // Both sides of an invalid contact inherit the same wrong mode or off-band frequency.
  if (contact.wrong_mode) line.errors |= kErrWrongMode;
  if (BandOfKhz(contact.freq_khz) == kNoBand) line.errors |= kErrWrongBand;
  line.call = contest.stations[partner].call;
  line.sent_serial = side_a ? contact.serial_a : contact.serial_b;
  line.rcvd_serial = side_a ? contact.serial_b : contact.serial_a;
  line.rcvd_name = contest.stations[partner].name;
  if (random.Chance(options.late_rate)) {
    // Late lines add 2 to 4 minutes 80% of the time, else 6 to 20, on top of any jitter.
    line.delay += random.Chance(0.8) ? random.Between(2, 4) : random.Between(6, 20);
    line.errors |= kErrLate;
  }
  if (random.Chance(options.call_bust_rate)) {
    std::string busted = BustCall(line.call, neighbours[partner], contest, random);
    // A bust counts only if it changed the call and did not turn it into the logger's own call.
    if (busted != line.call && busted != contest.stations[self].call) {
      line.call = busted;
      line.errors |= kErrCallBust;
    }
  }
  if (random.Chance(options.serial_error_rate)) {
    line.rcvd_serial = BustSerial(line.rcvd_serial, random);
    line.errors |= kErrSerial;
  }
  if (random.Chance(options.name_error_rate)) {
    // A tenth of name errors leave the name empty.
    line.rcvd_name = random.Chance(0.1) ? "" : BustName(line.rcvd_name, random);
    line.errors |= kErrName;
  }
  // The last third of invalid_rate, drawn per line rather than per contact.
  if (random.Chance(options.invalid_rate / 3)) {
    line.rcvd_serial = -1;
    line.errors |= kErrMissingSerial;
  }
  return line;
}

// A line for a QSO never made, a minute or two after a real one on the same band: a station
// that has not worked the logger on that band.
bool NeverMade(const Contest& contest, int self, const Line& after,
               const std::unordered_set<uint64_t>& worked, Random& random, Line& line) {
  // A line on another mode or outside the six bands gets no phantom after it.
  int band = BandOfKhz(after.freq_khz);
  if (band == kNoBand || after.wrong_mode) return false;
  // Up to five draws for a station other than self that never worked it on this band; if all fail,
  // no phantom is made.
  for (int attempt = 0; attempt < 5; ++attempt) {
    int other = random.Below(static_cast<int>(contest.stations.size()));
    if (other == self || worked.count(WorkedKey(self, other, band))) continue;
    // A fresh Line keeps contact at -1, marking a QSO never made.
    line = Line();
    // One or two minutes after the line it follows, held within the contest.
    line.minute = std::min(contest.minutes - 1, after.minute + random.Between(1, 2));
    line.freq_khz = after.freq_khz;
    line.call = contest.stations[other].call;
    // It repeats the sent serial of the line it follows rather than taking a new one.
    line.sent_serial = after.sent_serial;
    line.rcvd_serial = random.Between(1, 300);
    line.rcvd_name = random.Pick(kNames);
    line.errors = kErrNeverMade;
    return true;
  }
  return false;
}

void WriteLogs(const Options& options, Contest& contest,
               const std::vector<std::vector<int>>& neighbours,
               const std::unordered_set<uint64_t>& worked, Random& random) {
  // One log and one X-QSO list per station, empty for a station that sends no log.
  contest.logs.assign(contest.stations.size(), {});
  contest.x_qso.assign(contest.stations.size(), {});
  for (size_t c = 0; c < contest.contacts.size(); ++c) {
    const Contact& contact = contest.contacts[c];
    // On an unlogged contact, side 0 or 1 is drawn to be missing; -1 means both sides log it.
    int unlogged = random.Chance(options.unlogged_rate) ? random.Below(2) : -1;
    for (int side = 0; side < 2; ++side) {
      int self = side == 0 ? contact.a : contact.b;
      // The missing side writes nothing, and the side that logs carries kErrOtherUnlogged.
      if (!contest.stations[self].submits || side == unlogged) continue;
      Line line = LogContact(options, contest, static_cast<int>(c), side == 0, neighbours, random);
      if (unlogged >= 0) line.errors |= kErrOtherUnlogged;
      auto& log = contest.logs[self];
      log.push_back(line);
      Line phantom;
      // The phantom is pushed right after the real line it was modelled on.
      if (random.Chance(options.never_made_rate) &&
          NeverMade(contest, self, log.back(), worked, random, phantom)) {
        log.push_back(phantom);
      }
    }
  }
  for (size_t s = 0; s < contest.logs.size(); ++s) {
    auto& log = contest.logs[s];
    // Ordered by true minute plus delay; the clock offset is the same for a whole log, so leaving
    // it out does not change the order.
    std::stable_sort(log.begin(), log.end(), [](const Line& x, const Line& y) {
      return x.minute + x.delay < y.minute + y.delay;
    });
    if (!contest.stations[s].layout.x_qso_lines) continue;
    for (size_t i = 0; i < log.size(); ++i) {
      // 3% of the lines in an X-QSO log get a copy with a random station's call, keyed by the
      // line's index after sorting.
      if (!random.Chance(0.03)) continue;
      Line extra = log[i];
      extra.call = contest.stations[random.Below(static_cast<int>(contest.stations.size()))].call;
      contest.x_qso[s].emplace_back(static_cast<int>(i), extra);
    }
  }
}

// File names split 3:1:1 between "<call>.log", a lower-case "<call>.txt" and "entry_<n>.cbr" with
// n from 1, with '/' in a call written as '_'.
void MakeFileNamesAndClaims(Contest& contest, Random& random) {
  for (size_t s = 0; s < contest.stations.size(); ++s) {
    Station& station = contest.stations[s];
    std::string base = station.call;
    std::replace(base.begin(), base.end(), '/', '_');
    int kind = random.Below(5);
    if (kind < 3) {
      station.file_name = base + ".log";
    } else if (kind == 3) {
      for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      station.file_name = base + ".txt";
    } else {
      station.file_name = "entry_" + std::to_string(s + 1) + ".cbr";
    }
    // Non-submitters, check logs and 30% of the rest keep the claimed score of -1.
    if (!station.submits || station.check_log || random.Chance(0.3)) continue;
    // An entrant's own count: every line, with as many multipliers as band and prefix pairs.
    std::unordered_set<std::string> prefixes;
    for (const Line& line : contest.logs[s]) {
      // The first two characters of the call with the band name, so a line outside the bands
      // counts under "other": 40 lines with 12 distinct pairs claim 480.
      prefixes.insert(line.call.substr(0, 2) + BandName(BandOfKhz(line.freq_khz)));
    }
    station.claimed_score = static_cast<int64_t>(contest.logs[s].size() * prefixes.size());
  }
}

}  // namespace

// Each rate is capped at 1: a factor of 3 turns 0.025 into 0.075.
void Options::ScaleErrorRates(double factor) {
  for (double* rate : {&call_bust_rate, &serial_error_rate, &name_error_rate, &unlogged_rate,
                       &never_made_rate, &dupe_rate, &late_rate, &invalid_rate}) {
    *rate = std::min(1.0, *rate * factor);
  }
}

// The steps run in a fixed order on one Random, so one seed reproduces the same contest.
Contest GenerateContest(const Options& options) {
  Random random(options.seed);
  Contest contest;
  contest.start_days = kStartDays;
  contest.start_minute = kStartMinute;
  contest.minutes = options.hours * 60;
  std::vector<std::vector<int>> neighbours;
  contest.stations = MakeStations(options, random, neighbours);
  std::unordered_set<uint64_t> worked;
  {
    Schedule schedule = MakeSchedule(options, contest, random);
    contest.contacts = MakeContacts(options, contest, schedule, random, worked);
  }
  WriteLogs(options, contest, neighbours, worked, random);
  MakeFileNamesAndClaims(contest, random);
  ComputeTruth(contest);
  return contest;
}

}  // namespace contest_sim
