#include "pages/server/ExtendedPropertiesPage.h"

#include "common/Vocabulary.h"
#include "frame/EditWatcher.h"
#include "frame/FormBuilding.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"
#include "model/CatalogueChecksum.h"
#include "model/ConfigFile.h"
#include "model/CatalogueReader.h"
#include "model/Directive.h"
#include "model/DirectiveScope.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "console/Guard.h"
#include "console/ListItem.h"
#include "console/ScopeNode.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvale {

namespace {

constexpr int kColumnDirective = 0;
constexpr int kColumnValue = 1;
constexpr int kColumnModule = 2;
// The button's caption while it adds a row; "Modify" while it changes one.
constexpr const char* kAddCaption = "A&dd";

PageFrameOptions ExtendedPageOptions()
{
    PageFrameOptions options;
    options.acceptsListItem = true;
    options.setsSelectionState = false;
    options.contextHelp = false;
    // Unlike the page it descends from, it tells the shell: a stale model in
    // the shell would write the old lines back at its next New or Delete.
    options.notifies = true;
    return options;
}

void Inform(const std::string& text)
{
    ShowMessage(text, "Corvale", MsgButtons::Ok, MsgIcon::Information);
}

ControlOptions FixedTip(const QString& title, const QString& text)
{
    ControlOptions options;
    options.tip = TipSource::Fixed;
    options.tipTitle = title;
    options.tipText = text;
    return options;
}

constexpr int kDirectiveRowsShown = 7;

// The height of a list box that shows `rows` whole rows.
int WholeRowsHeight(QListWidget& list, int rows)
{
    auto* probe = new QListWidgetItem("Xy", &list);
    const int row = list.sizeHintForRow(list.row(probe));
    delete probe;
    return rows * row + 2 * list.frameWidth();
}

// A catalogue text shown whole and selectable, from its top.
void ShowAsDetail(QLabel* label)
{
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace

ExtendedPropertiesPage::ExtendedPropertiesPage() : DirectivePage(ExtendedPageOptions())
{
    setObjectName("ppgUnSupportedDirectives");
    auto* outer = new QVBoxLayout(this);

    // The module, the directive list and the buttons.
    auto* choice = new QGroupBox(this);
    auto* choiceGrid = new QGridLayout(choice);
    auto* lblModules = Make<QLabel>(choice, "lblModules", "Modules :");
    cmbModules = Make<QComboBox>(choice, "cmbModules");
    auto* Label2 = Make<QLabel>(choice, "Label2", "Directives :");
    lstDirectives = Make<QListWidget>(choice, "lstDirectives");
    lstDirectives->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdAdd = Make<QPushButton>(choice, "cmdAdd", kAddCaption);
    cmdAdd->setEnabled(false);
    cmdDelete = Make<QPushButton>(choice, "cmdDelete", "Delete");
    cmdDelete->setEnabled(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    choiceGrid->addWidget(lblModules, 0, 0);
    choiceGrid->addWidget(cmbModules, 0, 1);
    choiceGrid->addWidget(Label2, 1, 0, Qt::AlignTop);
    choiceGrid->addWidget(lstDirectives, 1, 1);
    choiceGrid->addLayout(buttons, 1, 2);
    choiceGrid->setColumnStretch(1, 1);
    outer->addWidget(choice, 3);

    // The chosen directive's details and the value.
    auto* details = new QGroupBox(this);
    auto* detailGrid = new QGridLayout(details);
    auto* Label3 = Make<QLabel>(details, "Label3", "Description :");
    LblDescription = Make<QLabel>(details, "LblDescription");
    auto* Label4 = Make<QLabel>(details, "Label4", "Syntax :");
    LblSyntax = Make<QLabel>(details, "LblSyntax");
    auto* Label5 = Make<QLabel>(details, "Label5", "Permitted Values :");
    LblPermitted = Make<QLabel>(details, "LblPermitted");
    auto* Label1 = Make<QLabel>(details, "Label1", "Value :");
    txtValue = Make<QLineEdit>(details, "txtValue");
    int row = 0;
    for (auto [caption, field] : {std::pair<QLabel*, QWidget*>{Label3, LblDescription}, {Label4, LblSyntax},
                                  {Label5, LblPermitted}, {Label1, txtValue}}) {
        detailGrid->addWidget(caption, row, 0, Qt::AlignTop);
        detailGrid->addWidget(field, row, 1);
        ++row;
    }
    for (QLabel* detail : {LblDescription, LblSyntax, LblPermitted})
        ShowAsDetail(detail);
    detailGrid->setColumnStretch(1, 1);
    outer->addWidget(details, 0);

    // The scope's own lines.
    auto* listed = new QGroupBox(this);
    auto* listedLayout = new QVBoxLayout(listed);
    lstvUnSupported = ColumnList(listed, "lstvUnSupported", {"Directive", "Value", "Module"}, 150);
    lstvUnSupported->setSelectionMode(QAbstractItemView::SingleSelection);
    lstvUnSupported->header()->setStretchLastSection(false);
    lstvUnSupported->header()->setSectionResizeMode(kColumnValue, QHeaderView::Stretch);
    lstvUnSupported->setColumnWidth(kColumnModule, 110);
    listedLayout->addWidget(lstvUnSupported);
    outer->addWidget(listed, 4);

    // Room for several directives, a description of a few lines and several
    // listed rows, so that nothing has to be scrolled to be read. The
    // directive list is as tall as a number of whole rows, and scrolls by
    // rows, so the row chosen is never cut.
    const int line = fontMetrics().lineSpacing();
    lstDirectives->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    lstDirectives->setFixedHeight(WholeRowsHeight(*lstDirectives, kDirectiveRowsShown));
    LblDescription->setMinimumHeight(4 * line);
    LblPermitted->setMinimumHeight(2 * line);
    lstvUnSupported->setMinimumHeight(7 * line);
    setMinimumWidth(520);

    // No control carries a directive: nothing is gated, every tip is fixed.
    DeclareTagged(cmbModules, "", FixedTip("Modules", "Select a module to list its directives"));
    DeclareTagged(lstDirectives, "", FixedTip("Directives", "Directives of the selected module"));
    DeclareTagged(txtValue, "", FixedTip("Value", "Parameter value of the directive"));

    // Choosing a module, a directive or a row and typing a value stage an
    // edit; only Add, Modify and Delete make one.
    for (QWidget* browsing : std::initializer_list<QWidget*>{cmbModules, lstDirectives, lstvUnSupported, txtValue})
        EditWatcher::Ignore(browsing);
    connect(cmbModules, &QComboBox::currentIndexChanged, this, [this] { GuardCall("cmbModules", [this] { ModuleChosen(); }); });
    connect(lstDirectives, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_quiet)
            GuardCall("lstDirectives", [this] { DirectiveChosen(); });
    });
    connect(lstvUnSupported, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_quiet)
            GuardCall("lstvUnSupported", [this] { RowChosen(); });
    });
    // Every change of the value, typed or set by the page, allows Add or
    // Modify again.
    connect(txtValue, &QLineEdit::textChanged, this, [this] { cmdAdd->setEnabled(true); });
    // Enter in the value box adds or modifies; it must not reach the sheet,
    // whose default button would close it.
    txtValue->installEventFilter(this);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { GuardCall("cmdAdd", [this] { AddOrModify(); }); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { GuardCall("cmdDelete", [this] { DeleteRow(); }); });
}

