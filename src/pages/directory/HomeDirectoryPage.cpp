#include "pages/directory/HomeDirectoryPage.h"

#include "frame/ControlTags.h"
#include "frame/FormBuilding.h"
#include "frame/FormLayout.h"
#include "frame/TextBytes.h"
#include "model/ConfigFile.h"
#include "model/DirectiveLimits.h"
#include "model/ModelErrors.h"
#include "pages/directory/HelpIds.h"
#include "platform/MessageBox.h"
#include "platform/ModelError.h"
#include "platform/TextUtil.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace corvale {

namespace {

// The first word as Apache reads the line, quotes and all.
std::string FirstWord(const std::string& value)
{
    const std::vector<std::string_view> words = ConfigWords(value);
    return words.empty() ? std::string() : std::string(words.front());
}

// A target Apache 1.3 and 2.0 take for a full URL: letters, digits, "+",
// "-" or "." up to a colon, at least one of them (mailto:, news:, https:).
// Any other target is a path to them, which a Redirect refuses.
bool ApacheReadsAsUrl(std::string_view target)
{
    const std::size_t colon = target.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return false;
    return std::all_of(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 && (std::isalnum(byte) || c == '+' || c == '-' || c == '.');
    });
}

// A host and its port (www.example.com:8080/, localhost:8080): Apache would
// take the host for a scheme and send the visitor to a URL no browser
// follows, so it is a web address typed without its "http://".
bool NamesHostAndPort(std::string_view target)
{
    const std::size_t colon = target.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view host = target.substr(0, colon);
    if (host.find('.') == std::string_view::npos && !EqualsNoCase(host, "localhost"))
        return false;
    std::size_t end = colon + 1;
    while (end < target.size() && IsAsciiDigit(target[end]))
        ++end;
    return end > colon + 1 && (end == target.size() || std::string_view("/?#").find(target[end]) != std::string_view::npos);
}

// Only a status from 300 to 399 sends the visitor on, and needs a URL; any
// other takes none.
bool Redirects(int status)
{
    return status >= 300 && status <= 399;
}

// The statuses both Apache 1.3 and 2.0 answer a redirect with, as served by
// them: any other they answer with 500 Internal Server Error, and 417 ends
// the connection unanswered.
bool AnsweredAsMeant(int status)
{
    const std::pair<int, int> known[] = {{100, 102}, {200, 207}, {300, 307}, {400, 416}, {418, 424}, {500, 510}};
    return std::any_of(std::begin(known), std::end(known),
                       [status](const auto& range) { return status >= range.first && status <= range.second; });
}

// A redirect line as Apache 1.3 and 2.0 read it, each word as stored: an
// optional status, then the path (or expression) and the target. A line
// without a status redirects for the time being ("temp"); words after those
// Apache reads are no part of it.
struct RedirectWords {
    std::string status;  // "" where the line names none
    std::string from;
    std::string to;
};

RedirectWords ReadRedirect(const Directive* line)
{
    if (!line)
        return {};
    const std::string first = line->GetParam(1);
    if (RedirectStatus(UnquotedParameter(first)))
        return {first, line->GetParam(2), line->GetParam(3)};
    return {"", first, line->GetParam(2)};
}

// The status Apache 1.3 and 2.0 take for a redirect that names none.
constexpr const char* kUnwrittenStatus = "temp";

// The status a line holds as the status box takes it: its own word, or the
// one Apache takes for a line without.
std::string HeldStatus(const RedirectWords& words)
{
    return words.status.empty() ? kUnwrittenStatus : words.status;
}

// A redirect the boxes describe that Apache would read otherwise, said in
// words of its own.
class RedirectRefused : public UnwritableValue {
public:
    explicit RedirectRefused(std::string message) : UnwritableValue(Told{std::move(message)}) {}
};

}  // namespace

std::string RedirectTarget(const std::string& url, const std::string& held)
{
    const std::string word = OneWordParameter(url, held);
    // The target the line holds, left alone, keeps its bytes.
    if (word.empty() || (!held.empty() && word == held))
        return word;
    // The target is judged by what Apache reads, so one typed in quotes
    // gets its "http://" inside them.
    const std::string read = UnquotedParameter(word);
    return ApacheReadsAsUrl(read) && !NamesHostAndPort(read) ? word : QuotedParameter("http://" + read);
}

