#include "engine/qso_list.h"

#include <new>

namespace {

// A record's hash tells apart the records of one call on one band, the only ones it is
// compared with: its time and frequency do. Equal records hash alike: every null time equals
// every other whatever its day count, and 0.0 equals -0.0.
std::size_t RecordHash(const CInfo& r) {
  const bool null = r.m_time.m_status == COleDateTime::null;
  const std::size_t time = null || r.m_time.m_dt == 0.0 ? 0 : std::hash<double>{}(r.m_time.m_dt);
  return time * 31 ^ static_cast<std::size_t>(r.m_freqKHz);
}

std::uint64_t BandBit(std::uint32_t band) { return std::uint64_t{1} << (band < 63 ? band : 63); }

std::uint64_t HashBit(std::size_t hash) { return std::uint64_t{1} << hash % 64; }

std::uint64_t AreaKey(int group, int32_t area) {
  return static_cast<std::uint64_t>(group) << 32 | static_cast<std::uint32_t>(area);
}

template <typename Map, typename Key>
bool Positive(const Map& counts, const Key& key) {
  const auto it = counts.find(key);
  return it != counts.end() && it->second != 0;
}

}  // namespace

CQsoList::CQsoList(const CQsoList& other) {
  other.ForEach([this](const CInfo& record) { Add(record); });
}

CQsoList& CQsoList::operator=(CQsoList other) noexcept {
  Swap(other);
  return *this;
}

void CQsoList::Swap(CQsoList& other) noexcept {
  m_records.swap(other.m_records);
  m_slots.swap(other.m_slots);
  std::swap(m_gaps, other.m_gaps);
  m_calls.swap(other.m_calls);
  m_bands.swap(other.m_bands);
  m_prefixCounts.swap(other.m_prefixCounts);
  m_areaCounts.swap(other.m_areaCounts);
}

std::size_t CQsoList::SlotOf(std::size_t index) const {
  if (m_gaps == 0) return index;
  std::size_t slot = 0;
  while (!m_slots[slot].live || index-- != 0) ++slot;
  return slot;
}

template <typename Match>
CQsoList::Id CQsoList::Find(std::string_view call, std::string_view band, Match&& match) const {
  const auto c = m_calls.find(std::string(call));
  const auto b = m_bands.find(std::string(band));
  if (c == m_calls.end() || b == m_bands.end() || (c->second.bands & BandBit(b->second)) == 0) {
    return kNone;
  }
  Id found = kNone;
  for (Id slot = c->second.last; slot != kNone; slot = m_slots[slot].previousOfCall) {
    if (m_slots[slot].band == b->second && match(slot)) found = slot;
  }
  return found;
}

bool CQsoList::Contains(const CInfo& record) const {
  const std::size_t hash = RecordHash(record);
  return Find(record.m_call, record.m_band, [&](Id slot) {
           return m_slots[slot].hash == hash && Record(slot) == record;
         }) != kNone;
}

