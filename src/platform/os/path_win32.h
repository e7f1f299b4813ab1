// The existence test's reading of a failed search, apart so that a test can give it every error.
#pragma once

namespace os {

/// What TestExistence answers where the search for a name failed with find_error: the shortage
/// that kept it from looking (kErrorNotEnoughMemory, kErrorTooManyOpenFiles), else
/// kErrorFileNotFound.
int ExistenceAnswer(unsigned long find_error);

}  // namespace os
