#pragma once

namespace corvale {

class PageRegistry;

// Registers the pages of this folder with a snap-in's page classes:
// "ppgConnections", titled "Connection".
void RegisterConnectionPages(PageRegistry& registry);

}  // namespace corvale
