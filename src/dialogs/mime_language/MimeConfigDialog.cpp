/*
 * Builds the MIME Configuration dialog with four tabs of AddType, AddHandler,
 * AddInputFilter/AddOutputFilter and AddEncoding rows. The types tab also carries TypesConfig,
 * ModMimeUsePathInfo and MultiviewsMatch. Each list is declared to the SettingsDialog base, saved
 * with names before the value, and edited through AskRow with its ExtensionEntryForm; the two
 * filter lists share one set of buttons that act on whichever list the radio options show.
 * MultiviewsMatch appears as check boxes, is composed from the ticked items, and is refused when a
 * view that must stand alone is mixed with another. Activated enables TypesConfig only at server
 * level and ModMimeUsePathInfo only inside a directory context found by IsDirectoryContext.
 */
#include "dialogs/mime_language/MimeConfigDialog.h"

#include "dialogs/mime_language/HelpIds.h"
#include "frame/EditWatcher.h"
#include "frame/FormBuilding.h"
#include "frame/FormLayout.h"
#include "frame/FrameServices.h"
#include "frame/ListRows.h"
#include "frame/ModalDialogs.h"
#include "frame/TextBytes.h"
#include "model/Directive.h"
#include "model/DirectiveScope.h"
#include "platform/TextUtil.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvale {

namespace {

// Order matters: the tick handler and ViewsApacheRefuses treat any index below kAloneViews as a
// view that must stand alone.
const char* const kViews[] = {"Any", "NegotiatedOnly", "Filters", "Handlers"};
// The first views of the list, which Apache 2.0 takes only alone.
constexpr int kAloneViews = 2;
constexpr const char* kViewsRefused =
    "Apache 2.0 takes Any and NegotiatedOnly in MultiviewsMatch only alone, and refuses either beside another view: "
    "only Filters and Handlers go together. Untick the views it cannot take together";

// Each list shows the extensions first, this wide.
constexpr int kExtensionWidth = 160;

// A list with its Add, Edit and Remove buttons beside it, in a group.
QGroupBox* ListGroup(QWidget* parent, const char* caption, QWidget* list, std::initializer_list<QWidget*> extra,
                     QPushButton* add, QPushButton* edit, QPushButton* remove)
{
    // Extra widgets stack in column 0 above the list, and row counts them. For example, the
    // filters tab passes its options row, so the list starts at row 1.
    auto* group = new QGroupBox(caption, parent);
    auto* layout = new QGridLayout(group);
    int row = 0;
    for (QWidget* widget : extra)
        layout->addWidget(widget, row++, 0);
    PlaceListWithButtons(layout, row, list, {add, edit, remove});
    return group;
}

}  // namespace

// Walks up from the scope's section line through any IfModule or IfDefine wrappers. It returns
// true at the first section whose kind lies in the range ScopeDirectory to ScopeLocationMatch. For
// example, an IfModule section nested in a Directory section gives true, while a VirtualHost gives
// false. Scope numbers below 1 give false.
bool IsDirectoryContext(const ConfigFile& model, std::int32_t scopeNo)
{
    if (scopeNo < 1)
        return false;
    const Directive* line = model.FindDirective(scopeNo);
    // The walk ends at a line that is not a section, has no scope tag, or has no parent; each of
    // these gives false.
    while (line && line->GetType() == DirTypeSection && line->ScopeTag()) {
        const std::int32_t kind = line->ScopeTag()->GetType();
        if (kind >= ScopeDirectory && kind <= ScopeLocationMatch)
            return true;
        if (kind != ScopeIfModule && kind != ScopeIfDefine)
            return false;
        line = line->ParentDirective();
    }
    return false;
}

