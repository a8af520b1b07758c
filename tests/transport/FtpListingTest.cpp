/*
 * Tests the directory-listing parser, the FTP control-reply reader and the client's property
 * defaults. ParseDirectoryListing turns a whole Unix or DOS listing into a collection whose items
 * are numbered from 1, or into an empty result when a line cannot be read. FindUnixDateColumn and
 * ParseUnixListingDate are also checked on their own. FtpReplyReader gets data in pieces through
 * Add, which appends each finished reply to the caller's vector and returns false when it refuses;
 * after a refusal the same reader takes a new reply. The FtpClient case checks defaults, setter
 * ranges and that Connect does nothing when there is nothing set up.
 */
#include "transport/FtpClient.h"
#include "transport/FtpListing.h"
#include "transport/FtpReplyReader.h"

#include <QDate>
#include <gtest/gtest.h>

namespace corvale::ftp_listing_test {
namespace {

// Builds the expected timestamp from a date and a time of day; hour and minute default to midnight
// so that dated-only lines compare against 00:00.
QDateTime At(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

TEST(FtpListing, UnixLinesGiveTheirColumns)
{
    // Lines showing a time instead of a year are expected in the current year, even December 5, so
    // the expectation is computed at run time.
    const int year = QDate::currentDate().year();
    const std::string listing =
        "total 12\r\n"
        "drwxr-xr-x   2 owner group 4096 Jan 15 10:30 docs\r\n"
        "-rw-r--r--   1 www   web   1234 Jan 15  2003 my file.conf\r\n"
        "lrwxrwxrwx   1 owner group    9 Dec  5 09:05 current -> conf/httpd.conf\r\n"
        "-rw-------   1 owner 2147483647 Feb 29 23:59 big\r\n"
        "-rw-r--r--   1 owner group 3221225472 Mar  1 08:00 httpd.tar\r\n";
    const auto files = ParseDirectoryListing(listing);
    ASSERT_TRUE(files);
    // Five files from six lines: the "total" line is not an entry, and Item numbering starts at 1.
    ASSERT_EQ(files->Count(), 5);

    const auto docs = files->Item(1);
    EXPECT_TRUE(docs->IsDirectory());
    EXPECT_EQ(docs->FileName(), "docs");
    EXPECT_EQ(docs->FileSize(), 4096);
    EXPECT_EQ(docs->Permissions(), "drwxr-xr-x");
    EXPECT_EQ(docs->Owner(), "owner");
    EXPECT_EQ(docs->Group(), "group");
    EXPECT_EQ(docs->LastWriteTime(), At(year, 1, 15, 10, 30));

    const auto conf = files->Item(2);
    EXPECT_FALSE(conf->IsDirectory());
    EXPECT_EQ(conf->FileName(), "my file.conf");
    EXPECT_EQ(conf->FileSize(), 1234);
    EXPECT_EQ(conf->Owner(), "www");
    EXPECT_EQ(conf->Group(), "web");
    EXPECT_EQ(conf->LastWriteTime(), At(2003, 1, 15));

    const auto link = files->Item(3);
    EXPECT_EQ(link->FileName(), "current");
    EXPECT_EQ(link->FilePath(), "conf/httpd.conf");
    EXPECT_EQ(link->LastWriteTime(), At(year, 12, 5, 9, 5));

    // Without a group column the group stays empty.
    const auto big = files->Item(4);
    // With only one name column, the number after the owner is taken as the size and not as a
    // group.
    EXPECT_EQ(big->FileSize(), 2147483647);
    EXPECT_EQ(big->Owner(), "owner");
    EXPECT_EQ(big->Group(), "");

    // Sizes are 64-bit: 3 GiB is a size like any other.
    EXPECT_EQ(files->Item(5)->FileSize(), 3221225472LL);
    EXPECT_EQ(files->Item(5)->FileName(), "httpd.tar");
}

// A DOS listing line as one well-known server aligns it: date and time in 17
// columns, the size (or <DIR>) to column 38, the name from column 40.
std::string Dos(const std::string& when, const std::string& size, const std::string& name)
{
    std::string line = when;
    line.resize(17, ' ');
    // Right-aligns the size in 21 columns, so "0" gets 20 blanks and the line reaches 38
    // characters; <DIR> takes 12 columns and the resize below pads to 39. Either way the name
    // starts at index 39.
    const std::string column = size == "<DIR>" ? "       <DIR>" : std::string(21 - size.size(), ' ') + size;
    line += column;
    line.resize(39, ' ');
    return line + name + "\r\n";
}

TEST(FtpListing, DosLinesAreReadByTheShapeOfTheirFields)
{
    // Both layouts describe the same three files, so one set of expectations checks that the
    // reader does not depend on exact column positions.
    const struct {
        const char* name;
        std::string listing;
    } layouts[] = {
        {"fixed columns, two-digit years",
         Dos("01-15-04  10:30AM", "<DIR>", "docs") + Dos("12-31-99  11:59PM", "3221225472", "httpd  old.conf") +
             Dos("07-04-03  12:05AM", "0", "empty")},
        {"single blanks, four-digit years, a blank before PM",
         "01-15-2004 10:30 AM <DIR> docs\r\n12/31/1999 11:59 PM 3221225472 httpd  old.conf\r\n"
         "07-04-2003 12:05AM                  0 empty\r\n"},
    };
    for (const auto& layout : layouts) {
        const auto files = ParseDirectoryListing(layout.listing);
        ASSERT_TRUE(files) << layout.name;
        ASSERT_EQ(files->Count(), 3) << layout.name;
        EXPECT_TRUE(files->Item(1)->IsDirectory()) << layout.name;
        // A directory line has no size, so its size is expected to be 0.
        EXPECT_EQ(files->Item(1)->FileSize(), 0) << layout.name;
        EXPECT_EQ(files->Item(1)->FileName(), "docs") << layout.name;
        // Two-digit year 04 is read as 2004 and 99 as 1999; 12:05AM becomes 00:05 and 11:59PM
        // becomes 23:59, as the checks on Items 2 and 3 expect.
        EXPECT_EQ(files->Item(1)->LastWriteTime(), At(2004, 1, 15, 10, 30)) << layout.name;
        EXPECT_FALSE(files->Item(2)->IsDirectory()) << layout.name;
        EXPECT_EQ(files->Item(2)->FileName(), "httpd  old.conf") << layout.name;
        EXPECT_EQ(files->Item(2)->FileSize(), 3221225472LL) << layout.name;
        EXPECT_EQ(files->Item(2)->LastWriteTime(), At(1999, 12, 31, 23, 59)) << layout.name;
        EXPECT_EQ(files->Item(3)->FileName(), "empty") << layout.name;
        EXPECT_EQ(files->Item(3)->LastWriteTime(), At(2003, 7, 4, 0, 5)) << layout.name;
    }
}

TEST(FtpListing, WholeListingCases)
{
    const struct {
        const char* name;
        std::string listing;
        int count;  // -1: cannot be parsed
    } cases[] = {
        {"empty", "", 0},
        {"total in capitals", "TOTAL 0\n-rw-r--r-- 1 a b 5 Jan 15 10:30 x\n", 1},
        {"blank line ends the parse", "-rw-r--r-- 1 a b 5 Jan 15 10:30 x\n\n-rw-r--r-- 1 a b 5 Jan 15 10:30 y\n", 1},
        {"size beyond 64 bits", "-rw-r--r-- 1 a b 9223372036854775808 Jan 15 10:30 x\n", -1},
        {"size not a number", "-rw-r--r-- 1 a b 12k Jan 15 10:30 x\n", -1},
        {"dos date that does not convert", Dos("13-45-04  10:30AM", "<DIR>", "docs"), -1},
        {"dos line without a name", "01-15-04  10:30AM       <DIR>\r\n", -1},
        {"unknown layout", "hello world\n", -1},
    };
    // A negative count expects an empty result, meaning the whole listing is refused and not just
    // its bad line.
    for (const auto& c : cases) {
        const auto files = ParseDirectoryListing(c.listing);
        if (c.count < 0) {
            EXPECT_FALSE(files) << c.name;
        } else {
            ASSERT_TRUE(files) << c.name;
            EXPECT_EQ(files->Count(), c.count) << c.name;
        }
    }
}

TEST(FtpListing, DateColumnAndDate)
{
    // "Jan" starts at zero-based index 32, so the result 33 is a 1-based column; 0 means no date
    // was found, as with the DOS line below.
    EXPECT_EQ(FindUnixDateColumn("drwxr-xr-x   2 owner group 4096 Jan 15 10:30 docs"), 33);
    EXPECT_EQ(FindUnixDateColumn("01-15-04  10:30AM       <DIR>          docs"), 0);
    // The month must follow a number and be followed by one.
    EXPECT_EQ(FindUnixDateColumn("notes about jan and feb"), 0);
    EXPECT_EQ(ParseUnixListingDate("Jan 15  2003"), At(2003, 1, 15));
    // An unknown month with an unreadable time does not fail. It yields this fixed date, which
    // callers must treat as "no date".
    EXPECT_EQ(ParseUnixListingDate("Xyz 15 10:7x"), At(1899, 12, 30));
}

// The message collects only the text after "code-" on the opening and continuation lines, not the
// closing line. A single-line reply therefore has an empty message.
TEST(FtpReply, ArrivalsMakeWholeReplies)
{
    const struct {
        const char* name;
        std::vector<std::string> arrivals;
        std::vector<int> codes;  // of the replies completed, in order
        const char* message;     // of the last reply
    } cases[] = {
        {"a line counts once its line feed is there", {"22", "0 Se", "rvice ready\r\n"}, {220}, ""},
        {"multi-line in one arrival", {"230-Welcome\r\n230-Rules\r\n230 Logged in\r\n"}, {230}, "Welcome\r\nRules\r\n"},
        {"multi-line line by line", {"230-Welcome\r\n", "230-Rules\r\n", "230 Logged in\r\n"}, {230}, "Welcome\r\nRules\r\n"},
        {"two replies in one arrival, each its own", {"150 Opening\r\n226 Done\r\n"}, {150, 226}, ""},
        {"text outside a reply answers nothing", {"Hello\r\n2x0 no\r\n200 ok\n"}, {200}, ""},
        {"a line inside a multi-line reply with another code", {"220-first\r\n 550 quoted\r\n330 x\r\n220 end\r\n"},
         {220}, "first\r\n"},
        {"a lone line feed ends a line", {"257 \"/\"", "\n"}, {257}, ""},
    };
    for (const auto& c : cases) {
        FtpReplyReader reader;
        std::vector<FtpReplyReader::Reply> replies;
        for (const auto& arrival : c.arrivals)
            ASSERT_TRUE(reader.Add(arrival, replies)) << c.name;
        std::vector<int> codes;
        for (const auto& reply : replies)
            codes.push_back(reply.code);
        EXPECT_EQ(codes, c.codes) << c.name;
        if (!replies.empty()) {
            EXPECT_EQ(replies.back().message, c.message) << c.name;
        }
    }
    // The text of each reply is its own lines only.
    FtpReplyReader reader;
    std::vector<FtpReplyReader::Reply> replies;
    // The second reply is split across two calls, and its text must still come out whole and
    // separate from the first reply's text.
    ASSERT_TRUE(reader.Add("150 Opening\r\n226 Do", replies));
    ASSERT_TRUE(reader.Add("ne\r\n", replies));
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].text, "150 Opening\r\n");
    EXPECT_EQ(replies[1].text, "226 Done\r\n");
}

TEST(FtpReply, OneReplyIsBounded)
{
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"too many lines", "150-x\r\n"},
        {"one line without end", std::string(4096, 'x')},
    };
    for (const auto& c : cases) {
        FtpReplyReader reader;
        std::vector<FtpReplyReader::Reply> replies;
        bool ok = true;
        std::size_t fed = 0;
        // Stops at four times the limit, so a reader that never refuses ends the loop and fails
        // the check instead of running without end.
        while (ok && fed < 4 * FtpReplyReader::MaxReplyBytes) {
            ok = reader.Add(c.line, replies);
            fed += c.line.size();
        }
        EXPECT_FALSE(ok) << c.name;
        EXPECT_TRUE(replies.empty()) << c.name;
        // The reader starts afresh after the refusal.
        ASSERT_TRUE(reader.Add("200 ok\r\n", replies)) << c.name;
        ASSERT_EQ(replies.size(), 1u) << c.name;
    }
}

