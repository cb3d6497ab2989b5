// CQsoList: the QSO list, the records of the log in the order they were added, with the
// indexes that answer the engine's questions without scanning it.
//
// Every query gives exactly the answer of a scan of the records from index 0 (the first match,
// the last match, whether any record matches); the indexes only make it cheap. Texts compare
// byte for byte and case-sensitively; record identity is CInfo's operator==.
//
// Cost, with n records in the list and L the length of the texts involved (hash tables are
// expected cost):
//   Add, AddIfAbsent ........................ O(L) amortised
//   RemoveFirstMatch, RemoveAt .............. O(L + log n) amortised (the gaps removals leave
//                                             are compacted away once they are a quarter of
//                                             the slots); O(L) for the last record
//   GetAt ................................... O(1), or O(log n) while removals have left gaps
//   ForEach ................................. O(n)
//   the Has... queries, LastExchangeOfCall .. O(L)
//   RemoveAll, copy ......................... O(n)
// So feeding n records after RemoveAll costs O(n) in total, and a call check does not grow
// with the log. The indexes are flat hash tables (HashIndex) over one group object per call and
// per call and band, so that a lookup in a large log reads few, mostly cached, places.
//
// Not thread-safe by itself: the module-wide instance g_qsoList is changed only while holding
// the module lock. The const operations change nothing (no caches), so any number of readers
// may run together while nobody changes the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/cinfo.h"

class CQsoList {
 public:
  CQsoList();
  // A copy holds copies of the records in the same order, made as Add makes them.
  CQsoList(const CQsoList& other);
  CQsoList& operator=(const CQsoList& other);
  // The moved-from list is empty.
  CQsoList(CQsoList&& other) noexcept;
  CQsoList& operator=(CQsoList&& other) noexcept;
  ~CQsoList();

