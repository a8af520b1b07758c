#include "transport/FtpReplyReader.h"

namespace corvale {
namespace {

bool IsReplyCodeDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The code a line begins with, 0 when it begins with no code; `more` tells a
// "ddd-" line from a final one.
int LineCode(std::string_view line, bool& more)
{
    more = false;
    if (line.size() < 3 || !IsReplyCodeDigit(line[0]) || !IsReplyCodeDigit(line[1]) || !IsReplyCodeDigit(line[2]))
        return 0;
    if (line.size() > 3 && line[3] != ' ' && line[3] != '-')
        return 0;
    more = line.size() > 3 && line[3] == '-';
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
            if (code == 0) {
                // Text outside any reply answers nothing.
                replyStart = m_lineStart;
                continue;
            }
            if (more)
                m_openCode = code;
            else
                complete = true;
        } else if (code == m_openCode && !more) {
            complete = true;
        }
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
            return false;
        }
    }
    m_text.erase(0, replyStart);
    m_lineStart -= replyStart;
    if (m_text.size() > MaxReplyBytes) {
        Clear();
        return false;
    }
    return true;
}

}  // namespace corvale
