// One whole FTP session with the client, as a small command-line program, so
// that the benchmark can time it as a process next to curl: connect, log in,
// download or upload one file, close. Exit status 0 when every step succeeded.
//
// ftp_session get|put active|passive PORT USER PASSWORD REMOTE LOCAL
// (the server is 127.0.0.1)
#include "transport/FtpClient.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using corvale::FtpClient;

// Runs the event loop until the client's method has raised its completion.
int Wait(FtpClient& client, bool& done, int& status)
{
    if (!done) {
        QEventLoop loop;
        QObject::connect(&client, &FtpClient::OnConnect, &loop, &QEventLoop::quit);
        QObject::connect(&client, &FtpClient::OnDownloadFile, &loop, &QEventLoop::quit);
        QObject::connect(&client, &FtpClient::OnUploadFile, &loop, &QEventLoop::quit);
        if (!done)
            loop.exec();
    }
    done = false;
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: %s get|put active|passive PORT USER PASSWORD REMOTE LOCAL\n", argv[0]);
        return 2;
    }
    const std::string verb = argv[1];
    QCoreApplication app(argc, argv);
    FtpClient client;
    client.SetFtpServer("127.0.0.1");
    client.SetRemotePort(std::atoi(argv[3]));
    client.SetUserName(argv[4]);
    client.SetPassword(argv[5]);
    client.SetPassiveMode(std::string(argv[2]) == "passive");
    bool done = false;
    int status = -1;
    const auto finish = [&](int s) {
        status = s;
        done = true;
    };
    QObject::connect(&client, &FtpClient::OnConnect, finish);
    QObject::connect(&client, &FtpClient::OnDownloadFile, finish);
    QObject::connect(&client, &FtpClient::OnUploadFile, finish);
    client.Connect();
    if (Wait(client, done, status) == FtpClient::AsyncResultSuccess) {
        if (verb == "put")
            client.UploadFile(argv[7], argv[6], 0);
        else if (!client.DownloadFile(argv[6], argv[7], true))
            finish(FtpClient::AsyncResultError);
        Wait(client, done, status);
    }
    client.CloseControlConnection();
    if (status != FtpClient::AsyncResultSuccess) {
        std::fprintf(stderr, "%s failed: status %d, error %d %s (%s)\n", verb.c_str(), status,
                     client.LastFtpError().Number(), client.LastFtpError().Description().c_str(),
                     client.LastFtpError().Source().c_str());
        return 1;
    }
    return 0;
}
