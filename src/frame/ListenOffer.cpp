/*
 * Asks the user, port by port, about each port of the addresses that no Listen line covers, and
 * adds Listen lines for the ports answered Yes.
 */
#include "frame/ListenOffer.h"

#include "model/ListenPorts.h"
#include "platform/MessageBox.h"

#include <string>
#include <vector>

namespace corvale {

Result OfferListenForAddresses(ConfigFile& model, std::string_view addresses)
{
    std::vector<std::string> added;
    for (const std::string& port : PortsWithoutListen(model, addresses))
        if (ShowMessage("Server is not listening on the port " + port + " !\r\nDo you want to add this port ?",
                        "Corvale", MsgButtons::YesNo) == MsgResult::Yes)
            added.push_back(port);
    // Every port is asked before any line is added, and this runs even when no port was answered
    // Yes.
    return AddListenLines(model, added);
}

}  // namespace corvale
