/*
 * Builds the Documents page: two reorderable lists, DirectoryIndex and IndexIgnore, laid out by
 * ListWithButtons, then a group for the readme and header names with Browse buttons and an
 * "Advanced..." button. The constructor binds each control to its directive. PrepareControls,
 * which runs once the page has its sheet's host, creates the IndexOptionsEditor and binds the
 * editor's option list and its two order boxes, which together make one IndexOrderDefault line.
 * AskName and AskOption supply new rows for the lists, and LoadUndeclared snapshots the editor's
 * state.
 */
#include "pages/server/DocumentsPage.h"

#include "frame/FormBuilding.h"
#include "frame/TextBytes.h"
#include "model/ConfigFile.h"
#include "model/Directive.h"
#include "pages/server/HelpIds.h"
#include "pages/server/IndexDialogs.h"
#include "platform/TextUtil.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvale {

namespace {

// A list with its Add and Remove buttons and its two arrows at its right.
QGridLayout* ListWithButtons(QTreeWidget* list, QPushButton* add, QPushButton* remove, QToolButton* up,
                             QToolButton* down)
{
    // The same helper serves both lists, so both get matching arrow buttons.
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    // The arrows sit side by side, and the stretch keeps them packed at the start of their row.
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(up);
    arrows->addWidget(down);
    arrows->addStretch();
    // The grid has no parent here; the caller installs it with setLayout on the group box.
    auto* grid = new QGridLayout;
    PlaceListWithButtons(grid, 0, list, {add, remove}, arrows);
    return grid;
}

}  // namespace

