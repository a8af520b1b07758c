/*
 * Finds the ports named in a list of addresses, tells which of them have no server-level Listen
 * line, and writes the missing Listen lines. ListenPortOfAddress reads the port from each address,
 * and AddressWords splits the list on blanks. PortsWithoutListen returns nothing when the model's
 * edits are refused. AddListenLines writes one Listen line per port through the model.
 */
#include "model/ListenPorts.h"

#include "model/ConfigFile.h"
#include "model/WriteGate.h"
#include "platform/TextUtil.h"

#include <algorithm>

namespace corvale {

namespace {

std::string ListenPortOfAddress(std::string_view address)
{
    std::size_t colon = std::string_view::npos;
    if (address.starts_with('[')) {
        const std::size_t close = address.find("]:");
        colon = close == std::string_view::npos ? close : close + 1;
    } else {
        // An IPv6 address without brackets before its port: 2.0, the one
        // version that takes it, reads the port after the last colon.
        colon = address.find(':');
        // "fe80::1:8080" has a second colon, so the last colon is taken, giving 8080.
        if (address.find(':', colon + 1) != std::string_view::npos)
            colon = address.rfind(':');
    }
    if (colon == std::string_view::npos)
        return {};
    const std::string_view port = address.substr(colon + 1);
    if (port.empty() || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    return std::string(port);
}

// Splits on blanks and tabs only, so no word is empty.
std::vector<std::string_view> AddressWords(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}
// The words are views into `text`; this deleted overload refuses a call whose argument matches
// TemporaryString.
std::vector<std::string_view> AddressWords(TemporaryString auto&& text) = delete;

}  // namespace

// "*:80 *:443 *:80 *" gives {"80","443"}: ports keep their first-seen order, and duplicates and
// portless words are dropped.
std::vector<std::string> PortsOfAddressList(std::string_view addresses)
{
    std::vector<std::string> ports;
    for (std::string_view address : AddressWords(addresses)) {
        std::string port = ListenPortOfAddress(address);
        if (!port.empty() && std::find(ports.begin(), ports.end(), port) == ports.end())
            ports.push_back(std::move(port));
    }
    return ports;
}

bool ServerListensOn(const ConfigFile& model, const std::string& port)
{
    for (const Directive* line : model.GetAllMatchingSubDirectives("Listen", ServerLevelNo)) {
        const std::string first = line->GetParam(1);
        if (first == port || ListenPortOfAddress(first) == port)
            return true;
    }
    return false;
}

std::vector<std::string> PortsWithoutListen(const ConfigFile& model, std::string_view addresses)
{
    // When the model refuses edits for its declared Apache, or the check throws, an empty list is
    // returned.
    try {
        if (!RefusalOfEdits(model, DeclaredApache(model)).empty())
            return {};
    } catch (...) {
        return {};
    }
    std::vector<std::string> ports;
    for (std::string& port : PortsOfAddressList(addresses))
        if (!ServerListensOn(model, port))
            ports.push_back(std::move(port));
    return ports;
}

Result AddListenLines(ConfigFile& model, const std::vector<std::string>& ports)
{
    // Stops at the first line that is not written; Listen lines already written for earlier ports
    // remain in the model.
    for (const std::string& port : ports)
        if (model.SaveAsNewDirective("Listen", port, ServerLevelNo) != SaveNewDone)
            return Result::Failed("A Listen line could not be written");
    return Result::Done();
}

}  // namespace corvale
