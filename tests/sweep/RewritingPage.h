#pragma once

#include "console/PropertyPage.h"

#include <string>

namespace corvale::test {

// A test page that writes the working copy on Apply the way every directive
// page does (reload from the snapshot, write, snapshot) with nothing edited,
// and, when given a directive name, first drops the server level's first
// line of that name: a lossy page the sweep must catch. Its button
// "cmdSettings" opens a modal dialog "tstSettingsDialog" whose "cmdOk" does
// the same write, whose "cmdNested" opens another such dialog over it and
// whose "cmdNothing" opens nothing, so the sweep's dialog rows can be tried
// on it.
class RewritingPage : public PropertyPage {
public:
    static constexpr const char* kRewriteName = "tstRewritePage";
    static constexpr const char* kLossyName = "tstLossyPage";
    static constexpr const char* kDroppedName = "ExpiresByType";

    explicit RewritingPage(std::string dropName = {});

    bool ApplyChanges() override;

    // The text of the line the last write dropped ("" when none).
    static std::string dropped;

private:
    void Rewrite();
    void OpenSettings();

    std::string m_dropName;
};

}  // namespace corvale::test
