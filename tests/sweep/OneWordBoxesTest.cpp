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

// A folder with a blank, and the same folder typed in quotes with its last
// backslash, which would escape the closing quote.
constexpr const char* kFolder = R"(C:\Program Files\Corvale)";
constexpr const char* kMisquoted = R"("C:\Program Files\Corvale\")";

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
                             WorkingCopyText() == before;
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
    std::vector<std::string> walkFaults;
    VisitEveryForm(
        [&](PropertySheetWindow& sheet, QWidget& page, const std::string& where) {
            ProbeEveryBox(page, where, [&sheet] {
                sheet.Apply();
                Pump();
            });
        },
        [&](SettingsDialog& dialog, const std::string& where) {
            if (QPushButton* apply = dialog.ApplyButton())
                ProbeEveryBox(dialog, where, [apply] {
                    apply->click();
                    Pump();
                });
        },
        walkFaults);
    const std::vector<std::string> missed = OneArgumentBoxesMissed(met);
    EXPECT_TRUE(missed.empty()) << "not met: " << ::testing::PrintToString(missed);
    ExpectNoFaults(faults, walkFaults);
}

}  // namespace
}  // namespace corvale::test
