#pragma once

namespace corvale {

class PageRegistry;

// Registers the pages of this folder with a snap-in's page classes, each
// under its form's name and title ("ppgDirectorySecurity", "Directory
// Security", and so on): the one place the folder's pages are registered.
void RegisterDirectoryPages(PageRegistry& registry);

}  // namespace corvale
