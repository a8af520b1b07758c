/*
 * Checks keyboard focus order in the console's forms against written tables. Each form's controls
 * are listed either as its design lays them out or as a reader reads it. ExpectedTabOrder picks
 * the table of the form a window shows and keeps only the names that are tab stops there, adding a
 * sheet's tab row and buttons around them. RealTabRoundFault then presses Tab or Shift+Tab round
 * the window, records where each press left the focus through an application-wide event filter,
 * and compares the two. LastRowsChosen and ApplyEnabled set a window up for a round and undo it
 * when they go out of scope; the first also tells whether the round changed a list's chosen row.
 */
#include "TabOrders.h"

#include "console/PropertySheetWindow.h"
#include "support/RealKeys.h"
#include "support/TabRound.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace corvale::test {

// As the forms' designs lay them down, across their tabs. A tab row the
// design leaves out stands where a reader meets it, first.
const std::vector<WrittenTabOrder> kDeclaredTabOrders = {
    {"ppgGlobalProperties",
     {"txtServerRoot", "cmbServerType", "txtCoreDumpDir", "txtTimeOut", "cmdPortConfig", "Command4"}},
    {"ppgGlobalProperties_1",
     {"txtScoreBoardFile", "cmdBrowseSBFile", "txtPidFile", "cmdBrowsePIDFile", "txtLockFile", "cmdBrowseLockFile",
      "cmdModuleEdit", "cmdPerfmSettings"}},
    {"ppgServerSettings",
     {"txtServerName", "txtServerAdmin", "txtVirtualHost", "txtDescription", "cmdEditSrvrAlias", "cmdEditEnvVar",
      "cmbLogs", "cmdLogProperties", "cmdAdvanced"}},
    {"ppgDirectorySecurity",
     {"txtAllow", "CmdWizard", "txtDeny", "cmbOrder", "cmbRequire", "txtRequireFields", "cmbSatisfy",
      "cmbAuthenticationAuthoritative", "txtAuthenticationUserFile", "cmdBrowseAuthUserFile",
      "txtAuthenticationGroupFile", "cmdBrowseAuthGroupFile", "lstAllowOverride", "cmdEditOptions", "cmbSetHandler"}},
    {"frmDirOptions",
     {"optAll", "optSpecifiedOptions", "lstvDirOptions", "CmdAdd", "cmdEdit", "CmdRemove", "cmdOk", "CmdCancel"}},
    {"frmAddDirOption", {"cmbOptions", "cmbMerge", "cmdOk", "CmdCancel"}},
    {"ppgISAPIExtensions",
     {"lstvISAPIFiles", "CmdAdd", "CmdRemove", "cmdUp", "cmdDown", "cmbISAPIFakeAsync", "cmbISAPILogNotSupported",
      "txtISAPIReadAheadBuffer", "cmbISAPIAppendLogToQuery", "cmbISAPIAppendLogToErrors"}},
    {"frmISAPIExt", {"txtCacheFile", "cmdOk", "CmdCancel"}},
    {"frmAddHTTPHeader", {"txtHeaderName", "cmbAction", "txtValue", "cmdOk", "CmdCancel"}},
    {"frmExpirationTime", {"cmbMimeType", "txtTime", "cmdOk", "CmdCancel"}},
    {"frmTransferLog", {"tab row", "txtTransferLogToFile", "cmdOk", "CmdCancel", "cmdApply"}},
    {"frmCookieLog", {"tab row", "cmdOk", "txtCookieFile", "cmdApply", "CmdCancel"}},
    {"frmErrorLog",
     {"tab row", "optFileLog", "optSystemLog", "txtErrorLogToFile", "cmbLogLevel", "cmdOk", "cmdApply", "CmdCancel"}},
    {"frmCustomLog",
     {"txtLogFilePath", "cmdBrowseLogFile", "optFormat", "optFormatName", "cmbLogFormat", "cmdAddCustomLog",
      "CmdRemove", "cmdClear", "tab row", "txtFormatName", "txtLogFormat", "tvLoggingOptions", "CmdSaveFormat",
      "CmdRemoveFormat", "CmdClearFormat", "lstvCustomLogs", "cmdOk", "cmdApply", "CmdCancel", "lstvLogFormats"}},
    {"frmAddLanguage", {"txtLanguageName", "txtExtension", "cmdOk", "CmdCancel"}},
    {"frmAddCharSet", {"txtCharsetName", "txtExtension", "cmdOk", "CmdCancel"}},
    {"frmAddIcon", {"txtIcon", "txtAssociate", "cmdOk", "CmdCancel"}},
    {"frmActions",
     {"optMime", "cmbMime", "optHandler", "cmbHandler", "txtScript", "cmdBrowse", "cmdOk", "CmdCancel"}},
    {"frmAddEncoding", {"txtEncodingName", "txtExtension", "cmdOk", "CmdCancel"}},
    {"frmAddHandler", {"txtHandlerName", "txtExtension", "cmdOk", "CmdCancel"}},
    {"frmFilters", {"cmbFilter", "txtExtension", "cmdOk", "CmdCancel"}},
    {"frmMIMETypes", {"txtExtension", "txtContentType", "cmdOk", "CmdCancel"}},
    {"frmScripts", {"cmbMethod", "txtScript", "cmdBrowseFile", "cmdOk", "CmdCancel"}},
    {"frmAddModule", {"txtModuleName", "txtFilePath", "cmdOk", "CmdCancel"}},
    {"frmPerformance",
     {"CmbPerformance", "cmbExtendedStatus", "txtCacheRoot", "txtCacheMaxExpire", "txtStartServers", "txtCacheSize",
      "txtMaxClients", "txtMaxRequestsPerChild", "txtMinSpareServers", "txtThreadsPerChild", "txtMaxSpareServers",
      "cmdOk", "cmdApply", "CmdCancel", "ChkClearAll"}},
    {"frmAddEnvVariables", {"txtEnvVariable", "txtEnvValue", "cmdOk", "CmdCancel"}},
};

