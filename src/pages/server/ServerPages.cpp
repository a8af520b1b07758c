/*
 * Registers the six server pages with the registry, each under a form key and the title shown for
 * it; "ppgServerSettings" is also the object name ServerSettingsPage gives itself.
 */
#include "pages/server/ServerPages.h"

#include "console/PageRegistry.h"
#include "pages/server/DocumentsPage.h"
#include "pages/server/ExtendedPropertiesPage.h"
#include "pages/server/GlobalPropertiesAdvancedPage.h"
#include "pages/server/GlobalPropertiesBasicPage.h"
#include "pages/server/HttpHeadersPage.h"
#include "pages/server/ServerSettingsPage.h"

namespace corvale {

void RegisterServerPages(PageRegistry& registry)
{
    registry.Register<DocumentsPage>("ppgDocuments", "Documents");
    registry.Register<ExtendedPropertiesPage>("ppgUnSupportedDirectives", "Extended Properties");
    registry.Register<GlobalPropertiesBasicPage>("ppgGlobalProperties", "Global Properties (Basic)");
    // The Advanced page's key is the Basic page's key with "_1" added, which keeps the two
    // distinct.
    registry.Register<GlobalPropertiesAdvancedPage>("ppgGlobalProperties_1", "Global Properties (Advanced)");
    registry.Register<ServerSettingsPage>("ppgServerSettings", "Server Settings");
    registry.Register<HttpHeadersPage>("ppgHTTPHeaders", "HTTP Headers");
}

}  // namespace corvale
