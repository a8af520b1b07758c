#include "dialogs/modules/ModulesDialog.h"

#include "dialogs/modules/HelpIds.h"
#include "dialogs/modules/ModuleEntryDialog.h"
#include "frame/ListRows.h"
#include "frame/FormBuilding.h"
#include "frame/TextBytes.h"
#include "model/Directive.h"
#include "model/ModulePresence.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTabBar>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvale {

namespace {

struct ModuleTab {
    QWidget* page;
    QTreeWidget* list;
    QPushButton* add;
    QPushButton* remove;
    QPushButton* edit;
    QPushButton* up;
    QPushButton* down;
};

ModuleTab MakeTab(QWidget* parent, const char* list, const char* add, const char* remove, const char* edit,
                  const char* up, const char* down)
{
    ModuleTab tab{};
    tab.page = new QWidget(parent);
    tab.list = Make<QTreeWidget>(tab.page, list);
    tab.list->setColumnCount(2);
    tab.list->setHeaderLabels({"Module Name", "File Name"});
    tab.list->setRootIsDecorated(false);
    tab.list->header()->setSectionResizeMode(QHeaderView::Stretch);
    tab.add = FormButton(tab.page, add, "A&dd...");
    tab.remove = FormButton(tab.page, remove, "&Remove");
    tab.edit = FormButton(tab.page, edit, "&Edit...");
    tab.up = FormButton(tab.page, up, "");
    tab.up->setIcon(tab.page->style()->standardIcon(QStyle::SP_ArrowUp));
    tab.down = FormButton(tab.page, down, "");
    tab.down->setIcon(tab.page->style()->standardIcon(QStyle::SP_ArrowDown));

    auto* layout = new QHBoxLayout(tab.page);
    layout->addWidget(tab.list, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(tab.add);
    side->addWidget(tab.remove);
    side->addWidget(tab.edit);
    side->addStretch();
    side->addWidget(tab.up);
    side->addWidget(tab.down);
    layout->addLayout(side);
    return tab;
}

}  // namespace

LinePlace ModuleLinePlace(const ConfigFile& model, std::int32_t scopeNo)
{
    std::int32_t lastModule = 0;
    std::int32_t serverRoot = 0;
    std::int32_t firstDirective = 0;
    for (int i = 1; i <= model.GetDirectiveCount(); ++i) {
        const Directive* line = model.GetDirective(static_cast<std::int16_t>(i));
        if (!line || line->GetType() != DirTypeDirective || !line->ParentDirective() ||
            line->ParentDirective()->DirectiveNo() != scopeNo)
            continue;
        if (IsModuleLoadingDirective(line->GetDirectiveName()))
            lastModule = line->DirectiveNo();
        else if (EqualsNoCase(line->GetDirectiveName(), "ServerRoot"))
            serverRoot = line->DirectiveNo();
        if (firstDirective == 0)
            firstDirective = line->DirectiveNo();
    }
    if (lastModule > 0)
        return LinePlace{LinePlace::Side::After, lastModule};
    // Relative module files are found from ServerRoot as it stands then.
    if (serverRoot > 0)
        return LinePlace{LinePlace::Side::After, serverRoot};
    if (firstDirective > 0)
        return LinePlace{LinePlace::Side::Before, firstDirective};
    return LinePlace{};
}

bool IsModuleListed(const QTreeWidget* list, const std::string& moduleName)
{
    const std::string wanted = ToUpper(Trim(moduleName));
    for (const std::string& text : RowTextsOf(list))
        if (ToUpper(Trim(text)) == wanted)
            return true;
    return false;
}

ModulesDialog::ModulesDialog(const DialogHost& host, QWidget* parent) : SettingsDialog(host, parent)
{
    setObjectName("frmModules");
    DeclareFormHelp(help::kLoadModules);
    setWindowTitle("Modules");
    ssTabLoadModule = Make<QTabWidget>(this, "ssTabLoadModule");
    const ModuleTab load =
        MakeTab(ssTabLoadModule, "lstLoadModule", "cmdLDAddModule", "cmdLDRemoveModule", "cmdLDEditModule",
                "cmdLDUp", "cmdLDDown");
    const ModuleTab add = MakeTab(ssTabLoadModule, "lstAddModule", "cmdADAddModule", "cmdADRemove",
                                  "cmdADEditModule", "cmdADUp", "cmdAdDown");
    ssTabLoadModule->addTab(load.page, "Load Modules");
    ssTabLoadModule->addTab(add.page, "Add Modules");
    lstLoadModule = load.list;
    lstAddModule = add.list;

    QPushButton *cmdOk, *CmdCancel, *cmdApply;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ssTabLoadModule, 1);
    layout->addLayout(OkCancelApplyRow(this, cmdOk, CmdCancel, cmdApply));
    // Wide enough for a module file's full path in its half of the list.
    resize(720, 360);

