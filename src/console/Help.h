#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace corvale {

// The help seam: pages, dialogs and the console open help through here. The
// console installs a help window; tests install a recorder.
//
// A topic is written as "<help file>::/<path>" (the help file's name, then
// the topic's path inside it, "\" or "/" as separators) or as a bare path.
// Both open <program folder>/help/<path>. A context id opens the topic that
// <program folder>/help/Map.ini names for it (section [Map], key = the id in
// decimal), or the help folder's index.htm when the map names none.
struct HelpRequest {
    std::string helpFile;        // empty for a topic that names its file
    std::string topic;           // empty for a context id request
    std::uint32_t contextId = 0;
};

using HelpHandler = std::function<bool(const HelpRequest&)>;

// Each returns false when no help could be shown.
bool ShowHelpTopic(const std::string& topic);
bool ShowHelpContext(const std::string& helpFile, std::uint32_t contextId);

// Installs the handler and returns the previous one.
HelpHandler SetHelpHandler(HelpHandler handler);

// The file a request opens, or "" when there is none on disk. A topic that
// climbs out of the help folder ("..") opens nothing.
std::string ResolveHelpFile(const HelpRequest& request);

}  // namespace corvale
