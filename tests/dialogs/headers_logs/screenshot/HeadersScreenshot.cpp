// Draws the HTTP Headers page's dialogs and the alias and log dialogs, filled with sample rows, into
// PNGs named after their object names in the given folder, as on the screen, with their title bars
// (the page itself is pictured in its node's sheet by page_screenshot). Run with CORVALE_HOME
// naming a program folder with the delivered catalogue and a server "Shot" (scripts/screenshots.sh).
// Ends with 1 when a picture could not be taken; each one missed is named on stderr.

#include "console/PropertyPage.h"
#include "dialogs/headers_logs/CustomLogDialog.h"
#include "dialogs/headers_logs/ExpiryDialogs.h"
#include "dialogs/headers_logs/HeaderDialogs.h"
#include "dialogs/headers_logs/LogDialogs.h"
#include "dialogs/headers_logs/ServerAliasesDialog.h"
#include "frame/ListRows.h"
#include "model/HeaderLimits.h"
#include "support/FormControls.h"
#include "support/Pump.h"
#include "support/WindowPicture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>


namespace {

bool allTaken = true;

// After its last picture the dialog is hidden; until then it stays shown, as
// a window shown again is not activated again.
void Save(QWidget& widget, const QString& folder, const QString& suffix = {}, bool last = true)
{
    const QString path = folder + "/" + widget.objectName() + suffix + ".png";
    if (!corvale::test::SaveWindowPicture(widget, path))
        allTaken = false;
    if (last)
        widget.hide();
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace corvale;
    using corvale::test::ControlOf;
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // The dialogs stand on the server "Shot", whose version gates their controls.
    SelectionState state;
    state.currentServerName = "Shot";
    state.serverIsLocal = true;
    const DialogHost host{&state, nullptr};

    HeaderListEditor headers(host);
    auto* rules = ControlOf<QTreeWidget>(headers, "lstvResponse");
    AddListRow(rules, ListViewRow{"Cache-Control", {"append", "\"no-cache\" env=nocache"}});
    AddListRow(rules, ListViewRow{"X-Powered-By", {"unset", ""}});
    headers.setWindowTitle("Response Headers");
    Save(headers, folder);

    HeaderEntryDialog entry(host, HeaderActions("Header", ApacheLine::Apache20));
    entry.setWindowTitle("Add Response Header");
    ControlOf<QLineEdit>(entry, "txtHeaderName")->setText("X-Frame-Options");
    ControlOf<QComboBox>(entry, "cmbAction")->setEditText("set");
    ControlOf<QLineEdit>(entry, "txtValue")->setText("SAMEORIGIN");
    Save(entry, folder);

    ExpireByTypeEditor expiry(host);
    auto* times = ControlOf<QTreeWidget>(expiry, "lstvExpiresByType");
    AddListRow(times, ListViewRow{"text/html", {"A3600"}});
    AddListRow(times, ListViewRow{"image/gif", {"\"modification plus 2 days\""}});
    Save(expiry, folder);

    ExpirationTimeEntry time(host, nullptr, ServerLevelNo);
    ControlOf<QComboBox>(time, "cmbMimeType")->addItem("application/x-javascript");
    ControlOf<QLineEdit>(time, "txtTime")->setText("access plus 1 week");
    Save(time, folder);

    ServerAliasesDialog aliases(host);
    AddListRow(ControlOf<QTreeWidget>(aliases, "lstvServerAlias"), ListViewRow{"www.example.com", {}});
    AddListRow(ControlOf<QTreeWidget>(aliases, "lstvServerAlias"), ListViewRow{"example.com", {}});
    Save(aliases, folder);

    AddServerAliasDialog alias(host);
    ControlOf<QLineEdit>(alias, "txtServerAlias")->setText("shop.example.com");
    Save(alias, folder);

    TransferLogDialog transfer(host);
    ControlOf<QLineEdit>(transfer, "txtTransferLogToFile")
        ->setText("\"|/usr/bin/rotatelogs /var/log/apache2/access.log 86400\"");
    Save(transfer, folder);

    CookieLogDialog cookie(host);
    ControlOf<QLineEdit>(cookie, "txtCookieFile")->setText("logs/cookies");
    Save(cookie, folder);

    ErrorLogDialog error(host);
    ControlOf<QRadioButton>(error, "optSystemLog")->setChecked(true);
    ControlOf<QLabel>(error, "lblErrorLogToFile")->setText("System Log");
    ControlOf<QLineEdit>(error, "txtErrorLogToFile")->setText("syslog:local7");
    ControlOf<QComboBox>(error, "cmbLogLevel")->setCurrentText("warn");
    Save(error, folder);

    CustomLogDialog custom(host);
    AddListRow(ControlOf<QTreeWidget>(custom, "lstvCustomLogs"), ListViewRow{"logs/access_log", {"combined"}});
    AddListRow(ControlOf<QTreeWidget>(custom, "lstvCustomLogs"),
               ListViewRow{"\"|/usr/bin/rotatelogs /var/log/apache2/access.%Y%m%d 86400\"", {"common env=!dontlog"}});
    // The formats are listed before the dialog shows, as the rows a file
    // holds are.
    auto* formats = ControlOf<QTreeWidget>(custom, "lstvLogFormats");
    AddListRow(formats,
               ListViewRow{R"("%h %l %u %t \"%r\" %>s %b \"%{Referer}i\" \"%{User-Agent}i\"")", {"combined"}});
    AddListRow(formats, ListViewRow{R"("%h %l %u %t \"%r\" %>s %b")", {"common"}});
    custom.Specifiers().Fill();
    ControlOf<QRadioButton>(custom, "optFormatName")->setChecked(true);
    ControlOf<QLineEdit>(custom, "txtLogFilePath")->setText("logs/referer_log");
    ControlOf<QComboBox>(custom, "cmbLogFormat")->setEditText("referer");
    Save(custom, folder, {}, false);
    // The Log Format tab with the row "common" chosen by a click on it, as a
    // user chooses one: its fields and ticks show that row, and nothing is
    // edited.
    ControlOf<QTabWidget>(custom, "SSTab1")->setCurrentIndex(1);
    corvale::test::Pump();
    QTest::mouseClick(formats->viewport(), Qt::LeftButton, {},
                      formats->visualItemRect(formats->topLevelItem(1)).center());
    Save(custom, folder, "-formats");
    return allTaken ? 0 : 1;
}
