#include "engine/qso_list.h"

#include <algorithm>
#include <utility>

namespace {

// One key for a kind of count and two texts; the first text's length goes in front, so no two
// pairs share a key.
std::string Key(char kind, std::string_view first, std::string_view second) {
  return (kind + std::to_string(first.size()) + ':').append(first).append(second);
}

std::string AreaKey(std::string_view band, int group, int32_t area) {
  return Key('a', band, std::to_string(group) + ':' + std::to_string(area));
}

// Every key under which CQsoList::m_counts counts a record.
std::vector<std::string> CountKeys(const CInfo& r) {
  std::vector<std::string> keys{Key('c', r.m_call, r.m_band), Key('p', r.m_band, r.m_prefix)};
  for (int group = 0; group < kCountryGroups; ++group) {
    if (r.m_area[group] != CInfo::kAreaNotSet) {
      keys.push_back(AreaKey(r.m_band, group, r.m_area[group]));
    }
  }
  return keys;
}

std::size_t Mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b9u + (seed << 6) + (seed >> 2));
}

// Only an invalid time makes a record unequal to itself; such a record equals no record at all,
// so it needs no place in the identity index.
bool CanEqualAnything(const CInfo& record) { return record.m_time == record.m_time; }

}  // namespace

// Equal records must hash alike: every null time equals every other whatever its day count,
// and 0.0 equals -0.0.
std::size_t CQsoList::IdentityHash::operator()(const CInfo* record) const {
  const CInfo& r = *record;
  const std::hash<std::string_view> text;
  std::size_t h = 0;
  for (const std::string* member :
       {&r.m_call, &r.m_prefix, &r.m_band, &r.m_continent, &r.m_mode, &r.m_rstRcvd, &r.m_rstSent,
        &r.m_exchRcvd, &r.m_exchSent, &r.m_spare1, &r.m_spare2}) {
    h = Mix(h, text(*member));
  }
  for (const int32_t area : r.m_area) h = Mix(h, static_cast<std::size_t>(area));
  h = Mix(h, static_cast<std::size_t>(r.m_freqKHz));
  h = Mix(h, static_cast<std::size_t>(r.m_zone));
  const bool null = r.m_time.GetStatus() == COleDateTime::null;
  return Mix(h, null || r.m_time.m_dt == 0.0 ? 0 : std::hash<double>{}(r.m_time.m_dt));
}

CQsoList::CQsoList(const CQsoList& other) {
  other.ForEach([this](const CInfo& record) { Add(record); });
}

CQsoList::CQsoList(CQsoList&& other) noexcept { Swap(other); }

CQsoList& CQsoList::operator=(CQsoList other) noexcept {
  Swap(other);
  return *this;
}

void CQsoList::Swap(CQsoList& other) noexcept {
  m_slots.swap(other.m_slots);
  std::swap(m_gaps, other.m_gaps);
  m_byCall.swap(other.m_byCall);
  m_counts.swap(other.m_counts);
  m_identity.swap(other.m_identity);
}

const CQsoList::Node& CQsoList::NodeAt(std::size_t index) const {
  if (m_gaps == 0) return *m_slots[index];
  std::size_t slot = 0;
  while (!m_slots[slot] || index-- != 0) ++slot;
  return *m_slots[slot];
}

void CQsoList::Add(const CInfo& record) { Append(std::make_unique<Node>(Node{record, 0})); }

bool CQsoList::AddIfAbsent(CInfo&& record) {
  if (Contains(record)) return false;
  Append(std::make_unique<Node>(Node{std::move(record), 0}));
  return true;
}

bool CQsoList::Contains(const CInfo& record) const {
  return CanEqualAnything(record) && m_identity.find(&record) != m_identity.end();
}

void CQsoList::RemoveAt(std::size_t index) { Remove(&NodeAt(index)); }

bool CQsoList::RemoveFirstMatch(std::string_view call, std::string_view mode,
                                std::string_view band) {
  const auto records = m_byCall.find(call);
  if (records == m_byCall.end()) return false;
  for (const Node* node : records->second) {
    if (node->record.m_band == band && node->record.m_mode == mode) {
      Remove(node);
      return true;
    }
  }
  return false;
}

void CQsoList::RemoveAll() { *this = CQsoList(); }

bool CQsoList::HasCallOnBand(std::string_view call, std::string_view band) const {
  return Counted(Key('c', call, band));
}

const std::string* CQsoList::LastExchangeOfCall(std::string_view call) const {
  const auto it = m_byCall.find(call);
  if (it == m_byCall.end() || it->second.empty()) return nullptr;
  return &it->second.back()->record.m_exchRcvd;
}

bool CQsoList::HasPrefixOnBand(std::string_view band, std::string_view prefix) const {
  return Counted(Key('p', band, prefix));
}

bool CQsoList::HasAreaOnBand(std::string_view band, int group, int32_t area) const {
  return Counted(AreaKey(band, group, area));
}

bool CQsoList::Counted(const std::string& key) const {
  const auto it = m_counts.find(key);
  return it != m_counts.end() && it->second != 0;
}

void CQsoList::Append(std::unique_ptr<Node> node) {
  node->slot = m_slots.size();
  m_slots.push_back(std::move(node));
  try {
    Index(m_slots.back().get());
  } catch (...) {
    m_slots.pop_back();
    throw;
  }
}

// Every entry is found or made before any is changed: when making one fails, what is left are
// entries of no records, which the queries read as absent.
void CQsoList::Index(const Node* node) {
  const CInfo& r = node->record;
  std::vector<const Node*>& calls = m_byCall[r.m_call];
  if (calls.size() == calls.capacity()) calls.reserve(calls.size() * 2 + 1);
  std::vector<std::size_t*> counts;
  for (std::string& key : CountKeys(r)) counts.push_back(&m_counts[std::move(key)]);
  if (CanEqualAnything(r)) m_identity.insert(&r);
  // Nothing below can fail.
  calls.push_back(node);
  for (std::size_t* count : counts) ++*count;
}

// The keys are made first: when making them fails, nothing has changed.
void CQsoList::Unindex(const Node* node) {
  const CInfo& r = node->record;
  const std::vector<std::string> keys = CountKeys(r);
  const auto calls = m_byCall.find(r.m_call);
  calls->second.erase(std::find(calls->second.begin(), calls->second.end(), node));
  if (calls->second.empty()) m_byCall.erase(calls);
  for (const std::string& key : keys) {
    const auto it = m_counts.find(key);
    if (--it->second == 0) m_counts.erase(it);
  }
  if (CanEqualAnything(r)) {
    auto it = m_identity.find(&r);  // the first of the equal records; this one is among them
    while (*it != &r) ++it;
    m_identity.erase(it);
  }
}

void CQsoList::Remove(const Node* node) {
  Unindex(node);
  m_slots[node->slot].reset();
  // Squeezing the gaps out once they are a quarter of the slots costs O(1) per removal.
  if (++m_gaps * 4 < m_slots.size()) return;
  std::erase(m_slots, nullptr);
  m_gaps = 0;
  for (std::size_t slot = 0; slot < m_slots.size(); ++slot) m_slots[slot]->slot = slot;
}
