// CAdifReader: the records of an ADIF log in the tag format (.adi), one at a time.
//
// The format: an optional header ending in <EOH>, then records, each a run of fields
// "<NAME:length[:type]>data" closed by <EOR>. Lengths count bytes, so a field's data may hold
// any bytes, "<", ">" and zero bytes included. Tag names are compared without regard to ASCII
// case; a name is any text without a comma, a colon, angle or curly brackets, and without a blank
// at either end, so an application's own names such as "Seq (S)" are read like any other.
// Text between fields is ignored.
//
// A file whose first byte is not "<" has a header, which ends at the first <EOH>. A file whose
// first byte is "<" has none, but some writers begin it with header fields all the same
// ("<ADIF_VER:5>3.1.0 <EOH>"): leading tags closed by <EOH> before any <EOR> are taken as
// that header. A file that closes a record with <EOR> before any <EOH> has no header.
//
// Writers get lengths wrong in two ways, and the reader reads such a field the way the writer
// meant it, with a note on the record: a length counted in characters, not bytes, which ends
// inside a UTF-8 character or leaves the rest of the text before the next tag; and a length that
// takes in the "<" of the next tag (or runs past the end of the file where a tag follows). Data
// that merely holds a "<" is read as written: a re-reading needs the length as given to leave
// text behind that belongs to no field, and the re-read field to end exactly where a valid tag
// (or the file) begins. Text left behind that neither reading explains is noted, not dropped
// silently.
//
// The reader never trusts the file: every length is checked against the bytes that remain.
// A record that cannot be read comes back with an error (its record number, the byte offset
// of the fault and the reason) and is still counted; reading then resumes after the next
// <EOR>, or ends when no <EOR> follows. Nothing is skipped without a record for it, except a
// trailer after the last <EOR> that holds no data: whitespace, text and data-less tags such as
// "<APP_LoTW_EOF>" or "<EOF>".
//
// The fields are views into the caller's buffer, which must outlive the reader and every
// record it returned. Not thread-safe; one reader per buffer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct AdifField {
  std::string_view name;   // as written, in any case
  std::string_view data;   // exactly `length` bytes
  std::size_t offset = 0;  // of the field's "<"
};

// Something the reader read other than as written, or left unread, in a record it could read.
struct AdifNote {
  std::size_t offset = 0;  // of the field's "<", or of the text the note is about
  std::string text;
};

struct AdifRecord {
  std::size_t number = 0;  // 1 for the first record of the file
  std::size_t offset = 0;  // of the record's first byte after the previous tag
  std::vector<AdifField> fields;
  // Empty when the record was read; else why not, at `errorOffset`.
  std::string error;
  std::size_t errorOffset = 0;
  std::vector<AdifNote> notes;  // in file order; only for a record read without error

  // The first field named `name` (given in upper case, matched in any case), or nullptr when
  // the record has none.
  const AdifField* Find(std::string_view name) const;
};

// `c` in upper case when it is an ASCII letter, else `c`.
inline char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when `a` and `b` are equal but for the case of ASCII letters.
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

class CAdifReader {
 public:
  explicit CAdifReader(std::string_view file);
  CAdifReader(const CAdifReader&) = delete;
  CAdifReader& operator=(const CAdifReader&) = delete;

  // Reads the next record into `record` (its field list is reused). False at the end of the
  // file, when no further record begins; `record` is then unspecified.
  bool Next(AdifRecord& record);

  // A fault of the file as a whole (a header without <EOH>), or empty. Set by the first Next.
  const std::string& HeaderError() const { return m_headerError; }

 private:
  // Malformed tags: kNoLength, a name alone ("<EOF>"); kNotATag, a "<" that begins no tag
  // (text); kMalformed, a broken length, type or name. kTooLong: a field whose length runs past
  // the end of the file; its data is then the rest of the file.
  enum class TagKind {
    kField,
    kEndOfRecord,
    kEndOfHeader,
    kNoLength,
    kNotATag,
    kMalformed,
    kTruncated,
    kTooLong
  };
  static bool IsMalformed(TagKind kind) {
    return kind == TagKind::kNoLength || kind == TagKind::kNotATag || kind == TagKind::kMalformed;
  }

  // Parses the tag whose "<" is at `at` into `field` (its offset always, its name when it has
  // one, its data when it is a field), and `next` to the first byte after it and its data. A
  // tag that is not a field, <EOR> or <EOH> gets its problem in `problem`. Moves nothing.
  TagKind ParseTag(std::size_t at, AdifField& field, std::size_t& next, std::string& problem) const;
  // ParseTag at m_pos; m_pos moves past the tag unless it is malformed or truncated.
  TagKind ReadTag(AdifField& field);
  // True when a field or <EOR> begins at `at`: where a re-read field may end.
  bool TagBeginsAt(std::size_t at) const;

  void SkipHeader();
  bool SkipToEndOfRecord();
  // True when nothing from `from` to the end of the file is data: no field with data, no <EOR>,
  // no <EOH>, no cut-off tag.
  bool IsTrailer(std::size_t from) const;
  // Ends `record` with an error at `offset`; false (and the reading ends) when the record holds
  // no data and is only the file's trailer.
  bool Fail(AdifRecord& record, std::string reason, std::size_t offset);

  // The field just read (m_pos after its data): a length that ends inside a UTF-8 character or
  // leaves text behind is re-read as the writer meant, or noted. m_pos is then after the field
  // as read, or already at the next "<".
  void CheckLength(AdifField& field, AdifRecord& record);
  // A field whose length runs past the end of the file: true, with its data and m_pos mended,
  // when a tag follows inside that data.
  bool MendTooLong(AdifField& field, AdifRecord& record);

  std::string_view m_file;
  std::size_t m_pos = 0;
  std::size_t m_records = 0;
  bool m_headerDone = false;
  bool m_ended = false;
  std::string m_headerError;
  std::string m_problem;
};
