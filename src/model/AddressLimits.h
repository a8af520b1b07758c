#pragma once

// What Apache 1.3 and 2.0 refuse of the addresses and ports Corvale's forms
// write: a Listen line's word, the addresses of a <VirtualHost> tag, a
// ServerName, the hosts of Allow and Deny. WordsRefusal (DirectiveLimits.h)
// judges their lines by these rules, whichever form wrote them. A name the
// server looks up on its own machine is left to it. Plain C++, no widgets.

#include "common/ApacheVersions.h"

#include <string>

namespace corvale {

// What Apache of a version makes of an address or port word that it does
// not take as written: why it refuses it, so that the server would not
// start, or, `misread`, how it reads it otherwise than written (a port past
// the range read as another, a virtual host left out), naming the version.
// An empty `why`: taken as written.
struct AddressVerdict {
    std::string why;
    bool misread = false;
};

// The verdict of Apache of `line` on the word of a Listen line (as Apache
// reads it). 1.3 reads an address before the first colon and the port
// after it as strtol does; 2.0 the port after the last colon as atoi does
// (a number past the int range as its low 32 bits: 4294967376 is 80), an
// IPv6 address in brackets, and looks the address up as it reads the line.
AddressVerdict ListenRefusal(const std::string& word, ApacheLine line);

// The verdict of Apache of `line` on an address of a <VirtualHost> tag; a
// name it cannot look up among them is taken (it passes that by, leaving
// the virtual host out), but for one with a colon on 2.0, which no host
// has. 1.3 reads the port after the first colon by atoi and keeps its low
// 16 bits; 2.0 the digits after the last colon, as it reads a Listen port,
// so that an IPv6 address without brackets (::1) loses its last group to
// the port.
AddressVerdict VirtualHostAddressRefusal(const std::string& word, ApacheLine line);

// Why Apache of `line` refuses a ServerName (as Apache reads the word), or
// reads it otherwise than written, in a whole message that names the word;
// "" when it takes it as written. 1.3 takes any name; 2.0 reads the text
// after the first colon as a port, as atoi reads it, and refuses one
// outside 1 to 65535 (an IPv6 address among them, whose first colon lies
// inside it); a port it reads as another (4294967376 as 80, 80x as 80) is
// refused as read otherwise.
std::string ServerNameRefusal(const std::string& name, ApacheLine line);

// What is said of one host of an Allow or Deny line (as Apache reads it)
// that the server of `line` would refuse, or would read otherwise than it
// is written (1.3 reads 010 before a mask as octal, 10.1 before one as
// 10.0.0.1; both read 4294967296 by atoi as 0, 2.0 as the network
// 0.0.0.0/8), in a whole message that names the host and the version; ""
// when it takes the host as written. "all", "env=" and a variable, and a
// name (to 1.3 any word but digits and dots, a word with a colon among
// them) are taken.
std::string HostRefusal(const std::string& host, ApacheLine line);

}  // namespace corvale
