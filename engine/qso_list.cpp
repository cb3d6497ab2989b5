#include "engine/qso_list.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>

#include "engine/hash_index.h"
#include "platform/prefetch.h"

namespace {

std::size_t Mix(std::size_t seed, std::size_t value) {
  return seed ^
         (value + static_cast<std::size_t>(0x9e3779b97f4a7c15ULL) + (seed << 6) + (seed >> 2));
}

std::size_t TextHash(std::string_view text) { return CText::HashOf(text); }
std::size_t TextHash(const CText& text) { return text.Hash(); }

// Equal times must hash alike: every null time is equal to every other whatever its day
// count, and 0.0 equals -0.0.
std::size_t TimeHash(const COleDateTime& time) {
  if (time.GetStatus() == COleDateTime::null) return 0x6e756c6cu;
  const double days = time.m_dt == 0.0 ? 0.0 : time.m_dt;
  std::uint64_t bits;
  std::memcpy(&bits, &days, sizeof bits);
  return static_cast<std::size_t>((bits ^ bits >> 29) * 0xBF58476D1CE4E5B9ull);
}

// Every member the identity test compares, so that only equal records share a hash.
std::size_t IdentityHash(const CInfo& r) {
  std::size_t h = Mix(TextHash(r.m_call), TextHash(r.m_band));
  for (const CText* member : {&r.m_prefix, &r.m_continent, &r.m_mode, &r.m_rstRcvd, &r.m_rstSent,
                              &r.m_exchRcvd, &r.m_exchSent, &r.m_spare1, &r.m_spare2}) {
    h = Mix(h, TextHash(*member));
  }
  for (const int32_t area : r.m_area) h = Mix(h, static_cast<std::size_t>(area));
  h = Mix(h, static_cast<std::size_t>(r.m_freqKHz));
  h = Mix(h, static_cast<std::size_t>(r.m_zone));
  return Mix(h, TimeHash(r.m_time));
}

// The identity test is a partial equivalence: texts and numbers are always equal to
// themselves, and only the time can make a record unequal to itself (an invalid time). Such a
// record equals no record at all, so it needs no place in the identity index.
bool CanEqualAnything(const CInfo& record) { return record.m_time == record.m_time; }

// A chain of one call, band and mode longer than this is indexed (see ModeChain).
constexpr std::size_t kScannedChainLength = 4;

std::size_t LowestBit(std::size_t i) { return i & (0 - i); }

// How many records of a band have one prefix, or one area in one group.
struct Tally {
  CText band;
  CText prefix;
  int group = 0;
  int32_t area = 0;
  std::size_t count = 0;
};

// The lookups take their texts as a CText (a record's, compared and hashed a word at a time)
// or as a view (the host's), whichever the caller has: `Text` is either.
template <typename Text>
std::size_t PrefixHash(const Text& band, const Text& prefix) {
  return Mix(TextHash(band), TextHash(prefix));
}

template <typename Text>
std::size_t AreaHash(const Text& band, int group, int32_t area) {
  return Mix(Mix(TextHash(band), static_cast<std::size_t>(group)), static_cast<std::size_t>(area));
}

template <typename Text>
Tally* FindPrefix(const HashIndex<Tally>& index, const Text& band, const Text& prefix) {
  return index.Find(PrefixHash(band, prefix),
                    [&](const Tally& t) { return t.band == band && t.prefix == prefix; });
}

template <typename Text>
Tally* FindArea(const HashIndex<Tally>& index, const Text& band, int group, int32_t area) {
  return index.Find(AreaHash(band, group, area), [&](const Tally& t) {
    return t.band == band && t.group == group && t.area == area;
  });
}

void CountDown(HashIndex<Tally>& index, std::size_t hash, Tally* tally) {
  if (--tally->count != 0) return;
  index.Erase(hash, tally);
  delete tally;
}

// Chains are doubly linked through the member pair (prev, next) of the links.
template <typename Links, typename Chain, typename Id>
void LinkAtEnd(Chain& chain, Id id, std::vector<Links>& links, Id Links::*prev, Id Links::*next,
               Id none) {
  links[id].*prev = chain.tail;
  links[id].*next = none;
  if (chain.tail != none) {
    links[chain.tail].*next = id;
  } else {
    chain.head = id;
  }
  chain.tail = id;
}

// Leaves the links of `id` itself as they were.
template <typename Links, typename Chain, typename Id>
void Unlink(Chain& chain, Id id, std::vector<Links>& links, Id Links::*prev, Id Links::*next,
            Id none) {
  const Id before = links[id].*prev;
  const Id after = links[id].*next;
  if (before != none) {
    links[before].*next = after;
  } else {
    chain.head = after;
  }
  if (after != none) {
    links[after].*prev = before;
  } else {
    chain.tail = before;
  }
}

// Storage for objects of one type, in blocks aligned for it, with a free list: making an
// object costs no allocation of its own (an over-aligned one from the general allocator costs
// a slow search for an aligned place).
template <typename T>
class ObjectPool {
 public:
  ObjectPool() = default;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;
  // Objects still made are not destroyed: their owner destroys them first.
  ~ObjectPool() {
    for (void* block : m_blocks) ::operator delete(block, std::align_val_t(alignof(T)));
  }

