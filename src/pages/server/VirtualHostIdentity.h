#pragma once

#include "platform/TextUtil.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvale {

class ConfigFile;

// What the Server Settings page reads and writes about a virtual host beyond
// its single-valued directives: the ports its addresses name, the text its
// node shows, and its description line. No widgets here.

// The ports an address list names, each once, in list order. An address
// names the digits after its port colon: after "]:" for a bracketed IPv6
// address, otherwise after the first colon. "*", a bare address and a port
// that is not a number name none: a Listen line for them would not start.
std::vector<std::string> PortsOfAddressList(std::string_view addresses);

// Whether a server-level Listen line already covers the port: its first
// parameter is the port, or an address naming that port.
bool ServerListensOn(const ConfigFile& model, const std::string& port);

// For every port of the list the server does not listen on, asks "Server is
// not listening on the port <port> !" and, on Yes, appends a server-level
// "Listen <port>".
void OfferListenForAddresses(ConfigFile& model, std::string_view addresses);

// The text a virtual host's node shows for its address list: the list
// trimmed, or for "*" the section's ServerName ("*" when it has none).
std::string NodeTextOfAddressList(const ConfigFile& model, std::int32_t sectionNo, std::string_view addresses);

// The description a virtual host's marked comment line holds, in its own
// letter case; "" when the section has none.
std::string VirtualHostDescription(const ConfigFile& model, std::int32_t sectionNo);

}  // namespace corvale
