#include "model/AddressLimits.h"

#include "model/DirectiveLimits.h"
#include "model/ModelDetail.h"
#include "platform/TextUtil.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace corvale {

namespace {

bool IsDottedText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || IsAsciiDigit(c); });
}

// The numbers of an address as they stand between its dots; an address
// that ends in a dot ends in an empty one.
std::vector<std::string_view> DottedNumbers(std::string_view address)
{
    std::vector<std::string_view> numbers;
    for (std::size_t at = 0;;) {
        const std::size_t end = std::min(address.find('.', at), address.size());
        numbers.push_back(address.substr(at, end - at));
        if (end == address.size())
            return numbers;
        at = end + 1;
    }
}
std::vector<std::string_view> DottedNumbers(TemporaryString auto&& address) = delete;

// Four numbers from 0 to 255 in decimal between single dots, nothing after:
// an address as APR (2.0) reads one, however many leading zeros it has. Its
// bytes go to `bytes` when given.
bool IsFourNumbers(std::string_view text, unsigned char* bytes = nullptr)
{
    const std::vector<std::string_view> numbers = DottedNumbers(text);
    if (numbers.size() != 4)
        return false;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i].empty())
            return false;
        unsigned value = 0;
        for (const char c : numbers[i]) {
            value = IsAsciiDigit(c) ? value * 10 + static_cast<unsigned>(c - '0') : 256;
            if (value > 255)
                return false;
        }
        if (bytes)
            bytes[i] = static_cast<unsigned char>(value);
    }
    return true;
}

