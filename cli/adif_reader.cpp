#include "cli/adif_reader.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Field names are any printable text but the characters the format reserves; control bytes end
// a name too, so a stray "<" in free text rarely reads as a tag. Non-ASCII bytes are allowed:
// an application's name in its own language costs no QSO.
constexpr std::array<bool, 256> kNameBytes = [] {
  std::array<bool, 256> table{};
  for (int c = ' '; c < 0x100; ++c) table[c] = c != 0x7f;
  for (const char c : std::string_view(",:<>{}")) table[static_cast<unsigned char>(c)] = false;
  return table;
}();

bool IsNameByte(char c) { return kNameBytes[static_cast<unsigned char>(c)]; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsBlankText(std::string_view text) { return std::all_of(text.begin(), text.end(), IsBlank); }

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// The bytes of the UTF-8 character that `lead` begins, or 0 when it begins none.
std::size_t SequenceLength(char lead) {
  const auto c = static_cast<unsigned char>(lead);
  if (c < 0x80) return 1;
  if (c >= 0xc2 && c <= 0xdf) return 2;
  if (c >= 0xe0 && c <= 0xef) return 3;
  if (c >= 0xf0 && c <= 0xf4) return 4;
  return 0;
}

// True when the byte at `end` continues a UTF-8 character that begins in [begin, end).
bool CutsCharacter(std::string_view file, std::size_t begin, std::size_t end) {
  if (end >= file.size() || !IsContinuation(file[end])) return false;
  std::size_t lead = end;
  while (lead > begin && end - lead < 3 && IsContinuation(file[lead - 1])) --lead;
  if (lead == begin) return false;
  --lead;
  return SequenceLength(file[lead]) > end - lead;
}

// Where `count` UTF-8 characters from `begin` end, in `end`; false when the bytes there are no
// such characters.
bool SkipCharacters(std::string_view file, std::size_t begin, std::size_t count, std::size_t& end) {
  std::size_t i = begin;
  for (std::size_t n = 0; n < count; ++n) {
    if (i >= file.size()) return false;
    const std::size_t length = SequenceLength(file[i]);
    if (length == 0 || length > file.size() - i) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if (!IsContinuation(file[i + k])) return false;
    }
    i += length;
  }
  end = i;
  return true;
}

// `text` for a message: quoted, at most 40 bytes (not cutting a UTF-8 character), control
// bytes shown as ".".
std::string Shown(std::string_view text) {
  constexpr std::size_t kMost = 40;
  std::string out(1, '"');
  std::size_t size = text.size();
  if (size > kMost) {
    size = kMost;
    while (size > 0 && IsContinuation(text[size])) --size;
  }
  for (std::size_t i = 0; i < size; ++i) {
    out += static_cast<unsigned char>(text[i]) < 0x20 ? '.' : text[i];
  }
  out += size < text.size() ? "...\"" : "\"";
  return out;
}

// "<NAME>", or "<NAME:length>" for a length. Appended piece by piece: GCC 12 warns of a
// bogus overlap (-Wrestrict) in "<" + std::string(...) for the 32-bit target.
std::string TagText(const AdifField& field, std::string_view length = {}) {
  std::string text(1, '<');
  text.append(field.name);
  if (!length.empty()) text.append(1, ':').append(length);
  text += '>';
  return text;
}

}  // namespace

const AdifField* AdifRecord::Find(std::string_view name) const {
  for (const AdifField& field : fields) {
    if (EqualsIgnoringCase(field.name, name)) return &field;
  }
  return nullptr;
}

CAdifReader::CAdifReader(std::string_view file) : m_file(file) {}

