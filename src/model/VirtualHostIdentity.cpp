/*
 * Builds the text a virtual host's tree node shows and reads its description comment. The node
 * text is the opening tag's words as ReadSectionTag reads them; the number overload looks the
 * section up and passes it to the Directive overload.
 */
#include "model/VirtualHostIdentity.h"

#include "model/ConfigFile.h"
#include "model/Directive.h"
#include "model/SectionTag.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <string_view>

namespace corvale {

std::string VirtualHostNodeText(const ConfigFile& model, std::int32_t sectionNo)
{
    const Directive* section = model.FindDirective(sectionNo);
    return section ? VirtualHostNodeText(model, *section) : std::string();
}

std::string VirtualHostNodeText(const ConfigFile& model, const Directive& section)
{
    const DirectiveScope* tag = section.ScopeTag();
    std::string text = tag ? ListWords(ReadSectionTag(tag->DirScopeString()).words) : std::string();
    // Only a tag whose words read as "*" alone falls back to ServerName; a missing or blank
    // ServerName keeps "*".
    if (text == "*") {
        const Directive* serverName = model.FindSubDirective("ServerName", section.DirectiveNo());
        const std::string name = serverName ? Trim(UnquotedParameter(serverName->GetParam(1))) : std::string();
        if (!name.empty())
            text = name;
    }
    return text;
}

std::string VirtualHostDescription(const ConfigFile& model, std::int32_t sectionNo)
{
    const Directive* line = model.GetVHostDescriptionDirective(sectionNo);
    if (!line)
        return {};
    const std::string text = Trim(line->DirectiveString());
    // Drops as many bytes as the description key holds; std::min keeps substr from throwing on a
    // shorter line, which then yields "".
    return Trim(std::string_view(text).substr(std::min(text.size(), kVhostDescriptionKey.size())));
}

}  // namespace corvale