// Every index entry is found or made before any is changed: when making one fails, what is
// left are numbers, calls and counts of no record, which the queries read as absent.
bool CQsoList::Append(CInfo&& record, bool unlessThere) {
  const auto entry = [](auto& map, std::string_view text, auto made) {
    return map.try_emplace(std::string(text), made).first;
  };
  const std::size_t hash = RecordHash(record);
  const Id band = entry(m_bands, record.m_band, static_cast<Id>(m_bands.size()))->second;
  Call& call = entry(m_calls, record.m_call, Call{})->second;
  if (unlessThere && (call.bands & BandBit(band)) != 0 && (call.hashes & HashBit(hash)) != 0) {
    for (Id slot = call.last; slot != kNone; slot = m_slots[slot].previousOfCall) {
      if (m_slots[slot].hash == hash && Record(slot) == record) return false;
    }
  }
  if (m_prefixCounts.size() <= band) m_prefixCounts.resize(band + 1);
  if (m_areaCounts.size() <= band) m_areaCounts.resize(band + 1);
  std::uint32_t& prefix = entry(m_prefixCounts[band], record.m_prefix, 0u)->second;
  std::uint32_t* areas[kCountryGroups];
  std::size_t n = 0;
  for (int group = 0; group < kCountryGroups; ++group) {
    const int32_t area = record.m_area[group];
    if (area != CInfo::kAreaNotSet) areas[n++] = &m_areaCounts[band][AreaKey(group, area)];
  }
  if (m_records.empty() || m_records.back().size() == kChunk) {
    std::vector<CInfo> chunk;
    chunk.reserve(kChunk);
    m_records.push_back(std::move(chunk));
  }
  const Id slot = static_cast<Id>(m_slots.size());
  m_slots.push_back({hash, band, call.last});
  // Nothing below can fail: the chunk has room, and moving a record throws nothing.
  m_records.back().push_back(std::move(record));
  ++prefix;
  for (std::size_t k = 0; k < n; ++k) ++*areas[k];
  call.last = slot;
  call.bands |= BandBit(band);
  call.hashes |= HashBit(hash);
  return true;
}

bool CQsoList::RemoveFirstMatch(std::string_view call, std::string_view mode,
                                std::string_view band) {
  const Id slot = Find(call, band, [&](Id s) { return Record(s).m_mode == mode; });
  if (slot == kNone) return false;
  Remove(slot);
  return true;
}

void CQsoList::Remove(std::size_t slot) {
  const CInfo& r = Record(slot);
  Slot& s = m_slots[slot];
  --m_prefixCounts[s.band].find(r.m_prefix)->second;
  for (int group = 0; group < kCountryGroups; ++group) {
    const int32_t area = r.m_area[group];
    if (area != CInfo::kAreaNotSet) --m_areaCounts[s.band].find(AreaKey(group, area))->second;
  }
  // Out of the call's chain, and its band set made anew from what is left.
  Call& call = m_calls.find(r.m_call)->second;
  Id* link = &call.last;
  while (*link != slot) link = &m_slots[*link].previousOfCall;
  *link = s.previousOfCall;
  call.bands = 0;
  call.hashes = 0;
  for (Id other = call.last; other != kNone; other = m_slots[other].previousOfCall) {
    call.bands |= BandBit(m_slots[other].band);
    call.hashes |= HashBit(m_slots[other].hash);
  }
  s.live = false;
  // Squeezing the gaps out once they are a quarter of the slots costs O(1) per removal. Without
  // the memory for it the gaps stay, which no answer notices.
  if (++m_gaps * 4 < m_slots.size()) return;
  try {
    CQsoList compacted(*this);
    Swap(compacted);
  } catch (const std::bad_alloc&) {
  }
}

// A band numbered below 63 has a bit of its own in the call's band set.
bool CQsoList::HasCallOnBand(std::string_view call, std::string_view band) const {
  const auto c = m_calls.find(std::string(call));
  const auto b = m_bands.find(std::string(band));
  if (c == m_calls.end() || b == m_bands.end()) return false;
  if (b->second < 63) return (c->second.bands & BandBit(b->second)) != 0;
  return Find(call, band, [](Id) { return true; }) != kNone;
}

const std::string* CQsoList::LastExchangeOfCall(std::string_view call) const {
  const auto c = m_calls.find(std::string(call));
  if (c == m_calls.end() || c->second.last == kNone) return nullptr;
  return &Record(c->second.last).m_exchRcvd;
}

bool CQsoList::HasPrefixOnBand(std::string_view band, std::string_view prefix) const {
  const auto b = m_bands.find(std::string(band));
  return b != m_bands.end() && Positive(m_prefixCounts[b->second], std::string(prefix));
}

bool CQsoList::HasAreaOnBand(std::string_view band, int group, int32_t area) const {
  const auto b = m_bands.find(std::string(band));
  return b != m_bands.end() && Positive(m_areaCounts[b->second], AreaKey(group, area));
}