  template <typename... Args>
  T* Make(Args&&... args) {
    void* storage = Take();
    try {
      return ::new (storage) T{std::forward<Args>(args)...};
    } catch (...) {
      Give(storage);
      throw;
    }
  }
  void Destroy(T* object) {
    object->~T();
    Give(object);
  }

 private:
  static constexpr std::size_t kBlockObjects = 256;
  static_assert(sizeof(T) >= sizeof(void*));

  void* Take() {
    if (m_free != nullptr) {
      void* storage = m_free;
      m_free = *std::launder(static_cast<void**>(storage));
      return storage;
    }
    if (m_used == kBlockObjects) {
      if (m_blocks.size() == m_blocks.capacity()) m_blocks.reserve(m_blocks.size() * 2 + 1);
      m_blocks.push_back(::operator new(kBlockObjects * sizeof(T), std::align_val_t(alignof(T))));
      m_used = 0;
    }
    return static_cast<std::byte*>(m_blocks.back()) + sizeof(T) * m_used++;
  }
  void Give(void* storage) { m_free = ::new (storage) void*(m_free); }

  std::vector<void*> m_blocks;
  std::size_t m_used = kBlockObjects;  // objects handed out of the last block
  void* m_free = nullptr;
};

}  // namespace

// All records of one call. The last one's exchange is kept here as well, so that the call
// check, which asks for it on every keystroke, does not have to reach the record. One cache
// line: what adding a record to it reads and writes arrives with one wait for memory.
struct alignas(64) CQsoList::CallGroup {
  CText call;
  Chain records;
  CText lastExchange;
};

// The records of one call, band and mode: the only records one of them can be equal to. A
// short chain is scanned for an equal record; once a chain has grown longer than
// kScannedChainLength, its records go into the identity index as well, until it is empty again.
// Most records start a chain or join a short one, so most adds cost no hashing of the whole
// record and no lookup in a large index.
struct CQsoList::ModeChain {
  CText mode;
  Chain matches;
};

// All records of one call on one band, and among them the chain of each mode.
struct alignas(64) CQsoList::CallBandGroup {
  using ModeChain = CQsoList::ModeChain;
  // One cache line: the key and the chain of the first mode. Records that reach the list
  // through AddData0 all have one mode, and only further modes' chains need storage of their
  // own. While the first mode's chain is empty there are no others.
  CText call;
  CText band;
  ModeChain firstMode;
  std::unique_ptr<std::vector<ModeChain>> otherModes;  // null until a second mode comes

  bool IsEmpty() const { return firstMode.matches.head == kNoNode; }