int HexValue(char c)
{
    if (IsAsciiDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An IPv6 address as APR (2.0) reads it, with a reader of its own that is
// not the C library's: a group may run past four digits while its value
// fits 16 bits, the last may be followed by a single colon, and an IPv4
// address at the end is read as IsFourNumbers reads one. Its 16 bytes, or
// none.
std::optional<std::array<unsigned char, 16>> AprIpv6Address(std::string_view text)
{
    std::array<unsigned char, 16> bytes{};
    std::size_t filled = 0;
    std::optional<std::size_t> gap;  // where "::" stands, in bytes
    std::size_t at = 0;
    if (text.starts_with(':')) {
        if (!text.starts_with("::"))
            return std::nullopt;
        at = 1;
    }
    std::size_t groupStart = at;
    bool inGroup = false;
    unsigned group = 0;
    auto endGroup = [&] {
        if (filled + 2 > bytes.size())
            return false;
        bytes[filled++] = static_cast<unsigned char>(group >> 8);
        bytes[filled++] = static_cast<unsigned char>(group & 0xFF);
        inGroup = false;
        group = 0;
        return true;
    };
    for (; at < text.size(); ++at) {
        if (const int digit = HexValue(text[at]); digit >= 0) {
            group = group << 4 | static_cast<unsigned>(digit);
            if (group > 0xFFFF)
                return std::nullopt;
            inGroup = true;
        } else if (text[at] == ':') {
            groupStart = at + 1;
            if (inGroup) {
                if (!endGroup())
                    return std::nullopt;
            } else if (gap) {
                return std::nullopt;
            } else {
                gap = filled;
            }
        } else if (text[at] == '.' && filled + 4 <= bytes.size() &&
                   IsFourNumbers(text.substr(groupStart), bytes.data() + filled)) {
            filled += 4;
            inGroup = false;
            break;
        } else {
            return std::nullopt;
        }
    }
    if (inGroup && !endGroup())
        return std::nullopt;
    if (gap) {
        std::move_backward(bytes.begin() + static_cast<std::ptrdiff_t>(*gap),
                           bytes.begin() + static_cast<std::ptrdiff_t>(filled), bytes.end());
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(*gap), bytes.size() - filled, 0);
        filled = bytes.size();
    }
    if (filled != bytes.size())
        return std::nullopt;
    return bytes;
}

// ::ffff:a.b.c.d, an IPv4 address in IPv6 form.
bool MapsAnIpv4Address(const std::array<unsigned char, 16>& bytes)
{
    return std::all_of(bytes.begin(), bytes.begin() + 10, [](unsigned char byte) { return byte == 0; }) &&
           bytes[10] == 0xFF && bytes[11] == 0xFF;
}

// An IPv6 address as the C library reads it (2.0 looks up a Listen address
// so).
bool IsLibraryIpv6(const std::string& address)
{
    in6_addr read{};
    return ::inet_pton(AF_INET6, address.c_str(), &read) == 1;
}

// An address of digits and dots as 1.3 reads it before a mask and as one
// (inet_addr): the address shown as four numbers, or none where it cannot
// read it (255.255.255.255 among them, which inet_addr cannot tell from a
// failure).
std::optional<std::string> Inet13Address(const std::string& text)
{
    in_addr read{};
    if (::inet_aton(text.c_str(), &read) == 0 || read.s_addr == INADDR_NONE)
        return std::nullopt;
    char shown[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &read, shown, sizeof shown);
    return std::string(shown);
}

// Why 1.3 cannot read `text` (digits and dots) as an address before a mask
// or as one (`what`).
std::string Inet13Refusal(const std::string& text, const std::string& what)
{
    if (text == "255.255.255.255")
        return "Apache 1.3 refuses 255.255.255.255 as " + what;
    const std::vector<std::string_view> numbers = DottedNumbers(text);
    if (std::any_of(numbers.begin(), numbers.end(), [](std::string_view number) {
            return number.size() > 1 && number.front() == '0' && number.find_first_of("89") != std::string_view::npos;
        }))
        return "Apache 1.3 reads a number with a leading zero in " + what + " as octal, where 8 and 9 are no digits";
    if (std::any_of(numbers.begin(), numbers.end(),
                    [](std::string_view number) { return detail::DigitsValue(number, 256) > 255; }))
        return "each number of an address is from 0 to 255";
    return what + " is up to four numbers separated by dots, each from 0 to 255";
}

// The address 1.3 reads is what was written: four numbers, none of them
// octal to it (a leading zero before more than one digit).
bool IsWrittenAsRead13(std::string_view text)
{
    const std::vector<std::string_view> numbers = DottedNumbers(text);
    return numbers.size() == 4 && std::none_of(numbers.begin(), numbers.end(), [](std::string_view number) {
               const std::size_t digits = number.size() - std::min(number.find_first_not_of('0'), number.size());
               return number.size() > 1 && number.front() == '0' && digits > 1;
           });
}

// Numbers between dots without a mask, as both read them a number at a
// time (1.3 its "legacy" form, 2.0 its network form): up to four, each
// ended by a dot but the last (which may end in one too: "10.1." is
// 10.1.0.0/16), each one or more digits. The reason they are refused, or "".
std::string NumbersRefusal(std::string_view address)
{
    std::vector<std::string_view> numbers = DottedNumbers(address);
    if (numbers.size() > 1 && numbers.back().empty())
        numbers.pop_back();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i].empty())
            return "the numbers of an address are separated by single dots, a number first";
        if (i == 4)
            return "an address has at most four numbers";
    }
    return {};
}

// The network 2.0 reads from numbers between dots without a mask (taken by
// NumbersRefusal, each read by atoi as from 0 to 255): 10.1. is 10.1.0.0/16.
std::string Network20(std::string_view address)
{
    std::vector<std::string_view> numbers = DottedNumbers(address);
    if (numbers.back().empty())
        numbers.pop_back();
    std::string network;
    for (std::size_t i = 0; i < 4; ++i)
        network += (i ? "." : "") + (i < numbers.size() ? std::to_string(AtoiOf(numbers[i])) : std::string("0"));
    return network + "/" + std::to_string(8 * numbers.size());
}

// A host's reason and whether it was refused for being read otherwise.
struct HostVerdict {
    std::string why;
    bool misread = false;
};

