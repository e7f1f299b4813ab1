// On POSIX the raw command line is formed from argv; the item split must give every argument back.
#include "cmdline/parameter_list.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/argv_line.h"

namespace {

// Each argv is joined into a raw line the way this system forms one, then split back without
// lowering; the items must equal the words, the program name included.
TEST(ParameterListFromArgv, EveryArgvComesBackAsTheSameItems) {
  // The cases cover empty words, lone and doubled quotes, commas and blanks inside words, bytes
  // outside ASCII, backslashes, and switch-like words that must keep their case.
  const std::vector<std::vector<std::string>> argvs = {
      {""},
      {"", ""},
      {"quintrel", "notes.txt"},
      {"/usr/bin/quintrel", "\"", "\"\"", "a\"b", "\"quoted\""},
      {"quintrel", ",", ",,", " ", "\t", "\r\n", "x,", ",x"},
      {"quintrel", "caf\xC3\xA9.txt", "\x80\xFF", "back\\slash\\"},
      {"quintrel", "-Notes.TXT", "/Q", "a b \" c"},
  };
  for (const auto& words : argvs) {
    std::vector<const char*> argv;
    argv.reserve(words.size() + 1);
    for (const std::string& word : words) argv.push_back(word.c_str());
    const std::string raw =
        os::JoinArgumentsAsCommandLine(static_cast<int>(argv.size()), argv.data());
    platform::TStringList list;
    ParmU::BuildParameterList(raw, false, &list);
    EXPECT_EQ(list.Items(), words) << "raw: [" << raw << "]";
  }
}

}  // namespace
