#include "model/ModelDetail.h"

#include "model/ModelErrors.h"
#include "platform/AtomicFile.h"
#include "platform/TextUtil.h"

#include <sys/stat.h>

namespace corvale::detail {

std::string_view TrimView(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string JoinParams(const std::vector<std::string>& params, std::int16_t from)
{
    std::string joined;
    const std::size_t first = from < 1 ? 0 : static_cast<std::size_t>(from) - 1;
    for (std::size_t i = first; i < params.size(); ++i) {
        if (!joined.empty())
            joined += ' ';
        joined += params[i];
    }
    return Trim(joined);
}

std::string QuoteIfBlank(std::string value)
{
    if (value.empty())
        return value;
    const bool quoted = value.front() == '"' && value.back() == '"';
    if (!quoted && value.find(' ') != std::string::npos)
        return '"' + value + '"';
    return value;
}

std::string ParamAt(const std::vector<std::string>& params, std::int16_t nIndx)
{
    if (nIndx < 1 || static_cast<std::size_t>(nIndx) > params.size())
        return {};
    return Trim(params[static_cast<std::size_t>(nIndx) - 1]);
}

std::string JoinNameAndParams(std::string_view name, const std::vector<std::string>& params)
{
    std::string text(name);
    for (const auto& param : params) {
        const std::string value = Trim(param);
        if (!value.empty()) {
            text += ' ';
            text += value;
        }
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

void RefuseLineBreak(std::string_view text, const char* source)
{
    if (HoldsLineBreak(text))
        throw ModelError(ErrValueLineBreak, source, kTextValueLineBreak);
}

namespace {

// Only a regular file of the same length is read to compare (never a FIFO,
// which would wait for a writer).
bool HoldsBytes(const std::string& path, std::string_view bytes)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) != bytes.size())
        return false;
    std::string present;
    return ReadWholeFile(path, present) && present == bytes;
}

}  // namespace

bool StoreFile(const std::string& path, std::string_view bytes)
{
    return HoldsBytes(path, bytes) || WriteFileAtomic(path, bytes);
}

}  // namespace corvale::detail
