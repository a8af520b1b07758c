/*
 * Walks a form the way a user explores it, clicking buttons and descending into the modal dialogs
 * they open, and offers helpers to find and type into the boxes tests check. Walk visits a form,
 * then ClickButtons clicks the buttons on the tab shown and, through ForEachOtherTab, on each
 * other tab. One clicked set is shared across those tabs. Click hands each dialog ClickForDialog
 * meets back to Walk one level less deep, then cancels it. A dialog that refuses Cancel is forced
 * shut and added to the faults vector.
 */
#include "FormWalk.h"

#include "frame/ControlTags.h"
#include "frame/NumberCheck.h"
#include "platform/TextUtil.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace corvale::test {

namespace {

// Buttons that close their dialog or sheet open nothing further.
bool ClosesItsWindow(const QAbstractButton& button)
{
    // Names are compared lowercased, so "cmdOK" and "Cancel" match, while "btnOk" does not.
    const QString name = button.objectName().toLower();
    for (const char* word : {"ok", "cancel", "apply", "close"})
        if (name == QString("cmd") + word || name == word)
            return true;
    return false;
}

// The control Tab comes from to `button`, when it is a selection-only combo
// box: its items may name what the button opens (a log kind and its
// Properties button).
QComboBox* ChoiceBefore(QAbstractButton& button, QWidget& form)
{
    // The first widget met going backwards that Tab would stop on is the button's predecessor.
    // Leaving the form, or coming round to the button again, gives null.
    for (QWidget* before = button.previousInFocusChain(); before != &button; before = before->previousInFocusChain()) {
        if (!form.isAncestorOf(before))
            return nullptr;
        // Tab never lands on widgets without Tab focus, hidden or disabled ones, or ones that pass
        // focus to a proxy.
        if ((before->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !before->isVisibleTo(&form) ||
            !before->isEnabled() || before->focusProxy())
            continue;
        auto* combo = qobject_cast<QComboBox*>(before);
        // Only the first stoppable widget counts; anything but a selection-only combo there gives
        // null.
        return combo && !combo->isEditable() ? combo : nullptr;
    }
    return nullptr;
}

}  // namespace

void ForEachOtherTab(QWidget& form, const std::function<void(const QString& tab)>& onTab)
{
    // Nested tab widgets are listed too; one on a page not shown at that moment fails this check.
    for (QTabWidget* tabs : form.findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(&form))
            continue;
        const int shown = tabs->currentIndex();
        for (int index = 0; index < tabs->count(); ++index) {
            if (index == shown || !tabs->isTabEnabled(index))
                continue;
            tabs->setCurrentIndex(index);
            // Lets the new page show and lay out before onTab looks at it.
            QCoreApplication::processEvents();
            onTab(tabs->tabText(index));
        }
        // Restores the page shown first, so later tab widgets and the caller find the form as it
        // was.
        tabs->setCurrentIndex(shown);
        QCoreApplication::processEvents();
    }
}

void FormWalk::Walk(QWidget& form, const std::string& where, int depth)
{
    m_visit(form, where);
    // At depth zero or below the form is only visited; Click passes depth - 1 to each dialog.
    if (depth <= 0)
        return;
    // Buttons outside the tab widget are visible on every tab; sharing this set keeps them from
    // being clicked again for each tab.
    std::set<QAbstractButton*> clicked;
    ClickButtons(form, where, depth, clicked);
    ForEachOtherTab(form, [&](const QString& tab) {
        ClickButtons(form, where + " [" + tab.toStdString() + "]", depth, clicked);
    });
}

void FormWalk::ClickButtons(QWidget& form, const std::string& where, int depth, std::set<QAbstractButton*>& clicked)
{
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        // Radio and check buttons only toggle state, and a closing button would dismiss the form
        // being walked.
        if (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button) || ClosesItsWindow(*button))
            continue;
        // Buttons on hidden tabs fail isVisibleTo, and unnamed ones could not be named in the
        // path. insert gives false for a button already clicked.
        if (!button->isVisibleTo(&form) || !button->isEnabled() || button->objectName().isEmpty() ||
            !clicked.insert(button).second)
            continue;
        // For example "page > cmdProps".
        const std::string path = where + " > " + button->objectName().toStdString();
        Click(*button, path, depth);
        // It may open what the combo box before it names (the Server Settings
        // page's log button): each other item is tried too.
        QComboBox* choice = ChoiceBefore(*button, form);
        if (!choice)
            continue;
        // The button was clicked with this item already. Each other item gets its own click,
        // labelled like "page > cmdProps (item text)", and this item is restored afterwards.
        const int chosen = choice->currentIndex();
        for (int item = 0; item < choice->count(); ++item) {
            if (item == chosen)
                continue;
            choice->setCurrentIndex(item);
            // Changing the item may hide or disable the button, so it is checked again each time.
            if (button->isVisibleTo(&form) && button->isEnabled())
                Click(*button, path + " (" + choice->itemText(item).toStdString() + ")", depth);
        }
        choice->setCurrentIndex(chosen);
    }
}