// A reply begins with a code whose first digit is 1 to 5; any other code
// at a reply's start is no reply but a protocol error. Inside a multi-line
// reply a line may begin with anything.
TEST(FtpReply, ACodeOutsideOneToFiveIsAProtocolError)
{
    const struct {
        const char* arrival;
        bool accepted;
    } cases[] = {
        {"000 zero\r\n", false},
        {"050 Changing folder\r\n", false},
        {"600 six\r\n", false},
        {"999-nine\r\n999 end\r\n", false},
        {"150 ok\r\n650 then\r\n", false},
        {"100 one\r\n", true},
        {"599 five\r\n", true},
        {"220-first\r\n050 inside\r\n220 end\r\n", true},
    };
    for (const auto& c : cases) {
        FtpReplyReader reader;
        std::vector<FtpReplyReader::Reply> replies;
        EXPECT_EQ(reader.Add(c.arrival, replies), c.accepted) << c.arrival;
        EXPECT_EQ(reader.LastFailure(),
                  c.accepted ? FtpReplyReader::Failure::None : FtpReplyReader::Failure::BadCode)
            << c.arrival;
        // The reader starts afresh after the refusal.
        replies.clear();
        ASSERT_TRUE(reader.Add("200 ok\r\n", replies)) << c.arrival;
        ASSERT_EQ(replies.size(), 1u) << c.arrival;
    }
}