CAdifReader::TagKind CAdifReader::ParseTag(std::size_t at, AdifField& field, std::size_t& next,
                                           std::string& problem) const {
  field.offset = at;
  const std::size_t end = m_file.size();
  std::size_t i = at + 1;
  while (i < end && IsNameByte(m_file[i])) ++i;
  if (i == end) {
    problem = "a tag is not closed before the end of the file";
    return TagKind::kTruncated;
  }
  field.name = m_file.substr(at + 1, i - at - 1);
  if (field.name.empty() || (m_file[i] != ':' && m_file[i] != '>')) {
    problem = "\"<\" does not begin a tag";
    return TagKind::kNotATag;
  }
  if (field.name.front() == ' ' || field.name.back() == ' ') {
    problem = "the field name " + Shown(field.name) + " begins or ends with a blank";
    return TagKind::kMalformed;
  }
  if (m_file[i] == '>') {
    next = i + 1;
    if (EqualsIgnoringCase(field.name, "EOR")) return TagKind::kEndOfRecord;
    if (EqualsIgnoringCase(field.name, "EOH")) return TagKind::kEndOfHeader;
    problem = "tag " + TagText(field) + " has no length";
    return TagKind::kNoLength;
  }

  // ':' length [':' type] '>'
  ++i;
  const std::size_t digitsBegin = i;
  std::size_t length = 0;
  bool tooLong = false;
  while (i < end && IsDigit(m_file[i])) {
    const std::size_t digit = static_cast<std::size_t>(m_file[i] - '0');
    if (length > (std::numeric_limits<std::size_t>::max() - digit) / 10) tooLong = true;
    if (!tooLong) length = length * 10 + digit;
    ++i;
  }
  if (i == end) {
    problem = "a tag is not closed before the end of the file";
    return TagKind::kTruncated;
  }
  if (i == digitsBegin || (m_file[i] != ':' && m_file[i] != '>')) {
    problem = "the length of " + TagText(field) + " is not a number";
    return TagKind::kMalformed;
  }
  if (m_file[i] == ':') {
    ++i;
    while (i < end && IsNameByte(m_file[i])) ++i;
    if (i == end) {
      problem = "a tag is not closed before the end of the file";
      return TagKind::kTruncated;
    }
    if (m_file[i] != '>') {
      problem = "the type of " + TagText(field) + " is not closed by \">\"";
      return TagKind::kMalformed;
    }
  }
  const std::size_t dataBegin = i + 1;
  if (tooLong || length > end - dataBegin) {
    problem = "the length " + std::string(m_file.substr(digitsBegin, i - digitsBegin)) + " of " +
              TagText(field) + " runs past the end of the file";
    field.data = m_file.substr(dataBegin);
    next = end;
    return TagKind::kTooLong;
  }
  field.data = m_file.substr(dataBegin, length);
  next = dataBegin + length;
  return TagKind::kField;
}

CAdifReader::TagKind CAdifReader::ReadTag(AdifField& field) {
  std::size_t next = m_pos;
  const TagKind kind = ParseTag(m_pos, field, next, m_problem);
  if (kind == TagKind::kField || kind == TagKind::kEndOfRecord || kind == TagKind::kEndOfHeader) {
    m_pos = next;
  }
  return kind;
}

bool CAdifReader::TagBeginsAt(std::size_t at) const {
  if (at >= m_file.size() || m_file[at] != '<') return false;
  AdifField field;
  std::size_t next = 0;
  std::string problem;
  const TagKind kind = ParseTag(at, field, next, problem);
  return kind == TagKind::kField || kind == TagKind::kEndOfRecord;
}

void CAdifReader::SkipHeader() {
  m_headerDone = true;
  if (m_file.empty()) return;
  // Whether the leading tags are a header is only known at the first <EOH> or <EOR>.
  const bool leadingTag = m_file[0] == '<';
  for (;;) {
    m_pos = m_file.find('<', m_pos);
    if (m_pos == std::string_view::npos) break;
    AdifField field;
    const TagKind kind = ReadTag(field);
    if (kind == TagKind::kEndOfHeader) return;
    if (kind == TagKind::kEndOfRecord) {
      // A record ended before any <EOH>: the leading text was no header, and the records read
      // it from the start.
      m_pos = 0;
      return;
    }
    if (IsMalformed(kind)) {
      ++m_pos;  // free header text may hold a "<"
    } else if (kind == TagKind::kTruncated || kind == TagKind::kTooLong) {
      if (leadingTag) {
        m_pos = 0;  // the first record's fault, which the records report
        return;
      }
      m_headerError = "the header, at byte " + std::to_string(field.offset) + ": " + m_problem;
      m_ended = true;
      return;
    }
  }
  if (leadingTag) {
    // Fields to the end of the file and no <EOR>: the records report that.
    m_pos = 0;
    return;
  }
  m_headerError = "the header (the text before the first record) does not end with <EOH>";
  m_ended = true;
}

bool CAdifReader::SkipToEndOfRecord() {
  for (std::size_t i = m_file.find('<', m_pos + 1); i != std::string_view::npos;
       i = m_file.find('<', i + 1)) {
    if (EqualsIgnoringCase(m_file.substr(i, 5), "<EOR>")) {
      m_pos = i + 5;
      return true;
    }
  }
  m_ended = true;
  return false;
}

bool CAdifReader::IsTrailer(std::size_t from) const {
  AdifField field;
  std::string problem;
  for (std::size_t at = m_file.find('<', from); at != std::string_view::npos;) {
    std::size_t next = at + 1;
    switch (ParseTag(at, field, next, problem)) {
      case TagKind::kField:
        if (!field.data.empty()) return false;
        break;
      case TagKind::kNoLength:
      case TagKind::kNotATag:
        next = at + 1;  // a data-less tag such as <EOF>, or a "<" in text
        break;
      case TagKind::kMalformed:
      case TagKind::kEndOfRecord:
      case TagKind::kEndOfHeader:
      case TagKind::kTruncated:
      case TagKind::kTooLong:
        return false;
    }
    at = m_file.find('<', next);
  }
  return true;
}

