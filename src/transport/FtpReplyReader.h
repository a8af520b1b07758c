#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvale {

// Gathers the text of an FTP control connection into whole replies. A reply
// is one line "ddd text", or lines from "ddd-text" to the line that begins
// with the same code and a blank; a line counts once its line feed is there.
// Each arrival is scanned once, and one reply is bounded in bytes and lines
// so that a server that never ends one cannot make the client hold it all.
class FtpReplyReader {
public:
    static constexpr std::size_t MaxReplyBytes = 64 * 1024;
    static constexpr int MaxReplyLines = 1000;

    struct Reply {
        int code = 0;
        // The reply's lines as received, line ends included.
        std::string text;
        // The text of its "ddd-" lines after the dash, each ended by CR LF.
        std::string message;
    };

    enum class Failure { None, TooLong, BadCode };

    // Adds the text of one arrival; the replies it completes are appended to
    // `replies` in order. False when the reply being gathered went over a
    // bound, or when a reply begins with a code whose first digit is not 1
    // to 5 (no FTP reply, so nothing after it can be trusted either): the
    // reader is then emptied, and LastFailure() says which.
    bool Add(std::string_view arrival, std::vector<Reply>& replies);
    Failure LastFailure() const { return m_failure; }
    void Clear();

private:
    Failure m_failure = Failure::None;
    std::string m_text;
    std::size_t m_lineStart = 0;
    int m_openCode = 0;
    int m_lines = 0;
    std::string m_message;
};

}  // namespace corvale
