/*
 * Registers this folder's property pages with a PageRegistry, each page class under its form name
 * and its title.
 */
#include "pages/directory/DirectoryPages.h"

#include "console/PageRegistry.h"
#include "pages/directory/CustomErrorsPage.h"
#include "pages/directory/DirectorySecurityPage.h"
#include "pages/directory/HomeDirectoryPage.h"
#include "pages/directory/IsapiExtensionsPage.h"
#include "pages/directory/MimeMapPage.h"

namespace corvale {

void RegisterDirectoryPages(PageRegistry& registry)
{
    // The name given to each class matches the objectName its constructor sets, for example
    // "ppgDirectorySecurity".
    registry.Register<DirectorySecurityPage>("ppgDirectorySecurity", "Directory Security");
    registry.Register<CustomErrorsPage>("ppgCustomErrors", "Custom Errors");
    registry.Register<HomeDirectoryPage>("ppgHomeDirectory", "Home Directory");
    registry.Register<IsapiExtensionsPage>("ppgISAPIExtensions", "ISAPI Extensions");
    // Registered, though no node's sheet asks for it.
    registry.Register<MimeMapPage>("ppgDirectoryMimeMap", "Mime Map");
}

}  // namespace corvale
