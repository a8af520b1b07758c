/*
 * Turns the text of a LIST reply into FtpFiles. A leading "total" line is dropped, and lines are
 * read up to the first empty one. FindUnixDateColumn looks in each line for a month name set off
 * by blanks. A column above 10 makes the line a Unix line, which is cut into fields by that
 * column; any other line must match the DOS shape of ParseDosLine. One line that fails either way
 * makes the whole listing fail.
 */
#include "transport/FtpListing.h"

#include "platform/TextUtil.h"
#include "transport/FtpSupport.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace corvale {

namespace {

// Lowercase, so that index + 1 is the month number and lowercased lines can be searched for them.
constexpr const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

// 1-based substring, as the listing columns are counted.
std::string Mid(const std::string& text, long start, long length = -1)
{
    // A start below 1 counts as 1, a start past the end or a zero length gives empty text, and a
    // negative length runs to the end: Mid("abcdef", 2, 3) is "bcd".
    if (start < 1)
        start = 1;
    if (static_cast<std::size_t>(start) > text.size() || length == 0)
        return {};
    const std::size_t from = static_cast<std::size_t>(start - 1);
    return length < 0 ? text.substr(from) : text.substr(from, static_cast<std::size_t>(length));
}

std::string RightTrim(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

QDateTime ZeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// Month-day-year with a two- or four-digit year and a time, 12-hour with AM
// or PM, or 24-hour. Two-digit years below 30 are 20xx.
bool ParseDosDate(const std::string& text, QDateTime& result)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})[-/](\\d{1,2})[-/](\\d{2}|\\d{4}) +(\\d{1,2}):(\\d{2}) *([AaPp][Mm])?$"));
    const auto match = pattern.match(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    if (!match.hasMatch())
        return false;
    int year = match.captured(3).toInt();
    // Example: "3/7/24 2:05 PM" has year 24, below 30, so 2024.
    if (match.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    int hour = match.captured(4).toInt();
    const int minute = match.captured(5).toInt();
    const QString half = match.captured(6).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return false;
        // 12 AM becomes 0, 12 PM stays 12 and 2 PM becomes 14; an hour outside 1 to 12 with AM or
        // PM is refused.
        hour = (hour % 12) + (half == QLatin1String("PM") ? 12 : 0);
    }
    const QDate date(year, match.captured(1).toInt(), match.captured(2).toInt());
    const QTime time(hour, minute);
    if (!date.isValid() || !time.isValid())
        return false;
    result = QDateTime(date, time);
    return true;
}

// A DOS listing line read by the shape of its fields, not by columns, since
// servers align them differently: date, time (with AM or PM or without),
// "<DIR>" or a size, then the name to the end of the line, blanks kept.
bool ParseDosLine(const std::string& line, FtpFile& entry)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^ *(\\d{1,2}[-/]\\d{1,2}[-/]\\d{2,4}) +(\\d{1,2}:\\d{2}(?: *[AaPp][Mm])?) +(<DIR>|\\d+) +(.+)$"));
    const QString text = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    QDateTime written;
    // Date and time are joined with one blank into the shape ParseDosDate expects; a three-digit
    // year passes the line pattern but is refused there.
    if (!ParseDosDate((match.captured(1) + u' ' + match.captured(2)).toStdString(), written))
        return false;
    entry.SetLastWriteTime(written);
    if (match.captured(3) == QLatin1String("<DIR>")) {
        entry.SetIsDirectory(true);
    } else {
        std::int64_t size = 0;
        if (!ftp::ParseSize(match.captured(3).toStdString(), size))
            return false;
        entry.SetFileSize(size);
    }
    // The name as it stands in the line, bytes unchanged.
    entry.SetFileName(line.substr(static_cast<std::size_t>(match.capturedStart(4))));
    return true;
}

}  // namespace

int FindUnixDateColumn(const std::string& line)
{
    const std::string lower = ToLower(line);
    const long size = static_cast<long>(lower.size());
    auto at = [&](long position) { return position >= 1 && position <= size ? lower[position - 1] : '\0'; };
    for (const char* month : kMonths) {
        const std::size_t found = lower.find(std::string(" ") + month + " ");
        if (found == std::string::npos)
            continue;
        // p is the 1-based column of the blank before the month. A digit must precede that blank,
        // and p + 9 must be a digit, which falls in the year or time column of both "Mar 15  2023"
        // and "Mar  5 10:30". Only the first occurrence of each month is tried.
        const long p = static_cast<long>(found) + 1;
        if (IsAsciiDigit(at(p - 1)) && IsAsciiDigit(at(p + 9)))
            return static_cast<int>(p + 1);
    }
    return 0;
}

