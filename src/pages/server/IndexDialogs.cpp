/*
 * Builds the dialogs for the Documents page's directory-index settings: the held Index Options
 * editor, the one-keyword Index Option entry and the one-name default document entry. The Index
 * Options editor keeps its list and both order combos in its snapshot. Its OK checks that snapshot
 * to tell whether the IndexOrderDefault pair was touched, and IndexOrderRefusal judges a touched
 * pair, keeping the dialog open on a one-word order. Each entry dialog requires its single field,
 * with a message of its own.
 */
#include "pages/server/IndexDialogs.h"

#include "frame/FormBuilding.h"
#include "frame/TextBytes.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "pages/server/HelpIds.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace corvale {

IndexOptionsEditor::IndexOptionsEditor(const DialogHost& host, QWidget* parent) : HeldListEditor(host, parent)
{
    setObjectName("frmIndexOptions");
    DeclareFormHelp(help::kIndexOptions);
    setWindowTitle("Index Options");
    auto* outer = new QVBoxLayout(this);

    auto* fraIndexOptions = new QGroupBox("IndexOptions", this);
    auto* options = new QHBoxLayout(fraIndexOptions);
    lstvIndexOptions = ColumnList(fraIndexOptions, "lstvIndexOptions", {"IndexOptions"}, 200);
    cmdAddIndxOption = FormButton(fraIndexOptions, "cmdAddIndxOption", "A&dd...");
    cmdEditIndxOption = FormButton(fraIndexOptions, "cmdEditIndxOption", "&Edit...");
    cmdDeleteIndxOption = FormButton(fraIndexOptions, "cmdDeleteIndxOption", "Delete");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {cmdAddIndxOption, cmdEditIndxOption, cmdDeleteIndxOption})
        buttons->addWidget(button);
    buttons->addStretch();
    options->addWidget(lstvIndexOptions, 1);
    options->addLayout(buttons);
    outer->addWidget(fraIndexOptions, 1);

    auto* fraIndexOrderDefault = new QGroupBox("Index Order Default", this);
    auto* order = new QGridLayout(fraIndexOrderDefault);
    auto* lblSortOrder = Make<QLabel>(fraIndexOrderDefault, "lblSortOrder", "Sort Order :");
    cmbIndexOrderSort = EditableCombo(fraIndexOrderDefault, "cmbIndexOrderSort", {"Ascending", "Descending"});
    auto* lblIndexOrderPrimaryKey = Make<QLabel>(fraIndexOrderDefault, "lblIndexOrderPrimaryKey", "Primary Key :");
    cmbIndexOrderPrimaryKey =
        EditableCombo(fraIndexOrderDefault, "cmbIndexOrderPrimaryKey", {"Name", "Date", "Size", "Description"});
    order->addWidget(lblSortOrder, 0, 0);
    order->addWidget(cmbIndexOrderSort, 0, 1);
    order->addWidget(lblIndexOrderPrimaryKey, 1, 0);
    order->addWidget(cmbIndexOrderPrimaryKey, 1, 1);
    order->setColumnStretch(1, 1);
    outer->addWidget(fraIndexOrderDefault);

    QPushButton* cmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    outer->addLayout(OkCancelRow(this, cmdOk, CmdCancel));

    // The list and both combos carry the help topics, while the group boxes, labels and buttons
    // are tagged with no tip source.
    DeclareTagged(fraIndexOptions, "IndexOptions", {.tip = TipSource::None});
    DeclareTagged(lstvIndexOptions, "IndexOptions", {.help = help::kIndexOptions});
    for (QPushButton* button : {cmdAddIndxOption, cmdEditIndxOption, cmdDeleteIndxOption})
        DeclareTagged(button, "IndexOptions", {.tip = TipSource::None});
    DeclareTagged(fraIndexOrderDefault, "IndexOrderDefault", {.tip = TipSource::None});
    DeclareTagged(lblSortOrder, "IndexOrderDefault", {.tip = TipSource::None});
    DeclareTagged(cmbIndexOrderSort, "IndexOrderDefault", {.help = help::kIndexOrderDefault});
    DeclareTagged(lblIndexOrderPrimaryKey, "IndexOrderDefault", {.tip = TipSource::None});
    DeclareTagged(cmbIndexOrderPrimaryKey, "IndexOrderDefault",
                  {.help = help::kIndexOrderDefault});

    // The three kept controls are what Holds compares in accept; the buttons are not kept, since
    // they hold no value.
    Snapshot().Keep(lstvIndexOptions);
    Snapshot().Keep(cmbIndexOrderSort);
    Snapshot().Keep(cmbIndexOrderPrimaryKey);
    BindButtons(cmdOk, CmdCancel);
}

namespace {

// Refusal texts, which IndexOrderRefusal picks according to which of the two words is empty.
constexpr const char* kOrderWithoutSort =
    "IndexOrderDefault needs a Sort Order before its Primary Key: Apache 1.3 and 2.0 take the line only with both. "
    "Choose Ascending or Descending, or empty the Primary Key to remove the line";
constexpr const char* kOrderWithoutKey =
    "IndexOrderDefault needs a Primary Key after its Sort Order: Apache 1.3 and 2.0 take the line only with both. "
    "Choose Name, Date, Size or Description, or empty the Sort Order to remove the line";

}  // namespace

