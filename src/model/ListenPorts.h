#pragma once

#include "model/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvale {

class ConfigFile;

// The Listen lines a virtual host's addresses need: shared by the Server
// Settings page and the New Virtual Host command.

// The ports an address list names, each once, in list order. An address
// names the digits after its port colon: after "]:" for a bracketed IPv6
// address, after the last colon for one without brackets (2.0 reads it so),
// otherwise after the first colon. "*", a bare address and a port
// that is not a number name none: a Listen line for them would not start.
std::vector<std::string> PortsOfAddressList(std::string_view addresses);

// Whether a server-level Listen line already covers the port: its first
// parameter is the port, or an address naming that port.
bool ServerListensOn(const ConfigFile& model, const std::string& port);

// The ports of the address list (PortsOfAddressList) that no server-level
// Listen line covers yet (ServerListensOn), in list order: those the Listen
// offer asks about. None while the server's Apache would refuse an edit of
// the model (RefusalOfEdits): the address is judged first, and its refusal
// is said with no question before it.
std::vector<std::string> PortsWithoutListen(const ConfigFile& model, std::string_view addresses);

// Appends a server-level "Listen <port>" for each port, in order. Failed,
// saying so, at the first line the model does not take.
Result AddListenLines(ConfigFile& model, const std::vector<std::string>& ports);

}  // namespace corvale