ExtendedPropertiesPage::~ExtendedPropertiesPage() = default;

bool ExtendedPropertiesPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtValue && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GuardCall("txtValue", [this] { AddOrModify(); });
            return true;
        }
    }
    return DirectivePage::eventFilter(watched, event);
}

void ExtendedPropertiesPage::PrepareControls()
{
    m_catalogue = std::make_unique<CatalogueReader>();
    m_catalogue->SetNeedNonSupportedDirectives(true);
    m_catalogue->SetFileName(CataloguePath());
    m_catalogue->GetDirectiveList();

    // The scope's own lines of the directives the catalogue marks not
    // supported and the scope's context allows, one row each (the directive,
    // its value as written, its module), saved in place. The page's own
    // buttons edit the rows.
    RowLines lines;
    lines.rowOf = [this](const Directive& line) -> std::optional<ListViewRow> {
        const std::optional<ListedDirective> listed =
            ListedLine(line, m_catalogue->GetAllDirectives(), ScopeOfSelection(line.ParentDirective()));
        if (!listed)
            return std::nullopt;
        return ListViewRow{listed->name, {listed->value, listed->module}};
    };
    lines.paramsOf = [](const ListViewRow& row) { return row.subItems.empty() ? std::string() : row.subItems.front(); };
    // Nothing stands beside the scope's lines but their tip.
    ControlOptions tip = FixedTip("Directives", "Unsupported Directive list");
    NameControl(lstvUnSupported, tip.tipText);
    DeclareRows(lstvUnSupported, std::move(lines), {}, std::move(tip));
}

