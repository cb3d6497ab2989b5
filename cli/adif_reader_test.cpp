#include "cli/adif_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::literals;

// Every record as one line: "#n NAME=data NAME=data", each note added as " ~offset text", or
// "#n !offset reason" for a record that could not be read; then "header: ..." for a fault of
// the header.
std::string Render(std::string_view file) {
  CAdifReader reader(file);
  AdifRecord record;
  std::string out;
  while (reader.Next(record)) {
    out += '#';
    out += std::to_string(record.number);
    if (!record.error.empty()) {
      out += " !";
      out += std::to_string(record.errorOffset);
      out += ' ';
      out += record.error;
    } else {
      for (const AdifField& f : record.fields) {
        out += ' ';
        out.append(f.name);
        out += '=';
        out.append(f.data);
      }
      for (const AdifNote& n : record.notes) {
        out += " ~" + std::to_string(n.offset) + " " + n.text;
      }
    }
    out += '\n';
  }
  if (!reader.HeaderError().empty()) out += "header: " + reader.HeaderError() + "\n";
  return out;
}

struct Case {
  const char* what;
  std::string_view file;
  std::string_view records;
};

const Case kReadable[] = {
    {"no header: the file begins with <", "<CALL:6>OH2ABC<EOR>", "#1 CALL=OH2ABC\n"},
    {"a header with fields and free text",
     "Exported 2013-01-02 by hand\n<ADIF_VER:5>3.1.0 <PROGRAMID:4>test\n<EOH>\n"
     "<CALL:6>OH2ABC <BAND:3>20m <EOR>\n",
     "#1 CALL=OH2ABC BAND=20m\n"},
    {"a header whose free text holds a < that begins no tag",
     "Made <by hand> with care <EOH><CALL:4>SM5A<EOR>", "#1 CALL=SM5A\n"},
    {"leading blanks and no header: a record ends before any <EOH>",
     " \r\n<CALL:4>SM5A<EOR>\r\n<CALL:4>OH2B<EOR>\r\n", "#1 CALL=SM5A\n#2 CALL=OH2B\n"},
    {"lengths count bytes: a UTF-8 name of 4 letters is 5 bytes",
     "<NAME:5>J\xc3\xb6rg<CALL:6>DL1ABC<EOR>", "#1 NAME=J\xc3\xb6rg CALL=DL1ABC\n"},
    {"data may hold <, > and even <EOR>", "<COMMENT:11>a<EOR>b>c<d<CALL:4>SM5A<EOR>",
     "#1 COMMENT=a<EOR>b>c<d CALL=SM5A\n"},
    {"data may hold a zero byte", "<APP_X_Y:3>a\0b<CALL:4>SM5A<EOR>"sv,
     "#1 APP_X_Y=a\0b CALL=SM5A\n"sv},
    {"tag names in any case, a type indicator",
     "<call:4:s>SM5A<Freq:6:N>14.085<eor><CaLl:4>OH2B<EoR>",
     "#1 call=SM5A Freq=14.085\n#2 CaLl=OH2B\n"},
    {"an empty field", "<CALL:4>SM5A<NAME:0><EOR>", "#1 CALL=SM5A NAME=\n"},
    {"text after the last <EOR> is not a record", "<CALL:4>SM5A<EOR>\n\n  trailing words\n",
     "#1 CALL=SM5A\n"},
    {"an empty file", "", ""},
};

TEST(AdifReader, ReadsRecords) {
  for (const Case& c : kReadable) EXPECT_EQ(Render(c.file), c.records) << c.what;
}

