/*
 * Checks a log format the way Apache of one line reads it, and returns the first reason that line
 * would refuse it, or "" when it would take it. Each percent sign starts a specifier. The scan
 * skips the specifier's modifiers and brace arguments, then checks the character it stops on
 * against that line's letter set. The search for the next % resumes after that letter.
 */
#include "model/LogFormatLimits.h"

#include "platform/TextUtil.h"

#include <string_view>

namespace corvale {

namespace {

// Letters Apache 1.3 takes after a specifier's modifiers.
constexpr std::string_view kLetters13 = "aAbBcefhHilmnopPqrstTuUvVX";
// Letters Apache 2.0 takes; a 1.3 refusal also looks a letter up here to say only 2.0 knows it.
constexpr std::string_view kLetters20 = "aAbBCDefhHilmnopPqrstTuUvVXIOcx";

}  // namespace

std::string LogFormatRefusal(const std::string& format, ApacheLine line)
{
    const std::string lead = " cannot be written in the log format " + format + ": " + ApacheName(line);
    const std::string_view letters = line == ApacheLine::Apache13 ? kLetters13 : kLetters20;
    for (std::size_t at = format.find('%'); at != std::string::npos; at = format.find('%', at)) {
        const std::size_t start = at++;
        // Only 2.0 reads "%%" as a percent sign, and only right after the %; on 1.3 the second %
        // is taken as the letter and refused below.
        if (line == ApacheLine::Apache20 && at < format.size() && format[at] == '%') {
            ++at;
            continue;
        }
        bool braces = false;
        bool closed = true;
        for (; at < format.size(); ++at) {
            const char c = format[at];
            // Modifiers are skipped: "%!200,304>s" passes over "!200,304>" and stops at s.
            if (c == '!' || c == '<' || c == '>' || c == ',' || IsAsciiDigit(c))
                continue;
            if (c != '{')
                break;
            braces = true;
            // A brace that is never closed swallows the rest of the format, so the scan jumps to
            // the end and the message asks for closed braces.
            const std::size_t close = format.find('}', at + 1);
            closed = close != std::string::npos;
            if (!closed) {
                at = format.size();
                break;
            }
            // A run of } after it is skipped with it.
            at = close;
            while (at + 1 < format.size() && format[at + 1] == '}')
                ++at;
        }
        // Reaching the end means no letter came, as with "%{Referer" or a trailing "%".
        if (at == format.size()) {
            const std::string specifier = format.substr(start);
            return specifier + lead + " reads it to the format's end looking for its letter, and would refuse the " +
                   "format. " +
                   (braces && !closed ? "Close its braces and end it with its letter, as in %{User-agent}i"
                                      : "End it with its letter, as in %>s");
        }
        const std::string specifier = format.substr(start, at + 1 - start);
        if (letters.find(format[at]) == std::string_view::npos) {
            const char letter = format[at];
            // Example: on 1.3, "%D" is missing from kLetters13 but found in kLetters20, so the
            // reason adds that only 2.0 knows it.
            const bool only20 = line == ApacheLine::Apache13 && kLetters20.find(letter) != std::string_view::npos;
            const std::string why = line == ApacheLine::Apache13 && letter == '%' ? " (Apache 1.3 logs no percent sign)"
                                    : only20                                     ? " (only Apache 2.0 knows it)"
                                                                                 : "";
            return specifier + lead + " knows no specifier %" + std::string(1, letter) + why +
                   ", and would refuse the format. Take it out, or choose one from the Logging Options";
        }
        ++at;
    }
    return {};
}

}  // namespace corvale