std::optional<std::int32_t> ExtendedPropertiesPage::ScopeForNode(int tag) const
{
    // The server connection node edits the server level too.
    if (tag == kServerNodeNo)
        return ServerLevelNo;
    return DirectivePage::ScopeForNode(tag);
}

ExtendedScope ExtendedPropertiesPage::ScopeOfSelection(const Directive* section) const
{
    if (const ScopeNode* node = SelectedNode()) {
        if (node->TagNumber() == kServerNodeNo)
            return ExtendedScope::Server;
        if (node->TagNumber() == kMainServerNodeNo)
            return ExtendedScope::MainServer;
    }
    if (!section || ScopeNo() == ServerLevelNo || section->GetType() != DirTypeSection)
        return ExtendedScope::None;
    const DirectiveScope* tag = section->ScopeTag();
    return tag ? ExtendedScopeOfSection(tag->GetType()) : ExtendedScope::None;
}

void ExtendedPropertiesPage::LoadUndeclared()
{
    m_scope = ScopeOfSelection(Scope());
    if (ScopeNo() != ServerLevelNo && m_scope == ExtendedScope::None) {
        // Not a section line, or a section of a kind the page does not serve.
        const Directive* section = Scope();
        if (!section || section->GetType() != DirTypeSection)
            return;
    }
    const XMLDirectives& catalogue = m_catalogue->GetAllDirectives();
    cmbModules->clear();
    for (const std::string& module : ModuleChoices(catalogue, m_scope))
        cmbModules->addItem(BytesToText(module));
    if (cmbModules->count() > 0)
        cmbModules->setCurrentIndex(0);
}

void ExtendedPropertiesPage::ModuleChosen()
{
    if (cmbModules->currentIndex() >= 0)
        FillDirectiveList(TextToBytes(cmbModules->currentText()));
}

void ExtendedPropertiesPage::FillDirectiveList(const std::string& module)
{
    lstDirectives->clear();
    for (const std::string& name : DirectivesOfModule(m_catalogue->GetAllDirectives(), module, m_scope))
        SetItemText(new QListWidgetItem(lstDirectives), name);
}

void ExtendedPropertiesPage::DirectiveChosen()
{
    if (lstDirectives->selectedItems().isEmpty()) {
        cmdAdd->setEnabled(false);
        return;
    }
    cmdAdd->setText(kAddCaption);
    cmdAdd->setEnabled(true);
    txtValue->clear();
    ShowDirectiveDetails();
}

void ExtendedPropertiesPage::ShowDirectiveDetails()
{
    try {
        const QListWidgetItem* chosen = lstDirectives->selectedItems().value(0);
        if (!chosen)
            return;
        const CatalogueDirective* entry = FindEntry(m_catalogue->GetAllDirectives(), ItemText(chosen));
        if (!entry)
            return;
        LblDescription->setText(BytesToText(entry->Description));
        LblPermitted->setText(BytesToText(entry->Values));
        LblSyntax->setText(BytesToText(entry->Syntax));
        // A directive the scope sets shows the value it has there; only one
        // it lacks starts from the catalogue's default.
        const std::string name = ToUpper(Trim(ItemText(chosen)));
        std::string value = entry->DefaultValue;
        for (int i = 0; i < lstvUnSupported->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = lstvUnSupported->topLevelItem(i);
            if (ToUpper(Trim(ItemText(row, kColumnDirective))) == name) {
                value = ItemText(row, kColumnValue);
                break;
            }
        }
        txtValue->setText(BytesToText(value));
    } catch (const std::exception& error) {
        ShowErrorBox(0, error.what(), "GetDirectiveDetails", UnitKind::PropertyPage, "ppgUnSupportedDirectives");
    }
}