  ModeChain* FindMode(std::string_view mode) {
    if (firstMode.matches.head != kNoNode && firstMode.mode == mode) return &firstMode;
    if (otherModes) {
      for (ModeChain& chain : *otherModes) {
        if (chain.mode == mode) return &chain;
      }
    }
    return nullptr;
  }
  ModeChain* AddMode(const CText& mode) {
    if (firstMode.matches.head == kNoNode) {
      firstMode.mode = mode;
      return &firstMode;
    }
    if (!otherModes) otherModes = std::make_unique<std::vector<ModeChain>>();
    return &otherModes->emplace_back(ModeChain{mode, {}});
  }
  // `chain` has no records left.
  void DropMode(ModeChain* chain) {
    if (!otherModes || otherModes->empty()) return;  // the first mode's chain, and no others
    if (chain == &firstMode) {
      firstMode = std::move(otherModes->back());
    } else {
      std::swap(*chain, otherModes->back());
    }
    otherModes->pop_back();
  }
};

// The groups and tallies are owned here, made for the first record of their key and deleted
// with the last.
struct CQsoList::Indexes {
  Indexes() = default;
  Indexes(const Indexes&) = delete;
  Indexes& operator=(const Indexes&) = delete;
  ~Indexes() {
    calls.ForEach([this](CallGroup* group) { callGroups.Destroy(group); });
    callBands.ForEach([this](CallBandGroup* group) { callBandGroups.Destroy(group); });
    bandPrefixes.ForEach([](Tally* tally) { delete tally; });
    bandAreas.ForEach([](Tally* tally) { delete tally; });
  }

  template <typename Text>
  CallGroup* FindCall(std::size_t hash, const Text& call) const {
    return calls.Find(hash, [&](const CallGroup& g) { return g.call == call; });
  }
  template <typename Text>
  CallBandGroup* FindCallBand(std::size_t hash, const Text& call, const Text& band) const {
    return callBands.Find(hash,
                          [&](const CallBandGroup& g) { return g.call == call && g.band == band; });
  }

  // The groups live here; the pools go after the indexes that point into them.
  ObjectPool<CallGroup> callGroups;
  ObjectPool<CallBandGroup> callBandGroups;
  HashIndex<Node> identity;  // by IdentityHash, records that can equal a record
  HashIndex<CallGroup> calls;
  HashIndex<CallBandGroup> callBands;
  HashIndex<Tally> bandPrefixes;
  HashIndex<Tally> bandAreas;  // every set entry of m_area
};

// Blocks of storage for nodes, handed out in order, and the links of every node ever handed
// out. A node's id tells both: block id / kBlockNodes, place id % kBlockNodes, links[id]. The
// storage of a destroyed node goes on a free list and is handed out again first, with its id.
struct CQsoList::NodePool {
  static constexpr std::size_t kBlockNodes = 512;
  struct FreeBlock {
    void operator()(std::byte* block) const {
      ::operator delete(block, std::align_val_t(alignof(Node)));
    }
  };

  NodeId Allocate() {
    if (free != kNoNode) {
      const NodeId id = free;
      free = *std::launder(static_cast<NodeId*>(Storage(id)));
      return id;
    }
    if (links.size() >= kNoNode) throw std::length_error("QSO list: too many records");
    if (used == kBlockNodes) {
      // Not initialised: the pages are touched only as nodes are made in them.
      if (blocks.size() == blocks.capacity()) blocks.reserve(blocks.size() * 2 + 1);
      blocks.emplace_back(static_cast<std::byte*>(
          ::operator new(kBlockNodes * sizeof(Node), std::align_val_t(alignof(Node)))));
      used = 0;
    }
    links.emplace_back();
    ++used;
    return static_cast<NodeId>(links.size() - 1);
  }
  // The node `id` has been destroyed.
  void Release(NodeId id) {
    ::new (Storage(id)) NodeId(free);
    free = id;
  }
  void* Storage(NodeId id) const {
    return blocks[id / kBlockNodes].get() + sizeof(Node) * (id % kBlockNodes);
  }
  Node* At(NodeId id) const { return std::launder(static_cast<Node*>(Storage(id))); }