// mod_access of 1.3: a word of digits and dots that begins with a digit is
// an address read a number at a time by atoi; one with a mask after / is
// read by inet_addr, as is a mask of four numbers, and a mask of bits by
// atoi; any other word is a name.
HostVerdict Host13(const std::string& host)
{
    const std::size_t slash = host.find('/');
    if (slash == std::string::npos) {
        if (host.empty() || !IsAsciiDigit(host.front()) || !IsDottedText(host))
            return {};
        if (std::string why = NumbersRefusal(host); !why.empty())
            return {why};
        for (const std::string_view number : DottedNumbers(host)) {
            if (number.empty())
                continue;
            const int read = AtoiOf(number);
            if (read < 0 || read > 255)
                return {"each number of an address is from 0 to 255"};
            if (detail::DigitsValue(number, 256) != read)
                return {"Apache 1.3 reads the number " + std::string(number) + " of it as " + std::to_string(read),
                        true};
        }
        return {};
    }
    const std::string network = host.substr(0, slash);
    const std::string mask = host.substr(slash + 1);
    if (network.empty())
        return {"an address stands before the mask"};
    if (network.find(':') != std::string::npos)
        return {"Apache 1.3 takes no mask after an IPv6 address"};
    if (!IsDottedText(network))
        return {"only an address takes a mask after /, and a name is no address"};
    // Refused first, then read otherwise.
    const std::optional<std::string> address = Inet13Address(network);
    if (!address)
        return {Inet13Refusal(network, "the address before a mask")};
    const std::string bits = "a mask after / is a number of bits from 1 to 32, or four numbers such as 255.255.0.0";
    if (!IsDottedText(mask))
        return {bits};
    std::string readMask = mask;
    if (mask.find('.') != std::string::npos) {
        const std::optional<std::string> read = Inet13Address(mask);
        if (!read)
            return {Inet13Refusal(mask, "a mask of four numbers")};
        if (!IsWrittenAsRead13(mask))
            readMask = *read;
    } else {
        const int read = AtoiOf(mask);
        if (read < 1 || read > 32)
            return {bits};
        if (detail::DigitsValue(mask, 33) != read)
            readMask = std::to_string(read);
    }
    if (!IsWrittenAsRead13(network))
        return {"Apache 1.3 reads the address " + network + " before a mask as " + *address, true};
    if (readMask != mask)
        return {"Apache 1.3 reads the mask " + mask + " as " + readMask, true};
    return {};
}

// mod_access of 2.0, by APR's reader (apr_ipsubnet_create): a word with a
// colon is an IPv6 address, and one of digits and dots an IPv4 address or,
// without a mask, the numbers of a network of at most 15 characters; a
// mask is a number of bits (as strtol reads it) or, after an IPv4 address,
// four numbers.
HostVerdict Host20(const std::string& host)
{
    const std::size_t slash = host.find('/');
    const std::string address = host.substr(0, slash);
    if (address.empty())
        return {"an address stands before the mask"};
    const bool looksLikeAddress = address.find(':') != std::string::npos || IsDottedText(address);
    if (!looksLikeAddress)
        return {slash == std::string::npos ? "" : "only an address takes a mask after /, and a name is no address"};
    bool ipv6 = false;
    if (address.find(':') != std::string::npos) {
        const std::optional<std::array<unsigned char, 16>> read = AprIpv6Address(address);
        if (!read)
            return {"Apache 2.0 reads a word with a colon as an IPv6 address, and this is none"};
        if (MapsAnIpv4Address(*read))
            return {"Apache 2.0 refuses an IPv4-mapped IPv6 address such as ::ffff:10.0.0.1: write the IPv4 "
                    "address as four numbers separated by dots"};
        ipv6 = true;
    } else if (!IsFourNumbers(address)) {
        if (std::string why = NumbersRefusal(address); !why.empty())
            return {why};
        // A network's numbers are read by atoi, which wraps past the int
        // range (4294967296 is 0 to it); no other reading takes a number
        // past 255.
        const bool network = slash == std::string::npos && address.size() <= 15;
        std::string misread;
        for (const std::string_view number : DottedNumbers(address)) {
            if (detail::DigitsValue(number, 256) <= 255)
                continue;
            const int read = AtoiOf(number);
            if (!network || read < 0 || read > 255)
                return {"each number of an address is from 0 to 255"};
            if (misread.empty())
                misread = "Apache 2.0 reads the number " + std::string(number) + " of it as " + std::to_string(read);
        }
        if (slash != std::string::npos)
            return {"the address before a mask is written in full, four numbers separated by dots"};
        if (address.size() > 15)
            return {"Apache 2.0 reads an address of fewer than four numbers, or one that ends in a dot, of at most "
                    "15 characters"};
        if (!misread.empty())
            return {misread + ", and the host as the network " + Network20(address), true};
    }
    if (slash == std::string::npos)
        return {};
    const std::string mask = host.substr(slash + 1);
    // strtol: blanks, a sign, digits, and nothing after them.
    errno = 0;
    char* end = nullptr;
    const long bits = std::strtol(mask.c_str(), &end, 10);
    if (*end == '\0' && errno == 0 && bits > 0 && bits <= (ipv6 ? 128 : 32))
        return {};
    if (!ipv6 && IsFourNumbers(mask))
        return {};
    return {ipv6 ? "a mask after an IPv6 address is a number of bits from 1 to 128"
                 : "a mask after / is a number of bits from 1 to 32, or four numbers such as 255.255.0.0"};
}

