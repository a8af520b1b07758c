#pragma once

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

// For every port of the list the server does not listen on, asks "Server is
// not listening on the port <port> !" and, on Yes, appends a server-level
// "Listen <port>". Asks nothing while the server's Apache would refuse an
// edit of the model (RefusalOfEdits): the address is judged first.
void OfferListenForAddresses(ConfigFile& model, std::string_view addresses);

}  // namespace corvale
