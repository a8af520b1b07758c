// Every list of rows shows each stored parameter as Apache 1.3 and 2.0 read
// it: the text a cell shows, read by the rule of the box it would be typed
// into, is the word the servers read from the file, and it stands in quotes
// only where that rule would read it otherwise (white space at an end, a
// quote at its start). A row just added shows what the list shows of it once
// the form is opened again. Every box of one stored file or folder (a log's
// target among them) shows it as Apache reads it too, without the file's
// quotes, and typed back as shown keeps the file's bytes. Each list and box
// is met where a user meets it, walking every form, over a file that gives
// every list the same awkward values and the boxes one each.

#include "FormWalk.h"
#include "SheetSweep.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "dialogs/headers_logs/CustomLogDialog.h"
#include "frame/ControlTags.h"
#include "frame/SettingsDialog.h"
#include "frame/TextBytes.h"
#include "platform/TextUtil.h"
#include "support/ApacheReads.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace corvale::test::listed_values_test {
namespace {

// The parameters every list holds, as the file has them: white space inside
// the quotes at an end, quotes Apache drops, escaped quotes, runs of
// backslashes (Apache halves a pair and keeps one before another
// character), a quote beside a blank at an end, and a value that opens a
// quote.
const std::vector<std::string> kStored = {
    "\"end \"",          "\" start\"", "\"plain\"",   R"("/srv/a\" and \"b")", R"("v8m2g\\\yiod")",
    R"(w\\\\x)",         R"(" \"")",   R"('it\'s ')", R"("\"q\" x")",
};

// Lines written once for each stored value: `$` stands for it, `#` for its
// place in kStored.
const char* const kLinePerValue[] = {
    "Alias /a#/ $",         "AliasMatch ^/m# $",          "ScriptAlias /c#/ $",       "ScriptAliasMatch ^/s# $",
    "SetEnv V# $",          "PassEnv $",                  "UnsetEnv $",               "BrowserMatch $ v#",
    "BrowserMatchNoCase $ v#", "SetEnvIf Request_URI $ v#", "SetEnvIfNoCase Remote_Host $ v#",
    "AddIcon $ .e#",        "AddIconByType $ text/e#",    "AddIconByEncoding $ x-e#", "AddDescription $ .d#",
    "Action type/t# $",     "Script M# $",                "ExpiresByType text/t# $",  "Header set X-H# $",
    "RequestHeader set X-H# $", "AddType $ .t#",          "AddHandler $ .h#",         "AddEncoding $ .n#",
    "AddInputFilter $ .i#", "AddOutputFilter $ .o#",      "AddLanguage $ .l#",        "AddCharset $ .c#",
    "LogFormat $ f#",       "CustomLog $ f#",             "LoadModule $ modules/m#.so", "LoadModule p#_module $",
    "ErrorDocument 40# $",
};

// Error documents that Apache 2.0 takes for pages, not messages: a path in
// single quotes, with escaped quotes, with a pair of backslashes.
const char* const kStoredPages[] = {R"('/err/single.html')", R"("/err/\"q\".html")", R"("/err\\docs.html")"};

// Lines that hold every stored value at once, after the words given: the
// names a line gives a value to, or the words of a list kept on one line.
const char* const kLineOfAll[] = {
    "AddIcon /icons/n.gif", "AddIconByType /icons/n.gif", "AddIconByEncoding /icons/n.gif", "AddDescription n",
    "AddType text/n",       "AddHandler n",               "AddEncoding x-n",                "AddInputFilter n",
    "AddOutputFilter n",    "AddLanguage n",              "AddCharset n",                   "DirectoryIndex",
    "IndexIgnore",          "LanguagePriority",           "IndexOptions",
};