// A port as 1.3's Listen reads it, by strtol: blanks, a sign, digits, and
// nothing after them, from 1 to 65535.
bool IsPort13(const std::string& port)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(port.c_str(), &end, 10);
    return end != port.c_str() && *end == '\0' && errno == 0 && value >= 1 && value <= 65535;
}

// An address of digits and dots is read as C's inet_aton reads it; a name
// is looked up on the server's own machine, which Corvale leaves to it.
std::string DottedAddressRefusal(const std::string& address)
{
    in_addr read{};
    if (!address.empty() && IsDottedText(address) && ::inet_aton(address.c_str(), &read) == 0)
        return "the address " + address + " is no address: up to four numbers separated by dots, each from 0 to 255";
    return {};
}

// A word as APR (2.0) takes it apart into an address and a port
// (apr_parse_addr_port): the digits at its end after a colon are the port,
// as atoi reads them, from 1 to 65535; a word of digits alone is a port; an
// address in brackets is an IPv6 address, with a scope after % maybe.
struct ParsedAddress {
    std::string why;
    std::string address;
    bool scope = false;
    int port = 0;
    std::string portDigits;  // the port as written
};
ParsedAddress ParsedAddress20(const std::string& word)
{
    ParsedAddress parsed;
    std::size_t digits = word.size();
    while (digits > 0 && IsAsciiDigit(word[digits - 1]))
        --digits;
    const std::string range = "a port is a number from 1 to 65535";
    if (digits == 0) {
        parsed.portDigits = word;
        parsed.port = AtoiOf(word);
        if (parsed.port < 1 || parsed.port > 65535)
            parsed.why = word.empty() ? "it is empty" : range;
        return parsed;
    }
    parsed.address = word;
    if (word[digits - 1] == ':' && digits < word.size()) {
        if (digits == 1) {
            parsed.why = "an address stands before the colon";
            return parsed;
        }
        parsed.portDigits = word.substr(digits);
        parsed.port = AtoiOf(parsed.portDigits);
        if (parsed.port < 1 || parsed.port > 65535) {
            parsed.why = range;
            return parsed;
        }
        parsed.address = word.substr(0, digits - 1);
    }
    if (parsed.address.front() == '[') {
        const std::string inside = parsed.address.size() > 1 && parsed.address.back() == ']'
                                       ? parsed.address.substr(1, parsed.address.size() - 2)
                                       : std::string();
        const std::size_t percent = inside.find('%');
        parsed.scope = percent != std::string::npos;
        if (parsed.address.find(']') != parsed.address.size() - 1 || percent + 1 == inside.size() ||
            !AprIpv6Address(inside.substr(0, percent))) {
            parsed.why = "an address in brackets is an IPv6 address, closed by ]";
            return parsed;
        }
        parsed.address = inside.substr(0, percent);
    }
    return parsed;
}

// 2.0 reads the port's digits by atoi, which keeps the low 32 bits of a
// number past the int range: 4294967376 is 80 to it. What it reads of a
// port it takes that is written otherwise, or "".
std::string PortMisread20(const ParsedAddress& parsed)
{
    if (parsed.portDigits.empty() || detail::DigitsValue(parsed.portDigits, 65536) == parsed.port)
        return {};
    return "Apache 2.0 reads the port " + parsed.portDigits + " as " + std::to_string(parsed.port) +
           ", and a port is a number from 1 to 65535";
}

// An IPv6 address without brackets, a scope after % maybe: the whole word
// stands for one address.
bool IsBareIpv6(const std::string& word)
{
    const std::size_t percent = word.find('%');
    return (percent == std::string::npos || word.find(':', percent) == std::string::npos) &&
           IsLibraryIpv6(word.substr(0, percent));
}