  std::vector<std::unique_ptr<std::byte, FreeBlock>> blocks;
  std::size_t used = kBlockNodes;  // nodes handed out of the last block
  NodeId free = kNoNode;
  std::vector<Links> links;
};

CQsoList::CQsoList() = default;

CQsoList::~CQsoList() {
  for (Node* node : m_slots) {
    if (node != nullptr) node->~Node();
  }
}

void CQsoList::DestroyNode(Node* node) {
  const NodeId id = node->id;
  node->~Node();
  m_pool->Release(id);
}

CQsoList::CQsoList(const CQsoList& other) : CQsoList() {
  other.ForEach([this](const CInfo& record) { Add(record); });
}

CQsoList& CQsoList::operator=(const CQsoList& other) {
  if (this != &other) {
    CQsoList copy(other);
    Swap(copy);
  }
  return *this;
}

CQsoList::CQsoList(CQsoList&& other) noexcept { Swap(other); }

CQsoList& CQsoList::operator=(CQsoList&& other) noexcept {
  if (this != &other) {
    CQsoList taken(std::move(other));
    Swap(taken);
  }
  return *this;
}

void CQsoList::Swap(CQsoList& other) noexcept {
  m_slots.swap(other.m_slots);
  m_tree.swap(other.m_tree);
  std::swap(m_live, other.m_live);
  m_indexes.swap(other.m_indexes);
  m_pool.swap(other.m_pool);
}

CQsoList::Indexes& CQsoList::GetIndexes() {
  if (!m_indexes) m_indexes = std::make_unique<Indexes>();
  return *m_indexes;
}

const CInfo& CQsoList::GetAt(std::size_t index) const {
  return m_slots[SlotOfIndex(index)]->record;
}

void CQsoList::Add(const CInfo& record) {
  CInfo copy(record);
  const Place place = FindPlace(copy);
  Node* node = MakeNode(std::move(copy));
  LinkNode(node, place, ScanChain(node->record, place.chain, false));
}

void CQsoList::PrefetchSlotsFor(std::string_view call, std::string_view band) const {
  if (!m_indexes) return;
  const std::size_t callHash = TextHash(call);
  m_indexes->calls.Prefetch(callHash);
  m_indexes->callBands.Prefetch(Mix(callHash, TextHash(band)));
}

void CQsoList::PrefetchFor(const CInfo& record) const {
  if (!m_indexes) return;
  // The slots have had time to arrive since PrefetchSlotsFor; the groups they point at are
  // asked for now.
  const std::size_t callHash = TextHash(record.m_call);
  m_indexes->calls.PrefetchValues(callHash);
  m_indexes->callBands.PrefetchValues(Mix(callHash, TextHash(record.m_band)));
}

bool CQsoList::AddIfAbsent(CInfo&& record) {
  const Place place = FindPlace(record);
  // The records of the chain, which FindPlace has asked for, arrive while the node is made.
  Node* node = MakeNode(std::move(record));
  const ChainScan scan = ScanChain(node->record, place.chain, true);
  if (scan.equal != nullptr) {
    ClearSlot(node->slot);  // the last slot: it goes without a trace
    return false;
  }
  LinkNode(node, place, scan);
  return true;
}

bool CQsoList::Contains(const CInfo& record) const {
  return ScanChain(record, FindPlace(record).chain, true).equal != nullptr;
}

void CQsoList::RemoveAt(std::size_t index) { Remove(m_slots[SlotOfIndex(index)]); }

bool CQsoList::RemoveFirstMatch(std::string_view call, std::string_view mode,
                                std::string_view band) {
  if (!m_indexes) return false;
  const std::size_t hash = Mix(TextHash(call), TextHash(band));
  CallBandGroup* group = m_indexes->FindCallBand(hash, call, band);
  if (group == nullptr) return false;
  CallBandGroup::ModeChain* chain = group->FindMode(mode);
  if (chain == nullptr) return false;
  Remove(m_pool->At(chain->matches.head));
  return true;
}

