#pragma once

// Kept apart from the page's header so the shell can register the page
// without taking in the frame.

namespace corvale {

class PageRegistry;

// "ppgUnSupportedDirectives", titled "Extended Properties".
void RegisterExtendedPropertiesPage(PageRegistry& registry);

}  // namespace corvale
