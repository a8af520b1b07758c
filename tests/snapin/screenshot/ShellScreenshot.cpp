// Shows the console with Corvale on the program folder named by CORVALE_HOME
// (the sample server expanded, a directory selected) and saves the screen to
// the PNG named on the command line; with a second argument "prompt" it saves
// the first-connection prompt instead, with "menu" the context menu of the
// server "Web", with "sheet" the property sheet of that server; ends with 1,
// saying why, when it could not. Run under a virtual X server by
// screenshot.sh.
#include "console/ConsoleWindow.h"
#include "console/PropertySheetWindow.h"
#include "console/ScopeNode.h"
#include "snapin/Corvale.h"
#include "snapin/MessagePrompt.h"

#include "support/FormControls.h"
#include "support/Pump.h"
#include "support/ScopeNodeSearch.h"
#include "support/WindowPicture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <iostream>

using namespace corvale;

namespace {

ScopeNode* Find(ScopeNode& from, const QString& name)
{
    return test::FindByDisplayName(from, name);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: shell_screenshot OUTPUT.png [prompt]\n";
        return 2;
    }
    const QString mode = argc > 2 ? QString(argv[2]) : QString();
    const bool prompt = mode == "prompt";
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvale");
    ConsoleWindow window;
    window.resize(1000, 640);
    window.move(0, 0);
    ScopeNode& root = window.AddSnapIn(std::make_unique<Corvale>());
    window.show();

    const QString file = QString::fromLocal8Bit(argv[1]);
    // The prompt of a first start: shown, or closed as a user would.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<MessagePrompt*>(widget); dialog && dialog->isVisible()) {
                if (prompt) {
                    watcher.stop();
                    const bool taken = test::SaveScreenPicture(file, [dialog] { return test::Shown(*dialog); });
                    test::Click(*dialog, "cmdClose");
                    QApplication::exit(taken ? 0 : 1);
                    return;
                }
                test::Click(*dialog, "cmdClose");
            }
    });
    watcher.start(20);
    if (prompt) {
        QTimer::singleShot(test::PicturePatience(), [&] {
            std::cerr << argv[1] << ": not taken: the prompt did not come up\n";
            QApplication::exit(1);
        });
        return QApplication::exec();
    }

    QMenu menu;
    QTimer started;
    started.setInterval(20);
    QDeadlineTimer patience(test::PicturePatience());
    QObject::connect(&started, &QTimer::timeout, [&] {
        if (!test::Shown(window)) {
            if (patience.hasExpired()) {
                started.stop();
                std::cerr << argv[1] << ": not taken: the console did not come up\n";
                QApplication::exit(1);
            }
            return;
        }
        started.stop();
        // The start-up's queued work, the prompt among it, is done.
        test::Pump();
        std::function<bool()> ready = [&] { return test::Shown(window); };
        if (mode == "menu" || mode == "sheet") {
            ScopeNode* web = Find(root, "Web");
            if (!web) {
                std::cerr << "no Web in the tree\n";
                QApplication::exit(1);
                return;
            }
            window.SelectScopeNode(*web);
            if (mode == "menu") {
                window.FillContextMenu(menu);
                const QRect row = window.ScopePane()->visualItemRect(window.TreeItemOf(*web));
                menu.popup(window.ScopePane()->viewport()->mapToGlobal(row.center()));
                ready = [&] { return test::Shown(menu); };
            } else if (PropertySheetWindow* sheet = window.OpenProperties()) {
                sheet->move(260, 90);
                ready = [&, sheet] { return test::Shown(window) && test::Shown(*sheet); };
            }
        } else {
            ScopeNode* sample = Find(root, "Sample");
            if (!sample) {
                std::cerr << "no Sample in the tree\n";
                QApplication::exit(1);
                return;
            }
            window.ExpandNode(*sample);
            ScopeNode* main = Find(*sample, "Main Server");
            window.ExpandNode(*main);
            for (const char* name : {"www.example.com", "/usr/local/apache2/htdocs"})
                if (ScopeNode* node = Find(*main, name))
                    window.ExpandNode(*node);
            if (ScopeNode* htdocs = Find(*main, "/usr/local/apache2/htdocs")) {
                window.SelectScopeNode(*htdocs);
                window.ScopePane()->scrollToItem(window.TreeItemOf(*htdocs));
            }
        }
        QApplication::exit(test::SaveScreenPicture(file, ready) ? 0 : 1);
    });
    started.start();
    return QApplication::exec();
}
