/*
 * Builds the two dialogs for ExpiresByType rows: a list editor and ExpirationTimeEntry, the entry
 * that asks for one row. Each click of Add or Edit opens a new entry. The editor must get a model
 * and scope from SetScope before Add or Edit does anything, because the entry fills its type box
 * from OfferedMimeTypes for that scope. On OK, the entry's Run callback builds the row and passes
 * it to RefuseWhatApacheRefuses. The editor adds a new row, or replaces the selected one in place,
 * only when Run returns true.
 */
#include "dialogs/headers_logs/ExpiryDialogs.h"

#include "dialogs/headers_logs/HeaderRules.h"
#include "dialogs/headers_logs/HelpIds.h"
#include "frame/FormBuilding.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"
#include "platform/TextUtil.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvale {

ExpirationTimeEntry::ExpirationTimeEntry(const DialogHost& host, const ConfigFile* model, std::int32_t scopeNo,
                                         QWidget* parent)
    : EntryDialog(host, parent)
{
    setObjectName("frmExpirationTime");
    setWindowTitle("Expiration Time");
    auto* lblMimeType = Make<QLabel>(this, "lblMimeType", "MimeType:");
    cmbMimeType = Make<QComboBox>(this, "cmbMimeType");
    auto* lblTime = Make<QLabel>(this, "lblTime", "Time:");
    txtTime = Make<QLineEdit>(this, "txtTime");
    QPushButton* cmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    MakeOkCancel(this, cmdOk, CmdCancel);
    LayOutFields({{lblMimeType, cmbMimeType}, {lblTime, txtTime}}, cmdOk, CmdCancel, 220);
    for (QWidget* field : {static_cast<QWidget*>(cmbMimeType), static_cast<QWidget*>(txtTime)})
        DeclareTagged(field, "", {.help = help::kExpiryEntry, .tip = TipSource::None});
    // Without a model, the type box stays empty. With one, each offered type shows as text and
    // also keeps its original bytes as item data.
    if (model)
        for (const std::string& type : OfferedMimeTypes(*model, scopeNo))
            cmbMimeType->addItem(BytesToText(type), QByteArray::fromStdString(type));
    // Selects the first offered type, or nothing (-1) when the box is empty, so an empty box
    // leaves the type unset for the required-field check.
    cmbMimeType->setCurrentIndex(cmbMimeType->count() > 0 ? 0 : -1);
    BindButtons(cmdOk, CmdCancel);
    DeclareTabOrder({cmbMimeType, txtTime, cmdOk, CmdCancel});
    RequireFields({txtTime, cmbMimeType}, "Please specify mime type and time");
}

ExpireByTypeEditor::ExpireByTypeEditor(const DialogHost& host, QWidget* parent) : HeldListEditor(host, parent)
{
    setObjectName("frmExpireByType");
    DeclareFormHelp(help::kExpiryEditor);
    setWindowTitle("Expire By Type");
    auto* layout = new QVBoxLayout(this);
    auto* frame = Make<QGroupBox>(this, "fraExpiresByType", "ExpiresByType List");
    lstvExpiresByType = ColumnList(frame, "lstvExpiresByType", {"Mime Type", "Time"}, 150);
    // A type and a time as Apache reads them; the row keeps the file's bytes.
    ShowColumnAs(lstvExpiresByType, 0, &ValueListed);
    ShowColumnAs(lstvExpiresByType, 1, &ValueListed);
    auto* CmdAdd = Make<QPushButton>(frame, "CmdAdd", "A&dd...");
    auto* CmdRemove = Make<QPushButton>(frame, "CmdRemove", "&Remove");
    auto* cmdEdit = Make<QPushButton>(frame, "cmdEdit", "&Edit...");
    PlaceListWithButtons(new QGridLayout(frame), 0, lstvExpiresByType, {CmdAdd, CmdRemove, cmdEdit});
    layout->addWidget(frame);
    QPushButton* cmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    layout->addLayout(OkCancelRow(this, cmdOk, CmdCancel));
    resize(520, 280);

    DeclareTagged(lstvExpiresByType, "ExpiresByType", {.help = help::kExpiryEditor, .tip = TipSource::None});
    for (QWidget* button : {CmdAdd, CmdRemove, cmdEdit})
        DeclareTagged(button, "ExpiresByType", {.help = help::kExpiryEditor, .tip = TipSource::None});
    Snapshot().Keep(lstvExpiresByType);
    BindButtons(cmdOk, CmdCancel);

    connect(CmdAdd, &QPushButton::clicked, this, [this] { AddRow(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { EditRow(); });
    connect(CmdRemove, &QPushButton::clicked, this, [this] { RemoveSelectedListRow(lstvExpiresByType); });
    // Edit and Remove are enabled only while the list has a selected row.
    EnableWithSelectedRow({cmdEdit, CmdRemove}, {lstvExpiresByType});
}

void ExpireByTypeEditor::AddRow()
{
    // Does nothing until SetScope has supplied a model, since there would be no types to offer.
    if (!m_model)
        return;
    ExpirationTimeEntry entry(Host(), m_model, m_scopeNo, this);
    ListViewRow row;
    // Run calls the lambda on OK. A throw from RefuseWhatApacheRefuses is left to Run to handle. A
    // false result, as on Cancel, adds nothing.
    if (!entry.Run(this, [&] {
            row = ListViewRow{ControlText(entry.MimeType()), {ParameterOf(entry.Time())}};
            RefuseWhatApacheRefuses("ExpiresByType", {ExpiryParamsOfRow(row)});
        }))
        return;
    AddListRow(lstvExpiresByType, row);
    lstvExpiresByType->setFocus();
}

void ExpireByTypeEditor::EditRow()
{
    if (!m_model)
        return;
    const QList<QTreeWidgetItem*> selected = lstvExpiresByType->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem* item = selected.front();
    const ListViewRow row = RowOf(item);
    // The time is the row's first sub-item; a row without one is edited as an empty time.
    const std::string shownTime = row.subItems.empty() ? std::string() : row.subItems[0];
    ExpirationTimeEntry entry(Host(), m_model, m_scopeNo, this);
    // A type the list does not offer (one the server knows from its MIME
    // types file) is offered for this row too, so OK gives the row back.
    if (SelectComboText(entry.MimeType(), BytesToText(row.text)) < 0 && !row.text.empty()) {
        // For example, a row holding image/x-foo that OfferedMimeTypes lacks is appended as the
        // last item and selected. An empty type is not appended, so the default choice stays.
        entry.MimeType()->addItem(BytesToText(row.text), QByteArray::fromStdString(row.text));
        entry.MimeType()->setCurrentIndex(entry.MimeType()->count() - 1);
    }
    // ShowParameter fills the box from the stored time, and on OK ParameterOf gets that same
    // stored text again, so the box is read against the value it started from.
    ShowParameter(entry.Time(), shownTime);
    ListViewRow edited;
    if (!entry.Run(this, [&] {
            edited = ListViewRow{ControlText(entry.MimeType()), {ParameterOf(entry.Time(), shownTime)}};
            RefuseWhatApacheRefuses("ExpiresByType", {ExpiryParamsOfRow(edited)});
        }))
        return;
    // SetRow writes over the same item, so the edited row keeps its place in the list.
    SetRow(item, edited);
    lstvExpiresByType->setFocus();
}

}  // namespace corvale
