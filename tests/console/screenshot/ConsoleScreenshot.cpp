// Shows the console with the test snap-in (tree, result list and an open
// property sheet) and saves the whole screen to the PNG named on the command
// line; ends with 1, saying why, when it could not. Run under a virtual X
// server by screenshot.sh.
#include "console/snapin/TestSnapIn.h"

#include "console/ConsoleWindow.h"
#include "console/PropertySheetWindow.h"
#include "console/ResultView.h"

#include "support/ScopeNodeSearch.h"
#include "support/WindowPicture.h"

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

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
        std::cerr << "usage: console_screenshot OUTPUT.png\n";
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvale");
    ConsoleWindow window;
    ScopeNode& root = window.AddSnapIn(std::make_unique<test::TestSnapIn>());
    window.ExpandNode(root);
    ScopeNode* alpha = Find(root, "alpha");
    window.ExpandNode(*alpha);
    ScopeNode* main = Find(*alpha, "Main Server");
    window.ExpandNode(*main);
    window.SelectScopeNode(*main);
    window.move(0, 0);
    window.show();
    // The directory row of the result list is selected and its sheet open.
    QTreeWidget* list = window.ResultPane();
    list->setFocus();
    list->setCurrentItem(window.ResultRowOf(Find(*main, "/var/www")));
    PropertySheetWindow* sheet = window.OpenProperties();
    if (sheet) {
        sheet->resize(420, 320);
        sheet->move(600, 330);
    }
    // Taken once the console and the sheet stand on the screen and it has
    // stopped changing, however long a loaded machine takes for that.
    QTimer::singleShot(0, [&] {
        const auto shown = [&] { return test::Shown(window) && (!sheet || test::Shown(*sheet)); };
        const bool taken = test::SaveScreenPicture(QString::fromLocal8Bit(argv[1]), shown);
        QApplication::exit(taken ? 0 : 1);
    });
    return QApplication::exec();
}
