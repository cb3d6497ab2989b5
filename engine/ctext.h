// CText: one text member of a QSO record, a byte string in 16 bytes.
//
// Texts of up to 15 bytes, which is nearly every text of a contest log (calls, bands, modes,
// RSTs, serial numbers with a name), are kept inside the object; a longer text lives in one
// allocation of its own. A record of eleven texts then takes 176 bytes instead of the 352 of
// eleven std::string, so a large log's records take fewer cache lines and fewer pages.
//
// A value type: copies own their bytes. Any bytes may be stored, zero bytes included; the
// text is not zero-terminated. Not thread-safe; const operations change nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

class CText {
 public:
  CText() noexcept { SetEmpty(); }
  explicit CText(std::string_view text) { Init(text); }
  CText(const CText& other) { Init(other.view()); }
  CText(CText&& other) noexcept {
    std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
    other.SetEmpty();
  }
  CText& operator=(const CText& other) {
    if (this != &other) *this = other.view();
    return *this;
  }
  CText& operator=(CText&& other) noexcept {
    if (this != &other) {
      Release();
      std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
      other.SetEmpty();
    }
    return *this;
  }
  // `text` may be a view of this text itself.
  CText& operator=(std::string_view text) {
    CText copy(text);
    *this = std::move(copy);
    return *this;
  }
  ~CText() { Release(); }

  std::string_view view() const {
    if (!OnHeap()) return {m_bytes, Tag()};
    const char* block = Block();
    std::size_t size;
    std::memcpy(&size, block, sizeof size);
    return {block + sizeof size, size};
  }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  std::size_t size() const { return view().size(); }
  bool empty() const { return Tag() == 0; }

  // A hash of the bytes: a text hashes alike held in a CText or seen through a view.
  static std::size_t HashOf(std::string_view text) {
    if (text.size() > kInline) return std::hash<std::string_view>{}(text);
    char bytes[16] = {};
    if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
    bytes[kTag] = static_cast<char>(text.size());
    return HashInline(bytes);
  }
  std::size_t Hash() const {
    return OnHeap() ? std::hash<std::string_view>{}(view()) : HashInline(m_bytes);
  }

  friend bool operator==(const CText& a, const CText& b) {
    if (a.Tag() != b.Tag()) return false;
    // Equal tags: both inline with the same length (the unused bytes are zero), or both long.
    if (!a.OnHeap()) return std::memcmp(a.m_bytes, b.m_bytes, sizeof a.m_bytes) == 0;
    return a.view() == b.view();
  }
  friend bool operator==(const CText& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const CText& text) {
    return out << text.view();
  }

 private:
  static constexpr std::size_t kInline = 15;
  static constexpr unsigned char kHeap = 0xFF;
  static constexpr std::size_t kTag = 15;  // the byte that tells inline length or heap

  // The 16 bytes of a short text (its length in the last) as two words, mixed so that every
  // bit of them reaches the high bits, which the hash tables use.
  static std::size_t HashInline(const char* bytes) {
    std::uint64_t low, high;
    std::memcpy(&low, bytes, sizeof low);
    std::memcpy(&high, bytes + 8, sizeof high);
    std::uint64_t h =
        low * 0x9E3779B97F4A7C15ull ^ ((high << 31 | high >> 33) * 0xC2B2AE3D27D4EB4Full);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<std::size_t>(h);
  }

  unsigned char Tag() const { return static_cast<unsigned char>(m_bytes[kTag]); }
  bool OnHeap() const { return Tag() == kHeap; }
  char* Block() const {
    char* block;
    std::memcpy(&block, m_bytes, sizeof block);
    return block;
  }
  void SetEmpty() { std::memset(m_bytes, 0, sizeof m_bytes); }
  void Release() {
    if (OnHeap()) delete[] Block();
  }
  void Init(std::string_view text) {
    SetEmpty();
    if (text.size() <= kInline) {
      if (!text.empty()) std::memcpy(m_bytes, text.data(), text.size());
      m_bytes[kTag] = static_cast<char>(text.size());
      return;
    }
    // The length first, then the bytes.
    const std::size_t size = text.size();
    char* block = new char[sizeof size + size];
    std::memcpy(block, &size, sizeof size);
    std::memcpy(block + sizeof size, text.data(), size);
    std::memcpy(m_bytes, &block, sizeof block);
    m_bytes[kTag] = static_cast<char>(kHeap);
  }

  alignas(8) char m_bytes[16];
};
