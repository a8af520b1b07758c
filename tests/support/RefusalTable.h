#pragma once

// A table of lines a refusal rule judges, checked twice: the rule's answer
// for each Apache version, and the real httpd -t of that version's shared
// build (ApacheReads.h), must both take the line or both refuse it.

#include "common/ApacheVersions.h"
#include "model/DirectiveLimits.h"
#include "platform/TextUtil.h"
#include "support/ApacheReads.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace corvale::test {

struct RefusalCase {
    // The line as written, directive first.
    std::string line;
    // Who refuses it: "", "1.3", "2.0" or "both".
    std::string refusedBy;
    // What every refusal must name (the word Apache cannot read).
    std::string named = {};
    // A version whose shared build lacks the module a server of it would
    // load for the line (mod_logio, mod_ssl): not asked there.
    std::string unasked = {};
    // Both versions take the line but read it otherwise than it was typed:
    // the rule refuses it on both, while httpd -t takes it.
    bool misread = false;
    // The same of one version ("1.3", "2.0" or "both"), where the rule says
    // so in its message.
    std::string misreadBy = {};
};

// Why the Apply would refuse a whole line, directive first, on a server of
// `apache`: WordsRefusal of its words as Apache reads them.
inline std::string RefusalOfLine(const std::string& line, ApacheLine apache)
{
    const std::vector<std::string> words = WordsRead(line);
    if (words.empty())
        return {};
    return WordsRefusal(words.front(), std::vector<std::string>(words.begin() + 1, words.end()), apache);
}

// `rule` answers why the line of the case at `index` is refused on a server
// of `line`, "" when it is taken.
inline void ExpectRuleAgreesWithOldApache(const std::vector<RefusalCase>& cases,
                                          const std::function<std::string(std::size_t index, ApacheLine line)>& rule)
{
    const auto refuses = [](const RefusalCase& c, const std::string& version) {
        return c.refusedBy == "both" || c.refusedBy == version;
    };
    const auto ruleRefuses = [&](const RefusalCase& c, const std::string& version) {
        return c.misread || c.misreadBy == "both" || c.misreadBy == version || refuses(c, version);
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        for (const std::string& version : kOldApacheVersions) {
            const std::string why = rule(i, LineOfVersion(version));
            EXPECT_EQ(!why.empty(), ruleRefuses(cases[i], version))
                << "Apache " << version << ": " << cases[i].line << (why.empty() ? ": taken" : ": " + why);
            if (!why.empty()) {
                EXPECT_NE(why.find(cases[i].named), std::string::npos)
                    << "Apache " << version << ": " << cases[i].line << ": " << why;
            }
        }
    if (const std::string missing = SharedApacheMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    for (const std::string& version : kOldApacheVersions) {
        std::vector<std::string> lines;
        for (const RefusalCase& c : cases)
            lines.push_back(c.line);
        const std::map<std::size_t, std::string> refused = LinesRefusedByOldApache(version, lines);
        for (std::size_t i = 0; i < cases.size(); ++i)
            if (cases[i].unasked != version) {
                EXPECT_EQ(refused.count(i) == 1, refuses(cases[i], version))
                    << "Apache " << version << " " << (refused.count(i) ? "refuses" : "takes") << " "
                    << cases[i].line << (refused.count(i) ? ": " + refused.at(i) : "");
            }
    }
}

}  // namespace corvale::test