bool CAdifReader::Fail(AdifRecord& record, std::string reason, std::size_t offset) {
  const bool dataless = std::all_of(record.fields.begin(), record.fields.end(),
                                    [](const AdifField& f) { return f.data.empty(); });
  if (dataless && IsTrailer(record.offset)) {
    --m_records;
    m_ended = true;
    return false;
  }
  record.error = std::move(reason);
  record.errorOffset = offset;
  record.notes.clear();
  return true;
}

void CAdifReader::CheckLength(AdifField& field, AdifRecord& record) {
  const auto begin = static_cast<std::size_t>(field.data.data() - m_file.data());
  const std::size_t end = m_pos;
  const std::size_t nextTag = std::min(m_file.find('<', end), m_file.size());
  const std::string_view left = m_file.substr(end, nextTag - end);
  const bool cuts = CutsCharacter(m_file, begin, end);
  if (!cuts && IsBlankText(left)) {
    m_pos = nextTag;  // the next tag is where the reading goes on in any case
    return;
  }

  const std::string given = TagText(field, std::to_string(field.data.size()));
  // Counted in characters: the re-read data ends where blanks and a tag, or the file's end,
  // follow.
  std::size_t meant = 0;
  if (SkipCharacters(m_file, begin, field.data.size(), meant) && meant > end) {
    std::size_t after = meant;
    while (after < m_file.size() && IsBlank(m_file[after])) ++after;
    if (after == m_file.size() || TagBeginsAt(after)) {
      field.data = m_file.substr(begin, meant - begin);
      m_pos = meant;
      record.notes.push_back(
          {field.offset, given + " counts characters, not bytes: read as " + Shown(field.data)});
      return;
    }
  }
  // Taking in the "<" of the next tag: that tag can only begin at the data's last "<" (a tag's
  // name and length hold none), and it must reach past the data's end.
  const std::size_t last = field.data.rfind('<');
  if (last != std::string_view::npos && TagBeginsAt(begin + last) &&
      m_file.find('>', begin + last) >= end) {
    field.data = field.data.substr(0, last);
    m_pos = begin + last;
    record.notes.push_back({field.offset, "the length of " + given +
                                              " takes in the \"<\" of the next tag: read as " +
                                              Shown(field.data)});
    return;
  }
  if (cuts) {
    record.notes.push_back(
        {field.offset, "the data of " + given + " ends inside a UTF-8 character"});
  } else {
    record.notes.push_back({end, "the text " + Shown(left) + " after " + given +
                                     " belongs to no field (is that length wrong?)"});
  }
}

bool CAdifReader::MendTooLong(AdifField& field, AdifRecord& record) {
  const auto begin = static_cast<std::size_t>(field.data.data() - m_file.data());
  for (std::size_t at = m_file.find('<', begin); at != std::string_view::npos;
       at = m_file.find('<', at + 1)) {
    if (!TagBeginsAt(at)) continue;
    record.notes.push_back({field.offset, m_problem + ": read as " +
                                              Shown(m_file.substr(begin, at - begin)) +
                                              ", up to the next tag"});
    field.data = m_file.substr(begin, at - begin);
    m_pos = at;
    return true;
  }
  return false;
}

bool CAdifReader::Next(AdifRecord& record) {
  if (!m_headerDone) SkipHeader();
  if (m_ended) return false;
  m_pos = m_file.find('<', m_pos);
  if (m_pos == std::string_view::npos) {
    m_ended = true;
    return false;
  }
  record.number = ++m_records;
  record.offset = m_pos;
  record.fields.clear();
  record.error.clear();
  record.errorOffset = 0;
  record.notes.clear();

  for (;;) {
    // Read straight into the record's list: a field is not copied there afterwards.
    AdifField& field = record.fields.emplace_back();
    TagKind kind = ReadTag(field);
    if (kind == TagKind::kTooLong && MendTooLong(field, record)) kind = TagKind::kField;
    if (kind != TagKind::kField) {
      const std::size_t offset = field.offset;
      record.fields.pop_back();
      if (kind == TagKind::kEndOfRecord) return true;
      std::string reason =
          kind == TagKind::kEndOfHeader ? "<EOH> inside the records" : std::move(m_problem);
      if (!Fail(record, std::move(reason), offset)) return false;
      if (kind == TagKind::kTruncated || kind == TagKind::kTooLong) {
        m_ended = true;
      } else {
        SkipToEndOfRecord();
      }
      return true;
    }
    CheckLength(field, record);
    m_pos = m_file.find('<', m_pos);
    if (m_pos == std::string_view::npos) {
      m_ended = true;
      return Fail(record, "the record is not closed by <EOR> before the end of the file",
                  record.offset);
    }
  }
}
