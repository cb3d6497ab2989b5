#include "cli/adif_reader.h"

#include <array>
#include <limits>

namespace {

// Field names are printable ASCII without blanks and without the characters the format
// reserves; anything else after a "<" is no tag (a stray "<" in free text, or a broken file).
constexpr std::array<bool, 256> kNameBytes = [] {
  std::array<bool, 256> table{};
  for (int c = '!'; c < 0x7f; ++c) table[c] = true;
  for (const char c : std::string_view(",:<>{}")) table[static_cast<unsigned char>(c)] = false;
  return table;
}();

bool IsNameByte(char c) { return kNameBytes[static_cast<unsigned char>(c)]; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const AdifField* AdifRecord::Find(std::string_view name) const {
  for (const AdifField& field : fields) {
    if (EqualsIgnoringCase(field.name, name)) return &field;
  }
  return nullptr;
}

CAdifReader::CAdifReader(std::string_view file) : m_file(file) {}

// At m_pos, a "<". On success m_pos is after the tag and its data; on a malformed tag it
// stays at the "<".
CAdifReader::TagKind CAdifReader::ReadTag(AdifField& field) {
  field.offset = m_pos;
  const std::size_t end = m_file.size();
  std::size_t i = m_pos + 1;
  while (i < end && IsNameByte(m_file[i])) ++i;
  if (i == end) {
    m_problem = "a tag is not closed before the end of the file";
    return TagKind::kTruncated;
  }
  field.name = m_file.substr(m_pos + 1, i - m_pos - 1);
  if (field.name.empty() || (m_file[i] != ':' && m_file[i] != '>')) {
    m_problem = "\"<\" does not begin a tag";
    return TagKind::kMalformed;
  }
  if (m_file[i] == '>') {
    TagKind kind;
    if (EqualsIgnoringCase(field.name, "EOR")) {
      kind = TagKind::kEndOfRecord;
    } else if (EqualsIgnoringCase(field.name, "EOH")) {
      kind = TagKind::kEndOfHeader;
    } else {
      m_problem = "tag <" + std::string(field.name) + "> has no length";
      return TagKind::kMalformed;
    }
    m_pos = i + 1;
    return kind;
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
    m_problem = "a tag is not closed before the end of the file";
    return TagKind::kTruncated;
  }
  if (i == digitsBegin || (m_file[i] != ':' && m_file[i] != '>')) {
    m_problem = "the length of <" + std::string(field.name) + "> is not a number";
    return TagKind::kMalformed;
  }
  if (m_file[i] == ':') {
    ++i;
    while (i < end && IsNameByte(m_file[i])) ++i;
    if (i == end) {
      m_problem = "a tag is not closed before the end of the file";
      return TagKind::kTruncated;
    }
    if (m_file[i] != '>') {
      m_problem = "the type of <" + std::string(field.name) + "> is not closed by \">\"";
      return TagKind::kMalformed;
    }
  }
  const std::size_t dataBegin = i + 1;
  if (tooLong || length > end - dataBegin) {
    m_problem = "the length " + std::string(m_file.substr(digitsBegin, i - digitsBegin)) + " of <" +
                std::string(field.name) + "> runs past the end of the file";
    return TagKind::kTruncated;
  }
  field.data = m_file.substr(dataBegin, length);
  m_pos = dataBegin + length;
  return TagKind::kField;
}

void CAdifReader::SkipHeader() {
  m_headerDone = true;
  if (m_file.empty() || m_file[0] == '<') return;
  for (;;) {
    m_pos = m_file.find('<', m_pos);
    if (m_pos == std::string_view::npos) break;
    AdifField field;
    switch (ReadTag(field)) {
      case TagKind::kEndOfHeader:
        return;
      case TagKind::kEndOfRecord:
        // A record ended before any <EOH>: the leading text was not a header.
        m_pos = 0;
        return;
      case TagKind::kField:
        break;
      case TagKind::kMalformed:
        ++m_pos;  // free header text may hold a "<"
        break;
      case TagKind::kTruncated:
        m_headerError = "the header, at byte " + std::to_string(field.offset) + ": " + m_problem;
        m_ended = true;
        return;
    }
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

  for (;;) {
    // Read straight into the record's list: a field is not copied there afterwards.
    AdifField& field = record.fields.emplace_back();
    const TagKind kind = ReadTag(field);
    if (kind != TagKind::kField) {
      const std::size_t offset = field.offset;
      record.fields.pop_back();
      if (kind == TagKind::kEndOfRecord) return true;
      record.error =
          kind == TagKind::kEndOfHeader ? "<EOH> inside the records" : std::move(m_problem);
      record.errorOffset = offset;
      if (kind == TagKind::kTruncated) {
        m_ended = true;
      } else {
        SkipToEndOfRecord();
      }
      return true;
    }
    m_pos = m_file.find('<', m_pos);
    if (m_pos == std::string_view::npos) {
      record.error = "the record is not closed by <EOR> before the end of the file";
      record.errorOffset = record.offset;
      m_ended = true;
      return true;
    }
  }
}