const Case kFaulty[] = {
    {"a length running past the end of the file, no tag after it, ends the reading",
     "<CALL:4>SM5A<EOR><CALL:40>OH2ABC",
     "#1 CALL=SM5A\n#2 !17 the length 40 of <CALL> runs past the end of the file\n"},
    {"a length too large for any number", "<CALL:99999999999999999999999999>OH2ABC <EOR",
     "#1 !0 the length 99999999999999999999999999 of <CALL> runs past the end of the file\n"},
    {"the last record lacks <EOR>", "<CALL:4>SM5A<EOR><CALL:4>OH2B <BAND:3>20m\n",
     "#1 CALL=SM5A\n#2 !17 the record is not closed by <EOR> before the end of the file\n"},
    {"data that ends where the file ends, without <EOR>", "<CALL:4>SM5A<EOR><CALL:4>OH2B",
     "#1 CALL=SM5A\n#2 !17 the record is not closed by <EOR> before the end of the file\n"},
    {"a tag cut off by the end of the file", "<CALL:4>SM5A<EOR><BAND:3",
     "#1 CALL=SM5A\n#2 !17 a tag is not closed before the end of the file\n"},
    {"a length that is no number: the record is skipped up to its <EOR>",
     "<CALL:4>SM5A<BAND:x>20m<EOR><CALL:4>OH2B<EOR>",
     "#1 !12 the length of <BAND> is not a number\n#2 CALL=OH2B\n"},
    {"a tag without a length", "<CALL>SM5A<eor><CALL:4>OH2B<EOR>",
     "#1 !0 tag <CALL> has no length\n#2 CALL=OH2B\n"},
    {"a < in a record that begins no tag (a broken tag is not dropped silently)",
     "<CALL:4>SM5A < 599<EOR><CALL:4>OH2B<EOR>",
     "#1 !13 \"<\" does not begin a tag\n#2 CALL=OH2B\n"},
    {"a tag without a length in the middle of a record",
     "<CALL:4>SM5A <RST_SENT 3>599<EOR><CALL:4>OH2B<EOR>",
     "#1 !13 tag <RST_SENT 3> has no length\n#2 CALL=OH2B\n"},
    {"a type indicator not closed", "<CALL:4:S<EOR><CALL:4>OH2B<EOR>",
     "#1 !0 the type of <CALL> is not closed by \">\"\n#2 CALL=OH2B\n"},
    {"<EOH> among the records", "<CALL:4>SM5A<EOR><EOH><CALL:4>OH2B<EOR><CALL:4>LA1C<EOR>",
     "#1 CALL=SM5A\n#2 !17 <EOH> inside the records\n#3 CALL=LA1C\n"},
    {"a broken record with no <EOR> after it ends the reading", "<CALL:4>SM5A<EOR><CALL:z>OH2B",
     "#1 CALL=SM5A\n#2 !17 the length of <CALL> is not a number\n"},
    {"a header without <EOH>", "Exported by hand\n<ADIF_VER:5>3.1.0\n",
     "header: the header (the text before the first record) does not end with <EOH>\n"},
    {"a header whose field runs past the end", "Exported\n<PROGRAMID:50>x",
     "header: the header, at byte 9: the length 50 of <PROGRAMID> runs past the end of the "
     "file\n"},
};

TEST(AdifReader, ReportsEveryRecordItCannotRead) {
  for (const Case& c : kFaulty) EXPECT_EQ(Render(c.file), c.records) << c.what;
}

// ADIF 3.1, ADI File Format: a file whose first character is "<" contains no header; any other
// first character begins a header, which ends at <EOH>. Writers that begin with
// "<ADIF_VER:5>3.1.0 <EOH>" still mean a header; reading its fields as a record would report
// "<EOH> inside the records" and lose the first QSO.
const Case kHeaders[] = {
    {"a first < and header fields closed by <EOH>",
     "<ADIF_VER:5>3.1.0 <EOH>\n<CALL:4>SM5A<EOR>\n<CALL:4>OH2B<EOR>\n",
     "#1 CALL=SM5A\n#2 CALL=OH2B\n"},
    {"a first < and <eoh> in lower case, no blank before it",
     "<adif_ver:5>3.1.4<programid:3>FLE<eoh><CALL:4>SM5A<EOR>", "#1 CALL=SM5A\n"},
    {"a first < and header fields, one of them without a length",
     "<ADIF_VER:5>3.1.0 <PROGRAMID>FLE <EOH><CALL:4>SM5A<EOR>", "#1 CALL=SM5A\n"},
    {"a first < and no <EOH>: the leading tags are the first record's fields",
     "<ADIF_VER:5>3.1.0 <PROGRAMID:3>FLE\n<CALL:4>SM5A<EOR><CALL:4>OH2B<EOR>",
     "#1 ADIF_VER=3.1.0 PROGRAMID=FLE CALL=SM5A\n#2 CALL=OH2B\n"},
    {"a first < and a broken first record: reported as a record, not as a header",
     "<CALL:x>SM5A<EOR><CALL:4>OH2B<EOR>",
     "#1 !0 the length of <CALL> is not a number\n#2 CALL=OH2B\n"},
    {"a first < and one field without <EOR>: a record left open, not a header", "<CALL:4>SM5A",
     "#1 !0 the record is not closed by <EOR> before the end of the file\n"},
    {"a UTF-8 byte order mark before the header fields",
     "\xEF\xBB\xBF<ADIF_VER:5>3.1.0<EOH>\r\n<CALL:4>SM5A<EOR>", "#1 CALL=SM5A\n"},
};