DocumentsPage::DocumentsPage()
{
    setObjectName("ppgDocuments");
    DeclareFormHelp(help::kDirectoryIndex);
    auto* outer = new QVBoxLayout(this);

    auto* fraDefaultDocuments = new QGroupBox("Default Documents", this);
    auto* lstvDirectoryIndex = ColumnList(fraDefaultDocuments, "lstvDirectoryIndex", {"Document"}, 200);
    auto* cmdAddDoc = Make<QPushButton>(fraDefaultDocuments, "cmdAddDoc", "A&dd");
    auto* cmdRemoveDefaultDoc = Make<QPushButton>(fraDefaultDocuments, "cmdRemoveDefaultDoc", "&Remove");
    auto* cmdDocUp = Make<QToolButton>(fraDefaultDocuments, "cmdDocUp");
    auto* cmdDocDown = Make<QToolButton>(fraDefaultDocuments, "cmdDocDown");
    fraDefaultDocuments->setLayout(
        ListWithButtons(lstvDirectoryIndex, cmdAddDoc, cmdRemoveDefaultDoc, cmdDocUp, cmdDocDown));
    // Both list groups get stretch 1 and share extra height equally; the Index Listing group below
    // gets none.
    outer->addWidget(fraDefaultDocuments, 1);

    auto* fraIndexIgnore = new QGroupBox("Index Ignore", this);
    auto* lstvIndx = ColumnList(fraIndexIgnore, "lstvIndx", {"File Name"}, 200);
    // Both of "Add"'s letters are taken (the sheet's Apply, the Add above).
    auto* cmdAddIndex = Make<QPushButton>(fraIndexIgnore, "cmdAddIndex", "Add");
    // "R" is already the mnemonic of the first Remove, so this one uses "e".
    auto* cmdRemoveIndex = Make<QPushButton>(fraIndexIgnore, "cmdRemoveIndex", "R&emove");
    auto* cmdIndexUp = Make<QToolButton>(fraIndexIgnore, "cmdIndexUp");
    auto* cmdIndexDown = Make<QToolButton>(fraIndexIgnore, "cmdIndexDown");
    fraIndexIgnore->setLayout(ListWithButtons(lstvIndx, cmdAddIndex, cmdRemoveIndex, cmdIndexUp, cmdIndexDown));
    outer->addWidget(fraIndexIgnore, 1);

    auto* fraIndexListing = new QGroupBox("Index Listing", this);
    auto* listing = new QGridLayout(fraIndexListing);
    auto* Label1 = Make<QLabel>(fraIndexListing, "Label1", "Readme Name :");
    auto* txtReadmeName = Make<QLineEdit>(fraIndexListing, "txtReadmeName");
    auto* cmdBrowseReadme = Make<QPushButton>(fraIndexListing, "cmdBrowseReadme", "Browse...");
    auto* Label2 = Make<QLabel>(fraIndexListing, "Label2", "Header Name :");
    auto* txtHeaderName = Make<QLineEdit>(fraIndexListing, "txtHeaderName");
    auto* cmdBrowseHeader = Make<QPushButton>(fraIndexListing, "cmdBrowseHeader", "Browse...");
    auto* cmdIndexOptions = Make<QPushButton>(fraIndexListing, "cmdIndexOptions", "Advanced...");
    listing->addWidget(Label1, 0, 0);
    listing->addWidget(txtReadmeName, 0, 1);
    listing->addWidget(cmdBrowseReadme, 0, 2);
    listing->addWidget(Label2, 1, 0);
    listing->addWidget(txtHeaderName, 1, 1);
    listing->addWidget(cmdBrowseHeader, 1, 2);
    listing->addWidget(cmdIndexOptions, 2, 2);
    // Only the text box column stretches; captions and buttons keep their widths.
    listing->setColumnStretch(1, 1);
    outer->addWidget(fraIndexListing);

    // Bound to DirectoryIndex with one line per row; each new row comes from AskName under the
    // "Add Document" caption.
    DeclareRows(lstvDirectoryIndex, "DirectoryIndex", RowSaving::OneLine,
                {.entry = [this](ListViewRow& row) { return AskName("Add Document", row); },
                 .add = cmdAddDoc,
                 .remove = cmdRemoveDefaultDoc,
                 .up = cmdDocUp,
                 .down = cmdDocDown},
                {.help = help::kDirectoryIndex});
    // The casts give the braced list one element type, since it mixes push buttons and tool
    // buttons.
    for (QWidget* button : {static_cast<QWidget*>(cmdAddDoc), static_cast<QWidget*>(cmdRemoveDefaultDoc),
                            static_cast<QWidget*>(cmdDocUp), static_cast<QWidget*>(cmdDocDown)})
        DeclareTagged(button, "DirectoryIndex", {.tip = TipSource::None});
    // Same binding for IndexIgnore; the "Add Index" caption also makes AskName relabel its box.
    DeclareRows(lstvIndx, "IndexIgnore", RowSaving::OneLine,
                {.entry = [this](ListViewRow& row) { return AskName("Add Index", row); },
                 .add = cmdAddIndex,
                 .remove = cmdRemoveIndex,
                 .up = cmdIndexUp,
                 .down = cmdIndexDown},
                {.help = help::kIndexIgnore});
    for (QWidget* button : {static_cast<QWidget*>(cmdAddIndex), static_cast<QWidget*>(cmdRemoveIndex),
                            static_cast<QWidget*>(cmdIndexUp), static_cast<QWidget*>(cmdIndexDown)})
        DeclareTagged(button, "IndexIgnore", {.tip = TipSource::None});
    // Each Browse button shares its text box's directive and fills that box; EnableByLocality ties
    // it to Locality::LocalServer.
    DeclarePath(txtReadmeName, "ReadmeName", {.help = help::kReadmeName});
    DeclareButton(cmdBrowseReadme, "ReadmeName", [this, txtReadmeName] { BrowseForFile(this, txtReadmeName); }, {.tip = TipSource::None});
    EnableByLocality(cmdBrowseReadme, Locality::LocalServer);
    DeclarePath(txtHeaderName, "HeaderName", {.help = help::kHeaderName});
    DeclareButton(cmdBrowseHeader, "HeaderName", [this, txtHeaderName] { BrowseForFile(this, txtHeaderName); }, {.tip = TipSource::None});
    EnableByLocality(cmdBrowseHeader, Locality::LocalServer);
    // m_editor is still null during construction; the lambda reads it only when clicked, after
    // PrepareControls has set it.
    DeclareButton(cmdIndexOptions, "IndexIgnore", [this] { m_editor->Edit(); }, {.tip = TipSource::None});
}

