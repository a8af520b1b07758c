#pragma once

#include "console/PropertyPage.h"

#include <string>

namespace corvale::test {

// A test page that writes the working copy on Apply the way every directive
// page does (reload from the snapshot, write, snapshot) with nothing edited,
// and, when given a directive name, first drops the server level's first
// line of that name: a lossy page the sweep must catch.
class RewritingPage : public PropertyPage {
public:
    static constexpr const char* kRewriteName = "tstRewritePage";
    static constexpr const char* kLossyName = "tstLossyPage";
    static constexpr const char* kDroppedName = "ExpiresByType";

    explicit RewritingPage(std::string dropName = {}) : m_dropName(std::move(dropName)) {}

    void ApplyChanges() override;

    // The text of the line the last Apply dropped ("" when none).
    static std::string dropped;

private:
    std::string m_dropName;
};

}  // namespace corvale::test
