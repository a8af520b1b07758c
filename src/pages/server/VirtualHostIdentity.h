#pragma once

#include "model/ListenPorts.h"
#include "platform/TextUtil.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvale {

class ConfigFile;

// What the Server Settings page reads and writes about a virtual host beyond
// its single-valued directives: the text its node shows and its description
// line (the ports its addresses name: model/ListenPorts.h). No widgets here.

// The text a virtual host's node shows for its address list: the list
// trimmed, or for "*" the section's ServerName ("*" when it has none).
std::string NodeTextOfAddressList(const ConfigFile& model, std::int32_t sectionNo, std::string_view addresses);

// The description a virtual host's marked comment line holds, in its own
// letter case; "" when the section has none.
std::string VirtualHostDescription(const ConfigFile& model, std::int32_t sectionNo);

}  // namespace corvale