TEST(AdifReader, TellsAHeaderFromAFirstRecord) {
  for (const Case& c : kHeaders) EXPECT_EQ(Render(c.file), c.records) << c.what;
}

// ADIF 3.1 (USERDEFn): a field name may not "contain a comma", "a colon", "an open-angle-bracket
// or close-angle-bracket character", "an open-curly-bracket or close-curly-bracket character",
// or "begin or end with a space character". Anything else is a name, and a field skolp does
// not use costs no QSO.
const Case kNames[] = {
    {"blanks and brackets inside a name", "<Seq (S):3>001<CALL:4>SM5A<EOR>",
     "#1 Seq (S)=001 CALL=SM5A\n"},
    {"square brackets, punctuation and non-ASCII bytes",
     "<APP_X[1]:1>a<APP_#$%&*+-./;=?@^`|~!:1>b<APP_\xC3\x96:1>c<CALL:4>SM5A<EOR>",
     "#1 APP_X[1]=a APP_#$%&*+-./;=?@^`|~!=b APP_\xC3\x96=c CALL=SM5A\n"},
    {"a blank-holding name in the header", "Made by hand <APP_My Log:2>v1 <EOH><CALL:4>SM5A<EOR>",
     "#1 CALL=SM5A\n"},
};

const Case kBadNames[] = {
    {"a name that begins with a blank", "< CALL:4>SM5A<EOR><CALL:4>OH2B<EOR>",
     "#1 !0 the field name \" CALL\" begins or ends with a blank\n#2 CALL=OH2B\n"},
    {"a name that ends with a blank", "<CALL :4>SM5A<EOR><CALL:4>OH2B<EOR>",
     "#1 !0 the field name \"CALL \" begins or ends with a blank\n#2 CALL=OH2B\n"},
    {"a curly bracket in a name", "<CALL:4>SM5A<APP_{X}:1>a<EOR><CALL:4>OH2B<EOR>",
     "#1 !12 \"<\" does not begin a tag\n#2 CALL=OH2B\n"},
    {"a comma in a name", "<CALL:4>SM5A<APP_X,Y:1>a<EOR><CALL:4>OH2B<EOR>",
     "#1 !12 \"<\" does not begin a tag\n#2 CALL=OH2B\n"},
};

TEST(AdifReader, ReadsEveryNameTheFormatAllows) {
  for (const Case& c : kNames) EXPECT_EQ(Render(c.file), c.records) << c.what;
  for (const Case& c : kBadNames) EXPECT_EQ(Render(c.file), c.records) << c.what;
}

// After the last <EOR> some writers end the file with a tag that carries no data. It is no
// record, so it is neither counted nor reported.
const Case kTrailers[] = {
    {"a data-less application tag", "<CALL:4>SM5A<EOR>\r\n<APP_LoTW_EOF>\r\n", "#1 CALL=SM5A\n"},
    {"<EOF> straight after <EOR>", "<CALL:4>SM5A<EOR><EOF>", "#1 CALL=SM5A\n"},
    {"blank lines", "<CALL:4>SM5A<EOR>\r\n\r\n \t\r\n", "#1 CALL=SM5A\n"},
    {"empty fields, tags without a length and text with a stray <",
     "<CALL:4>SM5A<EOR>\n<APP_X_END:0>\n<EOF>\n-- made by hand < 73 --\n", "#1 CALL=SM5A\n"},
    {"a file that is only a trailer", "<EOF>\n", ""},
};

