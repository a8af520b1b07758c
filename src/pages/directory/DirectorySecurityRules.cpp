#include "pages/directory/DirectorySecurityRules.h"

#include "common/ListJoins.h"
#include "model/ConfigFile.h"
#include "model/DirectiveScope.h"
#include "model/ModelErrors.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <array>
#include <optional>

namespace corvale::security {

std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string HostsOfLine(const Directive& line)
{
    if (line.GetParam(1).empty())
        return {};
    return line.GetParamListFrom(2);
}

namespace {

// The hosts as a list shows them, each text one or more hosts: one that
// ended its line in a quote never closed, with a host after it now, so that
// Apache reads the two apart; as it stands where no word with another after
// it reads so (a lone quote, a value in quotes ending in a backslash), for
// the box to refuse when edited. Only from such a host on does Apache read
// the list otherwise than its hosts.
std::vector<std::string> ShownHosts(const std::vector<std::string>& hosts)
{
    std::vector<std::string> shown;
    for (const std::string& host : hosts)
        if (std::string text = Trim(host); !text.empty())
            shown.push_back(std::move(text));
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        try {
            shown[i] = ParameterBeforeAnother(shown[i]);
        } catch (const UnwritableValue&) {
        }
    }
    return shown;
}

std::string JoinedHosts(const std::vector<std::string>& hosts)
{
    return ListWords(ShownHosts(hosts));
}

std::vector<std::string> HostTextsOf(const std::vector<const Directive*>& lines)
{
    std::vector<std::string> hosts;
    for (const Directive* line : lines)
        hosts.push_back(HostsOfLine(*line));
    return hosts;
}

}  // namespace

std::string HostsOfLines(const std::vector<const Directive*>& lines)
{
    return JoinedHosts(HostTextsOf(lines));
}

std::vector<std::string> HostsOfBox(const std::string& text, const std::vector<const Directive*>& lines)
{
    if (TrimWhiteSpace(text) != TrimWhiteSpace(HostsOfLines(lines)))
        return SplitHosts(text);
    std::vector<std::string> hosts;
    for (const std::string& shown : ShownHosts(HostTextsOf(lines)))
        for (const std::string_view host : ConfigWords(shown))
            hosts.emplace_back(host);
    return hosts;
}

std::int16_t WriteHosts(ConfigFile& model, const std::string& name, const std::string& hosts, std::int32_t scopeNo)
{
    std::string list;
    for (const std::string& host : SplitHosts(hosts))
        list += list.empty() ? host : " " + host;
    std::vector<Directive*> lines = model.GetOwnSubDirectives(name, scopeNo);
    if (list.find('\0') != std::string::npos || (!lines.empty() && lines.front()->DirectiveNo() < 1))
        return model.UpdateDirective(name, "From " + list, scopeNo);  // the model's refusal
    std::size_t kept = 0;
    if (!list.empty()) {
        if (lines.empty())
            return model.SaveAsNewDirective(name, "From " + list, scopeNo) == SaveNewDone ? UpdateDone
                                                                                          : UpdateFailed;
        if (!lines.front()->SetParamList("From " + list))
            return UpdateSetFailed;
        kept = 1;
    }
    // Further lines would grant or refuse what the user no longer lists.
    for (std::size_t i = kept; i < lines.size(); ++i)
        if (!model.DeleteDirective(lines[i]->DirectiveNo()))
            return UpdateDeleteFailed;
    return UpdateDone;
}

std::vector<std::string> SplitHosts(const std::string& text)
{
    std::vector<std::string> hosts;
    for (const std::string_view host : ConfigWords(text))
        hosts.emplace_back(host);
    return hosts;
}

namespace {

// A control character shown in a message: one the reader can see.
std::string Visible(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return HoldsControlCharacter(std::string_view(&c, 1)); },
                    '?');
    return text;
}

// A stored word that cannot stand before another: it ends its line in a
// quote never closed, and no form of it does not (a value in quotes ending
// in a backslash, or a lone quote).
bool EndsItsLineOnly(const std::string& word)
{
    try {
        ParameterBeforeAnother(word);
        return false;
    } catch (const UnwritableValue&) {
        return true;
    }
}

}  // namespace

