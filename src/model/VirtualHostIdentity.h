#pragma once

#include <cstdint>
#include <string>

namespace corvale {

class ConfigFile;
class Directive;

// What the tree and the Server Settings page show of a virtual host beyond
// its single-valued directives: the text its node shows and its description
// line (the ports its addresses name: model/ListenPorts.h).

// The text a virtual host's node shows, in the tree and in the result pane,
// when it is built and when its address list changes: every address of its
// opening tag as Apache reads it (ReadSectionTag: quotes and escapes gone),
// joined by single blanks, or for "*" the section's ServerName, read so too
// ("*" when it has none).
std::string VirtualHostNodeText(const ConfigFile& model, std::int32_t sectionNo);
// The same for the section's opening line, of `model`, at hand: the tree
// builds a node for each virtual host of the file, and does not look each
// up again.
std::string VirtualHostNodeText(const ConfigFile& model, const Directive& section);

// The description a virtual host's marked comment line holds, in its own
// letter case; "" when the section has none.
std::string VirtualHostDescription(const ConfigFile& model, std::int32_t sectionNo);

}  // namespace corvale
