// Whether the program shares large files among workers in a folder: only under a read lease,
// which it takes on the file systems that it knows every write to passes through this kernel.
#pragma once

#include <string>

/// Empty when the program takes a lease on a file in this folder; otherwise why not, for a test
/// that needs one to skip with.
std::string WhyNoLeaseIn(const std::string& folder);
