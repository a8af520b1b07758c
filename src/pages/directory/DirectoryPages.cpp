#include "pages/directory/DirectoryPages.h"

#include "console/PageRegistry.h"
#include "pages/directory/CustomErrorsPage.h"
#include "pages/directory/DirectorySecurityPage.h"
#include "pages/directory/HomeDirectoryPage.h"
#include "pages/directory/IsapiExtensionsPage.h"

namespace corvale {

void RegisterDirectoryPages(PageRegistry& registry)
{
    registry.Register<DirectorySecurityPage>("ppgDirectorySecurity", "Directory Security");
    registry.Register<CustomErrorsPage>("ppgCustomErrors", "Custom Errors");
    registry.Register<HomeDirectoryPage>("ppgHomeDirectory", "Home Directory");
    registry.Register<IsapiExtensionsPage>("ppgISAPIExtensions", "ISAPI Extensions");
}

}  // namespace corvale
