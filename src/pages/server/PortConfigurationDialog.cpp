#include "pages/server/PortConfigurationDialog.h"

#include "frame/ControlTags.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"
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
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    list->editItem(item, 0);
}

}  // namespace

bool IsValidListenText(std::string_view text)
{
    const std::string trimmed = Trim(text);
    return std::all_of(trimmed.begin(), trimmed.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == ':'; });
}

// Ends an in-place edit through the dialog's check, so a refused text never
// reaches the row.
class ListenRowDelegate : public QStyledItemDelegate {
public:
    explicit ListenRowDelegate(PortConfigurationDialog& dialog) : QStyledItemDelegate(&dialog), m_dialog(dialog) {}

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        QTreeWidgetItem* item = m_dialog.m_list->topLevelItem(index.row());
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

    auto* frame = new QGroupBox("Listen List", this);
    frame->setObjectName("Frame1");
    m_list = new QTreeWidget(frame);
    m_list->setObjectName("lstListen");
    m_list->setHeaderLabels({"Address:Port"});
    m_list->setRootIsDecorated(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setItemDelegate(new ListenRowDelegate(*this));
    m_list->installEventFilter(this);

    m_up = new QToolButton(frame);
    m_up->setObjectName("cmdUp");
    m_up->setArrowType(Qt::UpArrow);
    m_up->setToolTip("Move Up");
    m_down = new QToolButton(frame);
    m_down->setObjectName("cmdDown");
    m_down->setArrowType(Qt::DownArrow);
    m_down->setToolTip("Move Down");
    m_add = new QPushButton("Add...", frame);
    m_add->setObjectName("CmdAdd");
    m_remove = new QPushButton("Remove", frame);
    m_remove->setObjectName("cmdDelete");
    m_edit = new QPushButton("Edit...", frame);
    m_edit->setObjectName("cmdEdit");
    for (QPushButton* button : {m_add, m_remove, m_edit})
        button->setAutoDefault(false);

    auto* arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    arrows->addStretch(1);
    auto* edits = new QVBoxLayout;
    edits->addWidget(m_add);
    edits->addWidget(m_remove);
    edits->addWidget(m_edit);
    edits->addStretch(1);
    auto* inside = new QHBoxLayout(frame);
    inside->addLayout(arrows);
    inside->addWidget(m_list, 1);
    inside->addLayout(edits);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOk");
    auto* cancel = new QPushButton(" Cancel", this);
    cancel->setObjectName("CmdCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(frame, 1);
    column->addLayout(buttons);
    resize(380, 260);

    DeclareTagged(m_list, "Listen");
    Snapshot().Keep(m_list);
    BindButtons(ok, cancel);

    connect(m_add, &QPushButton::clicked, this, [this] { AddRow(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { EditSelectedRow(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { RemoveSelectedListRow(m_list, false); });
    connect(m_up, &QToolButton::clicked, this, [this] { MoveListRow(m_list, MoveDirection::Up, true); });
    connect(m_down, &QToolButton::clicked, this, [this] { MoveListRow(m_list, MoveDirection::Down, true); });
    connect(m_list, &QTreeWidget::itemClicked, this, [this] { RemoveInValidPorts(); });
}

void PortConfigurationDialog::accept()
{
    RemoveInValidPorts();
    HeldListEditor::accept();
}

void PortConfigurationDialog::RemoveInValidPorts()
{
    for (int i = m_list->topLevelItemCount() - 1; i >= 0; --i)
        if (m_list->topLevelItem(i)->text(0) == kNewPort)
            delete m_list->takeTopLevelItem(i);
}

void PortConfigurationDialog::AddRow()
{
    QTreeWidgetItem* item = AddListRow(m_list, ListViewRow{kNewPort, {}});
    m_list->setCurrentItem(item);
    m_list->setFocus();
    EditInPlace(m_list, item);
}

void PortConfigurationDialog::EditSelectedRow()
{
    m_list->setFocus();
    if (QTreeWidgetItem* item = m_list->currentItem(); item && item->isSelected())
        EditInPlace(m_list, item);
}

bool PortConfigurationDialog::AcceptEditedText(QTreeWidgetItem* item, const QString& typed)
{
    const std::string text = Trim(TextToBytes(typed));
    if (!IsValidListenText(text)) {
        ShowMessage("Port number must be numeric", "Corvale", MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    item->setText(0, BytesToText(text));
    return true;
}

bool PortConfigurationDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the list drops an unedited placeholder; an open row editor is
    // still part of the list.
    if (watched == m_list && event->type() == QEvent::FocusOut && !m_list->isAncestorOf(QApplication::focusWidget()))
        RemoveInValidPorts();
    return HeldListEditor::eventFilter(watched, event);
}

}  // namespace corvale