// A trailer must be data-less: anything that may hold a QSO's data is still reported.
const Case kNotTrailers[] = {
    {"a field with data after the last <EOR>", "<CALL:4>SM5A<EOR><APP_LoTW_NUMREC:1>1",
     "#1 CALL=SM5A\n#2 !17 the record is not closed by <EOR> before the end of the file\n"},
    {"a data-less tag before data", "<CALL:4>SM5A<EOR><EOF><CALL:4>OH2B",
     "#1 CALL=SM5A\n#2 !17 tag <EOF> has no length\n"},
    {"a tag cut off after a data-less tag", "<CALL:4>SM5A<EOR><EOF><CALL:4",
     "#1 CALL=SM5A\n#2 !17 tag <EOF> has no length\n"},
    {"<EOH> after the last <EOR>", "<CALL:4>SM5A<EOR><EOH>",
     "#1 CALL=SM5A\n#2 !17 <EOH> inside the records\n"},
};

TEST(AdifReader, ADataLessTrailerIsNoRecord) {
  for (const Case& c : kTrailers) EXPECT_EQ(Render(c.file), c.records) << c.what;
  for (const Case& c : kNotTrailers) EXPECT_EQ(Render(c.file), c.records) << c.what;
}

// ADIF 3.1: a data-specifier is a field name F, a data length L and an optional type T in angle
// brackets, "followed by data D of length L"; lengths count bytes. Some writers count
// characters, or get the length wrong; such a field is read as the writer meant it only where
// the length as given leaves text that belongs to no field (or cuts a UTF-8 character, or runs
// past the end), and the meant field ends exactly where a tag begins.
const Case kWrongLengths[] = {
    {"characters counted: the length ends inside a UTF-8 character",
     "<NAME:12>Ferenc Tank\xC3\xB3<CALL:5>HA1AB<EOR>",
     "#1 NAME=Ferenc Tank\xC3\xB3 CALL=HA1AB ~0 <NAME:12> counts characters, not bytes: read as "
     "\"Ferenc Tank\xC3\xB3\"\n"},
    {"characters counted: the length ends between characters, leaving text",
     "<NAME:11>J\xC3\xB6rg M\xC3\xBCller <CALL:6>DL1ABC<EOR>",
     "#1 NAME=J\xC3\xB6rg M\xC3\xBCller CALL=DL1ABC ~0 <NAME:11> counts characters, not bytes: "
     "read as \"J\xC3\xB6rg M\xC3\xBCller\"\n"},
    {"characters counted in the last field of a record",
     "<CALL:4>SM5A<NAME:2>\xC3\xA5\xC3\xB6<EOR>",
     "#1 CALL=SM5A NAME=\xC3\xA5\xC3\xB6 ~12 <NAME:2> counts characters, not bytes: read as "
     "\"\xC3\xA5\xC3\xB6\"\n"},
    {"a length one too long takes in the < of the next field",
     "<OPERATOR:7>M0NOM <QSO_DATE:8>20130101<EOR>",
     "#1 OPERATOR=M0NOM  QSO_DATE=20130101 ~0 the length of <OPERATOR:7> takes in the \"<\" of "
     "the next tag: read as \"M0NOM \"\n"},
    {"a length that takes in part of <EOR>", "<CALL:6>SM5A<EOR><CALL:4>OH2B<EOR>",
     "#1 CALL=SM5A ~0 the length of <CALL:6> takes in the \"<\" of the next tag: read as "
     "\"SM5A\"\n#2 CALL=OH2B\n"},
    {"a length past the end of the file, with a tag after the meant data",
     "<CALL:4>SM5A<EOR><CALL:40>OH2ABC<EOR>",
     "#1 CALL=SM5A\n#2 CALL=OH2ABC ~17 the length 40 of <CALL> runs past the end of the file: "
     "read as \"OH2ABC\", up to the next tag\n"},
};