// As a reader reads the forms: rows from the top, each left to right; a
// column of buttons beside a list or a block of boxes after it, on either
// side; a tab's controls between the tab row and the dialog's buttons.
const std::vector<WrittenTabOrder> kReadingTabOrders = {
    {"ppgConnections", {"txtServer", "cmbVersion", "CmbOS", "txtRemoteHost", "txtUsername", "txtPassword", "txtFolder"}},
    {"ppgUnSupportedDirectives", {"cmbModules", "lstDirectives", "cmdAdd", "cmdDelete", "txtValue", "lstvUnSupported"}},
    {"ppgCustomErrors", {"lstvError", "cmdAddError", "cmdEditError", "cmdRemoveError"}},
    {"ppgDocuments",
     {"lstvDirectoryIndex", "cmdAddDoc", "cmdRemoveDefaultDoc", "cmdDocUp", "cmdDocDown", "lstvIndx", "cmdAddIndex",
      "cmdRemoveIndex", "cmdIndexUp", "cmdIndexDown", "txtReadmeName", "cmdBrowseReadme", "txtHeaderName",
      "cmdBrowseHeader", "cmdIndexOptions"}},
    {"ppgHomeDirectory",
     {"optDirectory", "OptUrl", "txtDocumentRoot", "txtUserDir", "txtUser", "txtGroup", "optSupportRE",
      "optDoNotSupportRE", "cmbStatus", "txtRegularExpression", "txtUrlPath", "txtUrl"}},
    {"ppgHTTPHeaders",
     {"cmdEditResponseHeader", "cmdEditRequestHeader", "chkExpiresActive", "txtExpiresDefault",
      "cmdEditExpiresByType", "cmdEditMimeMap"}},
    // The arrows stand left of the list: read after it, as the buttons on its
    // right are.
    {"frmPortConfiguration", {"lstListen", "cmdUp", "cmdDown", "CmdAdd", "cmdDelete", "cmdEdit", "cmdOk", "CmdCancel"}},
    {"frmMIMEConfig",
     {"tab row", "lstMimeTypes", "cmdAddType", "cmdEditType", "cmdRemoveType", "txtTypesConfig", "cmdBrowseFile",
      "cmbModeMimeUsePathInfo", "lstMultiViewsMatch", "lstHandler", "cmdAddHandler", "cmdEditHandler",
      "cmdRemoveHandler", "optIpFilter", "optOpFilters", "lstInputFilter", "lstOutputFilter", "cmdAddFilter",
      "cmdEditFilter", "cmdRemoveFilter", "lstvEncoding", "cmdAddEncoding", "cmdEditEncoding", "cmdRemoveEncoding",
      "cmdOk", "CmdCancel", "cmdApply"}},
    {"frmModules",
     {"tab row", "lstLoadModule", "cmdLDAddModule", "cmdLDRemoveModule", "cmdLDEditModule", "cmdLDUp", "cmdLDDown",
      "lstAddModule", "cmdADAddModule", "cmdADRemove", "cmdADEditModule", "cmdADUp", "cmdAdDown", "cmdOk",
      "CmdCancel", "cmdApply"}},
    {"frmEnvironmentVariables",
     {"tab row", "lstvSetCGI", "cmdAddSetCGI", "cmdRemoveSetCGI", "cmdEditSetCGI", "lstvPassCGI", "cmdAddPassCGI",
      "cmdRemovePassCGI", "cmdEditPassCGI", "lstvUnSetCGI", "cmdAddUnSetCGI", "cmdRemoveUnSetCGI", "cmdEditUnSetCGI",
      "optBrowserMatch", "optBrowserMatchNoCase", "optSetEnvIf", "optSetEnvIfNoCase", "lstvBMatch",
      "lstvBMatchNoCase", "lstvSetEnvIf", "lstvSetEnvIfNoCase", "cmdAddGeneralCGI", "cmdRemoveGeneralCGI",
      "cmdEditGeneralCGI", "txtScriptLog", "cmdBrowseSLog", "txtScriptLogBuffer", "txtScriptLogLength", "cmdOk",
      "CmdCancel", "cmdApply"}},
    {"frmOtherSettings",
     {"tab row", "cmdLanguageSettings", "cmdIconSettings", "cmdAliasSettings", "txtImapBase", "txtImapDefault",
      "cmbImapMenu", "lstvActions", "cmdAddAction", "cmdEditAction", "cmdRemoveAction", "lstvScripts",
      "cmdAddScript", "cmdEditScript", "cmdRemoveScript", "txtSSIStartTag", "txtSSIEndTag", "txtSSIErrorMsg",
      "txtSSITimeFormat", "txtSSIUndefinedEcho", "cmbXBitHack", "txtDeflateBufferSize",
      "txtDeflateCompressionLevel", "txtDeflateMemLevel", "txtDeflateWindowSize", "chkDeflateFilterNoteType",
      "cmbDeflateFilterNoteType", "txtDeflateFilterNoteName", "chkAllowPersistentConnections",
      "txtKeepAliveTimeout", "optMaxRequestPerConnection", "txtMaxKeepAliveRequests",
      "optUnlimitedRequestPerConnection", "cmdOk", "CmdCancel", "cmdApply"}},
    {"frmLanguages",
     {"tab row", "lstvLanguages", "cmdAddLanguage", "cmdRemoveLanguage", "cmdEditLanguage", "lstvCharacterSet",
      "cmdAddCharset", "Command5", "cmdEditCharset", "lstvLanguagePriority", "cmdAddLanguagePriority",
      "cmdDeleteLanguagePriority", "cmdMoveUp", "cmdMoveDown", "cmbForceLanguagePriority", "cmbCacheNegotiatedDocs",
      "cmbDefaultLanguage", "cmbDefaultCharset", "cmdOk", "CmdCancel", "cmdApply"}},
    {"frmSelectLanguage", {"cmbLanguage", "cmdOk", "CmdCancel"}},
    {"frmIcons",
     {"tab row", "lstvIcon", "lstvIconByType", "lstvIconByEncoding", "lstvDescription", "cmdAddIcon",
      "cmdRemoveIcon", "cmdEdit", "txtDefaultIcon", "cmdBrowseFile", "cmdOk", "CmdCancel", "cmdApply"}},
    {"frmAliases",
     {"tab row", "lstvAlias", "lstvAliasMatch", "lstvScriptAlias", "lstvScriptAliasMatch", "CmdAdd", "cmdEdit",
      "CmdRemove", "cmdOk", "CmdCancel", "cmdApply"}},
    {"frmAddAlias", {"txtAliasName", "txtAliasPath", "cmdOk", "CmdCancel"}},
    {"frmAddErrorDoc", {"CmbErrorCode", "CmbType", "txtDocument", "cmdBrowseFile", "cmdOk", "CmdCancel"}},
    {"frmAddDefaultDoc", {"txtDefaultDoc", "cmdOk", "CmdCancel"}},
    {"frmIndexOptions",
     {"lstvIndexOptions", "cmdAddIndxOption", "cmdEditIndxOption", "cmdDeleteIndxOption", "cmbIndexOrderSort",
      "cmbIndexOrderPrimaryKey", "cmdOk", "CmdCancel"}},
    {"frmAddIndexOption", {"txtOption", "cmdOk", "CmdCancel"}},
    // The arrows stand left of the list, as in Port Configuration.
    {"frmHTTPHeaders",
     {"lstvResponse", "lstvRequest", "cmdUp", "cmdDown", "CmdAdd", "CmdRemove", "cmdEdit", "cmdOk", "CmdCancel"}},
    {"frmExpireByType", {"lstvExpiresByType", "CmdAdd", "CmdRemove", "cmdEdit", "cmdOk", "CmdCancel"}},
    {"FrmPermissionWizard", {"OptAllow", "OptDeny", "LstIp", "CmdAdd", "CmdRemove", "cmdOk", "CmdCancel"}},
    {"FrmAddIp", {"OptSingle", "TxtIp", "OptDomain", "TxtDomain", "cmdOk", "CmdCancel"}},
    {"frmServerAliases", {"lstvServerAlias", "CmdAdd", "CmdRemove", "cmdOk", "CmdCancel", "cmdApply"}},
    {"frmAddServerAlias", {"txtServerAlias", "cmdOk", "CmdCancel"}},
};