// 2.0 splits a virtual host's word without brackets at its last colon when
// digits follow it, and looks up what stands before as the host: a word
// with a colon there is an IPv6 address that lost its last group to the
// port (::1 is the host ":" with the port 1), or a name no host has (a
// colon is in none), and the virtual host is left out; `rest` is the word
// without its ":*". What it reads otherwise than written, or "".
std::string HostMisread20(const std::string& word, const std::string& rest, const ParsedAddress& parsed)
{
    if (word.starts_with('[') || parsed.address.find(':') == std::string::npos)
        return {};
    const std::string& host = parsed.address;
    const bool hostFound = IsBareIpv6(host);
    const std::string port = parsed.port ? " with the port " + parsed.portDigits : std::string();
    const std::string bracketed = "[" + rest + "]" + (rest.size() < word.size() ? ":*" : "");
    if (parsed.port && IsBareIpv6(rest))
        return "Apache 2.0 reads " + word + " as the host " + host + port +
               (hostFound ? std::string() : ", a host it cannot resolve, and leaves the virtual host out") +
               ": write an IPv6 address in brackets, " + bracketed +
               (hostFound ? ", or [" + host + "]:" + parsed.portDigits + " for that host and port" : std::string());
    if (hostFound)
        return {};
    return "Apache 2.0 reads " + host + " as the name of a host" + port +
           ", and no host has a colon in its name: it leaves the virtual host out" +
           (parsed.port ? std::string() : "; a port after the colon is a number from 1 to 65535, or *");
}

// 1.3 reads the port after a virtual host's first colon, * aside, by atoi,
// refuses one it reads as 0 and keeps the low 16 bits of any other: 65616
// is 80 to it, 65536 any port, -1 65535, and 2:3:80 is 2.
AddressVerdict VirtualHostAddress13(const std::string& word)
{
    const std::size_t colon = word.find(':');
    if (colon == std::string::npos || word.compare(colon + 1, std::string::npos, "*") == 0)
        return {};
    const std::string port = word.substr(colon + 1);
    const std::string range = "a port after the first colon is a number from 1 to 65535, or *";
    const std::string noIpv6 = word.starts_with('[') || port.find(':') != std::string::npos
                                   ? "; Apache 1.3 reads no IPv6 address"
                                   : "";
    std::string_view digits = port;
    if (digits.starts_with('+') || digits.starts_with('-'))
        digits.remove_prefix(1);
    digits = digits.substr(0, std::min(digits.find_first_not_of("0123456789"), digits.size()));
    const int read = AtoiOf(port);
    if (read == 0) {
        if (port.empty())
            return {"Apache 1.3 reads the port after the first colon, and nothing follows it: " + range};
        if (digits.empty())
            return {"Apache 1.3 reads what follows the first colon, " + port + ", as the port, and it begins with "
                    "no number: " + range + noIpv6};
        if (detail::DigitsValue(digits, 1) == 0)
            return {"Apache 1.3 refuses the port " + port + ": " + range + noIpv6};
        return {"Apache 1.3 reads the port " + port + " as 0, and refuses it: " + range + noIpv6};
    }
    const auto used = static_cast<unsigned short>(read);
    const bool plain = !port.starts_with('-') && digits.size() + (port.starts_with('+') ? 1 : 0) == port.size();
    if (plain && detail::DigitsValue(digits, 65536) == used)
        return {};
    return {"Apache 1.3 reads what follows the first colon, " + port + ", as the port " +
                (used == 0 ? std::string("*, any port") : std::to_string(used)) + ": " + range + noIpv6,
            true};
}

}  // namespace

