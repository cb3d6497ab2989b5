// The contest logs of the benchmarks: calls of many entities with a Scandinavian share, each
// worked on one to several bands, serial numbers and names, a few QSOs in the wrong mode or
// without a number (which go to the UBN file); and feeding them through AddData0.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/tables.h"
#include "frame/entry_points.h"
#include "frame/module_objects.h"
#include "platform/module_lock.h"
#include "platform/ole_date_time.h"

namespace bench {

struct Entity {
  const char* prefix;  // the DXCC prefix the host passes
  const char* callPrefix;
  int weight;
};

// Roughly the spread of a European RTTY contest log.
inline constexpr Entity kEntities[] = {
    {"SM", "SM", 140}, {"OH", "OH", 90},  {"LA", "LA", 60},  {"OZ", "OZ", 50}, {"DL", "DL", 110},
    {"UA", "UA", 80},  {"SP", "SP", 40},  {"G", "G", 35},    {"I", "I", 35},   {"F", "F", 30},
    {"OK", "OK", 30},  {"YO", "YO", 20},  {"HA", "HA", 20},  {"UR", "UR", 30}, {"ES", "ES", 15},
    {"YL", "YL", 12},  {"LY", "LY", 12},  {"K", "W", 45},    {"K", "K", 25},   {"JA", "JA", 15},
    {"VE", "VE", 8},   {"EA", "EA", 20},  {"S5", "S5", 8},   {"9A", "9A", 8},  {"PA", "PA", 15},
    {"ON", "ON", 10},  {"TF", "TF", 5},   {"OH0", "OH0", 3}, {"OY", "OY", 3},  {"OX", "OX", 2},
    {"JW", "JW", 1},   {"JX", "JX", 1},   {"UA9", "UA9", 12}, {"ZS", "ZS", 2},  {"LU", "LU", 2},
};

inline constexpr const char* kBands[] = {"160m", "80m", "40m", "20m", "15m", "10m"};
inline constexpr int kBandWeights[] = {5, 20, 25, 30, 12, 8};
inline constexpr unsigned int kBandStartsHz[] = {1800000, 3570000, 7035000, 14070000, 21070000, 28070000};
inline constexpr const char* kNames[] = {"ANNA", "BO", "PEKKA", "OLE", "HANS", "JAN", "IVAN", "TOM"};

struct QsoArgs {
  std::string call, areaSource, prefix, band, number, exchange, mode;
  COleDateTime time;
  unsigned int freqHz;
};

class LogMaker {
 public:
  explicit LogMaker(unsigned seed) : m_random(seed) {
    std::vector<int> weights;
    for (const Entity& e : kEntities) weights.push_back(e.weight);
    m_entity = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
    m_band = std::discrete_distribution<std::size_t>(std::begin(kBandWeights),
                                                     std::end(kBandWeights));
  }

  // A call sign and its entity: the prefix, an area digit, two or three letters.
  std::pair<std::string, const Entity*> Station() {
    const Entity& e = kEntities[m_entity(m_random)];
    std::string call = e.callPrefix;
    if (call.back() < '0' || call.back() > '9') call += static_cast<char>('0' + Digit());
    const int letters = 2 + static_cast<int>(m_random() % 2);
    for (int i = 0; i < letters; ++i) call += static_cast<char>('A' + m_random() % 26);
    return {call, &e};
  }

  // n QSOs with about n / 3 stations, each worked on the bands it happens to be heard on,
  // evenly spread over `spanDays` from `firstDay`.
  std::vector<QsoArgs> Log(std::size_t n, double firstDay = 41275.5, double spanDays = 1.0) {
    std::vector<std::pair<std::string, const Entity*>> stations;
    for (std::size_t i = 0; i < std::max<std::size_t>(n / 3, 1); ++i) stations.push_back(Station());
    std::vector<QsoArgs> log;
    for (std::size_t i = 0; i < n; ++i) {
      const auto& [call, entity] = stations[m_random() % stations.size()];
      QsoArgs q;
      q.call = call;
      q.areaSource = call;
      q.prefix = entity->prefix;
      const std::size_t band = m_band(m_random);
      q.band = kBands[band];
      q.freqHz = kBandStartsHz[band] + m_random() % 40000;
      char number[8];
      std::snprintf(number, sizeof number, "%03zu", i % 1000 + 1);
      q.number = number;
      q.exchange = std::to_string(m_random() % 2000 + 1) + " " + kNames[m_random() % 8];
      const unsigned roll = m_random() % 1000;
      q.mode = roll < 5 ? "CW" : "RTTY";
      if (roll == 999) q.exchange.clear();
      q.time = COleDateTime(firstDay + spanDays * static_cast<double>(i) / static_cast<double>(n));
      log.push_back(std::move(q));
    }
    return log;
  }

  std::mt19937& Random() { return m_random; }

 private:
  int Digit() { return static_cast<int>(m_random() % 10); }

  std::mt19937 m_random;
  std::discrete_distribution<std::size_t> m_entity;
  std::discrete_distribution<std::size_t> m_band;
};

inline int Add(QsoArgs& q) {
  return AddData0("SM5XYZ", q.call.c_str(), &q.time, nullptr, nullptr, nullptr, 0, q.freqHz,
                  q.mode.c_str(), "599", "599", q.number.c_str(), q.exchange.c_str(), "", "", "",
                  "", "", "", "", "", q.areaSource.c_str(), q.prefix.c_str(), 0, 0, 0, 0.0, 0.0,
                  "", "EU", "", q.band.c_str(), "");
}

// What the contest reset does to the engine's tables before the host feeds its log again.
inline void EmptyTables() {
  const ModuleLockGuard lock(g_moduleLock);
  TheModule().Contest().g_qsoList.RemoveAll();
  TheModule().Contest().g_bandList.clear();
}

inline void Feed(std::vector<QsoArgs>& log) {
  for (QsoArgs& q : log) benchmark::DoNotOptimize(Add(q));
}

}  // namespace bench