void CQsoList::RemoveAll() {
  CQsoList empty;
  Swap(empty);
}

template <typename Text>
bool CQsoList::HasCallOnBandOf(const Text& call, const Text& band) const {
  if (!m_indexes) return false;
  return m_indexes->FindCallBand(Mix(TextHash(call), TextHash(band)), call, band) != nullptr;
}

template <typename Text>
const CText* CQsoList::LastExchangeOfCallOf(const Text& call) const {
  if (!m_indexes) return nullptr;
  const CallGroup* group = m_indexes->FindCall(TextHash(call), call);
  return group == nullptr ? nullptr : &group->lastExchange;
}

template <typename Text>
bool CQsoList::HasPrefixOnBandOf(const Text& band, const Text& prefix) const {
  return m_indexes && FindPrefix(m_indexes->bandPrefixes, band, prefix) != nullptr;
}

template <typename Text>
bool CQsoList::HasAreaOnBandOf(const Text& band, int group, int32_t area) const {
  return m_indexes && FindArea(m_indexes->bandAreas, band, group, area) != nullptr;
}

bool CQsoList::HasCallOnBand(std::string_view call, std::string_view band) const {
  return HasCallOnBandOf(call, band);
}
bool CQsoList::HasCallOnBand(const CText& call, const CText& band) const {
  return HasCallOnBandOf(call, band);
}
const CText* CQsoList::LastExchangeOfCall(std::string_view call) const {
  return LastExchangeOfCallOf(call);
}
const CText* CQsoList::LastExchangeOfCall(const CText& call) const {
  return LastExchangeOfCallOf(call);
}
bool CQsoList::HasPrefixOnBand(std::string_view band, std::string_view prefix) const {
  return HasPrefixOnBandOf(band, prefix);
}
bool CQsoList::HasPrefixOnBand(const CText& band, const CText& prefix) const {
  return HasPrefixOnBandOf(band, prefix);
}
bool CQsoList::HasAreaOnBand(std::string_view band, int group, int32_t area) const {
  return HasAreaOnBandOf(band, group, area);
}
bool CQsoList::HasAreaOnBand(const CText& band, int group, int32_t area) const {
  return HasAreaOnBandOf(band, group, area);
}

CQsoList::Place CQsoList::FindPlace(const CInfo& r) const {
  Place place;
  place.callHash = TextHash(r.m_call);
  place.callBandHash = Mix(place.callHash, TextHash(r.m_band));
  if (!m_indexes) return place;
  place.call = m_indexes->FindCall(place.callHash, r.m_call);
  place.callBand = m_indexes->FindCallBand(place.callBandHash, r.m_call, r.m_band);
  if (place.callBand != nullptr) place.chain = place.callBand->FindMode(r.m_mode);
  // The links of the last record of each chain, which the new record's links join: in a large
  // log each may be a wait for memory, and two at once cost about one.
  const std::vector<Links>& links = m_pool->links;
  if (place.call != nullptr) Prefetch(&links[place.call->records.tail]);
  if (place.chain != nullptr) {
    Prefetch(&links[place.chain->matches.tail]);
    // The first record of the chain, which the new one is compared with.
    const auto* head = static_cast<const std::byte*>(m_pool->Storage(place.chain->matches.head));
    for (std::size_t line = 0; line < sizeof(Node); line += 64) Prefetch(head + line);
  }
  return place;
}

CQsoList::Node* CQsoList::MakeNode(CInfo&& record) {
  if (!m_pool) m_pool = std::make_unique<NodePool>();
  // Storage and slot first: once the node is made, nothing holds it that could fail.
  if (m_slots.size() >= kMaxSlots) throw std::length_error("QSO list: too many records");
  const NodeId id = m_pool->Allocate();
  try {
    m_slots.push_back(nullptr);
  } catch (...) {
    m_pool->Release(id);
    throw;
  }
  Node* node = ::new (m_pool->Storage(id)) Node(std::move(record), m_slots.size() - 1, id);
  m_slots.back() = node;
  PushLiveSlot();
  ++m_live;
  return node;
}

