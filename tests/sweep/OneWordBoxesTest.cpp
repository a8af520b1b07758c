// Every box of a directive that takes one argument, on every page of every
// node kind and on every settings dialog the pages open, writes what Apache
// 1.3 and 2.0 read as that one argument: a folder with a blank goes into
// quotes, and a folder typed in quotes whose last backslash would escape the
// closing quote is refused (or, in a box that shows values as Apache reads
// them, written so that Apache reads it as typed). A box of such a directive
// added later without the rule fails here.

#include "FormWalk.h"
#include "SheetSweep.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "frame/ControlTags.h"
#include "frame/SettingsDialog.h"
#include "platform/TextUtil.h"
#include "support/WorkingCopyLines.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace corvale::test {
namespace {

// The directives that take exactly one argument in Apache 1.3 and in 2.0,
// among those a form of Corvale edits or may edit (Apache's directive
// reference; the shared builds answer "takes one argument" for those their
// modules hold). UserDir, AuthUserFile and the like take more.
// (CharsetDefault and the Deflate directives are 2.0's only.)
const std::set<std::string> kOneArgument = {
    "AuthAuthoritative", "AuthName", "AuthType", "CacheMaxExpire", "CacheRoot", "CacheSize", "CharsetDefault",
    "CookieLog", "CoreDumpDirectory", "DefaultIcon", "DefaultLanguage", "DefaultType", "DeflateBufferSize",
    "DeflateCompressionLevel", "DeflateMemLevel", "DeflateWindowSize", "DocumentRoot", "ErrorLog", "ExpiresDefault",
    "ForceType", "Group", "HeaderName", "ImapBase", "ImapDefault", "ImapMenu", "ISAPIAppendLogToErrors",
    "ISAPIAppendLogToQuery", "ISAPIFakeAsync", "ISAPILogNotSupported", "ISAPIReadAheadBuffer", "KeepAliveTimeout",
    "LockFile", "MaxClients", "MaxKeepAliveRequests", "MaxRequestsPerChild", "MaxSpareServers", "MinSpareServers",
    "Order", "PidFile", "ReadmeName", "Satisfy", "ScoreBoardFile", "ScriptLog", "ScriptLogBuffer", "ScriptLogLength",
    "ServerAdmin", "ServerName", "ServerRoot", "ServerSignature", "ServerTokens", "SetHandler", "SSIEndTag",
    "SSIErrorMsg", "SSIStartTag", "SSITimeFormat", "SSIUndefinedEcho", "StartServers", "ThreadsPerChild", "Timeout",
    "TransferLog", "TypesConfig", "User", "XBitHack",
};

// The boxes of those directives the forms hold today: the walk must meet each.
const std::set<std::string> kKnownBoxes = {
    "txtDocumentRoot", "txtUser", "txtGroup", "txtServerName", "txtServerAdmin", "txtReadmeName", "txtHeaderName",
    "txtScoreBoardFile", "txtPidFile", "txtLockFile", "txtTransferLogToFile", "txtCookieFile", "txtErrorLogToFile",
    "txtCacheRoot", "txtScriptLog", "txtImapBase", "txtImapDefault", "cmbImapMenu", "txtSSIStartTag", "txtSSIEndTag",
    "txtSSIErrorMsg", "txtSSITimeFormat", "txtSSIUndefinedEcho", "cmbXBitHack", "cmbOrder", "cmbSatisfy",
    "cmbAuthenticationAuthoritative", "cmbSetHandler", "cmbISAPIFakeAsync", "cmbISAPILogNotSupported",
    "cmbISAPIAppendLogToQuery", "cmbISAPIAppendLogToErrors", "cmbDefaultLanguage", "cmbDefaultCharset",
    "txtServerRoot", "txtExpiresDefault",
};

// A folder with a blank, and the same folder typed in quotes with its last
// backslash, which would escape the closing quote.
constexpr const char* kFolder = R"(C:\Program Files\Corvale)";
constexpr const char* kMisquoted = R"("C:\Program Files\Corvale\")";

// The text box or editable combo box a user types the value of a directive
// that takes one argument into; null for any other control.
QWidget* OneArgumentBox(QWidget* control, const QWidget& form)
{
    if (!control->isVisible() || !control->isEnabled() || control->window() != form.window() ||
        !kOneArgument.count(Trim(ControlTag(control).toStdString())))
        return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->isEditable() ? combo : nullptr;
    auto* box = qobject_cast<QLineEdit*>(control);
    if (!box || box->isReadOnly() || IsNumberBox(*box) || qobject_cast<QComboBox*>(box->parentWidget()) ||
        qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
        return nullptr;
    return box;
}

void TypeInto(QWidget& box, const std::string& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(&box))
        combo->setEditText(QString::fromStdString(text));
    else
        static_cast<QLineEdit&>(box).setText(QString::fromStdString(text));
    Pump();
}

// The parameters of the lines of `directive` that `after` holds and `before`
// does not.
std::vector<std::string> NewParameters(const std::string& before, const std::string& after,
                                       const std::string& directive)
{
    std::vector<std::string> old = FilledLines(before);
    std::vector<std::string> parameters;
    for (const std::string& line : FilledLines(after)) {
        if (const auto same = std::find(old.begin(), old.end(), line); same != old.end()) {
            old.erase(same);
            continue;
        }
        const std::vector<std::string_view> words = ConfigWords(line);
        if (words.empty() || !EqualsNoCase(words.front(), directive))
            continue;
        const std::size_t name = line.find(words.front()) + words.front().size();
        parameters.push_back(Trim(line.substr(line.find_first_not_of(" \t", name))));
    }
    return parameters;
}

// Read as one word equal to one of `meant`.
bool ReadAsOneOf(const std::string& parameters, const std::vector<std::string>& meant)
{
    return ConfigWords(parameters).size() == 1 &&
           std::find(meant.begin(), meant.end(), UnquotedParameter(parameters)) != meant.end();
}

class OneWordBoxes : public SheetSweep {
protected:
    // Both texts typed into each such box of the form shown (on each of its
    // tabs), each applied by `apply`; what went wrong goes to `faults`.
    void ProbeEveryBox(QWidget& form, const std::string& where, const std::function<void()>& apply)
    {
        std::set<const QWidget*> done;
        auto probeShown = [&] {
            for (QWidget* control : form.findChildren<QWidget*>()) {
                QWidget* box = OneArgumentBox(control, form);
                if (!box || !done.insert(box).second)
                    continue;
                const std::string name = where + ": " + box->objectName().toStdString();
                met.insert(box->objectName().toStdString());
                Probe(*box, name, apply);
            }
        };
        probeShown();
        ForEachOtherTab(form, [&](const QString&) { probeShown(); });
    }