    // AddModule first: an Apache 1.3 file activates its modules after
    // loading them.
    DeclareRows(lstAddModule, "AddModule", RowSaving::LinePerRow,
                {.entry = [this](ListViewRow& row) {
                     return AskModule(lstAddModule, row, "Module Already Available");
                 },
                 .add = add.add, .edit = add.edit, .remove = add.remove, .up = add.up, .down = add.down},
                {.help = help::kAddModules});
    DeclareRows(lstLoadModule, "LoadModule", RowSaving::LinePerRow,
                {.entry = [this](ListViewRow& row) { return AskModule(lstLoadModule, row, "Module Already Loaded"); },
                 .add = load.add, .edit = load.edit, .remove = load.remove, .up = load.up, .down = load.down},
                {.help = help::kLoadModules});
    PlaceNewLines(lstAddModule, ModuleLinePlace);
    PlaceNewLines(lstLoadModule, ModuleLinePlace);
    for (QPushButton* button : {add.add, add.remove, add.edit, add.up, add.down})
        DeclareTagged(button, "AddModule", {.help = help::kAddModules, .tip = TipSource::None});
    for (QPushButton* button : {load.add, load.remove, load.edit, load.up, load.down})
        DeclareTagged(button, "LoadModule", {.help = help::kLoadModules, .tip = TipSource::None});
    BindButtons(cmdOk, CmdCancel, cmdApply);

    // A tab brought forward (clicked, or by the keys that turn the page,
    // which then focus the tab row) offers its list to the keyboard.
    connect(ssTabLoadModule, &QTabWidget::currentChanged, this, [this] { OfferList(Qt::OtherFocusReason); });
}

bool ModulesDialog::OfferList(Qt::FocusReason reason)
{
    QTreeWidget* list = ssTabLoadModule->currentIndex() == 0 ? lstLoadModule : lstAddModule;
    // A list the server's version lacks is disabled and takes no focus.
    if (list->topLevelItemCount() == 0 || !list->isEnabled())
        return false;
    // The list is handed over from its top, whatever was chosen before; the
    // row then shown chosen is the one Remove takes out.
    list->setCurrentItem(list->topLevelItem(0));
    list->setFocus(reason);
    return true;
}

bool ModulesDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The tab row, given the focus as the dialog opens, by Tab, by a click on
    // a tab or by the keys that turn the page, hands it on to a list with
    // rows. Shift+Tab from the list leaves it on the tab row, or it could
    // never go back past the list; so does a menu closing over it.
    if (event->type() == QEvent::FocusIn && ssTabLoadModule && watched == ssTabLoadModule->tabBar()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason) {
            // The click's press has yet to bring its tab forward (which
            // offers that tab's list); a click on the tab shown brings none.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (ssTabLoadModule->tabBar()->hasFocus())
                        OfferList(Qt::MouseFocusReason);
                },
                Qt::QueuedConnection);
        } else if (reason != Qt::BacktabFocusReason && reason != Qt::PopupFocusReason && OfferList(reason)) {
            return true;
        }
    }
    return SettingsDialog::eventFilter(watched, event);
}

bool ModulesDialog::AskModule(QTreeWidget* list, ListViewRow& row, const char* alreadyThere)
{
    const bool adding = row.text.empty() && (row.subItems.empty() || row.subItems.front().empty());
    ModuleEntryDialog entry(Host(), this, list == lstLoadModule);
    const std::string storedName = row.text;
    const std::string storedFile = row.subItems.empty() ? std::string() : row.subItems.front();
    if (!adding)
        entry.SetModule(storedName, storedFile);
    std::string name;
    std::string file;
    if (!entry.Run(this, [&] {
            name = entry.ModuleName(storedName);
            file = entry.FilePath(storedFile);
        }))
        return false;
    if (adding && IsModuleListed(list, name)) {
        ShowMessage(alreadyThere, "Corvale", MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    row = ListViewRow{name, {file}};
    if (!adding)
        list->setFocus();
    return true;
}

}  // namespace corvale
