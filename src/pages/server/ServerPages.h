#pragma once

namespace corvale {

class PageRegistry;

// Registers the pages of this folder with a snap-in's page classes:
// "ppgDocuments" ("Documents"), "ppgUnSupportedDirectives" ("Extended
// Properties"), "ppgGlobalProperties" ("Global Properties (Basic)"),
// "ppgGlobalProperties_1" ("Global Properties (Advanced)"),
// "ppgServerSettings" ("Server Settings") and "ppgHTTPHeaders" ("HTTP
// Headers"). Kept apart from the pages' headers so the shell registers them
// without taking in the frame.
void RegisterServerPages(PageRegistry& registry);

}  // namespace corvale