// The boxes of one stored file or folder, by the directive each shows, the
// server's own but the last two (a directory's): each directive's line
// holds a stored value in turn, so every value is met by a box.
const std::pair<const char*, const char*> kPathBoxes[] = {
    {"ServerRoot", "txtServerRoot"},
    {"CoreDumpDirectory", "txtCoreDumpDir"},
    {"PidFile", "txtPidFile"},
    {"LockFile", "txtLockFile"},
    {"ScoreBoardFile", "txtScoreBoardFile"},
    {"DocumentRoot", "txtDocumentRoot"},
    {"ReadmeName", "txtReadmeName"},
    {"HeaderName", "txtHeaderName"},
    {"TransferLog", "txtTransferLogToFile"},
    {"CookieLog", "txtCookieFile"},
    {"ErrorLog", "txtErrorLogToFile"},
    {"ScriptLog", "txtScriptLog"},
    {"TypesConfig", "txtTypesConfig"},
    {"DefaultIcon", "txtDefaultIcon"},
    {"CacheRoot", "txtCacheRoot"},
    {"AuthUserFile", "txtAuthenticationUserFile"},
    {"AuthGroupFile", "txtAuthenticationGroupFile"},
};
constexpr std::size_t kDirectoryPathBoxes = 2;

// The line of the n-th path box (ServerRoot a plain value, which the
// server's other paths are read from).
std::string PathLine(std::size_t n)
{
    return std::string(kPathBoxes[n].first) + " " + kStored[(n + 2) % kStored.size()];
}

std::string FixtureText()
{
    std::string all;
    for (const std::string& value : kStored)
        all += " " + value;
    std::string text =
        PathLine(0) + "\nListen 80\n" +
        "LoadModule mime_module modules/mod_mime.so\nLoadModule alias_module modules/mod_alias.so\n"
        "LoadModule env_module modules/mod_env.so\nLoadModule headers_module modules/mod_headers.so\n"
        "LoadModule expires_module modules/mod_expires.so\nLoadModule autoindex_module modules/mod_autoindex.so\n"
        "LoadModule actions_module modules/mod_actions.so\nLoadModule negotiation_module modules/mod_negotiation.so\n"
        "LoadModule log_config_module modules/mod_log_config.so\nLoadModule setenvif_module modules/mod_setenvif.so\n"
        "LoadModule cgi_module modules/mod_cgi.so\nLoadModule auth_module modules/mod_auth.so\n"
        "LoadModule disk_cache_module modules/mod_disk_cache.so\n"
        "ServerName www.example.org\nExpiresActive On\n";
    for (std::size_t n = 1; n + kDirectoryPathBoxes < std::size(kPathBoxes); ++n)
        text += PathLine(n) + "\n";
    for (const char* line : kLinePerValue)
        for (std::size_t i = 0; i < kStored.size(); ++i) {
            std::string written = line;
            if (const std::size_t place = written.find('#'); place != std::string::npos)
                written.replace(place, 1, std::to_string(i));
            written.replace(written.find('$'), 1, kStored[i]);
            text += written + "\n";
        }
    for (std::size_t i = 0; i < std::size(kStoredPages); ++i)
        text += "ErrorDocument 41" + std::to_string(i) + " " + kStoredPages[i] + "\n";
    for (const char* line : kLineOfAll)
        text += line + all + "\n";
    text += "<Directory \"/srv/corvale/htdocs\">\n";
    for (std::size_t n = std::size(kPathBoxes) - kDirectoryPathBoxes; n < std::size(kPathBoxes); ++n)
        text += PathLine(n) + "\n";
    text += "</Directory>\n";
    return text + "<VirtualHost *:80>\nServerName vhost.example.org\nServerAlias" + all + "\n</VirtualHost>\n";
}

// How a column shows a stored parameter, and so by which rule its text is
// read back: a value (OneWordMeant), names each read so (a box of several
// values), a log format (its box's rule), an error document (a message
// shows its quotes: OneWordMeant), or no parameter but what the row's
// parameters make of it (an error's type), which Apache does not judge but
// a row just added shows as once opened again.
enum class Shown { Value, Names, Format, Document, WorkedOut };