// From Apache's directive reference; the shared builds answer "takes one
// argument" for those their modules hold. UserDir, AuthUserFile and the like
// take more. (CharsetDefault and the Deflate directives are 2.0's only.)
const std::set<std::string> kOneArgument = {
    "AuthAuthoritative", "AuthName", "AuthType", "CacheMaxExpire", "CacheRoot", "CacheSize", "CharsetDefault",
    "CookieLog", "CoreDumpDirectory", "DefaultIcon", "DefaultLanguage", "DefaultType", "DeflateBufferSize",
    "DeflateCompressionLevel", "DeflateMemLevel", "DeflateWindowSize", "DocumentRoot", "ErrorLog", "ExpiresDefault",
    "ForceType", "Group", "HeaderName", "ImapBase", "ImapDefault", "ImapMenu", "ISAPIAppendLogToErrors",
    "ISAPIAppendLogToQuery", "ISAPIFakeAsync", "ISAPILogNotSupported", "ISAPIReadAheadBuffer", "KeepAliveTimeout",
    "LockFile", "MaxClients", "MaxKeepAliveRequests", "MaxRequestsPerChild", "MaxSpareServers", "MinSpareServers",
    "Order", "PidFile", "ReadmeName", "Satisfy", "ScoreBoardFile", "ScriptLog", "ScriptLogBuffer", "ScriptLogLength",
    "ServerAdmin", "ServerName", "ServerRoot", "ServerSignature", "ServerTokens", "SetHandler", "SSIEndTag",
    "SSIErrorMsg", "SSIStartTag", "SSITimeFormat", "SSIUndefinedEcho", "StartServers", "ThreadsPerChild", "Timeout",
    "TransferLog", "TypesConfig", "User", "XBitHack",
};

// Holds object names, not directive names. A std::set keeps them sorted, as set_difference needs.
const std::set<std::string> kOneArgumentBoxes = {
    "txtDocumentRoot", "txtUser", "txtGroup", "txtServerName", "txtServerAdmin", "txtReadmeName", "txtHeaderName",
    "txtScoreBoardFile", "txtPidFile", "txtLockFile", "txtTransferLogToFile", "txtCookieFile", "txtErrorLogToFile",
    "txtCacheRoot", "txtScriptLog", "txtImapBase", "txtImapDefault", "cmbImapMenu", "txtSSIStartTag", "txtSSIEndTag",
    "txtSSIErrorMsg", "txtSSITimeFormat", "txtSSIUndefinedEcho", "cmbXBitHack", "cmbOrder", "cmbSatisfy",
    "cmbAuthenticationAuthoritative", "cmbSetHandler", "cmbISAPIFakeAsync", "cmbISAPILogNotSupported",
    "cmbISAPIAppendLogToQuery", "cmbISAPIAppendLogToErrors", "cmbDefaultLanguage", "cmbDefaultCharset",
    "txtServerRoot", "txtExpiresDefault", "txtCoreDumpDir", "txtTypesConfig", "txtDefaultIcon",
};

void ExpectNoFaults(const std::vector<std::string>& faults, const std::vector<std::string>& walkFaults)
{
    std::string said;
    for (const std::string& fault : faults)
        said += "\n" + fault;
    // EXPECT_TRUE does not end the test, so both lists are reported even when the first fails.
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << said;
    EXPECT_TRUE(walkFaults.empty()) << ::testing::PrintToString(walkFaults);
}

std::vector<std::string> OneArgumentBoxesMissed(const std::set<std::string>& met)
{
    std::vector<std::string> missed;
    // Both sets share one ordering. With `met` holding only "txtUser", every other name is
    // returned, in sorted order.
    std::set_difference(kOneArgumentBoxes.begin(), kOneArgumentBoxes.end(), met.begin(), met.end(),
                        std::back_inserter(missed));
    return missed;
}