  std::size_t GetCount() const { return m_live; }
  // `index` must be below GetCount().
  const CInfo& GetAt(std::size_t index) const;
  // Calls `visit(const CInfo&)` for every record, in order. `visit` must not change the list.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (const Node* node : m_slots) {
      if (node != nullptr) visit(node->record);
    }
  }

  // Appends a copy (made as CInfo's copy constructor makes it), whether or not an equal record
  // is already there.
  void Add(const CInfo& record);
  // Appends `record` unless a record equal to it is in the list; true when it appended. Takes
  // over the texts of `record` either way.
  bool AddIfAbsent(CInfo&& record);

  // Adding in steps, for a caller with other work to do meanwhile (building the record, a
  // system call). In a large log each lookup of an add waits for memory; each step asks for
  // the memory the next one reads, without waiting for it:
  //   PrefetchSlotsFor(call, band)  as soon as the call and band are known;
  //   PrefetchFor(record)           once the record is complete, later;
  //   AddIfAbsent(std::move(record))  later still.
  // The steps read the indexes, so they need what a reader needs: nobody changing the list
  // meanwhile. Skipping them changes no answer.
  void PrefetchSlotsFor(std::string_view call, std::string_view band) const;
  void PrefetchFor(const CInfo& record) const;
  // True when a record equal to `record` is in the list.
  bool Contains(const CInfo& record) const;

  // Later records move down by one. `index` must be below GetCount().
  void RemoveAt(std::size_t index);
  // Removes the first record with this call, mode and band. True when there was one.
  bool RemoveFirstMatch(std::string_view call, std::string_view mode, std::string_view band);
  // Count 0, storage released.
  void RemoveAll();

  // The queries take the texts as views, or as the texts of a record (which compare and hash a
  // word at a time); the answers are the same.
  // True when a record has this call and this band.
  bool HasCallOnBand(std::string_view call, std::string_view band) const;
  bool HasCallOnBand(const CText& call, const CText& band) const;
  // The received exchange of the last record with this call, or null when no record has it.
  // Valid until the list next changes.
  const CText* LastExchangeOfCall(std::string_view call) const;
  const CText* LastExchangeOfCall(const CText& call) const;
  // True when a record on this band has this prefix.
  bool HasPrefixOnBand(std::string_view band, std::string_view prefix) const;
  bool HasPrefixOnBand(const CText& band, const CText& prefix) const;
  // True when a record on this band has `area` in the entry of `group`. `area` must not be
  // CInfo::kAreaNotSet.
  bool HasAreaOnBand(std::string_view band, int group, int32_t area) const;
  bool HasAreaOnBand(const CText& band, int group, int32_t area) const;

 private:
  struct CallGroup;
  struct CallBandGroup;
  struct ModeChain;
  struct Indexes;
  struct NodePool;
  // A node's number in the pool: where its storage and its links are.
  using NodeId = std::uint32_t;
  static constexpr NodeId kNoNode = 0xFFFFFFFFu;
  // The records that share one key, in list order, linked through their Links.
  struct Chain {
    NodeId head = kNoNode;
    NodeId tail = kNoNode;
  };
  // A record's places in the chains of its call and of its call, band and mode. Kept apart
  // from the records, in one array: appending a record writes the links of the last record of
  // its chains, and in a large log those are found in a few megabytes of links rather than
  // spread over the records.
  struct Links {
    NodeId callPrev = kNoNode;
    NodeId callNext = kNoNode;
    NodeId matchPrev = kNoNode;
    NodeId matchNext = kNoNode;
  };
  // One record and where it is. Four cache lines: what the indexes know of it (its hashes, its
  // groups) they find again from the record when it is removed, which is rare.
  struct alignas(64) Node {
    Node(CInfo&& source, std::size_t ownSlot, NodeId ownId)
        : record(std::move(source)), slot(static_cast<std::uint32_t>(ownSlot)), id(ownId) {}
    CInfo record;
    std::uint32_t slot : 31;  // its place in m_slots
    // Whether the records of its call, band and mode are in the identity index (see
    // ModeChain); the same for all of them.
    std::uint32_t chainIndexed : 1 = 0;
    NodeId id;
  };
  static constexpr std::size_t kMaxSlots = std::size_t{1} << 31;

  void Swap(CQsoList& other) noexcept;
  template <typename Text>
  bool HasCallOnBandOf(const Text& call, const Text& band) const;
  template <typename Text>
  const CText* LastExchangeOfCallOf(const Text& call) const;
  template <typename Text>
  bool HasPrefixOnBandOf(const Text& band, const Text& prefix) const;
  template <typename Text>
  bool HasAreaOnBandOf(const Text& band, int group, int32_t area) const;
  // Where a record goes in the indexes: its groups, null where it makes a new one.
  struct Place {
    std::size_t callHash = 0;
    std::size_t callBandHash = 0;
    CallGroup* call = nullptr;
    CallBandGroup* callBand = nullptr;
    ModeChain* chain = nullptr;
  };
  Place FindPlace(const CInfo& record) const;
  // What the chain of a record's call, band and mode tells: an equal record in it (when asked
  // for), and whether it is indexed or else how long it is.
  struct ChainScan {
    const Node* equal = nullptr;
    bool indexed = false;
    std::size_t length = 0;
  };
  ChainScan ScanChain(const CInfo& record, const ModeChain* chain, bool findEqual) const;
  Indexes& GetIndexes();
  // A new record's node, last in the list but in no index yet.
  Node* MakeNode(CInfo&& record);
  void LinkNode(Node* node, const Place& place, const ChainScan& scan);
  void IndexChain(const ModeChain& chain);
  void Remove(Node* node);
  std::size_t SlotOfIndex(std::size_t index) const;
  void PushLiveSlot();
  void ClearSlot(std::size_t slot);
  void Compact();
  void DestroyNode(Node* node);

  // The records in list order; a removed record leaves an empty slot until the next
  // compaction. m_tree is a Fenwick tree over the slots (1 for a record, 0 for a gap) that
  // turns an index into a slot while gaps exist.
  std::vector<Node*> m_slots;
  std::vector<std::size_t> m_tree;
  std::size_t m_live = 0;
  // Made with the first record; null while the list has never held one.
  std::unique_ptr<Indexes> m_indexes;
  // The storage of the nodes, in blocks, and their Links, in one array: appending a record
  // costs no allocation of its own, and a pass over the list walks memory in order. The
  // storage of removed records is reused by later ones and returned only with the list
  // (RemoveAll, destruction).
  std::unique_ptr<NodePool> m_pool;
};
