/*
 * Text and file helpers the model's classes share. They trim text and read digits with a cap. They
 * keep an edited line from running into the next one or growing past what Apache reads. They test
 * whether a path is a readable file and store bytes only when the file differs.
 */
#include "model/ModelDetail.h"

#include "model/ModelErrors.h"
#include "platform/AtomicFile.h"
#include "platform/TextUtil.h"

#include <cerrno>
#include <sys/stat.h>

namespace corvale::detail {

std::string_view TrimView(std::string_view text)
{
    // Only blanks are trimmed, not tabs; text of only blanks gives an empty view.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

long long DigitsValue(std::string_view digits, long long limit)
{
    long long value = 0;
    for (const char c : digits) {
        // Each character is taken as a digit; the cap is checked after every step, so value never
        // grows past limit*10+9: with limit 65535, "99999" stops at its fifth digit and gives
        // 65535.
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
    // The blank after a final backslash keeps Apache and the reader from joining the next line to
    // this one.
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
// Deleted for temporaries: the returned view would point into a string that is gone once the call
// ends.
std::string_view LastWord(TemporaryString auto&& text) = delete;

}  // namespace

std::string RebuiltLine(std::string text, std::string_view before, const char* source)
{
    const std::size_t read = ReadLength(before);
    const std::string_view tail = before.substr(read);
    // The unread tail of before is kept only when the edit left the last word as it was; otherwise
    // the line is written fresh through EditedLine.
    if (tail.empty() || LastWord(text) != LastWord(before.substr(0, read)))
        return EditedLine(std::move(text), source);
    text += tail;
    // The length check runs after the tail is added back, since the tail counts toward the line
    // Apache reads.
    RefuseOverlongLine(text, source);
    return text;
}

bool FileToRead(const std::string& path, std::uint32_t error)
{
    struct stat info {};
    switch (LookAtPath(path, info)) {
    case PathLook::Found: return !S_ISDIR(info.st_mode);
    case PathLook::Absent: return false;
    case PathLook::Unknown: break;
    }
    // A path that could not be looked at raises an error with errno's text rather than counting as
    // a missing file.
    RaiseConfigFileError(error, NotExaminedText(path, errno));
}

bool StoreFile(const std::string& path, std::string_view bytes)
{
    // When the bytes already match, nothing is written and true is returned, so an unchanged model
    // leaves its files untouched.
    return FileHolds(path, bytes) || WriteFileAtomic(path, bytes);
}

}  // namespace corvale::detail