std::string ListedWords(const std::string& typed, const std::string& shown, const std::vector<std::string>& held,
                        const std::string& lines, const std::function<std::string(const std::string&)>& check)
{
    const std::string text = TrimWhiteSpace(typed);
    // The words as the box showed them, which Apache may read otherwise (a
    // lone quote before another word): the lines as they stand.
    if (text == TrimWhiteSpace(shown))
        return text;
    std::vector<std::string> words;
    bool asTyped = true;
    std::size_t gapStart = 0;
    auto refuseInGap = [&](std::size_t end) {
        // Apache reads a tab, vertical tab or form feed between words as a
        // blank; any other control character would spoil the line.
        for (std::size_t i = gapStart; i < end; ++i)
            if (text[i] != '\t' && text[i] != '\v' && text[i] != '\f' && HoldsControlCharacter(text.substr(i, 1)))
                throw RefusedWords(std::string(kTextValueLineBreak));
    };
    for (const std::string_view word : ConfigWords(text)) {
        const std::size_t at = static_cast<std::size_t>(word.data() - text.data());
        refuseInGap(at);
        asTyped = asTyped && text.find_first_of("\v\f", gapStart) >= at;
        gapStart = at + word.size();
        // The box may show a held word otherwise than stored (one that ended
        // its line in a quote never closed, with a word after it now, shows
        // closed): a word Apache reads as it reads a held one is that word,
        // and written as it stands it reads the same.
        const std::string read = UnquotedParameter(word);
        const bool isHeld = std::any_of(held.begin(), held.end(), [&](const std::string& stored) {
            return stored == word || UnquotedParameter(stored) == read;
        });
        if (isHeld) {
            if (HoldsControlCharacter(word))
                throw RefusedWords("In " + lines + ", " + Visible(std::string(word)) +
                                   " holds a control character (shown as ?) inside its quotes, which Corvale does not "
                                   "write: take it out of the box, or edit " + lines + " in the file.");
            words.emplace_back(word);
            continue;
        }
        for (const std::string& stored : held)
            if (word.size() > stored.size() && word.substr(0, stored.size()) == stored && EndsItsLineOnly(stored))
                throw RefusedWords("In " + lines + ", " + stored + " is read by Apache to the end of its line, "
                                   "and no form of it can have another word after it: take it out of the box, or "
                                   "edit " + lines + " in the file.");
        if (HoldsControlCharacter(word))
            throw RefusedWords(std::string(kTextValueLineBreak));
        words.push_back(OneWordParameter(word));
        if (check) {
            if (const std::string said = check(UnquotedParameter(words.back())); !said.empty())
                throw RefusedWords(said);
        }
        asTyped = asTyped && words.back() == word;
    }
    return asTyped ? text : JoinWords(words);
}

std::vector<std::string> StoredWords(const std::vector<const Directive*>& lines, std::int16_t from)
{
    std::vector<std::string> words;
    for (const Directive* line : lines) {
        const std::string parameters = line->GetParamListFrom(from);
        for (const std::string_view word : ConfigWords(parameters))
            words.emplace_back(word);
    }
    return words;
}

namespace {

bool IsHostList(const std::string& text)
{
    const std::string trimmed = Trim(text);
    return !trimmed.empty() && ToUpper(trimmed) != "ALL";
}

// An Order Apache reads; any other it refuses.
bool IsKnownOrder(const std::string& order)
{
    return EqualsNoCase(order, "Allow,Deny") || EqualsNoCase(order, "Deny,Allow") ||
           EqualsNoCase(order, "Mutual-failure");
}

// Under Allow,Deny and Mutual-failure a Deny line wins over an Allow line;
// under Deny,Allow (Apache's default) the Allow line wins.
bool DenyWins(const std::string& orderText)
{
    const std::string order = Trim(UnquotedParameter(Trim(orderText)));
    return EqualsNoCase(order, "Allow,Deny") || EqualsNoCase(order, "Mutual-failure");
}

}  // namespace

WizardStart StartOfWizard(const std::string& allowText, const std::string& denyText, const std::string& orderText)
{
    if (IsHostList(allowText))
        return {HostMode::OnlyListed, SplitHosts(allowText)};
    if (IsHostList(denyText))
        return {HostMode::AllExceptListed, SplitHosts(denyText)};
    const bool allowAll = ToUpper(Trim(allowText)) == "ALL";
    const bool denyAll = ToUpper(Trim(denyText)) == "ALL";
    if (denyAll && (!allowAll || DenyWins(orderText)))
        return {HostMode::OnlyListed, {}};
    return {};
}