TEST(FtpClient, DefaultsAndPropertyLimits)
{
    FtpClient client;
    EXPECT_EQ(client.FtpSessionState(), FtpClient::FtpStateClosed);
    EXPECT_FALSE(client.Busy());
    EXPECT_EQ(client.RemotePort(), 21);
    EXPECT_EQ(client.TimeOut(), 60);
    EXPECT_EQ(client.SendBufferLength(), 1460);
    EXPECT_EQ(client.TransferMode(), 1);
    EXPECT_FALSE(client.PassiveMode());
    // Ports 0, 65536 and -1 are each ignored and leave the value at 21, while 65535 is accepted.
    // Buffer lengths 511 and 8193 are ignored while 512 is kept.
    for (int ignored : {0, 65536, -1})
        client.SetRemotePort(ignored);
    EXPECT_EQ(client.RemotePort(), 21);
    client.SetRemotePort(65535);
    EXPECT_EQ(client.RemotePort(), 65535);
    for (std::int16_t ignored : {511, 8193})
        client.SetSendBufferLength(ignored);
    EXPECT_EQ(client.SendBufferLength(), 1460);
    client.SetSendBufferLength(512);
    EXPECT_EQ(client.SendBufferLength(), 512);
    // Nothing to connect to: nothing happens at all.
    int changes = 0;
    // Counts OnStateChange signals, so a Connect that starts anything would show up as a change.
    QObject::connect(&client, &FtpClient::OnStateChange, [&](int) { ++changes; });
    client.Connect();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(client.FtpSessionState(), FtpClient::FtpStateClosed);
}

}  // namespace
}  // namespace corvale::ftp_listing_test
