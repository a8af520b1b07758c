#pragma once

// What the Server Settings page decides about its values apart from any
// widget: plain functions over the text Apache reads.

#include "common/ApacheVersions.h"

#include <string>

namespace corvale {

// Why Apache of `line` refuses ServerName `name` (the value as Apache reads
// it), so that the server would not start; "" when it takes it. 1.3 takes
// any name. 2.0 reads the text after the first colon as a port, the number
// its leading digits make (white space and a sign before them allowed), and
// refuses a port outside 1 to 65535: none at all, 0, a number too large, or
// an IPv6 address, whose first colon lies inside it.
std::string ServerNameRefusal(const std::string& name, ApacheLine line);

}  // namespace corvale
