#include "model/ModelDetail.h"

#include "model/ModelErrors.h"
#include "platform/AtomicFile.h"
#include "platform/TextUtil.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvale::detail {

std::string_view TrimView(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

long long DigitsValue(std::string_view digits, long long limit)
{
    long long value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > limit)
            return limit;
    }
    return value;
}

bool StartsNoCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && EqualsNoCase(text.substr(0, start.size()), start);
}

void RefuseControlCharacter(std::string_view text, const char* source)
{
    if (HoldsControlCharacter(text))
        throw ModelError(ErrValueRefused, source, kTextValueLineBreak);
}

std::string NotContinued(std::string text)
{
    if (text.ends_with('\\'))
        text += ' ';
    return text;
}

std::string EditedLine(std::string text, const char* source)
{
    text = NotContinued(std::move(text));
    RefuseOverlongLine(text, source);
    return text;
}

namespace {

std::string_view LastWord(std::string_view text)
{
    std::string_view last;
    ForEachConfigWord(text, [&](std::string_view word) { last = word; });
    return last;
}
std::string_view LastWord(TemporaryString auto&& text) = delete;

}  // namespace

std::string RebuiltLine(std::string text, std::string_view before, const char* source)
{
    const std::size_t read = ReadLength(before);
    const std::string_view tail = before.substr(read);
    if (tail.empty() || LastWord(text) != LastWord(before.substr(0, read)))
        return EditedLine(std::move(text), source);
    text += tail;
    RefuseOverlongLine(text, source);
    return text;
}

bool FileHolds(const std::string& path, std::string_view bytes)
{
    // Non-blocking, so that a FIFO in the path cannot hang the caller; it
    // is no regular file and holds nothing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<std::size_t>(info.st_size) == bytes.size();
    char block[65536];
    std::size_t offset = 0;
    while (same) {
        const ssize_t count = ::read(fd, block, sizeof block);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            same = count == 0 && offset == bytes.size();
            break;
        }
        const auto read = static_cast<std::size_t>(count);
        same = offset + read <= bytes.size() && bytes.substr(offset, read) == std::string_view(block, read);
        offset += read;
    }
    ::close(fd);
    return same;
}

bool StoreFile(const std::string& path, std::string_view bytes)
{
    return FileHolds(path, bytes) || WriteFileAtomic(path, bytes);
}

}  // namespace corvale::detail