    // The misquoted folder first: refused, it stays typed, and the folder
    // typed over it is what the next Apply writes.
    void Probe(QWidget& box, const std::string& name, const std::function<void()>& apply)
    {
        const std::string directive = Trim(ControlTag(&box).toStdString());
        const auto allReadAs = [](const std::vector<std::string>& written, const std::vector<std::string>& meant) {
            return !written.empty() && std::all_of(written.begin(), written.end(), [&](const std::string& parameters) {
                return ReadAsOneOf(parameters, meant);
            });
        };
        std::string before = WorkingCopyText();
        std::size_t asked = messages.size();
        TypeInto(box, kMisquoted);
        apply();
        std::vector<std::string> written = NewParameters(before, WorkingCopyText(), directive);
        const bool refused = written.empty() && messages.size() == asked + 1 &&
                             messages.back().text.find(" cannot be written") != std::string::npos &&
                             FilledLines(WorkingCopyText()) == FilledLines(before);
        if (!refused && !allReadAs(written, {kMisquoted, R"(C:\Program Files\Corvale\)"}))
            faults.push_back(name + ": " + kMisquoted + " neither refused nor read as typed: wrote " +
                             ::testing::PrintToString(written));

        before = WorkingCopyText();
        asked = messages.size();
        TypeInto(box, kFolder);
        apply();
        written = NewParameters(before, WorkingCopyText(), directive);
        if (messages.size() != asked || !allReadAs(written, {kFolder}))
            faults.push_back(name + ": " + kFolder + " not written as one word: wrote " +
                             ::testing::PrintToString(written) +
                             (messages.size() != asked ? ", said " + messages.back().text : ""));
    }

    std::set<std::string> met;
    std::vector<std::string> faults;
};

TEST_F(OneWordBoxes, EveryBoxOfADirectiveThatTakesOneArgumentWritesOneWord)
{
    StartOnCorpusFile("windows-2.0.conf");
    std::set<std::string> dialogs;
    std::vector<std::string> walkFaults;
    FormWalk walk(
        [&](QWidget& form, const std::string& where) {
            auto* dialog = dynamic_cast<SettingsDialog*>(&form);
            QPushButton* apply = dialog ? dialog->ApplyButton() : nullptr;
            if (!apply || !dialogs.insert(form.objectName().toStdString()).second)
                return;
            ProbeEveryBox(form, where, [apply] {
                apply->click();
                Pump();
            });
        },
        walkFaults);
    VisitEveryPageOnce([&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string& name) {
        auto* page = dynamic_cast<QWidget*>(sheet.Page(index));
        if (!page)
            return;
        const std::string where = target.kind + " " + name;
        ProbeEveryBox(*page, where, [&sheet] {
            sheet.Apply();
            Pump();
        });
        walk.Walk(*page, where, 2);
    });
    std::vector<std::string> missed;
    std::set_difference(kKnownBoxes.begin(), kKnownBoxes.end(), met.begin(), met.end(), std::back_inserter(missed));
    EXPECT_TRUE(missed.empty()) << "not met: " << ::testing::PrintToString(missed);
    std::string said;
    for (const std::string& fault : faults)
        said += "\n" + fault;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << said;
    EXPECT_TRUE(walkFaults.empty()) << ::testing::PrintToString(walkFaults);
}

}  // namespace
}  // namespace corvale::test