namespace {

// The form of the table `window` shows, as the widget that holds it: the
// window itself, or the page shown in it; null when it shows none.
const QWidget* FormShown(const QWidget& window, const char* form)
{
    // A window whose own name is the form's is the form; otherwise the form is a page inside it,
    // so a property sheet is matched by the page it shows.
    if (window.objectName() == form)
        return &window;
    // findChildren matches the exact object name, so ppgGlobalProperties does not find
    // ppgGlobalProperties_1. Children of another top-level window and hidden pages are skipped, so
    // only the page now shown counts.
    for (const QWidget* shown : window.findChildren<QWidget*>(form))
        if (shown->window() == &window && shown->isVisibleTo(&window))
            return shown;
    return nullptr;
}

// The written order of the form `window` shows; null when none is written.
const WrittenTabOrder* WrittenOrderShown(const QWidget& window)
{
    // The declared table is searched before the reading one, each in its own order; the first form
    // shown wins, so a window showing two written forms takes the earlier entry.
    for (const std::vector<WrittenTabOrder>* table : {&kDeclaredTabOrders, &kReadingTabOrders})
        for (const WrittenTabOrder& written : *table)
            if (FormShown(window, written.form))
                return &written;
    return nullptr;
}

// The dialogs whose tab row, reached by Tab, hands the focus on to the list
// of the tab shown when that list has rows.
const char* const kTabRowHandsOn[] = {"frmModules"};

// True only for an active dialog named in kTabRowHandsOn whose current page holds an enabled tree
// with at least one top-level row; an empty or disabled list leaves the focus on the tab row.
bool TabRowHandsOn(const QWidget& window)
{
    // Only an active window's controls are told they got the focus.
    if (std::find(std::begin(kTabRowHandsOn), std::end(kTabRowHandsOn), window.objectName()) ==
            std::end(kTabRowHandsOn) ||
        !window.isActiveWindow())
        return false;
    const auto* tabs = window.findChild<QTabWidget*>();
    const auto* list = tabs && tabs->currentWidget() ? tabs->currentWidget()->findChild<QTreeWidget*>() : nullptr;
    return list && list->isEnabled() && list->topLevelItemCount() > 0;
}

// The control that has the focus as each Tab (or Shift+Tab) is let go,
// while it lives: where that press took the focus.
class FocusAtEachTab : public QObject {
public:
    // Installed on the application, the filter sees events for every object, whichever control
    // holds the focus. The destructor removes it, so one instance must span exactly the presses it
    // watches.
    FocusAtEachTab() { qApp->installEventFilter(this); }
    ~FocusAtEachTab() override { qApp->removeEventFilter(this); }

