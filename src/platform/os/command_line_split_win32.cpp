/*
 * Splits a wide command line by the C runtime's rules, then converts each item after the program
 * into the ANSI code page. SplitProgram takes the program's path and returns where it ended;
 * SplitAsTheCRuntime goes on from there, and ArgumentsInAnsi drops item 0.
 */
#include "platform/os/command_line_split_win32.h"

#include <utility>

#include "platform/os/ansi_text_win32.h"

namespace os {
namespace {

bool IsSeparator(wchar_t c) {
  return c == L' ' || c == L'\t';
}

// The program's path takes no escapes: a path cannot hold a double quote.
std::size_t SplitProgram(std::wstring_view line, std::vector<std::wstring>* items) {
  std::wstring program;
  bool in_quotes = false;
  std::size_t i = 0;
  for (; i < line.size() && (in_quotes || !IsSeparator(line[i])); ++i) {
    if (line[i] == L'"') {
      in_quotes = !in_quotes;
    } else {
      program.push_back(line[i]);
    }
  }
  items->push_back(std::move(program));
  return i;
}

}  // namespace

std::vector<std::wstring> SplitAsTheCRuntime(std::wstring_view line) {
  std::vector<std::wstring> items;
  std::size_t i = SplitProgram(line, &items);
  bool in_quotes = false;  // an item ends only outside them, or at the line's end
  for (;;) {
    while (i < line.size() && IsSeparator(line[i])) ++i;
    if (i == line.size()) break;
    std::wstring item;
    for (;;) {
      // Backslashes are counted first, since what they mean depends on whether a double quote
      // follows: three and a quote are odd, so the quote is kept as a character and 3/2 gives one
      // backslash; four and a quote toggle the quotes and give two.
      std::size_t backslashes = 0;
      while (i < line.size() && line[i] == L'\\') {
        ++backslashes;
        ++i;
      }
      bool keep = true;
      if (i < line.size() && line[i] == L'"') {
        if (backslashes % 2 == 0) {
          if (in_quotes && i + 1 < line.size() && line[i + 1] == L'"') {
            ++i;  // "" inside quotes: one double quote, and still inside
          } else {
            keep = false;
            in_quotes = !in_quotes;
          }
        }
        backslashes /= 2;
      }
      item.append(backslashes, L'\\');
      // A separator outside quotes, or the line's end, closes the item; backslashes just appended
      // stay, so "notes.txt\" keeps its last backslash.
      if (i == line.size() || (!in_quotes && IsSeparator(line[i]))) break;
      if (keep) item.push_back(line[i]);
      ++i;
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<Argument> ArgumentsInAnsi(std::wstring_view line) {
  const std::vector<std::wstring> items = SplitAsTheCRuntime(line);
  std::vector<Argument> arguments;
  arguments.reserve(items.size());
  // Starts at 1, since item 0 is the program.
  for (std::size_t i = 1; i < items.size(); ++i) {
    Argument argument = {{}, 0};
    argument.error_code = ExactAnsiName(items[i], &argument.text);
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

}  // namespace os
