#pragma once

#include "frame/DirectivePage.h"

#include <string>
#include <utility>

namespace corvale {

class IndexOptionsEditor;
struct ListViewRow;

// "Documents" (registered as "ppgDocuments"), on the Main Server and every
// virtual host: the scope's default documents (DirectoryIndex), the names
// left out of listings (IndexIgnore), the header and readme names, and,
// through the Index Options editor it holds, IndexOptions and
// IndexOrderDefault. Values are shown as in the file (quotes kept) and
// written so that Apache reads them as typed; only what the user changed is
// written. An IndexOrderDefault given one of its two words is refused.
class DocumentsPage : public DirectivePage {
public:
    DocumentsPage();
    ~DocumentsPage() override;

    IndexOptionsEditor* Editor() const { return m_editor; }

protected:
    void PrepareControls() override;
    void LoadUndeclared() override;

private:
    // Asks for a name with the caption given ("Add Document", "Add Index").
    bool AskName(const QString& caption, ListViewRow& row);
    bool AskOption(ListViewRow& row);
    // The editor's sort order and primary key, trimmed.

    IndexOptionsEditor* m_editor = nullptr;
};

}  // namespace corvale