    std::vector<std::string> seen;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key goes to the control with the focus first, then to those
        // around it that leave it: counted once.
        if (event->type() == QEvent::KeyRelease && watched == QApplication::focusWidget()) {
            // Release, not press, is counted: by the time Tab is let go, the press has moved the
            // focus, so the name recorded is where it landed. A Tab that took the focus from
            // txtAllow to CmdWizard pushes "CmdWizard".
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                seen.push_back(ControlName(QApplication::focusWidget()));
        }
        // Returning false lets every event go on to its target, so watching never changes what the
        // keys do.
        return false;
    }
};

// Describes a row for fault text: row 2 whose data reads "x" gives "2 (x)", and an invalid index
// gives "none".
std::string RowName(const QModelIndex& row)
{
    return row.isValid() ? std::to_string(row.row()) + " (" + row.data().toString().toStdString() + ")" : "none";
}

}  // namespace

// Builds the order a window's Tab round should follow, or a fault. The fault text gathers every
// problem, each ended by "; ", and the order is still filled when the fault is not empty.
ExpectedOrder ExpectedTabOrder(const QWidget& window)
{
    ExpectedOrder expected;
    const WrittenTabOrder* written = WrittenOrderShown(window);
    if (!written) {
        // With no written order, the order stays empty and only the fault is set.
        expected.fault = "no order is written for " + window.objectName().toStdString();
        return expected;
    }
    // A sheet's tab row comes before its page, its buttons after it.
    std::vector<std::string> names;
    // Sheets get "tab row" before, and OK, Cancel, Apply after, the page's controls; other dialogs
    // list their own tab row and buttons inline, as frmTransferLog does.
    const bool sheet = qobject_cast<const PropertySheetWindow*>(&window);
    if (sheet)
        names.push_back("tab row");
    names.insert(names.end(), written->controls.begin(), written->controls.end());
    if (sheet)
        names.insert(names.end(), {"OK", "Cancel", "Apply"});
    // A multiset, so two controls sharing one name both count and are caught below; ControlName
    // gives the same names the tables use.
    std::multiset<std::string> stops;
    for (const QWidget* control : window.findChildren<QWidget*>())
        if (IsTabStop(*control, window))
            stops.insert(ControlName(control));
    // Iteration visits each copy, so a name held by two controls adds its note once per copy.
    for (const std::string& stop : stops) {
        if (stops.count(stop) > 1)
            expected.fault += "two controls named " + stop + "; ";
        else if (std::find(names.begin(), names.end(), stop) == names.end())
            expected.fault += stop + " is not in the order written for " + written->form + "; ";
    }
    // Names keep the written order, not the window's child order. Written names that are not tab
    // stops now, such as hidden or disabled controls, are dropped, so one table serves every state
    // of the form: a sheet without an Apply stop ends with "OK", "Cancel".
    for (const std::string& name : names)
        if (stops.count(name))
            expected.order.push_back(name);
    return expected;
}