QDateTime ParseUnixListingDate(const std::string& column)
{
    // Blank pairs are collapsed so the day begins at the fifth character: "Mar  5  2023" becomes
    // "Mar 5 2023".
    const std::string text = ftp::ReplaceAll(column, "  ", " ");
    int month = 0;
    const std::string name = ToLower(text.substr(0, 3));
    for (int i = 0; i < 12; ++i) {
        if (name == kMonths[i])
            month = i + 1;
    }
    const std::string dayText = RightTrim(Mid(text, 5, 2));
    // The last five characters, leading blanks dropped, hold either hh:mm or the year; with a time
    // the year is the current one.
    std::string last = text.size() > 5 ? text.substr(text.size() - 5) : text;
    last.erase(0, last.find_first_not_of(' ') == std::string::npos ? last.size() : last.find_first_not_of(' '));
    int day = 0;
    int year = QDate::currentDate().year();
    QTime time(0, 0);
    if (!ftp::ParseNumber(dayText, day))
        return ZeroDate();
    const std::size_t colon = last.find(':');
    if (colon != std::string::npos) {
        int hour = 0;
        int minute = 0;
        if (!ftp::ParseNumber(last.substr(0, colon), hour) || !ftp::ParseNumber(last.substr(colon + 1), minute))
            return ZeroDate();
        time = QTime(hour, minute);
    } else if (!ftp::ParseNumber(last, year)) {
        return ZeroDate();
    }
    // Month and day roll over as a date built from its parts does.
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    if (!date.isValid() || !time.isValid())
        return ZeroDate();
    return QDateTime(date, time);
}

std::unique_ptr<FtpFiles> ParseDirectoryListing(const std::string& listing)
{
    std::string rest = listing;
    if (ToLower(rest.substr(0, 5)) == "total") {
        const std::size_t lf = rest.find('\n');
        rest = lf == std::string::npos ? std::string() : rest.substr(lf + 1);
    }
    auto files = std::make_unique<FtpFiles>();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = rest.find('\n', start);
        std::string line = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty line ends the parse and later lines are not read; a line of only a carriage
        // return is not empty here but is skipped below.
        if (line.empty())
            break;
        const long month = FindUnixDateColumn(line);
        // The date column is 12 characters wide and a blank follows it, so the name starts 13
        // columns after the month.
        const long nameColumn = month + 13;
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (!line.empty()) {
            auto entry = std::make_shared<FtpFile>();
            if (month > 10) {
                entry->SetIsDirectory(line[0] == 'd');
                entry->SetLastWriteTime(ParseUnixListingDate(Mid(line, month, 12)));
                const std::size_t arrow =
                    line[0] == 'l' ? line.find(" -> ", static_cast<std::size_t>(nameColumn - 1)) : std::string::npos;
                if (arrow != std::string::npos) {
                    // arrow is the 0-based index of the blank before " -> ", so the name's length
                    // is arrow + 1 - nameColumn; the target is everything after the arrow.
                    entry->SetFileName(Mid(line, nameColumn, static_cast<long>(arrow) + 1 - nameColumn));
                    entry->SetFilePath(line.substr(arrow + 4));
                } else {
                    entry->SetFileName(Mid(line, nameColumn));
                }
                const std::size_t blank = month - 2 >= 1 ? line.rfind(' ', static_cast<std::size_t>(month - 3))
                                                         : std::string::npos;
                const long sizeStart = blank == std::string::npos ? 1 : static_cast<long>(blank) + 2;
                std::int64_t size = 0;
                // Example: in "-rw-r--r-- 1 ftp ftp 1234 Mar 15 10:30 a.txt" the month is at 27
                // and the blank before the size is at column 21. That makes sizeStart 22 and the
                // size text the 4 characters "1234". A size that does not parse fails the whole
                // listing.
                if (!ftp::ParseSize(Mid(line, sizeStart, month - 1 - sizeStart), size))
                    return nullptr;
                entry->SetFileSize(size);
                std::string head = line.substr(0, static_cast<std::size_t>(sizeStart - 1));
                for (int run = 15; run >= 2; --run)
                    head = ftp::ReplaceAll(head, std::string(static_cast<std::size_t>(run), ' '), " ");
                // head keeps the blank before the size, so splitting yields an empty last field:
                // "perm 1 ftp ftp " gives five fields and a group, "perm 1 ftp " four and no
                // group.
                std::vector<std::string> fields;
                std::size_t from = 0;
                for (;;) {
                    const std::size_t blankAt = head.find(' ', from);
                    fields.push_back(head.substr(from, blankAt == std::string::npos ? std::string::npos : blankAt - from));
                    if (blankAt == std::string::npos)
                        break;
                    from = blankAt + 1;
                }
                entry->SetPermissions(fields[0]);
                entry->SetOwner(fields.size() >= 3 ? fields[2] : std::string());
                entry->SetGroup(fields.size() == 5 ? fields[3] : std::string());
            } else if (!ParseDosLine(line, *entry)) {
                return nullptr;
            }
            files->Add(entry, entry->FileName());
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return files;
}

}  // namespace corvale
