/*
 * Collects control-connection bytes into FTP replies. Each complete line is checked for a leading
 * code. A reply is emitted at a final "ddd " line, or when a reply opened by "ddd-" ends with the
 * same code. The unfinished line and any open reply stay buffered for the next Add. A bad code or
 * an over-long reply clears everything and returns false.
 */
#include "transport/FtpReplyReader.h"

#include "platform/TextUtil.h"

namespace corvale {
namespace {

// The code a line begins with, -1 when it begins with no code; `more` tells
// a "ddd-" line from a final one.
int LineCode(std::string_view line, bool& more)
{
    more = false;
    if (line.size() < 3 || !IsAsciiDigit(line[0]) || !IsAsciiDigit(line[1]) || !IsAsciiDigit(line[2]))
        return -1;
    if (line.size() > 3 && line[3] != ' ' && line[3] != '-')
        return -1;
    more = line.size() > 3 && line[3] == '-';
    // Example: "230-Welcome" gives 230 with more set, "230" alone is final, and "230x" gives -1.
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

}  // namespace

void FtpReplyReader::Clear()
{
    m_text.clear();
    m_lineStart = 0;
    m_openCode = 0;
    m_lines = 0;
    m_message.clear();
}

bool FtpReplyReader::Add(std::string_view arrival, std::vector<Reply>& replies)
{
    m_failure = Failure::None;
    // Scanning resumes at the old end, since the bytes after m_lineStart held no line feed.
    std::size_t scan = m_text.size();
    m_text.append(arrival);
    std::size_t replyStart = 0;
    for (;;) {
        const std::size_t lineFeed = m_text.find('\n', scan);
        if (lineFeed == std::string::npos)
            break;
        std::string_view line(m_text.data() + m_lineStart, lineFeed - m_lineStart);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        scan = m_lineStart = lineFeed + 1;
        bool more = false;
        const int code = LineCode(line, more);
        bool complete = false;
        if (m_openCode == 0) {
            if (code < 0) {
                // Text outside any reply answers nothing.
                replyStart = m_lineStart;
                continue;
            }
            if (code < 100 || code >= 600) {
                Clear();
                m_failure = Failure::BadCode;
                return false;
            }
            if (more)
                m_openCode = code;
            else
                complete = true;
        } else if (code == m_openCode && !more) {
            complete = true;
        }
        // Only continuation lines add their text after "ddd-" to the message, each ending in CRLF;
        // the final line's text is left out.
        if (more)
            m_message.append(line.substr(4)).append("\r\n");
        if (complete) {
            replies.push_back({code, m_text.substr(replyStart, m_lineStart - replyStart), std::move(m_message)});
            m_message.clear();
            m_openCode = 0;
            m_lines = 0;
            replyStart = m_lineStart;
            continue;
        }
        if (++m_lines > MaxReplyLines || m_lineStart - replyStart > MaxReplyBytes) {
            Clear();
            m_failure = Failure::TooLong;
            return false;
        }
    }
    // Finished replies and dropped text leave the buffer, while the lines of an open reply stay so
    // that its text starts with its first line.
    m_text.erase(0, replyStart);
    m_lineStart -= replyStart;
    if (m_text.size() > MaxReplyBytes) {
        Clear();
        m_failure = Failure::TooLong;
        return false;
    }
    return true;
}

}  // namespace corvale