DocumentsPage::~DocumentsPage() = default;

void DocumentsPage::PrepareControls()
{
    // The editor gets the sheet's host, which the page has only once it is in
    // its sheet; it lives, hidden between uses, as long as the page.
    m_editor = new IndexOptionsEditor(Host(), this);
    // The editor's option list is bound to IndexOptions, with AskOption supplying rows through the
    // editor's own editing setup.
    DeclareRows(m_editor->Options(), "IndexOptions", RowSaving::OneLine,
                m_editor->OptionEditing([this](ListViewRow& row) { return AskOption(row); }),
                {.tip = TipSource::None});
    // Both order texts make one line.
    DeclareValue({m_editor->SortOrder(), m_editor->PrimaryKey()},
                 {.show =
                      [this](const ValueStore& now) {
                          // The boxes are filled only from the scope's own line with a nonzero
                          // number and a first word; for "IndexOrderDefault Descending Name" the
                          // sort box shows "Descending" and the key box "Name". Otherwise they
                          // stay as they were.
                          const Directive* order = now.OwnLine("IndexOrderDefault");
                          if (order && order->DirectiveNo() > 0 && !order->GetParam(1).empty()) {
                              SetControlText(m_editor->SortOrder(), order->GetParam(1));
                              SetControlText(m_editor->PrimaryKey(), order->GetParam(2));
                          }
                      },
                  .compose = [this](const ValueStore& now) {
                      // Each box one word as typed; a word the line holds keeps its bytes.
                      const Directive* order = now.OwnLine("IndexOrderDefault");
                      // With no line of its own, each box is compared against an empty string.
                      const std::string sort = WordOf(m_editor->SortOrder(), order ? order->GetParam(1) : "");
                      const std::string key = WordOf(m_editor->PrimaryKey(), order ? order->GetParam(2) : "");
                      // Both boxes emptied remove the line. A line of one
                      // word the file holds, shown as it stands, is left to
                      // it, as the editor's OK leaves it.
                      const bool asTheFileHasIt = order && sort == order->GetParam(1) && key == order->GetParam(2);
                      // A pair IndexOrderRefusal rejects is refused unless it is exactly the line
                      // already in the file.
                      if (const std::string refusal = IndexOrderRefusal(sort, key); !refusal.empty() && !asTheFileHasIt)
                          RefuseValue(refusal);
                      // An order that ended its line in a quote never closed is
                      // read apart from a key after it.
                      return std::optional<ComposedValues>({{"IndexOrderDefault", JoinWords({sort, key})}});
                  }});
}

// One entry dialog serves both lists; only its caption differs, and "Add Index" also renames the
// box's caption to match that list's "File Name" column.
bool DocumentsPage::AskName(const QString& caption, ListViewRow& row)
{
    DefaultDocumentEntry entry(Host(), this);
    entry.setWindowTitle(caption);
    if (caption == "Add Index")
        entry.NameCaption()->setText("File Name:");
    // The new row is the name as a line parameter, with no sub-items.
    return entry.Run(nullptr, [&] { row = ListViewRow{ParameterOf(entry.NameBox()), {}}; });
}

// The entry dialog has the editor as its parent, so it opens over the editor rather than the page.
bool DocumentsPage::AskOption(ListViewRow& row)
{
    IndexOptionEntry entry(Host(), m_editor);
    // A copy of the row's text as it was: it fills the box and lets WordOf keep an unchanged
    // word's bytes.
    const std::string stored = row.text;
    SetControlText(entry.OptionBox(), stored);
    return entry.Run(m_editor, [&] {
        row = ListViewRow{WordOf(entry.OptionBox(), stored), {}};
        // The new option is checked against what Apache accepts for IndexOptions.
        RefuseWhatApacheRefuses("IndexOptions", {row.text});
    });
}

// m_editor is dereferenced here, so PrepareControls must already have created it.
void DocumentsPage::LoadUndeclared()
{
    // What Cancel in the editor puts back, until the user opens it.
    m_editor->TakeSnapshot();
}

}  // namespace corvale
