/*
 * Checks the catalogue's checksum and, when the check fails, shows one warning box and answers
 * false.
 */
#include "frame/VersionGating.h"

#include "model/CatalogueChecksum.h"
#include "platform/MessageBox.h"

namespace corvale {

bool VerifyCatalogueOrWarn(const std::string& cataloguePath)
{
    if (VerifyCatalogueChecksum(cataloguePath))
        return true;
    ShowMessage(kChecksumFailedMessage, "Corvale", MsgButtons::Ok);
    return false;
}

}  // namespace corvale