std::string WizardStartNotHeld(const std::string& allowText, const std::string& denyText,
                               const std::string& orderText, const WizardStart& start)
{
    // An Order Apache does not read stops the server: nothing to say of
    // what it would let in.
    const std::string order = Trim(UnquotedParameter(Trim(orderText)));
    if (!order.empty() && !IsKnownOrder(order))
        return {};
    enum class Box { Empty, All, List };
    const auto kind = [](const std::string& text) {
        return IsHostList(text) ? Box::List : Trim(text).empty() ? Box::Empty : Box::All;
    };
    const Box allow = kind(allowText);
    const Box deny = kind(denyText);
    const bool denyWins = DenyWins(orderText);
    const auto letsIn = [denyWins](bool allowed, bool denied) {
        return denyWins ? allowed && !denied : allowed || !denied;
    };
    const bool only = start.mode == HostMode::OnlyListed;
    // A host in no list, one of the wizard's list (in its own box, and in
    // the other only when that says all); a Deny list beside the Allow list
    // shown names hosts of a third kind.
    const bool unlisted = letsIn(allow == Box::All, deny == Box::All);
    const bool listed = only ? letsIn(true, deny == Box::All) : letsIn(allow == Box::All, true);
    const bool denyListToo = only && deny == Box::List;
    std::string lead = "Apache does not hold to this list as Allow, Deny and Order stand";
    std::string does;
    if (denyListToo && denyWins) {
        // The list holds where the hosts of Deny are none of it.
        lead = "Apache holds to this list only where Deny names none of it";
        does = "refuses every host Deny names, listed or not";
    } else if (denyListToo) {
        does = "lets every host in except those Deny names and the list does not";
    } else if (unlisted != only && (start.hosts.empty() || listed == only)) {
        return {};
    } else if (start.hosts.empty() || listed == unlisted) {
        does = unlisted ? "lets every host in" : "lets no host in";
    } else {
        does = listed ? "lets in only the listed hosts" : "lets every host in but the listed ones";
    }
    return lead + ": under " + (order.empty() ? std::string("Apache's default Order Deny,Allow") : "Order " + order) +
           " it " + does + ". OK writes the Order, Allow and Deny that make the list hold; Cancel changes nothing.";
}

HostAccess AccessOfWizard(HostMode mode, const std::vector<std::string>& hosts)
{
    if (mode == HostMode::OnlyListed)
        return {JoinedHosts(hosts), "ALL", "Deny,Allow"};
    return {"ALL", JoinedHosts(hosts), "Allow,Deny"};
}

OptionsState OptionsOfLine(const Directive* line)
{
    OptionsState state;
    if (!line)
        return state;
    if (line->GetParamCount() == 1 && ToUpper(line->GetParam(1)) == "ALL") {
        state.choice = OptionsState::Choice::All;
        return state;
    }
    state.choice = OptionsState::Choice::Specified;
    for (std::int32_t i = 1; i <= line->GetParamCount(); ++i)
        state.rows.push_back(line->GetParam(static_cast<std::int16_t>(i)));
    return state;
}

std::string OptionsValue(const OptionsState& state)
{
    if (state.choice == OptionsState::Choice::All)
        return "All";
    return OneLine(JoinListViewItems(state.rows));
}

std::string OptionRow(const std::string& merge, const std::string& option)
{
    return Trim(merge) + Trim(option);
}

OptionParts SplitOptionRow(const std::string& row)
{
    const std::string trimmed = Trim(row);
    if (!trimmed.empty() && (trimmed[0] == '+' || trimmed[0] == '-'))
        return {trimmed.substr(0, 1), trimmed.substr(1)};
    return {"", trimmed};
}

const std::vector<std::string>& OverrideGroups()
{
    static const std::vector<std::string> groups{"All", "None", "AuthConfig", "Limit", "FileInfo"};
    return groups;
}

OverrideList OverrideListOf(const Directive* line)
{
    OverrideList list;
    list.items = OverrideGroups();
    list.selected.assign(list.items.size(), false);
    if (!line)
        return list;
    for (std::int32_t i = 1; i <= line->GetParamCount(); ++i) {
        const std::string param = line->GetParam(static_cast<std::int16_t>(i));
        if (param.empty())
            continue;
        // A group in quotes is the group Apache reads.
        const std::string group = ToUpper(UnquotedParameter(param));
        bool matched = false;
        for (std::size_t k = 0; k < list.items.size(); ++k)
            if (ToUpper(Trim(list.items[k])) == group) {
                list.selected[k] = true;
                matched = true;
            }
        if (!matched) {
            list.items.push_back(param);
            list.selected.push_back(true);
        }
    }
    return list;
}

std::string OverrideValue(const OverrideList& list)
{
    std::vector<ListRow> rows;
    for (std::size_t i = 0; i < list.items.size(); ++i)
        rows.push_back(ListRow{list.items[i], i < list.selected.size() && list.selected[i]});
    return OneLine(JoinListBoxItems(rows, true));
}

const std::vector<std::string>& BuiltInHandlers()
{
    static const std::vector<std::string> handlers{"None",       "default-handler", "send-as-is",    "cgi-script",
                                                   "imap-file",  "server-info",     "server-status", "type-map"};
    return handlers;
}

std::vector<std::string> ServerHandlerNames(const ConfigFile& model, std::vector<std::string> known)
{
    std::vector<std::string> added;
    for (const Directive* line : model.GetAllMatchingSubDirectives("AddHandler", ServerLevelNo)) {
        const std::string name = line->GetParam(1);
        if (name.empty())
            continue;
        const std::string key = ToUpper(Trim(name));
        const bool seen = std::any_of(known.begin(), known.end(),
                                      [&](const std::string& item) { return ToUpper(Trim(item)) == key; });
        if (seen)
            continue;
        known.push_back(name);
        added.push_back(name);
    }
    return added;
}

}  // namespace corvale::security
