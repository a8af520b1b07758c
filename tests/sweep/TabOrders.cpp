#include "TabOrders.h"

#include "support/TabRound.h"

#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>

namespace corvale::test {

// As the forms' designs give them. A dialog's tab row stands first where the
// design leaves it out; a page's controls come before the sheet's buttons
// and its tab row.
const std::vector<FormTabOrder> kFormTabOrders = {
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
    {"ppgISAPIExtensions",
     {"lstvISAPIFiles", "CmdAdd", "CmdRemove", "cmdUp", "cmdDown", "cmbISAPIFakeAsync", "cmbISAPILogNotSupported",
      "txtISAPIReadAheadBuffer", "cmbISAPIAppendLogToQuery", "cmbISAPIAppendLogToErrors"}},
    {"frmDirOptions",
     {"optAll", "optSpecifiedOptions", "lstvDirOptions", "CmdAdd", "cmdEdit", "CmdRemove", "cmdOk", "CmdCancel"}},
    {"frmAddDirOption", {"cmbOptions", "cmbMerge", "cmdOk", "CmdCancel"}},
    {"frmISAPIExt", {"txtCacheFile", "cmdOk", "CmdCancel"}},
    {"frmAddHTTPHeader", {"txtHeaderName", "cmbAction", "txtValue", "cmdOk", "CmdCancel"}},
    {"frmExpirationTime", {"cmbMimeType", "txtTime", "cmdOk", "CmdCancel"}},
    {"frmTransferLog", {"txtTransferLogToFile", "cmdOk", "CmdCancel", "cmdApply"}},
    {"frmCookieLog", {"cmdOk", "txtCookieFile", "cmdApply", "CmdCancel"}},
    {"frmErrorLog",
     {"optFileLog", "optSystemLog", "txtErrorLogToFile", "cmbLogLevel", "cmdOk", "cmdApply", "CmdCancel"}},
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

namespace {

// The form of the table `window` shows, as the widget that holds it: the
// window itself, or the page shown in it; null when it shows none.
const QWidget* FormShown(const QWidget& window, const FormTabOrder& order)
{
    if (window.objectName() == order.form)
        return &window;
    for (const QWidget* form : window.findChildren<QWidget*>(order.form))
        if (form->isVisibleTo(&window))
            return form;
    return nullptr;
}

// The dialogs whose tab row, reached by Tab, hands the focus on to the list
// of the tab shown when that list has rows: a round of Tab meets the list
// there, not the row; Shift+Tab stops on the row.
const char* const kTabRowHandsOn[] = {"frmModules"};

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

}  // namespace

std::vector<std::string> ExpectedTabRound(const QWidget& window, const QWidget& from, bool backwards)
{
    std::vector<std::string> order = ControlNames(ExpectedTabOrder(window));
    if (!backwards && TabRowHandsOn(window))
        order.erase(std::remove(order.begin(), order.end(), "tab row"), order.end());
    return ExpectedRound(order, ControlName(&from), backwards);
}

std::vector<std::string> OrderedFormsShown(const QWidget& window)
{
    std::vector<std::string> shown;
    for (const FormTabOrder& order : kFormTabOrders)
        if (FormShown(window, order))
            shown.push_back(order.form);
    return shown;
}

std::vector<QWidget*> ExpectedTabOrder(const QWidget& window)
{
    const std::vector<QWidget*> reading = ReadingOrder(window);
    const std::vector<std::string> names = ControlNames(reading);
    std::vector<QWidget*> expected = reading;
    for (const FormTabOrder& order : kFormTabOrders) {
        const QWidget* form = FormShown(window, order);
        if (!form)
            continue;
        // The places the form's listed controls take in reading order, given
        // to them in the form's order.
        std::vector<std::size_t> places;
        std::vector<QWidget*> listed;
        for (std::size_t i = 0; i < reading.size(); ++i)
            if ((form == &window || form->isAncestorOf(reading[i])) &&
                std::find(order.controls.begin(), order.controls.end(), names[i]) != order.controls.end())
                places.push_back(i);
        for (const char* control : order.controls)
            for (std::size_t place : places)
                if (names[place] == control)
                    listed.push_back(reading[place]);
        for (std::size_t i = 0; i < places.size(); ++i)
            expected[places[i]] = listed[i];
    }
    return expected;
}

}  // namespace corvale::test