MimeConfigDialog::MimeConfigDialog(const DialogHost& host, QWidget* parent) : SettingsDialog(host, parent)
{
    setObjectName("frmMIMEConfig");
    DeclareFormHelp(help::kMimeConfiguration);
    setWindowTitle("MIME Configuration");

    auto* tabs = Make<QTabWidget>(this, "tabMime");

    // "MIME Types"
    auto* typesTab = new QWidget;
    lstMimeTypes = ColumnList(typesTab, "lstMimeTypes", {"Extension", "Content Type"}, kExtensionWidth);
    auto* cmdAddType = FormButton(typesTab, "cmdAddType", "A&dd...");
    auto* cmdEditType = FormButton(typesTab, "cmdEditType", "&Edit...");
    auto* cmdRemoveType = FormButton(typesTab, "cmdRemoveType", "&Remove");
    auto* typesGroup =
        ListGroup(typesTab, "Registered MIME Types", lstMimeTypes, {}, cmdAddType, cmdEditType, cmdRemoveType);

    auto* fileGroup = new QGroupBox("MIME Types Configuration File", typesTab);
    lblTypesconfig = Make<QLabel>(fileGroup, "lblTypesconfig", "TypesConfig:");
    txtTypesConfig = Make<QLineEdit>(fileGroup, "txtTypesConfig");
    cmdBrowseFile = FormButton(fileGroup, "cmdBrowseFile", "Browse...");
    auto* fileLayout = new QHBoxLayout(fileGroup);
    fileLayout->addWidget(lblTypesconfig);
    fileLayout->addWidget(txtTypesConfig, 1);
    fileLayout->addWidget(cmdBrowseFile);

    auto* othersGroup = new QGroupBox("Others", typesTab);
    lblModeMimeUsePathInfo = Make<QLabel>(othersGroup, "lblModeMimeUsePathInfo", "ModMIMEUsePathInfo:");
    cmbModeMimeUsePathInfo = Make<QComboBox>(othersGroup, "cmbModeMimeUsePathInfo");
    // Without a current index the box shows blank, so a scope with no ModMimeUsePathInfo line
    // shows no value.
    cmbModeMimeUsePathInfo->addItems({"On", "Off"});
    cmbModeMimeUsePathInfo->setCurrentIndex(-1);
    cmbModeMimeUsePathInfo->setMinimumWidth(70);
    auto* lblMultiViewsMatch = Make<QLabel>(othersGroup, "lblMultiViewsMatch", "Multi Views Match");
    lstMultiViewsMatch = Make<QListWidget>(othersGroup, "lstMultiViewsMatch");
    for (const char* view : kViews) {
        auto* item = new QListWidgetItem(view, lstMultiViewsMatch);
        // Every view starts unticked; the show step then ticks those the line holds.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    lstMultiViewsMatch->setMaximumHeight(90);
    auto* othersLayout = new QGridLayout(othersGroup);
    othersLayout->addWidget(lblModeMimeUsePathInfo, 0, 0);
    othersLayout->addWidget(cmbModeMimeUsePathInfo, 0, 1);
    othersLayout->addWidget(lblMultiViewsMatch, 0, 2);
    othersLayout->addWidget(lstMultiViewsMatch, 0, 3, 2, 1);
    othersLayout->setColumnStretch(3, 1);
    othersLayout->setRowStretch(1, 1);

    auto* typesLayout = new QVBoxLayout(typesTab);
    typesLayout->addWidget(typesGroup, 1);
    typesLayout->addWidget(fileGroup);
    typesLayout->addWidget(othersGroup);
    tabs->addTab(typesTab, "MIME Types");

    // "Handlers"
    auto* handlersTab = new QWidget;
    auto* lstHandler = ColumnList(handlersTab, "lstHandler", {"Extension", "Handler Name"}, kExtensionWidth);
    auto* cmdAddHandler = FormButton(handlersTab, "cmdAddHandler", "A&dd...");
    auto* cmdEditHandler = FormButton(handlersTab, "cmdEditHandler", "&Edit...");
    auto* cmdRemoveHandler = FormButton(handlersTab, "cmdRemoveHandler", "&Remove");
    (new QVBoxLayout(handlersTab))
        ->addWidget(ListGroup(handlersTab, "Handler List", lstHandler, {}, cmdAddHandler, cmdEditHandler,
                              cmdRemoveHandler));
    tabs->addTab(handlersTab, "Handlers");

    // "Filters": two lists in one place, one shown at a time.
    auto* filtersTab = new QWidget;
    optIpFilter = Make<QRadioButton>(filtersTab, "optIpFilter", "Input Filters");
    auto* optOpFilters = Make<QRadioButton>(filtersTab, "optOpFilters", "Output Filters");
    auto* options = new QWidget(filtersTab);
    auto* optionsLayout = new QHBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout->addWidget(optIpFilter);
    optionsLayout->addWidget(optOpFilters);
    optionsLayout->addStretch();
    auto* filterLists = new QWidget(filtersTab);
    auto* filterListsLayout = new QVBoxLayout(filterLists);
    filterListsLayout->setContentsMargins(0, 0, 0, 0);
    lstInputFilter = ColumnList(filterLists, "lstInputFilter", {"Extension", "Filter"}, kExtensionWidth);
    lstOutputFilter = ColumnList(filterLists, "lstOutputFilter", {"Extension", "Filter"}, kExtensionWidth);
    filterListsLayout->addWidget(lstInputFilter);
    filterListsLayout->addWidget(lstOutputFilter);
    // The option chosen shows its list.
    NameControl(lstInputFilter, ReadCaption(optIpFilter->text()));
    NameControl(lstOutputFilter, ReadCaption(optOpFilters->text()));
    auto* cmdAddFilter = FormButton(filtersTab, "cmdAddFilter", "A&dd...");
    auto* cmdEditFilter = FormButton(filtersTab, "cmdEditFilter", "&Edit...");
    auto* cmdRemoveFilter = FormButton(filtersTab, "cmdRemoveFilter", "&Remove");
    (new QVBoxLayout(filtersTab))
        ->addWidget(ListGroup(filtersTab, "Filter List", filterLists, {options}, cmdAddFilter, cmdEditFilter,
                              cmdRemoveFilter));
    tabs->addTab(filtersTab, "Filters");

    // "Encoding"
    auto* encodingTab = new QWidget;
    auto* lstvEncoding = ColumnList(encodingTab, "lstvEncoding", {"Extension", "Mime Encoding"}, kExtensionWidth);
    auto* cmdAddEncoding = FormButton(encodingTab, "cmdAddEncoding", "A&dd...");
    auto* cmdEditEncoding = FormButton(encodingTab, "cmdEditEncoding", "&Edit...");
    auto* cmdRemoveEncoding = FormButton(encodingTab, "cmdRemoveEncoding", "&Remove");
    (new QVBoxLayout(encodingTab))
        ->addWidget(ListGroup(encodingTab, "Encoding List", lstvEncoding, {}, cmdAddEncoding, cmdEditEncoding,
                              cmdRemoveEncoding));
    tabs->addTab(encodingTab, "Encoding");

    QPushButton *cmdOk, *CmdCancel, *cmdApply;
    QHBoxLayout* buttons = OkCancelApplyRow(this, cmdOk, CmdCancel, cmdApply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    resize(560, 460);

    // The declarations.
    auto rows = [this](const ExtensionEntryForm& form) {
        return [this, &form](ListViewRow& row) { return AskRow(form, row); };
    };
    // With NamesThenValue, the extensions of the first column are written before the content type.
    DeclareRows(lstMimeTypes, "AddType", RowSaving::NamesThenValue,
                {.entry = rows(kMimeTypeEntry), .add = cmdAddType, .edit = cmdEditType, .remove = cmdRemoveType},
                {.help = help::kMimeTypes});
    for (QWidget* button : {cmdAddType, cmdEditType, cmdRemoveType})
        DeclareTagged(button, "AddType", {.tip = TipSource::None});
    DeclarePath(txtTypesConfig, "TypesConfig", {.label = lblTypesconfig, .help = help::kTypesConfig});
    DeclareButton(cmdBrowseFile, "TypesConfig", [this] { BrowseForFile(this, txtTypesConfig); },
                  {.tip = TipSource::None});
    EnableByLocality(cmdBrowseFile, Locality::LocalServer);
    // The choice is written under the directive name ModMimeUsePathInfo.
    DeclareChoice(cmbModeMimeUsePathInfo, "ModMimeUsePathInfo", {.label = lblModeMimeUsePathInfo, .help = help::kMimeUsePathInfo});
    // The ticked words, as one line.
    DeclareValue({{lstMultiViewsMatch, "MultiviewsMatch", {.label = lblMultiViewsMatch, .help = help::kMultiviewsMatch}}},
                 {.show =
                      [this](const ValueStore& now) {
                          // The file's views are shown as they stand, even
                          // those Apache would not take together.
                          m_showingViews = true;
                          for (int i = 0; i < lstMultiViewsMatch->count(); ++i)
                              lstMultiViewsMatch->item(i)->setCheckState(Qt::Unchecked);
                          const Directive* line = now.OwnLine("MultiviewsMatch");
                          // Parameters count from 1, and a word that matches no view ticks
                          // nothing. For example, "Filters Handlers" ticks items 2 and 3.
                          for (int p = 1; line && p <= line->GetParamCount(); ++p)
                              for (int i = 0; i < lstMultiViewsMatch->count(); ++i)
                                  // As Apache reads the word: one in quotes is the
                                  // name they hold.
                                  if (EqualsNoCase(ItemText(lstMultiViewsMatch->item(i)),
                                                   UnquotedParameter(line->GetParam(static_cast<std::int16_t>(p)))))
                                      lstMultiViewsMatch->item(i)->setCheckState(Qt::Checked);
                          m_showingViews = false;
                      },
                  .compose = [this](const ValueStore&) {
                      // A refused mix is checked before the ticked words are composed.
                      if (ViewsApacheRefuses())
                          RefuseValue(kViewsRefused);
                      return std::optional<ComposedValues>({{"MultiviewsMatch", TickedViews()}});
                  }});
    // Any and NegotiatedOnly each stand alone; only Filters and Handlers go
    // together. A view ticked unticks those Apache would refuse beside it.
    connect(lstMultiViewsMatch, &QListWidget::itemChanged, this, [this](QListWidgetItem* ticked) {
        // The untick calls below re-enter this handler, but return here because the item is no
        // longer Checked.
        if (m_showingViews || ticked->checkState() != Qt::Checked)
            return;
        const int at = lstMultiViewsMatch->row(ticked);
        // Example: ticking Any (index 0) unticks all three others. Ticking Filters (index 2)
        // unticks Any and NegotiatedOnly but leaves Handlers.
        for (int i = 0; i < lstMultiViewsMatch->count(); ++i)
            if (i != at && (at < kAloneViews || i < kAloneViews))
                lstMultiViewsMatch->item(i)->setCheckState(Qt::Unchecked);
    });

    DeclareRows(lstHandler, "AddHandler", RowSaving::NamesThenValue,
                {.entry = rows(kHandlerEntry),
                 .add = cmdAddHandler,
                 .edit = cmdEditHandler,
                 .remove = cmdRemoveHandler},
                {.help = help::kMimeHandlers});
    for (QWidget* button : {cmdAddHandler, cmdEditHandler, cmdRemoveHandler})
        DeclareTagged(button, "AddHandler", {.tip = TipSource::None});

    // The filter buttons act on whichever list is shown.
    DeclareRows(lstInputFilter, "AddInputFilter", RowSaving::NamesThenValue, {}, {.help = help::kInputFilters});
    DeclareRows(lstOutputFilter, "AddOutputFilter", RowSaving::NamesThenValue, {}, {.tip = TipSource::None});
    DeclareTagged(optIpFilter, "AddInputFilter", {.help = help::kInputFilters, .tip = TipSource::None});
    DeclareTagged(optOpFilters, "AddOutputFilter", {.help = help::kOutputFilters, .tip = TipSource::None});
    // The two options only choose which list is shown.
    EditWatcher::Ignore(optIpFilter);
    EditWatcher::Ignore(optOpFilters);
    DeclareButton(cmdAddFilter, "AddInputFilter", [this] {
        // The list is taken before the dialog runs, so the row lands in the list shown at the
        // click.
        QTreeWidget* list = VisibleFilterList();
        ListViewRow row;
        if (AskRow(kFilterEntry, row))
            AddListRow(list, row);
    }, {.tip = TipSource::None});
    DeclareButton(cmdEditFilter, "AddInputFilter", [this] {
        QTreeWidget* list = VisibleFilterList();
        const auto selected = list->selectedItems();
        if (selected.isEmpty())
            return;
        ListViewRow row = RowOf(selected.front());
        if (AskRow(kFilterEntry, row))
            SetRow(selected.front(), row);
    }, {.tip = TipSource::None});
    DeclareButton(cmdRemoveFilter, "AddInputFilter", [this] { RemoveSelectedListRow(VisibleFilterList()); },
                  {.tip = TipSource::None});
    // Only this option's signal is connected. Checking Output Filters unchecks Input Filters,
    // which emits toggled(false) and swaps the lists.
    connect(optIpFilter, &QRadioButton::toggled, this, [this](bool input) {
        lstInputFilter->setVisible(input);
        lstOutputFilter->setVisible(!input);
    });
    optIpFilter->setChecked(true);
    lstOutputFilter->setVisible(false);
    // Edit and Remove follow the selection in either filter list.
    EnableWithSelectedRow({cmdEditFilter, cmdRemoveFilter}, {lstInputFilter, lstOutputFilter});

    DeclareRows(lstvEncoding, "AddEncoding", RowSaving::NamesThenValue,
                {.entry = rows(kEncodingEntry),
                 .add = cmdAddEncoding,
                 .edit = cmdEditEncoding,
                 .remove = cmdRemoveEncoding},
                {.help = help::kMimeConfiguration});
    for (QWidget* button : {cmdAddEncoding, cmdEditEncoding, cmdRemoveEncoding})
        DeclareTagged(button, "AddEncoding", {.tip = TipSource::None});

    BindButtons(cmdOk, CmdCancel, cmdApply);
}

bool MimeConfigDialog::AskRow(const ExtensionEntryForm& form, ListViewRow& row)
{
    const bool editing = !row.subItems.empty();
    ExtensionEntryDialog entry(form, Host(), this);
    // Only the encoding form gets a title here; the other forms keep the caption they were built
    // with.
    if (&form == &kEncodingEntry)
        entry.setWindowTitle(editing ? "Edit Mime Encoding" : "Add Mime Encoding");
    // In these lists the extensions are the first column and the value the sub-item.
    if (editing)
        entry.SetFields(row.text, row.subItems.back());
    // A copy is needed because the OK lambda overwrites row while Extensions and Value still need
    // the stored strings.
    const ListViewRow stored = row;
    const std::string storedValue = editing ? stored.subItems.back() : std::string();
    if (!entry.Run(this, [&] { row = ListViewRow{entry.Extensions(stored.text), {entry.Value(storedValue)}}; }))
        return false;
    // After an accepted MIME type entry, focus returns to the types list.
    if (&form == &kMimeTypeEntry)
        lstMimeTypes->setFocus();
    return true;
}

QTreeWidget* MimeConfigDialog::VisibleFilterList() const
{
    return optIpFilter->isChecked() ? lstInputFilter : lstOutputFilter;
}

// Example: Any with Filters gives two ticked and alone set, so true. Filters with Handlers gives
// false, and Any by itself gives false.
bool MimeConfigDialog::ViewsApacheRefuses() const
{
    int ticked = 0;
    bool alone = false;
    for (int i = 0; i < lstMultiViewsMatch->count(); ++i)
        if (lstMultiViewsMatch->item(i)->checkState() == Qt::Checked) {
            ++ticked;
            alone = alone || i < kAloneViews;
        }
    return alone && ticked > 1;
}

// Ticked views are collected in list order; with none ticked, an empty list is joined.
std::string MimeConfigDialog::TickedViews() const
{
    std::vector<std::string> ticked;
    for (int i = 0; i < lstMultiViewsMatch->count(); ++i)
        if (lstMultiViewsMatch->item(i)->checkState() == Qt::Checked)
            ticked.push_back(ItemText(lstMultiViewsMatch->item(i)));
    return JoinListViewItems(ticked);
}

void MimeConfigDialog::Activated()
{
    // Recomputed on each activation, because the scope can differ each time.
    const bool serverLevel = ScopeNo() == ServerLevelNo;
    // TypesConfig belongs to the server level only: in a section it is
    // neither shown nor saved.
    lblTypesconfig->setEnabled(serverLevel);
    txtTypesConfig->setEnabled(serverLevel);
    // The field is cleared under the guard, so the clearing is not recorded as an edit. At server
    // level the Browse button is left to EnableByLocality.
    if (!serverLevel) {
        cmdBrowseFile->setEnabled(false);
        EditWatcher::Suspend quiet(Watcher());
        txtTypesConfig->clear();
    }
    // Apache refuses ModMimeUsePathInfo outside a directory context, and
    // one such line fails the whole file.
    const bool directory = Model() && IsDirectoryContext(*Model(), ScopeNo());
    // Without a loaded model, the ModMimeUsePathInfo label and box stay disabled.
    lblModeMimeUsePathInfo->setEnabled(directory);
    cmbModeMimeUsePathInfo->setEnabled(directory);
}

}  // namespace corvale
