#pragma once

#include "console/PropertyPage.h"

#include <string>

namespace corvale::test {

// A test page that, unlike the directive pages, writes the working copy on
// Apply with nothing edited (reload from the snapshot, write, snapshot),
// and, when given a directive name, first drops the server level's first
// line of that name: a lossy page the sweep must catch. Its button
// "cmdSettings" opens a modal dialog "tstSettingsDialog" whose "cmdOk" does
// the same write, whose "cmdNested" opens another such dialog over it and
// whose "cmdNothing" opens nothing, so the sweep's dialog rows can be tried
// on it. Two more buttons ask a module question first, through the model's
// own question loop, whose Yes opens a dialog "frmModules" with a "cmdOk":
// "cmdGated" opens the settings dialog only when headers_module is loaded,
// "cmdAsking" asks for status_module and opens it whatever the answer. Given
// a module, the page asks for it as it loads.
class RewritingPage : public PropertyPage {
public:
    static constexpr const char* kRewriteName = "tstRewritePage";
    static constexpr const char* kLossyName = "tstLossyPage";
    static constexpr const char* kDroppedName = "ExpiresByType";

    explicit RewritingPage(std::string dropName = {}, std::string askOnLoad = {});

    void SelectionChanged() override;
    bool ApplyChanges() override;

    // The text of the line the last write dropped ("" when none).
    static std::string dropped;
    // The last write ran and the model reported it done.
    static bool wrote;
    // False: a Yes to a module question opens no dialog.
    static bool modulesDialogOpens;
    // Given, that dialog's OK drops the server level's first line of that
    // name and writes the working copy.
    static std::string modulesDialogDrops;

private:
    void Rewrite();
    void OpenSettings();
    // The module question of the server level; true when it is loaded.
    bool EnsureModule(const std::string& moduleId);

    std::string m_dropName;
    std::string m_askOnLoad;
};

}  // namespace corvale::test
