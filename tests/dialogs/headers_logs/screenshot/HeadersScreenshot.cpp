// Draws the HTTP Headers page, its dialogs and the alias and log dialogs, filled with sample rows, into
// PNGs named after their object names in the given folder: the dialogs as on the screen, with their
// title bars, the page (which stands in a sheet) without a frame of its own.

#include "dialogs/headers_logs/CustomLogDialog.h"
#include "dialogs/headers_logs/ExpiryDialogs.h"
#include "dialogs/headers_logs/HeaderDialogs.h"
#include "pages/server/HttpHeadersPage.h"
#include "dialogs/headers_logs/LogDialogs.h"
#include "dialogs/headers_logs/ServerAliasesDialog.h"
#include "frame/ListRows.h"
#include "support/FormControls.h"
#include "support/WindowPicture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <iostream>

namespace {

void Save(QWidget& widget, const QString& folder, const QString& suffix = {})
{
    const QString path = folder + "/" + widget.objectName() + suffix + ".png";
    if (!corvale::test::SaveWindowPicture(widget, path))
        std::cerr << "could not write " << path.toStdString() << "\n";
    widget.hide();
}

void SavePage(QWidget& page, const QString& folder)
{
    page.show();
    QApplication::processEvents();
    const QString path = folder + "/" + page.objectName() + ".png";
    if (!page.grab().save(path))
        std::cerr << "could not write " << path.toStdString() << "\n";
    page.hide();
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace corvale;
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    HttpHeadersPage page;
    page.resize(430, 360);
    test::ControlOf<QCheckBox>(page, "chkExpiresActive")->setChecked(true);
    test::ControlOf<QLineEdit>(page, "txtExpiresDefault")->setText("\"access plus 1 month\"");
    SavePage(page, folder);

    HeaderListEditor headers(DialogHost{});
    AddListRow(headers.lstvResponse, ListViewRow{"Cache-Control", {"append", "\"no-cache\" env=nocache"}});
    AddListRow(headers.lstvResponse, ListViewRow{"X-Powered-By", {"unset", ""}});
    headers.setWindowTitle("Response Headers");
    Save(headers, folder);

    HeaderEntryDialog entry(DialogHost{});
    entry.setWindowTitle("Add Response Header");
    entry.txtHeaderName->setText("X-Frame-Options");
    entry.cmbAction->setEditText("set");
    entry.txtValue->setText("SAMEORIGIN");
    Save(entry, folder);

    ExpireByTypeEditor expiry(DialogHost{});
    AddListRow(expiry.lstvExpiresByType, ListViewRow{"text/html", {"A3600"}});
    AddListRow(expiry.lstvExpiresByType, ListViewRow{"image/gif", {"\"modification plus 2 days\""}});
    Save(expiry, folder);

    ExpirationTimeEntry time(DialogHost{}, nullptr, ServerLevelNo);
    time.cmbMimeType->addItem("application/x-javascript");
    time.txtTime->setText("access plus 1 week");
    Save(time, folder);

    ServerAliasesDialog aliases(DialogHost{});
    AddListRow(aliases.lstvServerAlias, ListViewRow{"www.example.com", {}});
    AddListRow(aliases.lstvServerAlias, ListViewRow{"example.com", {}});
    Save(aliases, folder);

    AddServerAliasDialog alias(DialogHost{});
    alias.txtServerAlias->setText("shop.example.com");
    Save(alias, folder);

    TransferLogDialog transfer(DialogHost{});
    transfer.file->setText("\"|/usr/bin/rotatelogs /var/log/apache2/access.log 86400\"");
    Save(transfer, folder);

    CookieLogDialog cookie(DialogHost{});
    cookie.file->setText("logs/cookies");
    Save(cookie, folder);

    ErrorLogDialog error(DialogHost{});
    error.optSystemLog->setChecked(true);
    error.lblErrorLogToFile->setText("System Log");
    error.txtErrorLogToFile->setText("syslog:local7");
    error.cmbLogLevel->setCurrentText("warn");
    Save(error, folder);

    CustomLogDialog custom(DialogHost{});
    AddListRow(custom.lstvCustomLogs, ListViewRow{"logs/access_log", {"combined"}});
    AddListRow(custom.lstvCustomLogs,
               ListViewRow{"\"|/usr/bin/rotatelogs /var/log/apache2/access.%Y%m%d 86400\"", {"common env=!dontlog"}});
    custom.optFormatName->setChecked(true);
    custom.txtLogFilePath->setText("logs/referer_log");
    custom.cmbLogFormat->setEditText("referer");
    Save(custom, folder);
    AddListRow(custom.lstvLogFormats,
               ListViewRow{R"("%h %l %u %t \"%r\" %>s %b \"%{Referer}i\" \"%{User-Agent}i\"")", {"combined"}});
    AddListRow(custom.lstvLogFormats, ListViewRow{R"("%h %l %u %t \"%r\" %>s %b")", {"common"}});
    custom.Specifiers().Fill();
    custom.txtLogFormat->setText(R"(%h %l %u %t "%r" %>s %b)");
    custom.txtFormatName->setText("common");
    custom.Specifiers().CheckFromContent();
    custom.SSTab1->setCurrentIndex(1);
    Save(custom, folder, "-formats");
    return 0;
}