// Only emptiness after trimming is judged, not the words themselves, so an editable combo's typed
// word passes. Both empty or both filled returns "". Sort "Ascending" with key "  " trims to a
// filled sort and an empty key: noSort is false and the key message is returned. Sort "" with key
// "Date" returns the sort message.
std::string IndexOrderRefusal(const std::string& sort, const std::string& key)
{
    const bool noSort = TrimWhiteSpace(sort).empty();
    if (noSort == TrimWhiteSpace(key).empty())
        return {};
    return noSort ? kOrderWithoutSort : kOrderWithoutKey;
}

void IndexOptionsEditor::accept()
{
    // The pair is judged only when at least one combo differs from what the snapshot held at
    // opening, so a one-word order read from the file and left alone still lets OK close the
    // dialog.
    if (!Snapshot().Holds(cmbIndexOrderSort) || !Snapshot().Holds(cmbIndexOrderPrimaryKey)) {
        const std::string refusal = IndexOrderRefusal(ControlText(cmbIndexOrderSort), ControlText(cmbIndexOrderPrimaryKey));
        // Returning before HeldListEditor::accept keeps the dialog open with the typed words.
        if (!refusal.empty()) {
            ShowMessage(refusal, "Corvale", MsgButtons::Ok, MsgIcon::Warning);
            return;
        }
    }
    HeldListEditor::accept();
}

// Bundles the page's row entry, moved in, with this dialog's three IndexOptions buttons.
RowEditing IndexOptionsEditor::OptionEditing(RowEntry entry) const
{
    return {.entry = std::move(entry),
            .add = cmdAddIndxOption,
            .edit = cmdEditIndxOption,
            .remove = cmdDeleteIndxOption};
}

QStringList IndexOptionEntry::Keywords()
{
    // The keywords of IndexOptions itself; a keyword not offered (written
    // with + or -, or a newer one) can still be typed.
    return {"DescriptionWidth=*", "FancyIndexing",        "FoldersFirst",        "IconHeight",
            "IconWidth",          "IconsAreLinks",        "IgnoreCase",          "IgnoreClient",
            "NameWidth=*",        "ScanHTMLTitles",       "SuppressColumnSorting", "SuppressDescription",
            "SuppressHTMLPreamble", "SuppressIcon",       "SuppressLastModified", "SuppressRules",
            "SuppressSize",       "TrackModified",        "VersionSort",         "XHTML"};
}

IndexOptionEntry::IndexOptionEntry(const DialogHost& host, QWidget* parent) : EntryDialog(host, parent)
{
    setObjectName("frmAddIndexOption");
    setWindowTitle("Index Option");
    auto* outer = new QVBoxLayout(this);
    auto* field = new QHBoxLayout;
    auto* lblOption = Make<QLabel>(this, "lblOption", "Option:");
    // The combo offers Keywords but stays editable, so a keyword not in the list can be typed. A
    // minimum contents length of 22 fits the longest offered keyword, SuppressColumnSorting, at 21
    // characters.
    txtOption = EditableCombo(this, "txtOption", Keywords());
    txtOption->setMinimumContentsLength(22);
    field->addWidget(lblOption);
    field->addWidget(txtOption, 1);
    outer->addLayout(field);
    QPushButton* cmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    outer->addLayout(OkCancelRow(this, cmdOk, CmdCancel));
    DeclareTagged(txtOption, "", {.help = help::kIndexOption, .tip = TipSource::None});
    BindButtons(cmdOk, CmdCancel);
    // The option box is required; this message is used when it is left unfilled.
    RequireFields({txtOption}, "Please specify the option");
}

DefaultDocumentEntry::DefaultDocumentEntry(const DialogHost& host, QWidget* parent) : EntryDialog(host, parent)
{
    setObjectName("frmAddDefaultDoc");
    setWindowTitle("Add Default Document");
    auto* outer = new QVBoxLayout(this);
    // The caption is a member rather than a local because the opener sets its text, telling a
    // default document from a name left out of listings.
    lblDefaultDoc = Make<QLabel>(this, "lblDefaultDoc", "Default Document Name:");
    txtDefaultDoc = Make<QLineEdit>(this, "txtDefaultDoc");
    txtDefaultDoc->setMinimumWidth(260);
    outer->addWidget(lblDefaultDoc);
    outer->addWidget(txtDefaultDoc);
    QPushButton* cmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    outer->addLayout(OkCancelRow(this, cmdOk, CmdCancel));
    DeclareTagged(txtDefaultDoc, "", {.help = help::kDirectoryIndex, .tip = TipSource::None});
    BindButtons(cmdOk, CmdCancel);
    // The name box is required, with this message when it is empty.
    RequireFields({txtDefaultDoc}, "Please enter default document name");
}

}  // namespace corvale
