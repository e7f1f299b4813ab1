// Windows' own path calls that more than the path expansion needs.
#pragma once

#include <string>

namespace os {

/// The full path of a name by the wide call, which takes one of any length, a "\\?\" name as
/// it stands; empty where the system gives none.
std::wstring FullPathOf(const std::wstring& name);

/// What TestExistence answers where the search for a name failed with find_error: the shortage
/// that kept it from looking (kErrorNotEnoughMemory, kErrorTooManyOpenFiles), else
/// kErrorFileNotFound.
int ExistenceAnswer(unsigned long find_error);

}  // namespace os
