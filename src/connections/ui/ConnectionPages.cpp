/*
 * Registers the Connection page class under the object name the page sets itself.
 */
#include "connections/ui/ConnectionPages.h"

#include "connections/ui/ConnectionPage.h"
#include "console/PageRegistry.h"

namespace corvale {

void RegisterConnectionPages(PageRegistry& registry)
{
    registry.Register<ConnectionPage>("ppgConnections", "Connection");
}

}  // namespace corvale