// The other side: data may hold "<", tags and any bytes, and a length that explains everything
// is never second-guessed; what no reading explains is read as given, with a note.
const Case kLengthsAsGiven[] = {
    {"a whole tag inside the data, the length exact", "<COMMENT:14>x<CALL:1>Y z<B<CALL:4>SM5A<EOR>",
     "#1 COMMENT=x<CALL:1>Y z<B CALL=SM5A\n"},
    {"data ending in a < that begins no tag", "<COMMENT:3>a <<CALL:4>SM5A<EOR>",
     "#1 COMMENT=a < CALL=SM5A\n"},
    {"bytes counted in UTF-8 data", "<NAME:13>Ferenc Tank\xC3\xB3<CALL:5>HA1AB<EOR>",
     "#1 NAME=Ferenc Tank\xC3\xB3 CALL=HA1AB\n"},
    {"Latin-1 data, one byte a letter", "<NAME:5>Tank\xF3<CALL:5>HA1AB<EOR>",
     "#1 NAME=Tank\xF3 CALL=HA1AB\n"},
    {"a tag inside the data that ends before the data does", "<COMMENT:6>a<EOR>x<CALL:4>SM5A<EOR>",
     "#1 COMMENT=a<EOR> CALL=SM5A ~17 the text \"x\" after <COMMENT:6> belongs to no field (is "
     "that length wrong?)\n"},
    {"a length one too short", "<CALL:4>SM5AB<BAND:3>20m<EOR>",
     "#1 CALL=SM5A BAND=20m ~12 the text \"B\" after <CALL:4> belongs to no field (is that length "
     "wrong?)\n"},
    {"a cut character that counting characters does not explain",
     "<NAME:5>Tank\xC3\xB3xyz<CALL:4>SM5A<EOR>",
     "#1 NAME=Tank\xC3 CALL=SM5A ~0 the data of <NAME:5> ends inside a UTF-8 character\n"},
    {"the < taken in begins no valid tag", "<OPERATOR:7>M0NOM <QSO_DATE:x>20130101<EOR>",
     "#1 OPERATOR=M0NOM < ~19 the text \"QSO_DATE:x>20130101\" after <OPERATOR:7> belongs to "
     "no field (is that length wrong?)\n"},
};

TEST(AdifReader, ReadsAWrongLengthAsTheWriterMeantIt) {
  for (const Case& c : kWrongLengths) EXPECT_EQ(Render(c.file), c.records) << c.what;
  for (const Case& c : kLengthsAsGiven) EXPECT_EQ(Render(c.file), c.records) << c.what;
}

TEST(AdifReader, RecordOffsetsPointAtTheirFirstTag) {
  const std::string_view file = "hdr<EOH>\n<CALL:4>SM5A<EOR>\n  <CALL:4>OH2B<EOR>";
  CAdifReader reader(file);
  AdifRecord record;
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.offset, 9u);
  EXPECT_EQ(record.fields.at(0).offset, 9u);
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.offset, 29u);
  EXPECT_FALSE(reader.Next(record));
  EXPECT_FALSE(reader.Next(record));
}

TEST(AdifReader, FindMatchesNamesInAnyCase) {
  CAdifReader reader("<call:4>SM5A<Band:3>20m<CALL:4>OH2B<EOR>");
  AdifRecord record;
  ASSERT_TRUE(reader.Next(record));
  ASSERT_NE(record.Find("CALL"), nullptr);
  EXPECT_EQ(record.Find("CALL")->data, "SM5A");  // the first of two
  ASSERT_NE(record.Find("BAND"), nullptr);
  EXPECT_EQ(record.Find("BAND")->data, "20m");
  EXPECT_EQ(record.Find("MODE"), nullptr);
  EXPECT_EQ(record.Find("BAN"), nullptr);
}

}  // namespace
