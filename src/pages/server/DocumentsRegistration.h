#pragma once

// Kept apart from the page's header so the shell can register the page
// without taking in the frame.

namespace corvale {

class PageRegistry;

// "ppgDocuments", titled "Documents".
void RegisterDocumentsPage(PageRegistry& registry);

}  // namespace corvale
