#include "platform/os/wildcard_match.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// The file system's comparison stands in for itself here only in ASCII; beyond it, the Windows
// tests hold the real one.
bool SameIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
  const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c + (L'a' - L'A') : c; };
  return a.size() == 1 && b.size() == 1 && lower(a[0]) == lower(b[0]);
}

TEST(WildcardMatch, PatternsMatchLongNamesByTheirOwnRules) {
  struct Case {
    const wchar_t* pattern;
    const wchar_t* name;
    bool matches;
  };
  const Case cases[] = {
      // Names that only a short name (NOTES~1.TXT, PAGE~1.HTM, X~1.CPP) would match.
      {L"*.txt", L"notes.txt", true},
      {L"*.txt", L"notes.txt~", false},
      {L"*.txt", L"a.txtx", false},
      {L"*.htm", L"page.html", false},
      {L"*.cpp", L"x.cppm", false},
      // Case as the comparison given takes it.
      {L"*.TxT", L"A.tXt", true},
      {L"NOTES.TXT", L"notes.txt", true},
      {L"notes.txt", L"notes.txz", false},
      // Several dots; "*" taking none, one, or the rest.
      {L"*.txt", L"a.b.c.txt", true},
      {L"*.txt", L".txt", true},
      {L"a*b*c", L"abc", true},
      {L"a*b*c", L"aXXbYYc", true},
      {L"a*b*c", L"acb", false},
      {L"a*b*c", L"abcabd", false},
      {L"*a", L"aaaa", true},
      {L"*", L"noext", true},
      {L"notes*", L"notes", true},
      {L"notes**", L"notes", true},
      {L"*", L"a.b", true},
      {L"", L"a", false},
      // The two habits.
      {L"*.*", L"noext", true},
      {L"*.*", L"a.b", true},
      {L"*.", L"noext", true},
      {L"*.", L"a.b", false},
      // "?" is exactly one character: at the end, before the dot, and a surrogate pair as one.
      {L"t?.txt", L"t.txt", false},
      {L"t?.txt", L"t1.txt", true},
      {L"t?.txt", L"t12.txt", false},
      {L"notes.tx?", L"notes.txt", true},
      {L"notes.tx?", L"notes.tx", false},
      {L"note?.txt", L"notes.txt", true},
      {L"note?.txt", L"note.txt", false},
      {L"?.txt", L"\xd83d\xde00.txt", true},
      {L"??.txt", L"\xd83d\xde00.txt", false},
      // The pairs at the surrogates' edges: U+10000, U+10FFFF, and ones ending in U+DC00, U+DFFF.
      {L"?.txt", L"\xd800\xdc00.txt", true},
      {L"?.txt", L"\xdbff\xdfff.txt", true},
      {L"?.txt", L"\xd83d\xdfff.txt", true},
      {L"??.txt", L"\xdbff\xdfff.txt", false},
      {L"?.txt", L"\xdbff\xe000.txt", false},
      {L"*\xde00.txt", L"\xd83d\xde00.txt", false},
      // A lone surrogate is a character of its own.
      {L"?.txt", L"\xd800.txt", true},
      {L"?x", L"\xd800x", true},
      // Characters that mean something to a shell are only characters here.
      {L"[a]*", L"[a]b.txt", true},
      {L"[a]*", L"a.txt", false},
      {L"\\*", L"\\x", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.pattern)) + " " +
                 ::testing::PrintToString(std::wstring(c.name)));
    EXPECT_EQ(os::WildcardMatches(c.pattern, c.name, SameIgnoringAsciiCase), c.matches);
  }
}

// A character is handed to the comparison whole, a surrogate pair as one, and only where the two
// differ as they stand.
TEST(WildcardMatch, TheComparisonIsAskedOfWholeCharacters) {
  static std::wstring asked;
  const auto record = [](std::wstring_view a, std::wstring_view b) {
    asked.append(a).append(L"|").append(b).append(L";");
    return false;
  };
  asked.clear();
  EXPECT_TRUE(os::WildcardMatches(L"a\xd83d\xde00", L"a\xd83d\xde00", record));
  EXPECT_EQ(asked, L"");
  EXPECT_FALSE(os::WildcardMatches(L"\xd83d\xde00", L"\xd83d\xde01", record));
  EXPECT_EQ(asked, std::wstring(L"\xd83d\xde00|\xd83d\xde01;"));
}

}  // namespace
