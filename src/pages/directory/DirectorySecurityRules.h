#pragma once

// What the Directory Security page and its dialogs decide about a section's
// access directives, apart from any widget: reading host lists, the host
// modes of the wizard and the Order each mode needs, the Options rows and
// the AllowOverride groups. Plain C++ over the model.

#include "platform/TextUtil.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace corvale {

class ConfigFile;
class Directive;

namespace security {

// The text of a value typed or loaded, made safe for one configuration line:
// a line break would start a new directive, so it becomes a blank.
std::string OneLine(std::string text);

// The hosts an Allow or Deny line names: its parameters after the word
// "from" (empty when it has no parameter).
std::string HostsOfLine(const Directive& line);
// The hosts of every Allow (or Deny) line of a scope (its own lines, not
// those of a <Limit> inside it), joined by single blanks: access is decided
// by all of them, so the page shows them all. Each is written so that Apache
// reads it apart from the next where it can be; one that no word before
// another reads as (a lone quote, a value in quotes ending in a backslash)
// stands as stored, and Apache reads the text from there on otherwise than
// the hosts.
std::string HostsOfLines(const std::vector<const Directive*>& lines);
// The hosts a box of such hosts names: while it shows what HostsOfLines
// shows of the lines (white space at its ends aside), their hosts as shown
// there, one by one; else the words of its text (SplitHosts).
std::vector<std::string> HostsOfBox(const std::string& text, const std::vector<const Directive*>& lines);
// Writes a host list: the scope's first line of that name becomes "From"
// and the hosts, further lines of that name are removed (they would grant or
// refuse what the user no longer lists); an empty list removes them all.
// An Update* code of the model.
std::int16_t WriteHosts(ConfigFile& model, const std::string& name, const std::string& hosts,
                        std::int32_t scopeNo);

// A host list as the wizard takes it: its words as Apache reads them (a
// host in quotes is one).
std::vector<std::string> SplitHosts(const std::string& text);

// The words of a box that lists several (hosts, names) as its line writes
// them. A box that still shows what it showed of the lines (`shown`, white
// space at its ends aside) gives that text back, whatever Apache would read
// of it: typed back as it showed, it writes what the lines hold. Any other
// text is split where Apache splits the line (a vertical tab or form feed
// between words is a blank), each typed word by the one-word rule
// (WordsParameter), a word the lines hold (`held`, each as stored, quotes and
// all) keeping its bytes. `check`, when given, answers what is said of a
// typed word, as Apache reads it, that is refused, or "". Throws
// RefusedWords, naming `lines` ("the Allow lines"), for a control character
// typed, a word `check` refuses, or a held word that cannot be written again:
// one with a control character inside its quotes, or one read to the end of
// its line that now has text after it; and UnwritableValue as WordsParameter
// does. What `check` says of a typed word is what is thrown (a host the
// server's Apache refuses: HostRefusal, model/AddressLimits.h).
std::string ListedWords(const std::string& typed, const std::string& shown, const std::vector<std::string>& held,
                        const std::string& lines, const std::function<std::string(const std::string&)>& check = {});
// The words of the lines' parameters from `from` on, each as stored.
std::vector<std::string> StoredWords(const std::vector<const Directive*>& lines, std::int16_t from);

// The two modes of the host-access wizard.
enum class HostMode {
    OnlyListed,      // "Only the list below"
    AllExceptListed  // "All except the list below"
};

// What the wizard opens with, taken from the page's Allow, Deny and Order:
// a real Allow list means only those hosts; otherwise a real Deny list means
// all but those. With no list, "Deny from all" that no "Allow from all"
// overrides means nobody (only the empty list), anything else everybody.
struct WizardStart {
    HostMode mode = HostMode::AllExceptListed;
    std::vector<std::string> hosts;
    bool operator==(const WizardStart&) const = default;
};
WizardStart StartOfWizard(const std::string& allowText, const std::string& denyText,
                          const std::string& orderText = {});

// What Apache does under the page's Allow, Deny and Order, when that is not
// what the wizard opening on them (`start`) shows: a message saying so, and
// that the wizard's OK writes the Order that makes its list hold; "" when
// Apache holds to the list and mode shown. Apache lets a host in under
// Deny,Allow (its default) unless Deny names it and Allow does not, under
// Allow,Deny and Mutual-failure only when Allow names it and Deny does not.
std::string WizardStartNotHeld(const std::string& allowText, const std::string& denyText,
                               const std::string& orderText, const WizardStart& start);

// The boxes the page gets back from the wizard. The mode decides Order too:
// with Deny,Allow an Allow line overrides "Deny from all", with Allow,Deny a
// Deny line overrides "Allow from all"; the other Order would invert the
// user's choice.
struct HostAccess {
    std::string allow;
    std::string deny;
    std::string order;
};
HostAccess AccessOfWizard(HostMode mode, const std::vector<std::string>& hosts);

// The state of the options editor: no choice (the section had no Options
// line), "All Options", or "Specified Options" with its rows.
struct OptionsState {
    enum class Choice { None, All, Specified };
    Choice choice = Choice::None;
    std::vector<std::string> rows;
    bool operator==(const OptionsState&) const = default;
};
// Only a line that says "All" and nothing else is "All Options": any other
// line keeps every parameter as a row, so no keyword or +/- form is lost.
OptionsState OptionsOfLine(const Directive* line);
// The Options value the state writes: "All", or the rows joined by blanks.
std::string OptionsValue(const OptionsState& state);

// One option row from the entry dialog's merge prefix and word.
std::string OptionRow(const std::string& merge, const std::string& option);
// A row taken apart for editing: its prefix ("+", "-" or empty) and word.
struct OptionParts {
    std::string merge;
    std::string option;
};
OptionParts SplitOptionRow(const std::string& row);

// The groups of the AllowOverride list. Groups a line names that are not
// among them (Indexes, Options, or any other) are shown after them, once
// each, so the page keeps them and the user can still drop them.
const std::vector<std::string>& OverrideGroups();
struct OverrideList {
    std::vector<std::string> items;
    std::vector<bool> selected;
};
OverrideList OverrideListOf(const Directive* line);
// The selected items in list order, joined by single blanks.
std::string OverrideValue(const OverrideList& list);

// The handlers SetHandler offers before the server's own.
const std::vector<std::string>& BuiltInHandlers();
// The handler names of the server level's AddHandler lines that are not in
// `known` (compared trimmed, ignoring case), once each, spelt as first seen.
std::vector<std::string> ServerHandlerNames(const ConfigFile& model, std::vector<std::string> known);

}  // namespace security
}  // namespace corvale
