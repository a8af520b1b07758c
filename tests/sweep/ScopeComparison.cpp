/*
 * Compares two configuration texts scope by scope and answers one readable line per difference.
 * ReadScopes turns a text into logical lines and keeps a stack of open section tags, filing each
 * directive line under the key built from the tags that enclose it. CompareScopes reads both
 * texts, applies the normalisation rules to every line, and pairs scopes by key. For each scope
 * found in both, CompareScope first balances the lines as a multiset. Only when nothing was lost
 * or added does it go on to compare the order of each name's lines and the places of the module
 * lines.
 */
#include "ScopeComparison.h"

#include "model/ConfigFile.h"

#include <algorithm>
#include <cctype>

namespace corvale::test {

namespace {

// Only space and tab separate words, so a stray carriage return stays part of the word it ends.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Lower(std::string text)
{
    // std::tolower must get a value that fits unsigned char, since a negative char is undefined
    // for it; hence the cast in the lambda.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Words split at blanks; a double-quoted run (with backslash escapes) stays
// one word with its quotes.
std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    // Example: `Alias /a "/b c"` splits into Alias, /a and "/b c". An unclosed quote keeps the
    // rest of the text, blanks included, as one word.
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i == text.size())
            break;
        std::string word;
        bool quoted = false;
        for (; i < text.size() && (quoted || !IsBlank(text[i])); ++i) {
            // Inside quotes, a backslash is appended here and the next character is appended below
            // without being tested, so `\"` does not end the quoted run. A backslash that is the
            // last character is kept as a plain character.
            if (quoted && text[i] == '\\' && i + 1 < text.size()) {
                word += text[i++];
            } else if (text[i] == '"') {
                quoted = !quoted;
            }
            word += text[i];
        }
        words.push_back(std::move(word));
    }
    return words;
}

bool IsModuleLine(const DirectiveLine& line)
{
    // Lower-casing means LoadModule, loadmodule and LOADMODULE all count as module lines.
    const std::string name = Lower(line.name);
    return name == "loadmodule" || name == "addmodule" || name == "clearmodulelist";
}

std::string Listed(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items)
        out += "\n      " + item;
    return out;
}

std::string ScopeName(const std::string& key)
{
    // ReadScopes keys the server level with the empty string.
    return key.empty() ? "server level" : key;
}

// The module lines of a scope with the number of other directive lines
// before each, which is what fixes their place among the others.
std::vector<std::string> ModulePlaces(const ScopeLines& lines)
{
    // Example: lines A, LoadModule x, B, LoadModule y give "LoadModule x  (after 1 other lines)"
    // and "LoadModule y  (after 2 other lines)". Moving B above the first LoadModule changes both
    // counts, even though no name's own order changed.
    std::vector<std::string> places;
    int others = 0;
    for (const DirectiveLine& line : lines) {
        if (IsModuleLine(line))
            places.push_back(line.Text() + "  (after " + std::to_string(others) + " other lines)");
        else
            ++others;
    }
    return places;
}

void CompareScope(const std::string& key, const ScopeLines& before, const ScopeLines& after,
                  std::vector<std::string>& report)
{
    // Each text counts +1 for every line before and -1 for every line after. Example: "Listen 80"
    // twice before and once after leaves 1, which gives one lost line. Keys are the full text, so
    // letter case of parameters matters here.
    std::map<std::string, int> counts;
    for (const DirectiveLine& line : before)
        ++counts[line.Text()];
    for (const DirectiveLine& line : after)
        --counts[line.Text()];
    bool sameLines = true;
    for (const auto& [text, count] : counts) {
        for (int i = 0; i < count; ++i)
            report.push_back(ScopeName(key) + ": lost line: " + text);
        for (int i = 0; i < -count; ++i)
            report.push_back(ScopeName(key) + ": added line: " + text);
        sameLines = sameLines && count == 0;
    }
    // The order checks would repeat a lost or added line as a changed sequence, so they run only
    // on an equal multiset.
    if (!sameLines)
        return;

    // Lines are grouped by lower-cased name, with before in first and after in second. Lines of
    // different names may swap places without a report, except module lines, which are checked
    // below.
    std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> byName;
    for (const DirectiveLine& line : before)
        byName[Lower(line.name)].first.push_back(line.Text());
    for (const DirectiveLine& line : after)
        byName[Lower(line.name)].second.push_back(line.Text());
    for (const auto& [name, orders] : byName)
        if (orders.first != orders.second)
            report.push_back(ScopeName(key) + ": order of the " + name + " lines changed; before:" +
                             Listed(orders.first) + "\n    after:" + Listed(orders.second));

    const std::vector<std::string> placesBefore = ModulePlaces(before);
    const std::vector<std::string> placesAfter = ModulePlaces(after);
    if (placesBefore != placesAfter)
        report.push_back(ScopeName(key) + ": module lines moved; before:" + Listed(placesBefore) +
                         "\n    after:" + Listed(placesAfter));
}

