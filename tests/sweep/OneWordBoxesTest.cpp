// Every box of a directive that takes one argument, on every page of every
// node kind and on every settings dialog the pages open, writes what Apache
// 1.3 and 2.0 read as that one argument, the value typed: a folder with a
// blank goes into quotes, backslash pairs and quotes inside stay the value's
// own, white space alone is an empty box; a folder typed in quotes whose
// last backslash would escape the closing quote, a quote left open and
// quotes around nothing or white space alone are refused, the box keeping
// what was typed, as is a value Apache judges by its meaning and refuses (a
// time, a name's port, a keyword: WordsRefusal). A box of such a directive
// added later without the rule fails here.

#include "FormWalk.h"
#include "SheetSweep.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "frame/ControlTags.h"
#include "frame/SettingsDialog.h"
#include "frame/TextBytes.h"
#include "model/DirectiveLimits.h"
#include "platform/TextUtil.h"
#include "support/ApacheReads.h"
#include "support/Corpus.h"
#include "support/WorkingCopyLines.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvale::test::one_word_boxes_test {
namespace {

// A folder with a blank, and the same folder typed in quotes with its last
// backslash, which would escape the closing quote.
constexpr const char* kFolder = R"(C:\Program Files\Corvale)";
constexpr const char* kMisquoted = R"("C:\Program Files\Corvale\")";
// Texts Apache would read otherwise as they stand, and the value each means.
const std::pair<const char*, const char*> kMeant[] = {
    {R"(\\fileserver\web)", R"(\\fileserver\web)"},
    {R"(E:\logs\\)", R"(E:\logs\\)"},
    {R"("a \"b")", R"(a \"b)"},
};
// Quotes around nothing or white space alone, and a quote left open: refused
// in every box, path boxes included, in the same words.
const char* const kQuotes[] = {"\"\"", "\"", "\"abc", "\" \"", "'\t'", "\"/srv/lex0 x"};
constexpr const char* kWhiteSpace = " \t\v\f ";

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

// The lines of `lines` that `others` does not hold.
std::vector<std::string> LinesApart(const std::vector<std::string>& lines, const std::vector<std::string>& others)
{
    std::vector<std::string> apart;
    for (const std::string& line : lines)
        if (std::find(others.begin(), others.end(), line) == others.end())
            apart.push_back(line);
    return apart;
}

// Read as one word equal to one of `meant`.
bool ReadAsOneOf(const std::string& parameters, const std::vector<std::string>& meant)
{
    return ConfigWords(parameters).size() == 1 &&
           std::find(meant.begin(), meant.end(), UnquotedParameter(parameters)) != meant.end();
}

class OneWordBoxes : public SheetSweep {
public:
    using Pick = QWidget* (*)(QWidget* control, const QWidget& form);
    using Probing = void (OneWordBoxes::*)(QWidget& box, const std::string& name, const std::function<void()>& apply);

    // On every page of every node kind, and every settings dialog they open:
    // `probe` of each box `pick` takes (on each tab), each applied by the
    // form's Apply; what went wrong goes to `faults`.
    void ProbeEveryForm(Pick pick, Probing probe)
    {
        StartOnCorpusFile("windows-2.0.conf");
        apache = LineOfVersion(CorpusFileNamed("windows-2.0.conf").apacheVersion);
        std::vector<std::string> walkFaults;
        VisitEveryForm(
            [&](PropertySheetWindow& sheet, QWidget& page, const std::string& where) {
                ProbeEveryBox(page, where, pick, probe, [&sheet] {
                    sheet.Apply();
                    Pump();
                });
            },
            [&](SettingsDialog& dialog, const std::string& where) {
                if (QPushButton* apply = dialog.ApplyButton())
                    ProbeEveryBox(dialog, where, pick, probe, [apply] {
                        apply->click();
                        Pump();
                    });
            },
            walkFaults);
        ExpectNoFaults(faults, walkFaults);
    }

    void ProbeEveryBox(QWidget& form, const std::string& where, Pick pick, Probing probe,
                       const std::function<void()>& apply)
    {
        std::set<const QWidget*> done;
        auto probeShown = [&] {
            for (QWidget* control : form.findChildren<QWidget*>()) {
                QWidget* box = pick(control, form);
                if (!box || !done.insert(box).second)
                    continue;
                met.insert(box->objectName().toStdString());
                (this->*probe)(*box, where + ": " + box->objectName().toStdString(), apply);
            }
        };
        probeShown();
        ForEachOtherTab(form, [&](const QString&) { probeShown(); });
    }

    // What typing `text` into `box` and applying did: the parameters of the
    // lines of `directive` it wrote, and the message it showed, if any.
    struct Typed {
        std::vector<std::string> written;
        std::optional<std::string> said;
        std::vector<std::string> lines;
    };
    Typed Type(QWidget& box, const std::string& directive, const std::string& text,
               const std::function<void()>& apply)
    {
        const std::string before = WorkingCopyText();
        const std::size_t asked = messages.size();
        TypeInto(box, text);
        apply();
        Typed typed{NewParameters(before, WorkingCopyText(), directive), std::nullopt, FilledLines(WorkingCopyText())};
        if (messages.size() != asked)
            typed.said = messages.back().text;
        if (typed.said && (messages.size() != asked + 1 || WorkingCopyText() != before))
            typed.said = "(the file changed, or more than one message) " + *typed.said;
        return typed;
    }

