// NamesU: quintrel-each's view of the command line, in which every argument is a name to check.
#pragma once

#include "platform/string_list.h"
#include "platform/unit_table.h"

namespace NamesU {

/// The items of the parameter list's split, item 0 the program, none lowered: a name that
/// begins with "/" or "-" is a file's name like any other, and is shown as given. Built at
/// start-up, read-only afterwards, also from several threads.
const platform::TStringList& NameList();

extern const platform::Unit kUnit;

}  // namespace NamesU