struct JudgedList {
    const char* list;
    std::vector<Shown> columns;
};

constexpr Shown V = Shown::Value;
constexpr Shown N = Shown::Names;

const JudgedList kJudged[] = {
    {"lstvAlias", {V, V}},
    {"lstvAliasMatch", {V, V}},
    {"lstvScriptAlias", {V, V}},
    {"lstvScriptAliasMatch", {V, V}},
    {"lstvSetCGI", {V, V}},
    {"lstvPassCGI", {N}},
    {"lstvUnSetCGI", {N}},
    {"lstvBMatch", {N}},
    {"lstvBMatchNoCase", {N}},
    {"lstvSetEnvIf", {N}},
    {"lstvSetEnvIfNoCase", {N}},
    {"lstvIcon", {V, N}},
    {"lstvIconByType", {V, N}},
    {"lstvIconByEncoding", {V, N}},
    {"lstvDescription", {V, N}},
    {"lstvActions", {V, V}},
    {"lstvScripts", {V, V}},
    {"lstvExpiresByType", {V, V}},
    {"lstvResponse", {V, V, V}},
    {"lstvRequest", {V, V, V}},
    {"lstMimeTypes", {N, V}},
    {"lstHandler", {N, V}},
    {"lstvEncoding", {N, V}},
    {"lstInputFilter", {N, V}},
    {"lstOutputFilter", {N, V}},
    {"lstvLanguages", {V, N}},
    {"lstvCharacterSet", {V, N}},
    {"lstvLanguagePriority", {V}},
    {"lstvDirectoryIndex", {V}},
    {"lstvIndx", {V}},
    {"lstvIndexOptions", {V}},
    {"lstvServerAlias", {N}},
    {"lstvLogFormats", {Shown::Format, V}},
    {"lstvCustomLogs", {V, Shown::Format}},
    {"lstLoadModule", {V, V}},
    {"lstvError", {V, Shown::Document, Shown::WorkedOut}},
};

// Lists that hold no stored parameters: the log format's specifiers, the
// ports (their own editor refuses all but an address and a port).
const std::set<std::string> kNoParameters = {"tvLoggingOptions", "lstListen"};

// The lists whose rows an entry dialog adds on a form with an Apply of its
// own (the header and expiry editors, and the index options, hand theirs to
// the page on OK; the output filters share the input filters' buttons).
const std::set<std::string> kAddedThroughAnEntry = {
    "lstvAlias",        "lstvAliasMatch",   "lstvScriptAlias",   "lstvScriptAliasMatch", "lstvSetCGI",
    "lstvIcon",         "lstvIconByType",   "lstvIconByEncoding", "lstvDescription",     "lstvActions",
    "lstvScripts",      "lstMimeTypes",     "lstHandler",        "lstInputFilter",       "lstvEncoding",
    "lstvLanguages",    "lstvCharacterSet", "lstvLanguagePriority", "lstvDirectoryIndex", "lstvIndx",
    "lstvServerAlias",  "lstLoadModule",    "lstvError",
};

// Add buttons whose rows are not entered in a dialog: typed in place, or
// staged in fields of the form.
const std::set<std::string> kAddedInPlace = {"cmdAddPassCGI", "cmdAddUnSetCGI", "cmdAddGeneralCGI",
                                             "cmdAddCustomLog", "CmdSaveFormat"};

// Texts typed into an entry's fields, by the one rule of a box of one
// argument: quotes around a path, single quotes, a blank at an end, a pair
// of backslashes that is the value's own, a quote beside a blank, and two
// words (one value with a blank in it, or two names).
const std::vector<std::string> kTyped = {"\"/srv/q1\"", "'/srv/q2'", "\"q3 \"", R"(q4\\x)", "' \"'", "q6 q7"};