AddressVerdict ListenRefusal(const std::string& word, ApacheLine line)
{
    if (line == ApacheLine::Apache13) {
        // The address before the first colon, the port after it.
        const std::size_t colon = word.find(':');
        const std::string address = colon == std::string::npos ? std::string() : word.substr(0, colon);
        const std::string port = colon == std::string::npos ? word : word.substr(colon + 1);
        if (colon == 0)
            return {"an address stands before the colon"};
        if (!IsPort13(port))
            return {"a port is a number from 1 to 65535"};
        if (address.starts_with("["))
            return {"Apache 1.3 reads no IPv6 address"};
        return {DottedAddressRefusal(address)};
    }
    const ParsedAddress parsed = ParsedAddress20(word);
    if (!parsed.why.empty())
        return {parsed.why};
    if (parsed.scope)
        return {"Apache 2.0 takes no scope after % in a Listen address"};
    if (parsed.port == 0)
        return {"a port ends the word, after a colon when an address stands before it"};
    // The address is looked up as the line is read: no host has a name with
    // a colon in it, and one of digits and dots is read as an address.
    const bool bracketed = word.front() == '[';
    if (!bracketed && parsed.address.find(':') != std::string::npos && !IsBareIpv6(parsed.address))
        return {"Apache 2.0 looks up " + parsed.address +
                " as the name of a host, and no host has a colon in its name"};
    if (bracketed && !IsLibraryIpv6(parsed.address))
        return {"Apache 2.0 cannot look up the IPv6 address " + parsed.address};
    if (std::string why = DottedAddressRefusal(parsed.address); !why.empty())
        return {why};
    return {PortMisread20(parsed), true};
}

AddressVerdict VirtualHostAddressRefusal(const std::string& word, ApacheLine line)
{
    // An empty word is passed by.
    if (word.empty())
        return {};
    if (line == ApacheLine::Apache13)
        return VirtualHostAddress13(word);
    // ":*" is any port, and taken off before the rest is read; "*" alone is
    // any address.
    std::string rest = word;
    if (rest.size() >= 2 && rest.ends_with(":*"))
        rest.resize(rest.size() - 2);
    const ParsedAddress parsed = ParsedAddress20(rest);
    if (!parsed.why.empty())
        return {parsed.why};
    if (parsed.address.empty())
        return {"a virtual host needs an address, * or _default_ before its port"};
    if (parsed.scope)
        return {"Apache 2.0 takes no scope after % in a virtual host's address"};
    if (std::string misread = HostMisread20(word, rest, parsed); !misread.empty())
        return {misread, true};
    return {PortMisread20(parsed), true};
}

std::string ServerNameRefusal(const std::string& name, ApacheLine line)
{
    if (line == ApacheLine::Apache13)
        return {};
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos)
        return {};
    const std::string_view written = std::string_view(name).substr(colon + 1);
    const int port = AtoiOf(written);
    // An IPv6 address: in brackets, or hexadecimal groups, one of them
    // empty maybe, before colons.
    const bool address =
        name.starts_with('[') || (name.find(':', colon + 1) != std::string::npos &&
                                  std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(colon),
                                              [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }));
    if (port >= 1 && port <= 65535) {
        // atoi reads digits after blanks and a sign, to the first character
        // that is none, and keeps the low 32 bits of a number past the int
        // range: 4294967376 is 80 to it, and so is 80x.
        std::string_view digits = written.substr(std::min(written.find_first_not_of(" \t"), written.size()));
        if (digits.starts_with('+'))
            digits.remove_prefix(1);
        if (!digits.empty() && std::all_of(digits.begin(), digits.end(), IsAsciiDigit) &&
            detail::DigitsValue(digits, 65536) == port)
            return {};
        return name + " cannot be written: Apache 2.0 would read it otherwise than it is written (it reads what " +
               "follows the first colon of a ServerName, " + std::string(written) + ", as the port " +
               std::to_string(port) + (address ? ", and reads no IPv6 address there" : "") +
               "). Give a host name, or one followed by :port, a number from 1 to 65535";
    }
    return name + " cannot be written: Apache 2.0 reads what follows the first colon of a ServerName as its port, " +
           (address ? std::string("so it cannot read an IPv6 address there, ")
                    : "and takes only a port from 1 to 65535, ") +
           "and would refuse it. Give a host name, or one followed by :port";
}

std::string HostRefusal(const std::string& host, ApacheLine line)
{
    if (host.empty() || EqualsNoCase(host, "all") || EqualsNoCase(host.substr(0, 4), "env="))
        return {};
    const HostVerdict verdict = line == ApacheLine::Apache13 ? Host13(host) : Host20(host);
    if (verdict.why.empty())
        return {};
    if (verdict.misread)
        return host + " cannot be written: " + ApacheName(line) +
               " would read it otherwise than it is written (" + verdict.why + ").";
    return host + " cannot be written: " + ApacheName(line) + " would refuse it, and the server would not start (" +
           verdict.why + ").";
}

}  // namespace corvale
