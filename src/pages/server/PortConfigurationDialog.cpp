/*
 * Builds the Port Configuration dialog, whose one list holds Listen rows that are changed only by
 * in-place edits started from its Add and Edit buttons. A row delegate sends every finished edit
 * through AcceptEditedText, which checks the typed syntax with IsValidListenText and then the
 * server's rule, and writes the trimmed text only when both pass. A new row starts as the "New
 * Port" placeholder. RemoveInValidPorts drops any placeholder still unedited when a row is
 * clicked, when focus leaves the list and at OK.
 */
#include "pages/server/PortConfigurationDialog.h"

#include "frame/ControlTags.h"
#include "frame/FormBuilding.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"
#include "model/DirectiveLimits.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvale {

namespace {

constexpr const char* kNewPort = "New Port";

// Rows are edited in place only from the dialog's buttons.
void EditInPlace(QTreeWidget* list, QTreeWidgetItem* item)
{
    // The editable flag is set on this item alone and the list has no edit triggers, so
    // double-clicking or typing never opens an editor on its own.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    list->editItem(item, 0);
}

}  // namespace

bool IsValidListenText(std::string_view text)
{
    const std::string trimmed = Trim(text);
    if (trimmed.empty())
        return true;
    // Apache listens on a port, after an address when one is given.
    const std::size_t colon = trimmed.rfind(':');
    const std::string_view address =
        colon == std::string::npos ? std::string_view() : std::string_view(trimmed).substr(0, colon);
    const std::string_view port = colon == std::string::npos ? std::string_view(trimmed)
                                                             : std::string_view(trimmed).substr(colon + 1);
    // The port's range is the server's rule (WordsRefusal), which says what
    // that version makes of a number past it.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return std::all_of(address.begin(), address.end(), [&](char c) { return digit(c) || c == '.'; }) &&
           !port.empty() && std::all_of(port.begin(), port.end(), digit);
}

// Ends an in-place edit through the dialog's check, so a refused text never
// reaches the row.
class ListenRowDelegate : public QStyledItemDelegate {
public:
    explicit ListenRowDelegate(PortConfigurationDialog& dialog) : QStyledItemDelegate(&dialog), m_dialog(dialog) {}

    // The base setModelData is never called, so a row changes only through AcceptEditedText, and a
    // refused text leaves the row as it was, "New Port" included. The item is looked up by row
    // number because every row is top-level.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        QTreeWidgetItem* item = m_dialog.lstListen->topLevelItem(index.row());
        if (line && item)
            m_dialog.AcceptEditedText(item, line->text());
    }

private:
    PortConfigurationDialog& m_dialog;
};

