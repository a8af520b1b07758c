#pragma once

// Kept apart from the page's header so the shell can register the page
// without taking in the frame.

namespace corvale {

class PageRegistry;

// "ppgDirectoryMimeMap", titled "Mime Map": registered, though no node's
// sheet asks for it.
void RegisterMimeMapPage(PageRegistry& registry);

}  // namespace corvale