// What a list's cell shows: its text as the column's delegate paints it.
std::string ShownText(const QTreeWidget& list, int row, int column)
{
    const QModelIndex index = list.model()->index(row, column);
    const auto* delegate = qobject_cast<QStyledItemDelegate*>(list.itemDelegateForIndex(index));
    return TextToBytes(delegate ? delegate->displayText(index.data(), QLocale()) : index.data().toString());
}

using Cells = std::vector<std::vector<std::string>>;

// A list as met: what each cell shows and holds.
struct MetList {
    Cells shown;
    Cells stored;
};

MetList CellsOf(const QTreeWidget& list)
{
    MetList met;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        met.shown.emplace_back();
        met.stored.emplace_back();
        for (int column = 0; column < list.columnCount(); ++column) {
            met.shown.back().push_back(ShownText(list, row, column));
            met.stored.back().push_back(ItemText(list.topLevelItem(row), column));
        }
    }
    return met;
}

// The first time each list is met with rows (a scope below the server's
// holds none).
void Meet(QWidget& form, std::map<std::string, MetList>& met)
{
    for (const QTreeWidget* list : form.findChildren<QTreeWidget*>())
        if (list->topLevelItemCount() > 0 && !met.count(list->objectName().toStdString()))
            met[list->objectName().toStdString()] = CellsOf(*list);
}

// The word the value of `typed` stands for, read by the rule `shown` is
// typed back by.
std::string Meant(Shown shown, const std::string& typed)
{
    return shown == Shown::Format ? UnquotedParameter(FormatAsStored(typed)) : OneWordMeant(typed);
}

// Apache 1.3 and 2.0 read each stored word alike: the word read, by the
// stored text; what they refuse or read apart is a fault of the fixture.
std::map<std::string, std::string> ApacheReadings(const std::set<std::string>& stored,
                                                  std::vector<std::string>& faults)
{
    const std::vector<std::string> asked(stored.begin(), stored.end());
    std::vector<std::string> written;
    for (const std::string& word : asked)
        written.push_back(word.ends_with('\\') ? word + " " : word);
    std::map<std::string, std::string> read;
    const std::vector<ApacheWord> old = ApacheReads("1.3", written);
    const std::vector<ApacheWord> newer = ApacheReads("2.0", written);
    for (std::size_t i = 0; i < asked.size() && i < old.size() && i < newer.size(); ++i) {
        if (old[i].refused || newer[i].refused || old[i].text != newer[i].text)
            faults.push_back("[" + asked[i] + "]: Apache 1.3 read [" + old[i].text + "], 2.0 [" + newer[i].text + "]");
        else
            read[asked[i]] = old[i].text;
    }
    return read;
}

// Apache 2.0 sends an error document read with a blank in it, or one that
// is neither a local path nor a URL (a scheme, then a colon), as a message.
bool SentAsMessage(const std::string& read)
{
    const std::size_t colon = read.find(':');
    const bool url = colon != 0 && colon != std::string::npos &&
                     std::all_of(read.begin(), read.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
                         return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                     });
    return read.find(' ') != std::string::npos || !(read.starts_with('/') || url);
}

// A cell judged against what Apache read of its stored word: typed back by
// its rule, the text shown is that word; bare where the word needs no
// quotes to be read so (for names, no white space in it at all either; an
// error document that is a message may keep its quotes).
void Judge(const std::string& where, Shown shown, const std::string& text, const std::string& read,
           std::vector<std::string>& faults)
{
    const bool bare = !OpensQuote(read) && TrimWhiteSpace(read) == read &&
                      (shown != Shown::Names || std::none_of(read.begin(), read.end(), IsConfigSpace)) &&
                      (shown != Shown::Document || !SentAsMessage(read));
    if (bare && text != read) {
        faults.push_back(where + " shows [" + text + "] for [" + read + "]");
        return;
    }
    try {
        if (const std::string meant = Meant(shown, text); meant != read)
            faults.push_back(where + " shows [" + text + "], which means [" + meant + "], for [" + read + "]");
    } catch (const UnwritableValue& refused) {
        faults.push_back(where + " shows [" + text + "] for [" + read + "], which is refused: " + refused.what());
    }
}

