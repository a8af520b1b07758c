#pragma once

namespace corvale {

class PageRegistry;

// Registers the pages of this folder with a snap-in's page classes:
// "ppgDirectorySecurity", titled "Directory Security".
void RegisterDirectoryPages(PageRegistry& registry);

}  // namespace corvale
