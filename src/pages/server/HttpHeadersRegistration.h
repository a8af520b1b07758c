#pragma once

// Kept apart from the page's header so the shell can register the page
// without taking in the frame.

namespace corvale {

class PageRegistry;

// "ppgHTTPHeaders", titled "HTTP Headers".
void RegisterHttpHeadersPage(PageRegistry& registry);

}  // namespace corvale