QTreeWidgetItem* ExtendedPropertiesPage::ChosenRow() const
{
    const QList<QTreeWidgetItem*> chosen = lstvUnSupported->selectedItems();
    return chosen.isEmpty() ? nullptr : chosen.front();
}

void ExtendedPropertiesPage::SelectRowQuietly(QTreeWidgetItem* row)
{
    m_quiet = true;
    lstvUnSupported->clearSelection();
    if (row) {
        lstvUnSupported->setCurrentItem(row);
        row->setSelected(true);
    }
    m_quiet = false;
}

void ExtendedPropertiesPage::RowChosen()
{
    QTreeWidgetItem* row = ChosenRow();
    if (!row)
        return;
    txtValue->clear();
    if (!Trim(ItemText(row, kColumnDirective)).empty()) {
        cmdAdd->setText("Modify");
        txtValue->setText(BytesToText(ItemText(row, kColumnValue)));
        cmdAdd->setEnabled(false);
        cmdDelete->setEnabled(true);
    } else {
        cmdAdd->setEnabled(false);
    }
}

void ExtendedPropertiesPage::AddOrModify()
{
    const std::string value = TrimWhiteSpace(TextToBytes(txtValue->text()));
    if (value.empty()) {
        Inform("Please enter the value for the parameter");
        return;
    }
    if (HoldsControlCharacter(value)) {
        Inform("The value must stay on one line: remove its line breaks and control characters");
        return;
    }
    // Each word as typed, as a box of one argument writes it; a word the row
    // holds keeps its bytes.
    QTreeWidgetItem* modified = cmdAdd->text() != kAddCaption ? ChosenRow() : nullptr;
    std::string words;
    try {
        words = WordsParameter(value, modified ? ItemText(modified, kColumnValue) : std::string());
    } catch (const UnwritableValue& refused) {
        ShowMessage(refused.what(), "Corvale", MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    if (cmdAdd->text() != kAddCaption) {
        if (!modified)
            return;
        SetItemText(modified, kColumnValue, words);
        NoteEdit(lstvUnSupported);
        return;
    }
    const QListWidgetItem* chosen = lstDirectives->selectedItems().value(0);
    if (TrimWhiteSpace(TextToBytes(cmbModules->currentText())).empty() || !chosen) {
        Inform("Please select a module and directive");
        return;
    }
    const std::string name = Trim(ItemText(chosen));
    if (HoldsLineBreak(name)) {
        Inform("The directive name must stay on one line: it cannot be added");
        return;
    }
    std::string module;
    if (const CatalogueDirective* entry = FindEntry(m_catalogue->GetAllDirectives(), name))
        module = Trim(entry->ModuleName);
    AddListRow(lstvUnSupported, ListViewRow{name, {words, module}});
    NoteEdit(lstvUnSupported);
}

void ExtendedPropertiesPage::DeleteRow()
{
    QTreeWidgetItem* row = ChosenRow();
    if (!row || lstvUnSupported->topLevelItemCount() == 0)
        return;
    const int at = lstvUnSupported->indexOfTopLevelItem(row);
    m_quiet = true;
    delete row;
    m_quiet = false;
    cmdDelete->setEnabled(false);
    txtValue->clear();
    const int count = lstvUnSupported->topLevelItemCount();
    SelectRowQuietly(count == 0 ? nullptr : lstvUnSupported->topLevelItem(at > 0 ? at - 1 : 0));
    txtValue->setFocus();
    NoteEdit(lstvUnSupported);
}

}  // namespace corvale
