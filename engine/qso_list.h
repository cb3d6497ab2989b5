// CQsoList: the QSO list, the records of the log in the order they were added, with indexes
// that answer as a scan from index 0 would (the first match, the last match, whether any
// matches). Texts compare byte for byte; identity is CInfo's operator==.
//
// The records sit in vectors of a fixed capacity: a record stays where it was put, the list
// grows without moving what it holds, and the index entries, allocated one by one, lie close
// together instead of between the records. A removal leaves a gap, squeezed out (the indexes
// made anew) once the gaps are a quarter of the slots. Per call one map entry holds its bands,
// a bit for each of its records' hashes and its last slot; each slot its band, its record's
// hash and the call's slot before it. So a question about a call reads one entry and walks the
// call's slots only on a band it was worked on, and adding a record walks them only when an
// equal record may be there.
// Expected cost, k records of the call: queries O(1); adding O(1), O(k) when an equal record
// may be there; removing O(k) amortised; GetAt O(1) (O(n) with gaps); ForEach, copy O(n).
//
// Not thread-safe: the module-wide g_qsoList is changed only under the module lock. The const
// operations change nothing, so readers may run together while nobody changes the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/cinfo.h"

class CQsoList {
 public:
  CQsoList() = default;
  // A copy holds copies of the records in the same order, made as Add makes them.
  CQsoList(const CQsoList& other);
  // The moved-from list is empty.
  CQsoList(CQsoList&& other) noexcept { Swap(other); }
  // Copies or takes over `other`, as the constructors do.
  CQsoList& operator=(CQsoList other) noexcept;

  std::size_t GetCount() const { return m_slots.size() - m_gaps; }
  // `index` must be below GetCount().
  const CInfo& GetAt(std::size_t index) const { return Record(SlotOf(index)); }
  // Calls `visit(const CInfo&)` for every record, in order. `visit` must not change the list.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot) {
      if (m_slots[slot].live) visit(Record(slot));
    }
  }

  // Appends a copy, whether or not an equal record is already there.
  void Add(const CInfo& record) { Append(CInfo(record), false); }
  // Appends `record` unless a record equal to it is in the list; true when it appended. Takes
  // over the texts of `record` only when it appends.
  bool AddIfAbsent(CInfo&& record) { return Append(std::move(record), true); }
  // True when a record equal to `record` is in the list.
  bool Contains(const CInfo& record) const;

  // Later records move down by one. `index` must be below GetCount().
  void RemoveAt(std::size_t index) { Remove(SlotOf(index)); }
  // Removes the first record with this call, mode and band. True when there was one.
  bool RemoveFirstMatch(std::string_view call, std::string_view mode, std::string_view band);
  // Count 0, storage released.
  void RemoveAll() { *this = CQsoList(); }

  // True when a record has this call and this band.
  bool HasCallOnBand(std::string_view call, std::string_view band) const;
  // The received exchange of the last record with this call, or null when no record has it.
  // Valid until the list next changes.
  const std::string* LastExchangeOfCall(std::string_view call) const;
  // True when a record on this band has this prefix.
  bool HasPrefixOnBand(std::string_view band, std::string_view prefix) const;
  // True when a record on this band has `area` in the entry of `group`. `area` must not be
  // CInfo::kAreaNotSet.
  bool HasAreaOnBand(std::string_view band, int group, int32_t area) const;

 private:
  using Id = std::uint32_t;
  static constexpr Id kNone = 0xFFFFFFFFu;
  struct Slot {
    std::size_t hash = 0;  // of the record, equal for equal records
    Id band = kNone;
    Id previousOfCall = kNone;
    bool live = true;
  };
  struct Call {
    Id last = kNone;           // its last slot
    std::uint64_t bands = 0;   // bit min(band, 63) of each band it was worked on
    std::uint64_t hashes = 0;  // bit hash % 64 of each of its records' hashes
  };
  // Looked up with a std::string made of the text asked for: std::hash<std::string> lets the
  // table keep each key's hash and compare keys only where the hashes match.
  template <typename Value>
  using TextMap = std::unordered_map<std::string, Value>;

  void Swap(CQsoList& other) noexcept;
  std::size_t SlotOf(std::size_t index) const;
  // The earliest slot of `call` on `band` for which `match(slot)` holds, or kNone.
  template <typename Match>
  Id Find(std::string_view call, std::string_view band, Match&& match) const;
  // Appends `record`, or with `unlessThere` only when no equal record is in the list; true
  // when it appended. On failure the list is as it was.
  bool Append(CInfo&& record, bool unlessThere);
  void Remove(std::size_t slot);

  const CInfo& Record(std::size_t slot) const { return m_records[slot / kChunk][slot % kChunk]; }

  // The records in list order, gaps included, kChunk to a vector that never grows beyond it.
  static constexpr std::size_t kChunk = 1024;
  std::vector<std::vector<CInfo>> m_records;
  std::vector<Slot> m_slots;  // one per record
  std::size_t m_gaps = 0;
  TextMap<Call> m_calls;
  TextMap<Id> m_bands;
  // Per band number: the records of each prefix and each call area (group << 32 | area).
  std::vector<TextMap<std::uint32_t>> m_prefixCounts;
  std::vector<std::unordered_map<std::uint64_t, std::uint32_t>> m_areaCounts;
};