// The document of the first ErrorDocument line of each code in the file (the
// server's own, before its sections).
std::map<std::string, std::string> DocumentsOf(const std::string& file)
{
    std::map<std::string, std::string> documents;
    std::size_t start = 0;
    while (start < file.size()) {
        const std::size_t end = std::min(file.find('\n', start), file.size());
        const std::string line = file.substr(start, end - start);
        const std::vector<std::string_view> words = ConfigWords(line);
        if (words.size() > 2 && words[0] == "ErrorDocument")
            documents.emplace(std::string(words[1]), TrimWhiteSpace(line.substr(words[2].data() - line.data())));
        start = end + 1;
    }
    return documents;
}

// Every cell of every list met, judged by what Apache 1.3 and 2.0 read of
// the file; a list met with rows that is not judged is a fault too.
std::vector<std::string> JudgeLists(const std::map<std::string, MetList>& met, const std::string& file)
{
    std::vector<std::string> faults;
    std::map<std::string, const JudgedList*> judged;
    for (const JudgedList& list : kJudged)
        judged[list.list] = &list;
    // A document's row holds what it shows; its stored text is the file's,
    // by the row's code.
    const std::map<std::string, std::string> documents = DocumentsOf(file);
    const auto storedOf = [&documents](const JudgedList& list, const MetList& cells, std::size_t row,
                                       std::size_t column) {
        if (list.columns[column] != Shown::Document)
            return cells.stored[row][column];
        const auto document = documents.find(cells.stored[row][0]);
        return document == documents.end() ? std::string() : document->second;
    };
    std::set<std::string> words;
    for (const auto& [name, cells] : met) {
        const auto found = judged.find(name);
        if (found == judged.end())
            continue;
        for (std::size_t row = 0; row < cells.stored.size(); ++row)
            for (std::size_t column = 0; column < found->second->columns.size(); ++column) {
                const std::string stored = storedOf(*found->second, cells, row, column);
                for (const std::string_view word : ConfigWords(stored))
                    words.emplace(word);
            }
    }
    const std::map<std::string, std::string> read = ApacheReadings(words, faults);
    for (const auto& [name, cells] : met) {
        const auto found = judged.find(name);
        if (found == judged.end()) {
            if (!kNoParameters.count(name))
                faults.push_back(name + ": a list of rows no table judges");
            continue;
        }
        const JudgedList& list = *found->second;
        for (std::size_t row = 0; row < cells.shown.size(); ++row) {
            for (std::size_t column = 0; column < list.columns.size() && column < cells.shown[row].size(); ++column) {
                if (list.columns[column] == Shown::WorkedOut)
                    continue;
                const std::string where = name + " row " + std::to_string(row) + " column " + std::to_string(column);
                const std::string stored = storedOf(list, cells, row, column);
                const std::vector<std::string_view> storedWords = ConfigWords(stored);
                const std::string& text = cells.shown[row][column];
                if (list.columns[column] != Shown::Names) {
                    if (storedWords.size() != 1 || !read.count(std::string(storedWords.front())))
                        faults.push_back(where + ": [" + stored + "] is no word Apache reads alike");
                    else
                        Judge(where, list.columns[column], text, read.at(std::string(storedWords.front())), faults);
                    continue;
                }
                const std::vector<std::string_view> shownWords = ConfigWords(text);
                if (shownWords.size() != storedWords.size()) {
                    faults.push_back(where + " shows [" + text + "] for the names [" + stored + "]");
                    continue;
                }
                for (std::size_t w = 0; w < storedWords.size(); ++w)
                    if (const auto word = read.find(std::string(storedWords[w])); word != read.end())
                        Judge(where, Shown::Names, std::string(shownWords[w]), word->second, faults);
            }
        }
    }
    return faults;
}

