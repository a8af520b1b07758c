#include "connections/ServerName.h"

#include "common/IniValues.h"
#include "platform/ProgramFolder.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"

#include <filesystem>
#include <system_error>

namespace corvale {

bool IsSafeServerName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxServerNameBytes)
        return false;
    if (name.front() == '.' || name.front() == ' ' || name.back() == ' ')
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ']')
            return false;
    }
    return true;
}

ServerNameCheck CheckNewServerName(std::string_view name, const std::string& iniPath)
{
    const std::string trimmed = Trim(name);
    if (ToUpper(trimmed) == ToUpper(kSampleServerName))
        return ServerNameCheck::Reserved;
    if (!IsSafeServerName(trimmed))
        return ServerNameCheck::Unusable;
    for (const auto& section : profile::SectionNames(iniPath)) {
        if (EqualsNoCase(section, trimmed))
            return ServerNameCheck::Taken;
    }
    // Any entry counts, files included: "Corvale.ini" or "Backup" cannot
    // become a server's folder either.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(ProgramFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        if (EqualsNoCase(it->path().filename().string(), trimmed))
            return ServerNameCheck::Taken;
    }
    return ec ? ServerNameCheck::Taken : ServerNameCheck::Accepted;
}

}  // namespace corvale
