/*
 * Turns controls on or off by whether the server's Apache version supports the directive each
 * control's Tag names, once the program's catalogue passes its checksum.
 */
#include "frame/TaggedForm.h"

#include "common/IniValues.h"
#include "frame/VersionGating.h"
#include "model/CatalogueChecksum.h"
#include "model/CatalogueReader.h"
#include "platform/TextUtil.h"

namespace corvale {

void EnableControlsByVersion(TaggedForm& form, CatalogueReader& parser, const std::string& apacheVersion)
{
    form.ForEachControl([&](TaggedControl& control) {
        const std::string tag = Trim(control.Tag());
        // A blank or whitespace-only Tag is skipped, so that control keeps its current state.
        if (!tag.empty())
            control.SetEnabled(parser.VersionCompatibility(tag, apacheVersion, false));
    });
}

void ApplyVersionEnabling(TaggedForm& form, const std::string& serverName, const std::string& iniPath,
                          const std::string& key, const std::string& catalogueFilePath)
{
    if (!VerifyCatalogueOrWarn(CataloguePath()))
        return;
    CatalogueReader parser;
    parser.SetFileName(catalogueFilePath);
    EnableControlsByVersion(form, parser, ReadIniValueTrimmed(serverName, iniPath, key));
}

}  // namespace corvale