// The names the focus should show after each press of a round from `from`, built by ExpectedRound;
// any fault in the order gives an empty round.
std::vector<std::string> ExpectedTabRound(const QWidget& window, const QWidget& from, bool backwards)
{
    ExpectedOrder expected = ExpectedTabOrder(window);
    if (!expected.fault.empty())
        return {};
    // Going forwards, the tab row of such a dialog hands the focus straight to its list, so Tab is
    // let go with the focus already on the list and "tab row" is never seen; going backwards it
    // still is.
    if (!backwards && TabRowHandsOn(window))
        std::erase(expected.order, "tab row");
    return ExpectedRound(expected.order, ControlName(&from), backwards);
}

std::string RealTabRoundFault(QWidget& window, bool backwards)
{
    QWidget* from = QApplication::focusWidget();
    // A focus outside the window, or none, is reported before any key is pressed, since the keys
    // would not move focus within it.
    if (!from || from->window() != &window)
        return "the focus is not in the window but on " + ControlName(from);
    // Reporting the order's fault here means an empty round below is read only as the focus
    // standing where Tab does not stop.
    if (const std::string fault = ExpectedTabOrder(window).fault; !fault.empty())
        return fault;
    const std::vector<std::string> expected = ExpectedTabRound(window, *from, backwards);
    if (expected.empty())
        return "the focus is on " + ControlName(from) + ", where Tab does not stop";
    QString keys;
    // One key per expected stop, so a full round of n stops presses n keys.
    for (std::size_t i = 0; i < expected.size(); ++i)
        keys += backwards ? "shift+Tab " : "Tab ";
    // Made before the keys are pressed and kept until the comparison, so `seen` holds one name per
    // key, in press order.
    FocusAtEachTab focus;
    if (!PressKeys(keys, &window))
        return "the keys did not reach the window";
    // The fault names the start, the sequence seen and the one expected, printed by gtest's
    // PrintToString; an empty string means the round matched.
    if (focus.seen != expected)
        return std::string(backwards ? "Shift+Tab" : "Tab") + " from " + ControlName(from) + " went " +
               ::testing::PrintToString(focus.seen) + ", not " + ::testing::PrintToString(expected);
    return "";
}