HomeDirectoryPage::HomeDirectoryPage()
{
    setObjectName("ppgHomeDirectory");
    DeclareFormHelp(help::kHomeDirectory);
    setWindowTitle("Home Directory");

    auto* lblHome = Make<QLabel>(this, "Label26", "When connecting to this resource, the content should come from :");
    optDirectory = Make<QRadioButton>(this, "optDirectory", "A directory located on this computer");
    OptUrl = Make<QRadioButton>(this, "OptUrl", "A redirection to a URL");
    // The two homes are one choice of their own. Left to the page as
    // siblings, Qt would count the redirect form's options inside it among
    // theirs, and a click on the home already chosen would unchoose it.
    auto* homes = new QButtonGroup(this);
    homes->addButton(optDirectory);
    homes->addButton(OptUrl);
    DirectoryFrame = Make<QGroupBox>(this, "DirectoryFrame", "Directory on local computer");
    auto* lblDocumentRoot = Make<QLabel>(DirectoryFrame, "lblDocumentRoot", "DocumentRoot  :");
    auto* txtDocumentRoot = Make<QLineEdit>(DirectoryFrame, "txtDocumentRoot");
    auto* lblUserDir = Make<QLabel>(DirectoryFrame, "lblUserDir", "UserDir :");
    auto* txtUserDir = Make<QLineEdit>(DirectoryFrame, "txtUserDir");
    auto* lblUser = Make<QLabel>(DirectoryFrame, "lblUser", "User :");
    auto* txtUser = Make<QLineEdit>(DirectoryFrame, "txtUser");
    auto* lblGroup = Make<QLabel>(DirectoryFrame, "lblGroup", "Group :");
    auto* txtGroup = Make<QLineEdit>(DirectoryFrame, "txtGroup");
    RedirectFrame = Make<QGroupBox>(this, "RedirectFrame", "Redirect to URL");
    optSupportRE = Make<QRadioButton>(RedirectFrame, "optSupportRE", "Support Regular Expression");
    optDoNotSupportRE = Make<QRadioButton>(RedirectFrame, "optDoNotSupportRE", "Do not Support Regular Expression");
    auto* lblStatus = Make<QLabel>(RedirectFrame, "lblStatus", "Status :");
    cmbStatus = EditableCombo(RedirectFrame, "cmbStatus", {"permanent", "temp", "seeother", "gone", " "});
    lblRegularExpression = Make<QLabel>(RedirectFrame, "lblRegularExpression", "Regular Expression :");
    txtRegularExpression = Make<QLineEdit>(RedirectFrame, "txtRegularExpression");
    lblUrlPath = Make<QLabel>(RedirectFrame, "lblUrlPath", "URL Path :");
    txtUrlPath = Make<QLineEdit>(RedirectFrame, "txtUrlPath");
    lblUrl = Make<QLabel>(RedirectFrame, "lblUrl", "URL :");
    txtUrl = Make<QLineEdit>(RedirectFrame, "txtUrl");

    auto fields = [](QGroupBox* frame, std::initializer_list<std::pair<QWidget*, QWidget*>> rows, int first) {
        auto* grid = static_cast<QGridLayout*>(frame->layout());
        int row = first;
        for (auto [label, field] : rows) {
            grid->addWidget(label, row, 0);
            grid->addWidget(field, row, 1);
            ++row;
        }
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(row, 1);
    };
    new QGridLayout(DirectoryFrame);
    fields(DirectoryFrame,
           {{lblDocumentRoot, txtDocumentRoot}, {lblUserDir, txtUserDir}, {lblUser, txtUser}, {lblGroup, txtGroup}}, 0);
    auto* redirect = new QGridLayout(RedirectFrame);
    redirect->addWidget(optSupportRE, 0, 0, 1, 2);
    redirect->addWidget(optDoNotSupportRE, 1, 0, 1, 2);
    fields(RedirectFrame,
           {{lblStatus, cmbStatus}, {lblRegularExpression, txtRegularExpression}, {lblUrlPath, txtUrlPath},
            {lblUrl, txtUrl}},
           2);
    // The two frames take the same place; only the chosen home's shows.
    auto* layout = new QGridLayout(this);
    layout->addWidget(lblHome, 0, 0);
    layout->addWidget(optDirectory, 1, 0);
    layout->addWidget(OptUrl, 2, 0);
    layout->addWidget(DirectoryFrame, 3, 0);
    layout->addWidget(RedirectFrame, 3, 0);
    layout->setRowStretch(3, 1);
    // The page takes the room of the larger frame whichever shows, so the
    // sheet, sized before the page is loaded, holds either.
    for (QWidget* frame : {static_cast<QWidget*>(DirectoryFrame), static_cast<QWidget*>(RedirectFrame)}) {
        QSizePolicy policy = frame->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        frame->setSizePolicy(policy);
    }
    RedirectFrame->hide();

    DeclarePath(txtDocumentRoot, "DocumentRoot", {.label = lblDocumentRoot, .help = help::kHomeDirectory});
    DeclareWords(txtUserDir, "UserDir", {.label = lblUserDir, .help = help::kHomeUserDir});
    DeclareWord(txtUser, "User", {.label = lblUser, .help = help::kHomeUser, .fromStored = FirstWord});
    DeclareWord(txtGroup, "Group", {.label = lblGroup, .help = help::kHomeGroup, .fromStored = FirstWord});

    struct DirectoryLine {
        QLineEdit* box;
        const char* key;
        // What the box writes for its text, the file's own parameter given.
        std::string (*written)(std::string_view typed, std::string_view held);
    };
    const DirectoryLine directoryLines[] = {{txtDocumentRoot, "DocumentRoot", &PathParameter},
                                            {txtUserDir, "UserDir", &WordsParameter},
                                            {txtUser, "User", &OneWordParameter},
                                            {txtGroup, "Group", &OneWordParameter}};
    // What the file holds, as the directory boxes show it.
    const auto held = [](const ValueStore& now, const std::string& key) {
        const std::string value = Trim(now.Read(key).value_or(""));
        return key == "User" || key == "Group" ? FirstWord(value) : value;
    };
    // The home chosen: its lines as shown, the other home's lines gone (save
    // those the catalogue keeps out of reach).
    DeclareValue({optDirectory, OptUrl},
                 {.show = [this](const ValueStore& now) { ShowHome(now); },
                  .compose =
                      [this, directoryLines, held](const ValueStore& now) {
                          const bool directory = ChosenHome() == Home::Directory;
                          ComposedValues values;
                          for (const DirectoryLine& line : directoryLines) {
                              if (!IsOwnEnabled(line.box))
                                  continue;
                              const std::string text = ControlText(line.box);
                              values.emplace_back(line.key,
                                                  directory ? line.written(text, held(now, line.key)) : "");
                          }
                          if (directory) {
                              values.emplace_back("Redirect", "");
                              values.emplace_back("RedirectMatch", "");
                          } else {
                              for (auto& value : ComposeRedirect(now, true))
                                  values.push_back(std::move(value));
                          }
                          return std::optional<ComposedValues>(std::move(values));
                      },
                  .held = held});
    DeclareValue({{optSupportRE, "RedirectMatch", {.help = help::kHomeRedirectMatch, .tip = TipSource::None}},
                  {optDoNotSupportRE, "Redirect", {.tip = TipSource::None}},
                  {cmbStatus, "RedirectMatch", {.label = lblStatus, .help = help::kHomeRedirect}},
                  {txtRegularExpression, "RedirectMatch",
                   {.label = lblRegularExpression, .help = help::kHomeRedirectMatch}},
                  {txtUrlPath, "RedirectMatch", {.label = lblUrlPath, .help = help::kHomeRedirect}},
                  {txtUrl, "RedirectMatch", {.label = lblUrl, .help = help::kHomeRedirect}}},
                 {.compose =
                      [this](const ValueStore& now) {
                          return std::optional<ComposedValues>(ComposeRedirect(now, false));
                      }});

    connect(optDirectory, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ChooseDirectory();
    });
    connect(OptUrl, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ChooseUrl();
    });
    connect(optSupportRE, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ChooseRedirectForm(true);
    });
    connect(optDoNotSupportRE, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ChooseRedirectForm(false);
    });
}

