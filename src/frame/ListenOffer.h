#pragma once

#include "model/Result.h"

#include <string_view>

namespace corvale {

class ConfigFile;

// The Listen offer of New Virtual Host and the Server Settings page, asked
// of the user: for every port of `addresses` that no server-level Listen
// line covers (PortsWithoutListen, model/ListenPorts.h), a Yes/No message
// box titled "Corvale" asks "Server is not listening on the port <port> !",
// CR LF, "Do you want to add this port ?"; the ports answered Yes get their
// lines (AddListenLines). Answers how adding them went: a line the model
// does not take fails the save or the command that offered it.
Result OfferListenForAddresses(ConfigFile& model, std::string_view addresses);

}  // namespace corvale