// The form's buttons that add a row through an entry dialog, on each of its
// tabs: each is clicked once for every text of kTyped, the entry's empty
// fields typed into (the n-th field the text after the one before) and its
// OK pressed. An entry may refuse a text (a name with a blank); one that
// stays open on Cancel is a fault. True when a row was added.
bool AddRowsThroughEntries(QWidget& form, std::vector<std::string>& faults)
{
    bool added = false;
    const auto addOnTab = [&] {
        for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
            const QString caption = button->text().remove('&');
            if (!button->isVisible() || !button->isEnabled() || button->window() != form.window() ||
                (caption != "Add..." && caption != "Add") || kAddedInPlace.count(button->objectName().toStdString()))
                continue;
            for (std::size_t first = 0; first < kTyped.size(); ++first) {
                bool stayedOpen = false;
                ClickForDialog(
                    *button,
                    [&](QDialog& entry) {
                        // A list of choices left empty (an error's code, and
                        // its type: URL, whatever the document) is given its
                        // last.
                        for (QComboBox* choices : entry.findChildren<QComboBox*>())
                            if (choices->isVisible() && choices->isEnabled() && choices->currentText().isEmpty() &&
                                choices->count() > 0)
                                choices->setCurrentIndex(choices->count() - 1);
                        std::size_t next = first;
                        for (QWidget* control : entry.findChildren<QWidget*>())
                            if (QWidget* box = TypingBox(control, entry); box && ControlText(box).empty())
                                TypeInto(*box, kTyped[next++ % kTyped.size()]);
                        entry.accept();
                        Pump();
                        added = added || !entry.isVisible();
                    },
                    stayedOpen);
                if (stayedOpen)
                    faults.push_back(form.objectName().toStdString() + ": an entry of " +
                                     button->objectName().toStdString() + " stayed open on Cancel");
            }
        }
    };
    addOnTab();
    ForEachOtherTab(form, [&](const QString&) { addOnTab(); });
    return added;
}

// The form's path boxes, on each of its tabs: each one's text is noted by
// its name the first time it is met, and typed back as shown after another
// edit, so that the form's Apply writes what the box gives back for it.
// True when one was.
bool TypeBackPathBoxes(QWidget& form, std::map<std::string, std::string>& shown)
{
    bool typed = false;
    const auto onTab = [&] {
        for (QWidget* control : form.findChildren<QWidget*>()) {
            QWidget* box = TypingBox(control, form);
            const std::string name = box ? box->objectName().toStdString() : std::string();
            const auto path = std::find_if(std::begin(kPathBoxes), std::end(kPathBoxes), [&](const auto& path) {
                return name == path.second && Trim(ControlTag(box).toStdString()) == path.first;
            });
            if (path == std::end(kPathBoxes))
                continue;
            const std::string text = ControlText(box);
            shown.emplace(name, text);
            TypeInto(*box, text + "x");
            TypeInto(*box, text);
            typed = true;
        }
    };
    onTab();
    ForEachOtherTab(form, [&](const QString&) { onTab(); });
    return typed;
}

// Each path box as first met, by what Apache 1.3 and 2.0 read of its line's
// value: it shows the value read, in double quotes only where that opens a
// quote; and typed back as shown, its line keeps every byte.
std::vector<std::string> JudgePathBoxes(const std::map<std::string, std::string>& shown, std::string file)
{
    std::vector<std::string> faults;
    const std::map<std::string, std::string> read =
        ApacheReadings(std::set<std::string>(kStored.begin(), kStored.end()), faults);
    std::erase(file, '\r');
    for (std::size_t n = 0; n < std::size(kPathBoxes); ++n) {
        const std::string box = kPathBoxes[n].second;
        const std::string stored = kStored[(n + 2) % kStored.size()];
        const auto met = shown.find(box);
        const auto word = read.find(stored);
        if (met == shown.end()) {
            faults.push_back(box + ": no form showed the box");
        } else if (word != read.end()) {
            const std::string expected = OpensQuote(word->second) ? "\"" + word->second + "\"" : word->second;
            if (met->second != expected)
                faults.push_back(box + " shows [" + met->second + "] for [" + word->second + "]");
        }
        if (("\n" + file).find("\n" + PathLine(n) + "\n") == std::string::npos)
            faults.push_back(box + ": typed back as shown, its line [" + PathLine(n) + "] was written anew");
    }
    return faults;
}