QWidget* TypingBox(QWidget* control, const QWidget& form)
{
    // The box must be on screen now, not merely visible to the form, and in the form's top-level
    // window.
    if (!control->isVisible() || !control->isEnabled() || control->window() != form.window())
        return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->isEditable() ? combo : nullptr;
    auto* box = qobject_cast<QLineEdit*>(control);
    // A line edit inside a combo or spin box is that control's editor, not a box of its own. An
    // editable combo is returned as itself above.
    if (!box || box->isReadOnly() || qobject_cast<QComboBox*>(box->parentWidget()) ||
        qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
        return nullptr;
    return box;
}

QWidget* OneArgumentBox(QWidget* control, const QWidget& form)
{
    QWidget* box = TypingBox(control, form);
    // The box's tag, trimmed, must be a name in kOneArgument.
    if (!box || !kOneArgument.count(Trim(ControlTag(box).toStdString())))
        return nullptr;
    const auto* line = qobject_cast<QLineEdit*>(box);
    // Number boxes are left out even when their directive takes one argument.
    return line && IsNumberBox(*line) ? nullptr : box;
}

void TypeInto(QWidget& box, const std::string& text)
{
    // Precondition: box is a QComboBox or a QLineEdit, as TypingBox returns.
    if (auto* combo = qobject_cast<QComboBox*>(&box))
        combo->setEditText(QString::fromStdString(text));
    else
        static_cast<QLineEdit&>(box).setText(QString::fromStdString(text));
    Pump();
}

void TypeAsTheUser(QWidget& box, const std::string& text)
{
    auto* line = qobject_cast<QLineEdit*>(&box);
    // Combo boxes fall back to plain TypeInto.
    if (!line) {
        TypeInto(box, text);
        return;
    }
    // With everything selected, del or insert replaces the whole text through QLineEdit's editing
    // path, unlike setText. Empty text is typed as a delete.
    line->selectAll();
    if (text.empty())
        line->del();
    else
        line->insert(QString::fromStdString(text));
    Pump();
}

bool IsNumberBox(const QLineEdit& box)
{
    const QObjectList children = box.children();
    // A NumberCheck child marks the box. dynamic_cast is used because children are plain QObjects.
    return std::any_of(children.begin(), children.end(),
                       [](const QObject* child) { return dynamic_cast<const NumberCheck*>(child) != nullptr; });
}

bool TakesDigitKeysOnly(const QLineEdit& box)
{
    const QObjectList children = box.children();
    return std::any_of(children.begin(), children.end(), [](const QObject* child) {
        const auto* check = dynamic_cast<const NumberCheck*>(child);
        return check && check->TakesDigitKeysOnly();
    });
}

bool ClickForDialog(QAbstractButton& button, const std::function<void(QDialog& dialog)>& shown, bool& stayedOpen)
{
    // If the modal widget that was up before the click is destroyed, the QPointer reads null
    // instead of dangling.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    bool opened = false;
    stayedOpen = false;
    // A click that opens a dialog with exec returns only once the dialog closes. The dialog is
    // therefore found by this timer firing inside its nested event loop.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The modal widget from before the click is skipped, and so is any modal widget that is
        // not a QDialog.
        if (!dialog || dialog == before)
            return;
        // Stopped first so the timer does not fire again while `shown` is walking the dialog.
        poll.stop();
        opened = true;
        shown(*dialog);
        // A dialog `shown` closed itself (its OK) keeps the result it gave.
        if (dialog->isVisible())
            dialog->reject();
        // Still visible after reject means Cancel was refused. Calling QDialog::done directly,
        // past any override, closes it anyway.
        if (dialog->isVisible()) {
            stayedOpen = true;
            dialog->QDialog::done(QDialog::Rejected);
        }
    });
    poll.start();
    button.click();
    Pump();
    return opened;
}

bool FormWalk::Click(QAbstractButton& button, const std::string& where, int depth)
{
    std::string name;
    bool stayedOpen = false;
    const bool opened = ClickForDialog(
        button,
        [&](QDialog& dialog) {
            name = dialog.objectName().toStdString();
            // File dialogs and message boxes are cancelled without a walk or a visit. Their name
            // is still kept for the fault text.
            if (!qobject_cast<QFileDialog*>(&dialog) && !qobject_cast<QMessageBox*>(&dialog))
                Walk(dialog, where + " > " + name, depth - 1);
        },
        stayedOpen);
    // For example "page > cmdProps: dlgProps stayed open on Cancel".
    if (stayedOpen)
        m_faults.push_back(where + ": " + name + " stayed open on Cancel");
    return opened;
}

}  // namespace corvale::test
