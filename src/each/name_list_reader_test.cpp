/*
 * Tests the list reader against real files: each case's bytes go into a temporary file, a reader
 * walks it to its end, and the entries with their error codes are compared with what the case
 * expects. Two forms are tried, one NUL-separated and one of text lines. Both have a longest entry
 * of 8, so the cut and too-long edges take few bytes. Further tests cover a list that cannot be
 * opened and the place of an entry.
 */
#include "each/name_list_reader.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/error_codes.h"

namespace {

// Both systems' forms, each with a short longest entry so that the edge is cheap to reach.
constexpr std::size_t kLongest = 8;
// Neither text nor line handling: a byte-order mark, a Ctrl-Z and a CR stay bytes of a name, and
// an empty entry between two NULs is given as no name rather than skipped.
const os::NameListForm kNulSeparated = {'\0', false, false, kLongest};
// Both on: an entry ends at LF with its CR dropped, empty lines are skipped, a mark on the first
// line is left out, and the first Ctrl-Z ends the list.
const os::NameListForm kTextLines = {'\n', true, true, kLongest};

// A list file of the test's own, removed however the test ends.
class ListFile {
 public:
  explicit ListFile(const std::string& bytes) {
    // The clock's count together with the count of files made keeps two lists made in the same
    // tick apart.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = (std::filesystem::temp_directory_path() /
             ("quintrel-list-" + std::to_string(stamp) + "-" + std::to_string(++made_)))
                .string();
    // The stream is a temporary, so it is closed and its bytes written before any reader opens the
    // file; binary keeps each CR LF as written.
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~ListFile() {
    // The error_code form of remove keeps the destructor from throwing when the file is already
    // gone.
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  ListFile(const ListFile&) = delete;
  ListFile& operator=(const ListFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  static inline int made_ = 0;
  std::string path_;
};

struct Entry {
  std::string text;
  int error_code;
  bool operator==(const Entry& other) const {
    return text == other.text && error_code == other.error_code;
  }
};

// Lets gtest print a mismatched entry as its escaped text and its code rather than as raw bytes.
void PrintTo(const Entry& entry, std::ostream* out) {
  *out << testing::PrintToString(entry.text) << " (" << entry.error_code << ")";
}

// Every entry the list gives, to its end.
std::vector<Entry> EntriesOf(const std::string& bytes, const os::NameListForm& form) {
  const ListFile file(bytes);
  NamesU::NameListReader reader(file.path(), form);
  std::vector<Entry> entries;
  std::string entry;
  int error_code = 0;
  for (;;) {
    const NamesU::NameListReader::Result result = reader.Next(&entry, &error_code);
    if (result == NamesU::NameListReader::Result::kEnd) break;
    EXPECT_EQ(result, NamesU::NameListReader::Result::kEntry);
    // Stops on anything but an entry, so a failed reader is not asked again.
    if (result != NamesU::NameListReader::Result::kEntry) break;
    entries.push_back({entry, error_code});
  }
  return entries;
}

TEST(NameListReader, EachFormGivesItsEntriesAsTheyAreWritten) {
  constexpr int kNoName = os::kErrorInvalidName;
  constexpr int kTooLong = os::kErrorFilenameExcedRange;
  const std::string exact(kLongest, 'e');
  const std::string bom = "\xEF\xBB\xBF";
  const std::string ctrl_z = "\x1a";
  struct Case {
    const char* what;
    const os::NameListForm& form;
    std::string bytes;
    std::vector<Entry> entries;
  };
  // Worked cut: the reader keeps at most 8 + 4 + 1 = 13 bytes of an entry, so 100 bytes of 'f'
  // give their first 13 (kLongest + 5) with kTooLong; a mark, eight bytes and a CR come to 12,
  // under that, and the name stays whole.
  const Case cases[] = {
      {"NUL: the last entry unended", kNulSeparated, std::string("a\0b", 3), {{"a", 0}, {"b", 0}}},
      {"NUL: a CR is part of a name", kNulSeparated, std::string("a\r\0", 3), {{"a\r", 0}}},
      {"NUL: an empty entry is no name, and the next goes on",
       kNulSeparated,
       std::string("a\0\0b\0", 5),
       {{"a", 0}, {"", kNoName}, {"b", 0}}},
      {"NUL: an entry of the longest length", kNulSeparated, exact + '\0', {{exact, 0}}},
      {"NUL: one byte longer, then the next entry whole",
       kNulSeparated,
       exact + "9" + std::string(1, '\0') + "x",
       {{exact + "9", kTooLong}, {"x", 0}}},
      {"NUL: far longer, then the next entry whole",
       kNulSeparated,
       std::string(100, 'f') + std::string(1, '\0') + "x",
       {{std::string(100, 'f').substr(0, kLongest + 5), kTooLong}, {"x", 0}}},
      {"NUL: a byte-order mark and a Ctrl-Z are bytes of a name",
       kNulSeparated,
       bom + "a" + std::string(1, '\0') + "b" + ctrl_z + "c",
       {{bom + "a", 0}, {"b" + ctrl_z + "c", 0}}},
      {"lines: CR LF or LF, an empty line skipped",
       kTextLines,
       "a\r\n\r\nb\n\nc",
       {{"a", 0}, {"b", 0}, {"c", 0}}},
      {"lines: a byte-order mark at the start is left out",
       kTextLines,
       bom + "a\r\nb\r\n",
       {{"a", 0}, {"b", 0}}},
      {"lines: a byte-order mark alone on the first line",
       kTextLines,
       bom + "\r\nb\r\n",
       {{"b", 0}}},
      {"lines: a byte-order mark after the start is part of a name",
       kTextLines,
       "a\r\n" + bom + "b\r\n",
       {{"a", 0}, {bom + "b", 0}}},
      {"lines: the list ends at its first Ctrl-Z",
       kTextLines,
       "a\r\nb" + ctrl_z + "c\r\nd\r\n",
       {{"a", 0}, {"b", 0}}},
      {"lines: a Ctrl-Z after the last line end",
       kTextLines,
       "a\r\n" + ctrl_z + "\r\n",
       {{"a", 0}}},
      {"lines: a Ctrl-Z first", kTextLines, ctrl_z + "a\r\n", {}},
      {"lines: the longest with its mark and its CR",
       kTextLines,
       bom + exact + "\r\n",
       {{exact, 0}}},
      {"lines: one byte longer", kTextLines, exact + "9\r\nx", {{exact + "9", kTooLong}, {"x", 0}}},
      {"lines: a NUL makes no name",
       kTextLines,
       std::string("a\0b\nc", 5),
       {{std::string("a\0b", 3), kNoName}, {"c", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EntriesOf(c.bytes, c.form), c.entries);
  }
}

TEST(NameListReader, AListThatCannotBeOpenedFailsAtTheFirstEntry) {
  // A relative name, looked for in the working directory; the open is met inside the first Next,
  // not in the constructor.
  NamesU::NameListReader reader("quintrel-no-such-list.lst", kTextLines);
  std::string entry;
  int error_code = 0;
  EXPECT_EQ(reader.Next(&entry, &error_code), NamesU::NameListReader::Result::kFailed);
  EXPECT_EQ(error_code, os::kErrorFileNotFound);
}

// A place counts every entry the list held, the skipped lines among them.
TEST(NameListReader, APlaceCountsEveryLineOfTheList) {
  // Worked: the count rises for "a", for both empty lines and for "b", so "b" is entry 4 though it
  // is only the second one given.
  const ListFile file("a\r\n\r\n\r\nb\r\n");
  NamesU::NameListReader reader(file.path(), kTextLines);
  std::string entry;
  int error_code = 0;
  ASSERT_EQ(reader.Next(&entry, &error_code), NamesU::NameListReader::Result::kEntry);
  ASSERT_EQ(reader.Next(&entry, &error_code), NamesU::NameListReader::Result::kEntry);
  EXPECT_EQ(entry, "b");
  EXPECT_EQ(reader.PlaceOfLastEntry(), file.path() + ":4");
}

}  // namespace