    // Refused: a refusal said and the file left as it was. Each refusal
    // first: refused, it stays typed, and the text typed over it is what the
    // next Apply writes. A value the server's Apache refuses as this
    // directive's word (a folder typed as an Order) is refused saying so.
    void Probe(QWidget& box, const std::string& name, const std::function<void()>& apply)
    {
        const std::string directive = Trim(ControlTag(&box).toStdString());
        const std::string held = ControlText(&box);
        const auto refused = [](const Typed& typed) {
            return typed.written.empty() && typed.said && typed.said->find(" cannot be written") != std::string::npos;
        };
        const auto readAs = [&](const std::string& text, const std::string& meant) {
            const Typed typed = Type(box, directive, text, apply);
            if (const std::string why = WordsRefusal(directive, {meant}, apache); !why.empty()) {
                if (!refused(typed) || !typed.said->starts_with(why) || ControlText(&box) != text)
                    faults.push_back(name + ": " + text + " not refused as Apache would: wrote " +
                                     ::testing::PrintToString(typed.written) +
                                     (typed.said ? ", said " + *typed.said : "") + ", the box shows " +
                                     ControlText(&box));
                return;
            }
            if (typed.said || typed.written.size() != 1 || !ReadAsOneOf(typed.written.front(), {meant})) {
                faults.push_back(name + ": " + text + " not written as one word: wrote " +
                                 ::testing::PrintToString(typed.written) + (typed.said ? ", said " + *typed.said : ""));
                return;
            }
            readings.push_back({name + ": " + text, typed.written.front(), meant});
        };

        const Typed misquoted = Type(box, directive, kMisquoted, apply);
        if (!refused(misquoted))
            faults.push_back(name + ": " + kMisquoted + " not refused: wrote " +
                             ::testing::PrintToString(misquoted.written) +
                             (misquoted.said ? ", said " + *misquoted.said : ""));
        readAs(kFolder, kFolder);
        for (const char* text : kQuotes) {
            const Typed typed = Type(box, directive, text, apply);
            if (refused(typed) && typed.said->starts_with(MisquotedValue(text).what()) && ControlText(&box) == text)
                continue;
            faults.push_back(name + ": " + text + " not refused as every box refuses it: wrote " +
                             ::testing::PrintToString(typed.written) + (typed.said ? ", said " + *typed.said : "") +
                             ", the box shows " + ControlText(&box));
        }
        for (const auto& [text, meant] : kMeant)
            readAs(text, meant);
        ProbeWhiteSpace(box, name, apply);
        readAs(kFolder, kFolder);
        // A refused value stays typed, and would refuse every later Apply
        // of the form: the box gets back what the file held.
        Type(box, directive, held, apply);
    }

    // White space alone does what an emptied box does, from the text the box
    // held; that text typed again comes back.
    void ProbeWhiteSpace(QWidget& box, const std::string& name, const std::function<void()>& apply)
    {
        const std::string held = ControlText(&box);
        const Typed white = Type(box, "", kWhiteSpace, apply);
        Type(box, "", held, apply);
        const Typed emptied = Type(box, "", "", apply);
        Type(box, "", held, apply);
        if (white.said != emptied.said || white.lines != emptied.lines)
            faults.push_back(name + ": white space alone not an empty box: it left " +
                             ::testing::PrintToString(LinesApart(white.lines, emptied.lines)) +
                             (white.said ? ", said " + *white.said : "") + "; emptied, " +
                             ::testing::PrintToString(LinesApart(emptied.lines, white.lines)) +
                             (emptied.said ? ", said " + *emptied.said : ""));
    }

    std::set<std::string> met;
    std::vector<std::string> faults;
    ApacheLine apache = ApacheLine::Apache20;
    // Each text read as meant, for Apache 1.3 and 2.0 to confirm.
    std::vector<WrittenValue> readings;
};

TEST_F(OneWordBoxes, EveryBoxOfADirectiveThatTakesOneArgumentWritesOneWord)
{
    ProbeEveryForm(OneArgumentBox, &OneWordBoxes::Probe);
    const std::vector<std::string> missed = OneArgumentBoxesMissed(met);
    EXPECT_TRUE(missed.empty()) << "not met: " << ::testing::PrintToString(missed);
    if (SharedApacheMissing().empty())
        ExpectOldApacheReads(readings);
}

// White space as Apache reads it (blank, tab, vertical tab, form feed),
// alone in any box of any form, is an empty box.
TEST_F(OneWordBoxes, WhiteSpaceAloneInAnyBoxIsAnEmptyBox)
{
    ProbeEveryForm(TypingBox, &OneWordBoxes::ProbeWhiteSpace);
    EXPECT_GE(met.size(), kOneArgumentBoxes.size());
}

}  // namespace
}  // namespace corvale::test::one_word_boxes_test
