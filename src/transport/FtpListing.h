#pragma once

#include "transport/FtpFiles.h"

#include <QDateTime>

#include <memory>
#include <string>

namespace corvale {

// The folder listings EnumFiles reads: Unix lines (found by the column of
// their date) and DOS lines.

// The entries of a listing; nullptr when the text cannot be parsed.
std::unique_ptr<FtpFiles> ParseDirectoryListing(const std::string& listing);
// The 1-based column where a Unix line's date begins; 0 without one.
int FindUnixDateColumn(const std::string& line);
QDateTime ParseUnixListingDate(const std::string& column);

}  // namespace corvale
