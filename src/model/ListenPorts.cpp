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

// Two ports as a number: the servers read "080" as 80, and a second Listen
// line of a port they listen on already would stop them from starting.
bool SamePort(std::string_view a, std::string_view b)
{
    const auto number = [](std::string_view port) {
        const std::size_t digit = port.find_first_not_of('0');
        if (digit == std::string_view::npos)
            return port.empty() ? port : std::string_view("0");
        return port.substr(digit);
    };
    return number(a) == number(b);
}

}  // namespace

std::vector<std::string> PortsOfAddressList(std::string_view addresses)
{
    std::vector<std::string> ports;
    for (const std::string& address : WordsRead(addresses)) {
        std::string port = ListenPortOfAddress(address);
        if (!port.empty() && std::none_of(ports.begin(), ports.end(),
                                          [&port](const std::string& listed) { return SamePort(listed, port); }))
            ports.push_back(std::move(port));
    }
    return ports;
}

bool ServerListensOn(const ConfigFile& model, const std::string& port)
{
    for (const Directive* line : model.GetAllMatchingSubDirectives("Listen", ServerLevelNo)) {
        // The word Apache reads, quotes and escapes gone.
        const std::string first = UnquotedParameter(line->GetParam(1));
        const bool number = !first.empty() && std::all_of(first.begin(), first.end(), IsAsciiDigit);
        const std::string listened = number ? first : ListenPortOfAddress(first);
        if (!listened.empty() && SamePort(listened, port))
            return true;
    }
    return false;
}

std::vector<std::string> PortsWithoutListen(const ConfigFile& model, std::string_view addresses)
{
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
    for (const std::string& port : ports)
        if (model.SaveAsNewDirective("Listen", port, ServerLevelNo) != SaveNewDone)
            return Result::Failed("A Listen line could not be written");
    return Result::Done();
}

}  // namespace corvale