void CQsoList::LinkNode(Node* node, const Place& place, const ChainScan& scan) {
  Indexes& indexes = GetIndexes();
  const NodeId id = node->id;
  const CInfo& r = node->record;

  CallGroup* call = place.call;
  if (call == nullptr) {
    call = indexes.callGroups.Make(r.m_call, Chain{}, CText{});
    indexes.calls.Insert(place.callHash, call);
  }
  CallBandGroup* callBand = place.callBand;
  if (callBand == nullptr) {
    callBand = indexes.callBandGroups.Make(r.m_call, r.m_band, ModeChain{},
                                           std::unique_ptr<std::vector<ModeChain>>());
    indexes.callBands.Insert(place.callBandHash, callBand);
  }
  CallBandGroup::ModeChain* chain = place.chain;
  if (chain == nullptr) chain = callBand->AddMode(r.m_mode);

  LinkAtEnd(call->records, id, m_pool->links, &Links::callPrev, &Links::callNext, kNoNode);
  call->lastExchange = r.m_exchRcvd;
  LinkAtEnd(chain->matches, id, m_pool->links, &Links::matchPrev, &Links::matchNext, kNoNode);
  if (scan.indexed) {
    node->chainIndexed = 1;
    if (CanEqualAnything(r)) indexes.identity.Insert(IdentityHash(r), node);
  } else if (scan.length + 1 > kScannedChainLength) {
    IndexChain(*chain);
  }

  Tally* prefix = FindPrefix(indexes.bandPrefixes, r.m_band, r.m_prefix);
  if (prefix == nullptr) {
    prefix = new Tally{r.m_band, r.m_prefix, 0, 0, 0};
    indexes.bandPrefixes.Insert(PrefixHash(r.m_band, r.m_prefix), prefix);
  }
  ++prefix->count;
  for (int group = 0; group < kCountryGroups; ++group) {
    const int32_t area = r.m_area[group];
    if (area == CInfo::kAreaNotSet) continue;
    Tally* tally = FindArea(indexes.bandAreas, r.m_band, group, area);
    if (tally == nullptr) {
      tally = new Tally{r.m_band, {}, group, area, 0};
      indexes.bandAreas.Insert(AreaHash(r.m_band, group, area), tally);
    }
    ++tally->count;
  }
}

void CQsoList::Remove(Node* node) {
  Indexes& indexes = *m_indexes;
  const CInfo& r = node->record;
  if (node->chainIndexed && CanEqualAnything(r)) indexes.identity.Erase(IdentityHash(r), node);

  std::vector<Links>& links = m_pool->links;
  const std::size_t callHash = TextHash(r.m_call);
  CallGroup* call = indexes.FindCall(callHash, r.m_call);
  Unlink(call->records, node->id, links, &Links::callPrev, &Links::callNext, kNoNode);
  if (call->records.head == kNoNode) {
    indexes.calls.Erase(callHash, call);
    indexes.callGroups.Destroy(call);
  } else if (links[node->id].callNext == kNoNode) {
    call->lastExchange = m_pool->At(call->records.tail)->record.m_exchRcvd;
  }

  const std::size_t callBandHash = Mix(callHash, TextHash(r.m_band));
  CallBandGroup* callBand = indexes.FindCallBand(callBandHash, r.m_call, r.m_band);
  CallBandGroup::ModeChain* chain = callBand->FindMode(r.m_mode);
  Unlink(chain->matches, node->id, links, &Links::matchPrev, &Links::matchNext, kNoNode);
  if (chain->matches.head == kNoNode) callBand->DropMode(chain);
  if (callBand->IsEmpty()) {
    indexes.callBands.Erase(callBandHash, callBand);
    indexes.callBandGroups.Destroy(callBand);
  }

  CountDown(indexes.bandPrefixes, PrefixHash(r.m_band, r.m_prefix),
            FindPrefix(indexes.bandPrefixes, r.m_band, r.m_prefix));
  for (int group = 0; group < kCountryGroups; ++group) {
    const int32_t area = r.m_area[group];
    if (area == CInfo::kAreaNotSet) continue;
    CountDown(indexes.bandAreas, AreaHash(r.m_band, group, area),
              FindArea(indexes.bandAreas, r.m_band, group, area));
  }
  ClearSlot(node->slot);
}

