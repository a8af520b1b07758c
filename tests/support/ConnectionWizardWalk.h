#pragma once

// The connection wizard walked through as its user does, for the tests that
// connect a new server or transfer a configured one's file:
//
//   PageDriver driver(60000);
//   WalkNewServer(driver, {.host = "127.0.0.1", .port = "2121",
//                          .user = "admin", .password = "s3cret", .folder = "/etc/apache"});
//   WalkTransfer(driver);
//   RunConnectionWizard(record);

#include "support/ModalPages.h"

#include <QDialog>
#include <QString>

#include <utility>

namespace corvale::test {

// What the wizard asks of a new server: a remote one's FTP login, or a
// local one's file. A box given no text is left as the page shows it.
struct NewServer {
    QString name = "Web";
    QString version = "2.0.49";
    QString os = "Linux / Unix";
    bool remote = true;
    QString localFile;
    QString host;
    QString port;
    QString user;
    QString password;
    QString folder;
};

// The server page filled as `server` says, Local or Remote chosen; Next is
// left to the caller.
inline void FillServerPage(QDialog& page, const NewServer& server)
{
    Type(page, "txtServer", server.name);
    if (!server.version.isEmpty())
        Choose(page, "txtVersion", server.version);
    Choose(page, "CmbOS", server.os);
    Click(page, server.remote ? "optRemote" : "optLocal");
}

// Welcome, the server page and the server's own page (its file, or its FTP
// login), each left by Next.
inline void WalkNewServer(PageDriver& driver, const NewServer& server)
{
    driver.Then("frmWelcome", [](QDialog& page) { Click(page, "cmdNext"); });
    driver.Then("frmConnect", [server](QDialog& page) {
        FillServerPage(page, server);
        Click(page, "cmdNext");
    });
    if (!server.remote) {
        driver.Then("frmLocal", [server](QDialog& page) {
            Type(page, "txtFilename", server.localFile);
            Click(page, "cmdNext");
        });
        return;
    }
    driver.Then("frmRemote", [server](QDialog& page) {
        const std::pair<const char*, QString> boxes[] = {{"txtRemoteHost", server.host},
                                                         {"txtPort", server.port},
                                                         {"txtUsername", server.user},
                                                         {"txtPassword", server.password},
                                                         {"txtFolder", server.folder}};
        for (const auto& [box, text] : boxes)
            if (!text.isEmpty())
                Type(page, box, text);
        Click(page, "cmdNext");
    });
}

// The transfer page, once its work is done: `look` sees it, then Finish.
inline void WalkTransfer(PageDriver& driver, PageDriver::Action look = {})
{
    driver.Then("frmConnecting", [look](QDialog& page) {
        if (look)
            look(page);
        Click(page, "cmdNext");
    }, FinishOffered);
}

// A configured server's file sent: Welcome left by Next, then the transfer
// page as WalkTransfer.
inline void WalkUpload(PageDriver& driver, PageDriver::Action look = {})
{
    driver.Then("frmWelcome", [](QDialog& page) { Click(page, "cmdNext"); });
    WalkTransfer(driver, std::move(look));
}

}  // namespace corvale::test