// Stops of `part` in the window's written order, not in child order. Several children of `part`
// sharing one written name are all pushed, in child order. A window with a fault still yields the
// stops its partial order keeps.
std::vector<QWidget*> WrittenStopsIn(const QWidget& part, const QWidget& window)
{
    std::vector<QWidget*> stops;
    for (const std::string& name : ExpectedTabOrder(window).order)
        for (QWidget* control : part.findChildren<QWidget*>())
            if (ControlName(control) == name && IsTabStop(*control, window))
                stops.push_back(control);
    return stops;
}

QWidget* LastTabStopIn(const QWidget& part, const QWidget& window)
{
    const std::vector<QWidget*> stops = WrittenStopsIn(part, window);
    // Null when `part` holds no written stop.
    return stops.empty() ? nullptr : stops.back();
}

// After a tab is chosen, the focus passes only on the tab bar itself or on the first written stop
// of the page now shown; anything else, null included, is the fault.
std::string TabChosenFocusFault(const QTabWidget& tabs)
{
    const QWidget& window = *tabs.window();
    const QWidget* focus = window.focusWidget();
    if (focus == tabs.tabBar())
        return "";
    // A tab widget with no current page has no stops, so only the tab bar passes.
    const std::vector<QWidget*> stops =
        tabs.currentWidget() ? WrittenStopsIn(*tabs.currentWidget(), window) : std::vector<QWidget*>{};
    if (focus && !stops.empty() && focus == stops.front())
        return "";
    return "the focus is on " + ControlName(focus) + ", not on the tab row or the page's first control";
}

