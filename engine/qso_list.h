// CQsoList: the QSO list, the records of the log in the order they were added, with the
// indexes that answer the engine's questions without scanning it.
//
// Every query answers as a scan of the records from index 0 would (the first match, the last
// match, whether any matches). Texts compare byte for byte; identity is CInfo's operator==.
//
// Each record lives in a node of its own, which the indexes point at, and the list is a vector
// of the nodes in order; a removal leaves a gap (the node knows its slot), and the gaps are
// squeezed out once they are a quarter of the slots. Expected cost, n records, k of one call:
// adding, Contains, the queries O(1); removing O(k) amortised; GetAt O(1), O(n) while gaps are
// left; ForEach, RemoveAll, copy O(n). So feeding n records after RemoveAll costs O(n).
//
// Not thread-safe by itself: the module-wide instance g_qsoList is changed only while holding
// the module lock. The const operations change nothing, so any number of readers may run
// together while nobody changes the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/cinfo.h"

class CQsoList {
 public:
  CQsoList() = default;
  // A copy holds copies of the records in the same order, made as Add makes them.
  CQsoList(const CQsoList& other);
  // The moved-from list is empty.
  CQsoList(CQsoList&& other) noexcept;
  // Copies or takes over `other`, as the constructors do.
  CQsoList& operator=(CQsoList other) noexcept;

  std::size_t GetCount() const { return m_slots.size() - m_gaps; }
  // `index` must be below GetCount().
  const CInfo& GetAt(std::size_t index) const { return NodeAt(index).record; }
  // Calls `visit(const CInfo&)` for every record, in order. `visit` must not change the list.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (const std::unique_ptr<Node>& node : m_slots)
      if (node) visit(node->record);
  }

  // Appends a copy (made as CInfo's copy constructor makes it), whether or not an equal record
  // is already there.
  void Add(const CInfo& record);
  // Appends `record` unless a record equal to it is in the list; true when it appended. Takes
  // over the texts of `record` only when it appends.
  bool AddIfAbsent(CInfo&& record);
  // True when a record equal to `record` is in the list.
  bool Contains(const CInfo& record) const;

  // Later records move down by one. `index` must be below GetCount().
  void RemoveAt(std::size_t index);
  // Removes the first record with this call, mode and band. True when there was one.
  bool RemoveFirstMatch(std::string_view call, std::string_view mode, std::string_view band);
  // Count 0, storage released.
  void RemoveAll();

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
  struct Node {
    CInfo record;
    std::size_t slot;  // its place in m_slots
  };
  // Hashes a std::string key and a std::string_view alike, so lookups need no copy.
  struct TextHash : std::hash<std::string_view> {
    using is_transparent = void;
  };
  template <typename Value>
  using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;
  // Record identity, for the records that can be equal to a record (see CanEqualAnything).
  struct IdentityHash {
    std::size_t operator()(const CInfo* record) const;
  };
  struct SameRecord {
    bool operator()(const CInfo* a, const CInfo* b) const { return *a == *b; }
  };

  void Swap(CQsoList& other) noexcept;
  const Node& NodeAt(std::size_t index) const;
  // Puts `node` last in the list and into the indexes; on failure the list is as it was.
  void Append(std::unique_ptr<Node> node);
  void Index(const Node* node);
  void Unindex(const Node* node);
  void Remove(const Node* node);
  bool Counted(const std::string& key) const;

  std::vector<std::unique_ptr<Node>> m_slots;  // in list order; null where a record was removed
  std::size_t m_gaps = 0;
  // The records of each call, in list order.
  TextMap<std::vector<const Node*>> m_byCall;
  // How many records have each call on each band, each prefix on each band and each set
  // entry of m_area on each band (keys made in qso_list.cpp).
  TextMap<std::size_t> m_counts;
  std::unordered_multiset<const CInfo*, IdentityHash, SameRecord> m_identity;
};
