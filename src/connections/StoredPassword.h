#pragma once

#include <string>
#include <string_view>

namespace corvale {

// The stored form of an FTP password (the PASSWORD key of Corvale.ini).
// It keeps the password from being read at a glance; it is no encryption:
// the file's owner-only permissions are what protect it.
//
// Every printable ASCII character is replaced by the one a fixed table
// assigns to it, never a blank, so the stored text has the password's length
// and no blank the INI service could trim. Bytes of UTF-8 text pass as they
// are. A control character or DEL is stored as two characters, an escape and
// a printable one, so that no line break reaches the file.
std::string ScramblePassword(std::string_view password);

// The inverse: UnscramblePassword(ScramblePassword(p)) == p for every p.
std::string UnscramblePassword(std::string_view stored);

}  // namespace corvale