class ListedValues : public SheetSweep {};

TEST_F(ListedValues, EveryListAndPathBoxShowsAStoredValueAsApacheReadsItAndARowJustAddedAsOnceOpenedAgain)
{
    if (const std::string why = SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    AddServer("listed", FixtureText(), "Linux / Unix", "2.0.49");
    Start();
    // First each list as the file fills it; then rows are added through the
    // entries and applied, and each list is met again as it shows them.
    std::map<std::string, MetList> stored;
    std::map<std::string, MetList> justAdded;
    std::map<std::string, std::string> paths;
    std::vector<std::string> faults;
    std::vector<std::string> walkFaults;
    const auto addAndApply = [&](QWidget& form, const std::function<void()>& apply) {
        std::map<std::string, MetList> before;
        Meet(form, before);
        for (const auto& [name, cells] : before)
            stored.emplace(name, cells);
        const bool typedBack = TypeBackPathBoxes(form, paths);
        if (!AddRowsThroughEntries(form, faults) && !typedBack)
            return;
        // The lists as they show the rows just added, before anything is
        // read again from the file.
        for (const QTreeWidget* list : form.findChildren<QTreeWidget*>()) {
            const std::string name = list->objectName().toStdString();
            const auto rows = static_cast<std::size_t>(list->topLevelItemCount());
            if (rows > 0 && !justAdded.count(name) && (!before.count(name) || rows > before[name].shown.size()))
                justAdded[name] = CellsOf(*list);
        }
        const std::size_t said = messages.size();
        apply();
        Pump();
        for (std::size_t m = said; m < messages.size(); ++m)
            faults.push_back(form.objectName().toStdString() + ": Apply said \"" + messages[m].text + "\"");
    };
    VisitEveryForm(
        [&](PropertySheetWindow& sheet, QWidget& page, const std::string&) {
            addAndApply(page, [&sheet] { sheet.Apply(); });
        },
        [&](SettingsDialog& dialog, const std::string&) {
            if (QPushButton* apply = dialog.ApplyButton())
                addAndApply(dialog, [apply] { apply->click(); });
            else
                Meet(dialog, stored);
        },
        walkFaults);
    std::map<std::string, MetList> again;
    VisitEveryForm([&](PropertySheetWindow&, QWidget& page, const std::string&) { Meet(page, again); },
                   [&](SettingsDialog& dialog, const std::string&) { Meet(dialog, again); }, walkFaults);

    for (const JudgedList& list : kJudged)
        if (!stored.count(list.list))
            faults.push_back(std::string(list.list) + ": no form showed the list");
    for (const std::string& fault : JudgeLists(stored, FixtureText()))
        faults.push_back("stored: " + fault);
    for (const std::string& fault : JudgeLists(again, WorkingCopyText()))
        faults.push_back("opened again: " + fault);
    for (const std::string& fault : JudgePathBoxes(paths, WorkingCopyText()))
        faults.push_back("path box: " + fault);
    for (const auto& [name, cells] : justAdded) {
        if (!again.count(name))
            faults.push_back(name + ": the rows just added are gone once opened again");
        else if (again[name].shown != cells.shown)
            faults.push_back(name + ": the rows just added show " + ::testing::PrintToString(cells.shown) +
                             ", opened again " + ::testing::PrintToString(again[name].shown));
    }
    for (const std::string& name : kAddedThroughAnEntry)
        if (!justAdded.count(name))
            faults.push_back(name + ": no row was added through its entry");
    ExpectNoFaults(faults, walkFaults);
}

}  // namespace
}  // namespace corvale::test::listed_values_test
