/*
 * Answers whether one scope of the model loads an Apache module, either by its identifier or by
 * its file's base name. Both queries read only the LoadModule lines that ModuleLines collects
 * directly under that scope. EnsureModuleLoaded passes IsModuleLoaded as the test to
 * AskUntilLoaded. That function asks the user, opens the modules dialog and tests again after each
 * dialog closes.
 */
#include "model/ModulePresence.h"

#include "model/ConfigFile.h"
#include "platform/TextUtil.h"

#include <vector>

namespace corvale {

namespace {

// The module lines of one scope: live LoadModule directives directly under
// it that name a module.
std::vector<const Directive*> ModuleLines(const ConfigFile& model, std::int32_t scopeNo)
{
    std::vector<const Directive*> lines;
    // Directives are numbered from 1 to GetDirectiveCount; a number with no directive gives null
    // and is skipped.
    for (int i = 1; i <= model.GetDirectiveCount(); ++i) {
        const Directive* line = model.GetDirective(static_cast<std::int16_t>(i));
        if (!line || line->GetType() != DirTypeDirective || ToUpper(line->GetDirectiveName()) != "LOADMODULE")
            continue;
        // Only direct children count: a LoadModule inside a nested section has another parent, and
        // a line with no parent is skipped.
        if (!line->ParentDirective() || line->ParentDirective()->DirectiveNo() != scopeNo)
            continue;
        // Parameter 1 is the module identifier; a line without one loads nothing this code can
        // match.
        if (line->GetParam(1).empty())
            continue;
        lines.push_back(line);
    }
    return lines;
}

// The module file's base name: after the last "/" of the path (as Apache
// reads it, quotes gone), up to the first "." of the file name.
std::string BaseName(const std::string& stored)
{
    // Example: "/usr/lib/apache2/modules/mod_logio.so" gives "mod_logio.so" after the last slash,
    // then "mod_logio" cut at the first dot; quotes are removed first.
    const std::string path = UnquotedParameter(stored);
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return Trim(name);
}

}  // namespace

bool IsModuleLoadingDirective(const std::string& name)
{
    return EqualsNoCase(name, "LoadModule") || EqualsNoCase(name, "AddModule") ||
           EqualsNoCase(name, "ClearModuleList");
}

bool IsModuleLoaded(const ConfigFile& model, const std::string& moduleId, std::int32_t scopeNo)
{
    const std::string wanted = ToUpper(Trim(moduleId));
    for (const Directive* line : ModuleLines(model, scopeNo)) {
        // The stored identifier is upper-cased as it stands, while the wanted one was trimmed and
        // upper-cased.
        if (ToUpper(line->GetParam(1)) == wanted)
            return true;
    }
    return false;
}

bool IsModuleFileLoaded(const ConfigFile& model, const std::string& fileBaseName, std::int32_t scopeNo)
{
    const std::string wanted = ToUpper(Trim(fileBaseName));
    // An empty or blank name matches nothing, so a file whose base name is also empty (such as
    // ".so") is never taken for it.
    if (wanted.empty())
        return false;
    for (const Directive* line : ModuleLines(model, scopeNo)) {
        // Parameter 2 is the module file's path.
        if (ToUpper(BaseName(line->GetParam(2))) == wanted)
            return true;
    }
    return false;
}

bool EnsureModuleLoaded(ConfigFile& model, const std::string& moduleId, std::int32_t scopeNo,
                        ModulesDialogOpener& dialog, ModulePrompt& prompt)
{
    const std::string question = ToUpper(moduleId) + " is to be loaded, Do you wish to load it now ?";
    return AskUntilLoaded(
        model, [&] { return IsModuleLoaded(model, moduleId, scopeNo); }, question, scopeNo, dialog, prompt);
}

bool AskUntilLoaded(ConfigFile& model, const std::function<bool()>& isLoaded, const std::string& question,
                    std::int32_t scopeNo, ModulesDialogOpener& dialog, ModulePrompt& prompt)
{
    // The test is run again after every dialog, since the dialog may close without loading the
    // module; the loop ends only when the module is loaded or the answer is not Yes.
    while (!isLoaded()) {
        if (prompt.Ask(question, "Corvale") != MsgResult::Yes)
            return false;
        dialog.ShowModulesDialog(model, scopeNo);
    }
    return true;
}

}  // namespace corvale