PortConfigurationDialog::PortConfigurationDialog(const DialogHost& host, QWidget* parent)
    : HeldListEditor(host, parent)
{
    setObjectName("frmPortConfiguration");
    setWindowTitle("Port Configuration");

    auto* frame = Make<QGroupBox>(this, "Frame1", "Listen List");
    lstListen = ColumnList(frame, "lstListen", {"Address:Port"}, 200);
    lstListen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate is parented to the dialog, which owns it; the event filter lets eventFilter see
    // the list lose focus.
    lstListen->setItemDelegate(new ListenRowDelegate(*this));
    lstListen->installEventFilter(this);

    cmdUp = Make<QToolButton>(frame, "cmdUp");
    cmdUp->setArrowType(Qt::UpArrow);
    cmdUp->setToolTip("Move Up");
    cmdDown = Make<QToolButton>(frame, "cmdDown");
    cmdDown->setArrowType(Qt::DownArrow);
    cmdDown->setToolTip("Move Down");
    NameListArrows(cmdUp, cmdDown);
    CmdAdd = FormButton(frame, "CmdAdd", "A&dd...");
    cmdDelete = FormButton(frame, "cmdDelete", "&Remove");
    cmdEdit = FormButton(frame, "cmdEdit", "&Edit...");

    auto* arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(cmdUp);
    arrows->addWidget(cmdDown);
    arrows->addStretch(1);
    auto* edits = new QVBoxLayout;
    edits->addWidget(CmdAdd);
    edits->addWidget(cmdDelete);
    edits->addWidget(cmdEdit);
    edits->addStretch(1);
    auto* inside = new QHBoxLayout(frame);
    inside->addLayout(arrows);
    inside->addWidget(lstListen, 1);
    inside->addLayout(edits);

    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    auto* column = new QVBoxLayout(this);
    column->addWidget(frame, 1);
    column->addLayout(OkCancelRow(this, ok, cancel, " Cancel"));
    resize(380, 260);

    DeclareTagged(lstListen, "Listen");
    Snapshot().Keep(lstListen);
    BindButtons(ok, cancel);

    connect(CmdAdd, &QPushButton::clicked, this, [this] { AddRow(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { EditSelectedRow(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { RemoveSelectedListRow(lstListen, false); });
    EnableWithSelectedRow({cmdEdit, cmdDelete, cmdUp, cmdDown}, {lstListen});
    connect(cmdUp, &QToolButton::clicked, this, [this] { MoveListRow(lstListen, MoveDirection::Up, true); });
    connect(cmdDown, &QToolButton::clicked, this, [this] { MoveListRow(lstListen, MoveDirection::Down, true); });
    // Clicking any row drops every unedited placeholder, including the clicked row when it is one.
    connect(lstListen, &QTreeWidget::itemClicked, this, [this] { RemoveInValidPorts(); });
}

void PortConfigurationDialog::accept()
{
    // Placeholders are removed before the base accept, so the rows OK keeps never hold "New Port".
    RemoveInValidPorts();
    HeldListEditor::accept();
}

void PortConfigurationDialog::RemoveInValidPorts()
{
    // Walks backwards so that taking a row out never shifts a row not yet visited.
    // takeTopLevelItem hands the item to the caller, hence the delete.
    for (int i = lstListen->topLevelItemCount() - 1; i >= 0; --i)
        if (lstListen->topLevelItem(i)->text(0) == kNewPort)
            delete lstListen->takeTopLevelItem(i);
}

void PortConfigurationDialog::AddRow()
{
    // The placeholder is made current and focused so the editor opens on it at once; left
    // unedited, it is removed later.
    QTreeWidgetItem* item = AddListRow(lstListen, ListViewRow{kNewPort, {}});
    lstListen->setCurrentItem(item);
    lstListen->setFocus();
    EditInPlace(lstListen, item);
}

void PortConfigurationDialog::EditSelectedRow()
{
    lstListen->setFocus();
    // Only a current row that is also selected is edited; with no selection, only the focus moves.
    if (QTreeWidgetItem* item = lstListen->currentItem(); item && item->isSelected())
        EditInPlace(lstListen, item);
}

bool PortConfigurationDialog::AcceptEditedText(QTreeWidgetItem* item, const QString& typed)
{
    // The typed text is trimmed first, so " 80 " is checked and stored as "80".
    const std::string text = TrimWhiteSpace(TextToBytes(typed));
    if (!IsValidListenText(text)) {
        ShowMessage("Port number must be numeric", "Corvale", MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    // The server rule is consulted only for a non-empty text, so an empty edit is accepted and
    // leaves an empty row.
    if (const std::string refusal = WordsRefusal("Listen", {text}, LineOfVersion(ServerVersion()));
        !text.empty() && !refusal.empty()) {
        ShowMessage(refusal, "Corvale", MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    item->setText(0, BytesToText(text));
    return true;
}

// Focus moving to a button or another control counts as leaving the list; focus moving into the
// row editor does not.
bool PortConfigurationDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the list drops an unedited placeholder; an open row editor is
    // still part of the list.
    if (watched == lstListen && event->type() == QEvent::FocusOut && !lstListen->isAncestorOf(QApplication::focusWidget()))
        RemoveInValidPorts();
    return HeldListEditor::eventFilter(watched, event);
}

}  // namespace corvale
