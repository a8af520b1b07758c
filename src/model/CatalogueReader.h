#pragma once

#include "model/XMLDirectives.h"
#include "model/CatalogueDirective.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

namespace corvale {

// The directive catalogue (Corvale.dll beside the program, an XML document)
// loaded into memory, answering questions by directive name. Names match
// trimmed of blanks and without regard to case; the first entry of a name in
// file order decides every lookup.
class CatalogueReader {
public:
    // Loads the catalogue beside the program, supported entries only.
    CatalogueReader();

    const std::string& SearchString() const { return m_searchString; }
    void SetSearchString(std::string text) { m_searchString = std::move(text); }

    // Setting the path does not reload.
    const std::string& FileName() const { return m_fileName; }
    void SetFileName(std::string path) { m_fileName = std::move(path); }

    // What the last load met: an empty first line, then "<element> <text>"
    // for each catalogue element. Kept for diagnosis only.
    const std::vector<std::string>& ResultString() const { return *m_resultString; }
    void SetResultString(std::vector<std::string> lines)
    {
        m_resultString = std::make_shared<const std::vector<std::string>>(std::move(lines));
    }

    // When set, the next load keeps every complete entry, not only those
    // marked supported.
    bool NeedNonSupportedDirectives() const { return m_needNonSupported; }
    void SetNeedNonSupportedDirectives(bool value) { m_needNonSupported = value; }

    // Loads the catalogue from FileName(). A missing, unreadable or
    // ill-formed file gives an empty catalogue, silently. Bytes parsed
    // before are not parsed again: the reader gets its own copy of the
    // entries read then.
    void GetDirectiveList();

    // Whether the directive may be edited on that Apache version: true when
    // the catalogue does not list it, lists it without versions, or lists the
    // version among its "|"-separated ones; `defaultResult` otherwise.
    bool VersionCompatibility(std::string_view directiveName, std::string_view apacheVersion,
                              bool defaultResult);

    // An entry of that name is loaded (its Supported flag is not looked at).
    bool DirectiveSupported(std::string_view directiveName) const;

    // The first entry's description; "" when the name is not listed.
    std::string DirectiveDescription(std::string_view directiveName) const;

    // Replaces `directiveName` by its trimmed, upper-cased form and returns
    // the first entry of that name, or null.
    std::shared_ptr<CatalogueDirective> GetDirective(std::string& directiveName) const;

    // The parser's own collection, not a copy.
    XMLDirectives& GetAllDirectives() { return m_directives; }
    const XMLDirectives& GetAllDirectives() const { return m_directives; }

private:
    struct Walk;
    void Parse(const std::string& bytes);
    void ParseCatalogueNode(const pugi::xml_node& node, Walk& walk);
    const XMLDirectives::Entry* FindFirst(std::string_view directiveName) const;

    std::string m_searchString;
    std::string m_fileName;
    // Shared with the parse it came from: it is never changed in place.
    std::shared_ptr<const std::vector<std::string>> m_resultString =
        std::make_shared<const std::vector<std::string>>();
    bool m_needNonSupported = false;
    XMLDirectives m_directives;
};

}  // namespace corvale