CQsoList::ChainScan CQsoList::ScanChain(const CInfo& record, const ModeChain* chain,
                                        bool findEqual) const {
  ChainScan scan;
  if (chain == nullptr) return scan;
  const bool canEqual = findEqual && CanEqualAnything(record);
  if (m_pool->At(chain->matches.head)->chainIndexed) {
    scan.indexed = true;
    if (canEqual) {
      scan.equal = m_indexes->identity.Find(
          IdentityHash(record), [&](const Node& node) { return node.record == record; });
    }
    return scan;
  }
  for (NodeId id = chain->matches.head; id != kNoNode; id = m_pool->links[id].matchNext) {
    ++scan.length;
    if (canEqual && scan.equal == nullptr && m_pool->At(id)->record == record) {
      scan.equal = m_pool->At(id);
    }
  }
  return scan;
}

void CQsoList::IndexChain(const ModeChain& chain) {
  for (NodeId id = chain.matches.head; id != kNoNode; id = m_pool->links[id].matchNext) {
    Node* node = m_pool->At(id);
    node->chainIndexed = 1;
    if (CanEqualAnything(node->record)) {
      m_indexes->identity.Insert(IdentityHash(node->record), node);
    }
  }
}

// m_tree is 1-based: m_tree[i] holds the number of records in the slots (i - LowestBit(i), i],
// slot s being position s + 1. m_tree[0] is unused.
std::size_t CQsoList::SlotOfIndex(std::size_t index) const {
  if (m_live == m_slots.size()) return index;
  const std::size_t size = m_slots.size();
  std::size_t step = 1;
  while (step * 2 <= size) step *= 2;
  std::size_t position = 0;
  std::size_t remaining = index + 1;
  for (; step != 0; step /= 2) {
    if (position + step <= size && m_tree[position + step] < remaining) {
      position += step;
      remaining -= m_tree[position];
    }
  }
  return position;
}

// The new position's range is itself plus the ranges of the positions i - 1, i - 2, i - 4, ...
// below its lowest bit; summed over all positions that is about one addition each, so
// appending stays O(1) amortised.
void CQsoList::PushLiveSlot() {
  if (m_tree.empty()) m_tree.push_back(0);
  const std::size_t position = m_tree.size();
  std::size_t records = 1;
  for (std::size_t k = 1; k < LowestBit(position); k *= 2) records += m_tree[position - k];
  m_tree.push_back(records);
}

void CQsoList::ClearSlot(std::size_t slot) {
  DestroyNode(m_slots[slot]);
  m_slots[slot] = nullptr;
  --m_live;
  if (slot + 1 == m_slots.size()) {
    // No position before the last covers it, so trailing slots go without a trace.
    while (!m_slots.empty() && m_slots.back() == nullptr) {
      m_slots.pop_back();
      m_tree.pop_back();
    }
    return;
  }
  for (std::size_t i = slot + 1; i < m_tree.size(); i += LowestBit(i)) --m_tree[i];
  // Compacting when a quarter of the slots are gaps costs O(1) amortised per removal.
  if ((m_slots.size() - m_live) * 4 >= m_slots.size()) Compact();
}

void CQsoList::Compact() {
  std::size_t kept = 0;
  for (Node* node : m_slots) {
    if (node == nullptr) continue;
    node->slot = static_cast<std::uint32_t>(kept);
    m_slots[kept++] = node;
  }
  m_slots.resize(kept);
  m_tree.assign(kept + 1, 0);
  for (std::size_t i = 1; i <= kept; ++i) m_tree[i] = LowestBit(i);
}