LastRowsChosen::LastRowsChosen(const QWidget& window) : m_window(&window)
{
    // Only lists of this window that are shown, enabled, single-selection, with a model and a
    // selection model, nothing chosen yet and at least one row are touched. Lists with a choice of
    // their own are left as they are.
    for (QAbstractItemView* list : window.findChildren<QAbstractItemView*>()) {
        QItemSelectionModel* selection = list->selectionModel();
        if (list->window() != &window || !list->isVisibleTo(&window) || !list->isEnabled() || !list->model() ||
            !selection || selection->hasSelection() || list->selectionMode() != QAbstractItemView::SingleSelection)
            continue;
        const int rows = list->model()->rowCount(list->rootIndex());
        if (rows == 0)
            continue;
        // Column 0 of the last row under the root: five rows give row 4.
        const QModelIndex last = list->model()->index(rows - 1, 0, list->rootIndex());
        // The current index from before is kept so the destructor can put it back.
        m_chosen.push_back({list, last, list->currentIndex()});
        // ClearAndSelect with Rows chooses the whole row and makes it current, so a round that
        // moves the choice shows in selectedRows.
        selection->setCurrentIndex(last, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Lets queued events from the change run before a round starts.
    QApplication::processEvents();
}

LastRowsChosen::~LastRowsChosen()
{
    for (const Chosen& chosen : m_chosen)
        if (chosen.list && chosen.list->selectionModel()) {
            chosen.list->selectionModel()->clearSelection();
            // NoUpdate restores the current index without choosing its row, leaving nothing
            // chosen, as before construction.
            chosen.list->selectionModel()->setCurrentIndex(chosen.currentBefore, QItemSelectionModel::NoUpdate);
        }
    QApplication::processEvents();
}

// Empty when each remembered list still has exactly its expected row chosen; otherwise one note
// per list.
std::string LastRowsChosen::ChangedFault() const
{
    // A round of Tab passed the tab row, which handed its list over from the
    // top (the window, told it is active once it was made so, hands on only
    // then).
    const auto* tabs = m_window && TabRowHandsOn(*m_window) ? m_window->findChild<QTabWidget*>() : nullptr;
    // TabRowHandsOn is true only with a current page, so currentWidget is not null here.
    const QTreeWidget* handedOver = tabs ? tabs->currentWidget()->findChild<QTreeWidget*>() : nullptr;
    std::string fault;
    for (const Chosen& chosen : m_chosen) {
        if (!chosen.list || !chosen.list->selectionModel())
            continue;
        // The handed-over list is expected on row 0; every other list is expected on the last row
        // the constructor chose.
        const QModelIndex expected = chosen.list == handedOver
                                         ? chosen.list->model()->index(0, 0, chosen.list->rootIndex())
                                         : QModelIndex(chosen.row);
        const QModelIndexList rows = chosen.list->selectionModel()->selectedRows();
        // Zero rows or several chosen rows give a fault, as a different row does.
        if (rows.size() != 1 || rows.front() != expected)
            fault += ControlName(chosen.list) + " has row " +
                     (rows.isEmpty() ? std::string("none") : RowName(rows.front())) + " chosen, not " +
                     RowName(expected) + "; ";
    }
    return fault;
}

// Enables each disabled Apply button of the window, found by the object name cmdApply or by its
// text with mnemonic ampersands removed, so "&Apply" matches. Qt gives no focus to a disabled
// widget, so enabling lets Apply take its written place in the round.
ApplyEnabled::ApplyEnabled(const QWidget& window)
{
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->window() == &window && !button->isEnabled() &&
            (button->objectName() == "cmdApply" || button->text().remove('&') == "Apply")) {
            button->setEnabled(true);
            // Only buttons changed here are remembered, so the destructor disables none that were
            // enabled already.
            m_enabled.emplace_back(button);
        }
}

ApplyEnabled::~ApplyEnabled()
{
    // A QPointer turns null when its button is deleted, so deleted buttons are skipped.
    for (const QPointer<QWidget>& button : m_enabled)
        if (button)
            button->setEnabled(false);
}

}  // namespace corvale::test
