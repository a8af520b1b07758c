/*
 * Helpers the FTP client shares, none of which keeps state: a fixed text for each refused reply
 * code, a check for characters that would split a command line, the mapping of a local file's
 * errno to a ModelError, substring replacement, and strict decimal parsing into 64-bit and int
 * values that refuses overflow.
 */
#include "transport/FtpSupport.h"

#include "platform/TextUtil.h"

#include <cerrno>
#include <limits>

namespace corvale::ftp {

std::string ReplyText(int code)
{
    switch (code) {
    case 120: return "Service ready in nnn minutes.";
    case 332: return "Need account for login.";
    case 350: return "Requested file action pending further information.";
    case 421: return "Service not available, closing control connection.";
    case 425: return "Can't open data connection.";
    case 426: return "Connection closed; transfer aborted.";
    case 450: return "Requested file action not taken.";
    case 451: return "Requested action aborted: local error in processing.";
    case 452: return "Requested action not taken.";
    case 500: return "Syntax error, command unrecognized.";
    case 501: return "Syntax error in parameters or arguments.";
    case 502: return "Command not implemented.";
    case 503: return "Bad sequence of commands.";
    case 504: return "Command not implemented for that parameter.";
    case 530: return "Not logged in.";
    case 532: return "Need account for storing files.";
    case 550: return "Requested action not taken.";
    case 551: return "Requested action aborted: page type unknown.";
    case 552: return "Requested file action aborted.";
    case 553: return "Requested action not taken.";
    default: return "";
    }
}

bool HasUnsafe(const std::string& argument)
{
    // The length-3 constructor is needed: built from the plain literal, the string would stop at
    // the NUL, and a NUL in the argument would not be found.
    return argument.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

ModelError FileError(int error, bool creating)
{
    switch (error) {
    // When creating, ENOENT means a directory on the path is missing, so it is reported as error
    // 76 rather than 53.
    case ENOENT: return creating ? ModelError(76, "", "Path not found") : ModelError(53, "", "File not found");
    case ENOTDIR: return ModelError(76, "", "Path not found");
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ModelError(75, "", "Path/File access error");
    case ENOSPC:
    case EDQUOT: return ModelError(61, "", "Disk full");
    // Every errno not listed above ends up as error 57.
    default: return ModelError(57, "", "Device I/O error");
    }
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with)
{
    std::size_t pos = 0;
    while ((pos = text.find(what, pos)) != std::string::npos) {
        text.replace(pos, what.size(), with);
        // Searching goes on after the inserted text, so a replacement that contains `what` is not
        // replaced again: ReplaceAll("a", "a", "aa") gives "aa".
        pos += with.size();
    }
    return text;
}

bool ParseSize(std::string_view text, std::int64_t& value)
{
    // Empty text is refused rather than read as 0; signs and spaces are refused below as
    // non-digits.
    if (text.empty())
        return false;
    // `value` is written even when parsing fails, and then holds the digits read before the
    // failure.
    value = 0;
    for (char c : text) {
        if (!IsAsciiDigit(c))
            return false;
        const int digit = c - '0';
        // The check comes before the multiplication, so it never overflows: with value
        // 922337203685477580, digit 7 gives exactly INT64_MAX, while digit 8 gives a bound of
        // 922337203685477579 and is refused.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

bool ParseNumber(const std::string& text, int& value)
{
    std::int64_t wide = 0;
    // A value such as "2147483648" fails instead of wrapping, and `value` is left untouched on
    // every failure.
    if (!ParseSize(text, wide) || wide > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<int>(wide);
    return true;
}

}  // namespace corvale::ftp