std::vector<std::string> LinesOf(const ScopeLines& lines)
{
    std::vector<std::string> texts;
    for (const DirectiveLine& line : lines)
        texts.push_back(line.Text());
    return texts;
}

// The rules run in vector order on each line, so a later rule sees what the earlier ones left.
void Normalise(ConfigScopes& scopes, const std::vector<NormalisationRule>& rules)
{
    for (auto& [key, lines] : scopes)
        for (DirectiveLine& line : lines)
            for (const NormalisationRule& rule : rules)
                rule.apply(line);
}

}  // namespace

std::string DirectiveLine::Text() const
{
    // Name and parameters are joined with single blanks, so lines that differ only in spacing
    // outside quotes compare equal.
    std::string text = name;
    for (const std::string& param : params)
        text += " " + param;
    return text;
}

ConfigScopes ReadScopes(std::string_view text)
{
    ConfigScopes scopes;
    // The server-level scope exists even for a text with no directives, so it is always compared.
    scopes[""];
    // An open section: its key, and a count of each tag met among its direct children so that
    // repeats can be numbered.
    struct Open {
        std::string key;
        std::map<std::string, int> childTags;
    };
    // The bottom entry is the server level. The check below never pops it, so a closing tag with
    // nothing open is ignored. Sections left open at the end keep every line that follows them.
    std::vector<Open> open{{"", {}}};
    for (const std::string& line : ReadLogicalLines(text)) {
        if (line.front() == '#')
            continue;
        // A closing tag ends the innermost section whatever its name; the name is not matched
        // against the opening tag.
        if (line.starts_with("</")) {
            if (open.size() > 1)
                open.pop_back();
            continue;
        }
        if (line.front() == '<') {
            // The tag is rebuilt from its words with single blanks, so `<Directory   /srv>` and
            // `<Directory /srv>` give the same key. Letter case is kept.
            std::string_view inner(line);
            inner.remove_prefix(1);
            if (!inner.empty() && inner.back() == '>')
                inner.remove_suffix(1);
            std::string tag = "<";
            for (const std::string& word : Words(inner))
                tag += (tag.size() > 1 ? " " : "") + word;
            tag += ">";
            // Example: a second `<VirtualHost *:80>` under the same parent gets count 2 and the
            // label "<VirtualHost *:80> (2)". A nested scope's key is its parent's key, " / ",
            // then its label.
            const int count = ++open.back().childTags[tag];
            const std::string label = count > 1 ? tag + " (" + std::to_string(count) + ")" : tag;
            const std::string key = open.back().key.empty() ? label : open.back().key + " / " + label;
            // An empty entry is made so that a section without directives still exists, and is
            // reported when it appears or vanishes.
            scopes[key];
            open.push_back({key, {}});
            continue;
        }
        std::vector<std::string> words = Words(line);
        // The first word is the directive name; the remaining words are its parameters.
        DirectiveLine directive{words.front(), {words.begin() + 1, words.end()}};
        scopes[open.back().key].push_back(std::move(directive));
    }
    return scopes;
}

std::vector<std::string> CompareScopes(std::string_view before, std::string_view after,
                                       const std::vector<NormalisationRule>& rules)
{
    // The sweeps compare after every step, and most steps change nothing:
    // equal texts hold equal scopes.
    if (before == after)
        return {};
    ConfigScopes old = ReadScopes(before);
    ConfigScopes now = ReadScopes(after);
    Normalise(old, rules);
    Normalise(now, rules);
    std::vector<std::string> report;
    // Scopes only in the old text are reported as gone and scopes only in the new text as new,
    // each with their lines. Report lines follow the map's key order.
    for (const auto& [key, lines] : old) {
        const auto match = now.find(key);
        if (match == now.end())
            report.push_back(ScopeName(key) + ": scope gone, with its lines:" + Listed(LinesOf(lines)));
        else
            CompareScope(key, lines, match->second, report);
    }
    for (const auto& [key, lines] : now)
        if (!old.count(key))
            report.push_back(ScopeName(key) + ": new scope, with its lines:" + Listed(LinesOf(lines)));
    return report;
}

}  // namespace corvale::test