void HomeDirectoryPage::ChooseDirectory()
{
    RedirectFrame->hide();
    DirectoryFrame->show();
}

void HomeDirectoryPage::ChooseUrl()
{
    RedirectFrame->show();
    optDoNotSupportRE->setChecked(true);
    ChooseRedirectForm(false);
    DirectoryFrame->hide();
}

void HomeDirectoryPage::ChooseRedirectForm(bool regularExpression)
{
    QLineEdit* kept = regularExpression ? txtRegularExpression : txtUrlPath;
    QLineEdit* left = regularExpression ? txtUrlPath : txtRegularExpression;
    (regularExpression ? lblRegularExpression : lblUrlPath)->setEnabled(true);
    kept->setEnabled(true);
    SetControlText(left, "");
    left->setEnabled(false);
    (regularExpression ? lblUrlPath : lblRegularExpression)->setEnabled(false);
}

HomeDirectoryPage::Home HomeDirectoryPage::ChosenHome() const
{
    if (!OptUrl->isChecked())
        return Home::Directory;
    return optSupportRE->isChecked() ? Home::RedirectMatch : Home::Redirect;
}

void HomeDirectoryPage::ShowHome(const ValueStore& now)
{
    // The scope's own lines, as the save reads and writes them: a redirect
    // in a <Limit> inside it is not the scope's home.
    const Directive* redirect = now.OwnLine("Redirect");
    const Directive* redirectMatch = now.OwnLine("RedirectMatch");
    for (QWidget* box : {static_cast<QWidget*>(txtRegularExpression), static_cast<QWidget*>(txtUrlPath),
                         static_cast<QWidget*>(txtUrl)})
        SetControlText(box, "");
    // A redirect made afresh starts from the status Apache takes for one
    // that names none.
    SetControlText(cmbStatus, kUnwrittenStatus);

    optDirectory->setChecked(true);
    ChooseDirectory();
    txtUrlPath->setEnabled(false);
    txtRegularExpression->setEnabled(false);
    // A scope with both forms shows its RedirectMatch.
    const Directive* shown = redirectMatch ? redirectMatch : redirect;
    if (!shown)
        return;
    OptUrl->setChecked(true);
    ChooseUrl();
    const bool match = shown == redirectMatch;
    (match ? optSupportRE : optDoNotSupportRE)->setChecked(true);
    ChooseRedirectForm(match);
    lblUrl->setEnabled(true);
    const RedirectWords words = ReadRedirect(shown);
    SetControlText(cmbStatus, OneWordShown(HeldStatus(words)));
    SetControlText(match ? txtRegularExpression : txtUrlPath, OneWordShown(words.from));
    SetControlText(txtUrl, OneWordShown(words.to));
}

std::string HomeDirectoryPage::RedirectValue(Home home, const ValueStore& now, bool made) const
{
    const bool match = home == Home::RedirectMatch;
    const std::string status = TrimWhiteSpace(ControlText(cmbStatus));
    const std::string from = TrimWhiteSpace(ControlText(match ? txtRegularExpression : txtUrlPath));
    const std::string url = TrimWhiteSpace(ControlText(txtUrl));
    // The redirect the page showed: emptying one of its boxes removes it. A
    // redirect being made is written whole or refused, never dropped.
    const Directive* shown = now.OwnLine("RedirectMatch");
    if (!shown)
        shown = now.OwnLine("Redirect");
    const bool removable = !made && shown;
    if (status.empty() || from.empty()) {
        if (removable)
            return {};
        if (status.empty())
            throw RedirectRefused("A redirection needs a status: choose permanent, temp, seeother or gone, or type "
                                  "a status number");
        throw RedirectRefused(std::string("A redirection needs ") +
                              (match ? "the regular expression of the paths" : "the URL path") +
                              " it redirects: type it, or choose \"A directory located on this computer\"");
    }
    // Each box is one argument, and a box left as the line shows it keeps
    // the line's own word.
    const Directive* line = now.OwnLine(match ? "RedirectMatch" : "Redirect");
    const RedirectWords held = ReadRedirect(line);
    std::string statusWord = OneWordParameter(status, line ? HeldStatus(held) : std::string());
    const std::optional<int> code = RedirectStatus(UnquotedParameter(statusWord));
    if (!code)
        throw RedirectRefused("Apache 1.3 and 2.0 know no status \"" + status +
                              "\": they would take it for the URL path. Choose permanent, temp, seeother or gone, or "
                              "type a status number");
    const bool statusKept = line && statusWord == HeldStatus(held);
    if (!AnsweredAsMeant(*code) && !statusKept) {
        if (Redirects(*code))
            throw RedirectRefused("Apache 1.3 and 2.0 answer a redirect with the status \"" + status +
                                  "\" with 500 Internal Server Error: the statuses that redirect are 300 to 307 "
                                  "(permanent is 301, temp 302, seeother 303)");
        throw RedirectRefused("Apache 1.3 and 2.0 do not answer with the status \"" + status +
                              "\" (they send 500 Internal Server Error, or nothing): the statuses they answer with "
                              "are 300 to 307, which redirect (permanent is 301, temp 302, seeother 303), and 100 to "
                              "102, 200 to 207, 400 to 416, 418 to 424 and 500 to 510, which take no URL (gone is "
                              "410)");
    }
    if (Redirects(*code) && url.empty()) {
        if (removable && !ReadRedirect(shown).to.empty())
            return {};
        throw RedirectRefused("With the status \"" + status +
                              "\" Apache 1.3 and 2.0 send the visitor on to another URL, and need it: type the URL, "
                              "or choose gone");
    }
    if (!Redirects(*code) && !url.empty())
        throw RedirectRefused("With the status \"" + status +
                              "\" Apache 1.3 and 2.0 answer the request themselves and take no URL: empty the URL "
                              "box, or choose a status that redirects (permanent, temp, seeother, or a number from "
                              "300 to 307)");
    const std::string fromWord = OneWordParameter(from, held.from);
    const std::string toWord = url.empty() ? std::string() : RedirectTarget(url, held.to);
    // A status left as the line has it keeps the line's spelling; a line
    // without one stays without while the box shows the one Apache takes
    // for it, unless the path would then be read as a status.
    if (!held.status.empty()) {
        if (EqualsNoCase(UnquotedParameter(statusWord), UnquotedParameter(held.status)))
            statusWord = held.status;
    } else if (line && EqualsNoCase(UnquotedParameter(statusWord), kUnwrittenStatus) &&
               !RedirectStatus(UnquotedParameter(fromWord))) {
        statusWord.clear();
    }
    // A word the line ended with that now has another after it is written
    // so that Apache reads the two apart.
    if (!statusWord.empty())
        statusWord = ParameterBeforeAnother(statusWord);
    std::string fromWritten = fromWord;
    if (!toWord.empty()) {
        try {
            fromWritten = ParameterBeforeAnother(fromWord);
        } catch (const UnwritableValue&) {
            const std::string what = match ? "regular expression" : "URL path";
            const bool backslash = from.ends_with('\\');
            throw RedirectRefused("Apache 1.3 and 2.0 read the " + what + " \"" + from +
                                  "\" to the end of its line, where the file has it, and cannot read it so with the "
                                  "URL after it" +
                                  (backslash ? ": it would stand in quotes, where its final backslash would escape "
                                               "the closing quote. Type it without that backslash"
                                             : ". Type it") +
                                  ", or choose a status that takes no URL, such as gone");
        }
    }
    // Nothing Apache reads changed: the line stays as it is, words it
    // ignores after the target included.
    if (line && statusWord == held.status && fromWritten == held.from && toWord == held.to)
        return line->GetParamList();
    return JoinWords({statusWord, fromWritten, toWord});
}

ComposedValues HomeDirectoryPage::ComposeRedirect(const ValueStore& now, bool made) const
{
    const Home home = ChosenHome();
    if (home == Home::Directory)
        return {};
    const bool match = home == Home::RedirectMatch;
    ComposedValues values{{match ? "RedirectMatch" : "Redirect", RedirectValue(home, now, made)}};
    // The form the user switched away from goes; a form left as it was
    // keeps the other form's line behind it.
    if (IsEdited(optSupportRE) || IsEdited(optDoNotSupportRE))
        values.emplace_back(match ? "Redirect" : "RedirectMatch", "");
    return values;
}

}  // namespace corvale
