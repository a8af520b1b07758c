// Opens the property sheet of a node of the sample server on the program
// folder named by CORVALE_HOME, shows the page of the given class and saves
// the sheet's window to a PNG. Run under a virtual X server by screenshot.sh.
//   pages_server_screenshot OUTPUT.png PAGE_CLASS[>BUTTON] NODE [NODE...]
// The nodes name the path from the server down, by display name. With
// ">BUTTON" the page's button of that object name is clicked and the dialog
// it opens is saved instead.
#include "console/ConsoleWindow.h"
#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "console/ScopeNode.h"
#include "snapin/Corvale.h"
#include "snapin/FrmDialogWindow.h"

#include "support/ScopeNodeSearch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <iostream>
#include <string>

using namespace corvale;

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: pages_server_screenshot OUTPUT.png PAGE_CLASS NODE [NODE...]\n";
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvale");
    ConsoleWindow window;
    window.resize(900, 600);
    ScopeNode& root = window.AddSnapIn(std::make_unique<Corvale>());
    window.show();

    QTimer::singleShot(300, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* prompt = qobject_cast<FrmDialogWindow*>(widget); prompt && prompt->isVisible())
                prompt->cmdClose()->click();
        ScopeNode* node = &root;
        window.ExpandNode(root);
        for (int i = 3; i < argc && node; ++i) {
            node = test::FindByDisplayName(*node, QString::fromLocal8Bit(argv[i]));
            if (node)
                window.ExpandNode(*node);
        }
        if (!node) {
            std::cerr << "no such node\n";
            QApplication::exit(1);
            return;
        }
        window.SelectScopeNode(*node);
        PropertySheetWindow* sheet = window.OpenProperties();
        const std::string target = argv[2];
        const std::string pageClass = target.substr(0, target.find('>'));
        const std::string button = target.find('>') == std::string::npos ? "" : target.substr(target.find('>') + 1);
        int index = -1;
        for (int i = 0; sheet && i < sheet->PageCount(); ++i)
            if (sheet->PageClass(i) == pageClass)
                index = i;
        if (index < 0) {
            std::cerr << "no page " << argv[2] << '\n';
            QApplication::exit(1);
            return;
        }
        sheet->ShowPage(index);
        if (!button.empty()) {
            auto* pushed = sheet->Page(index)->findChild<QAbstractButton*>(QString::fromStdString(button));
            if (!pushed) {
                std::cerr << "no button " << button << '\n';
                QApplication::exit(1);
                return;
            }
            QTimer::singleShot(600, [&] {
                if (QWidget* dialog = QApplication::activeModalWidget()) {
                    if (!dialog->grab().save(QString::fromLocal8Bit(argv[1])))
                        std::cerr << "cannot save " << argv[1] << '\n';
                    dialog->close();
                }
                QApplication::exit(0);
            });
            QTimer::singleShot(100, pushed, &QAbstractButton::click);
            return;
        }
        QTimer::singleShot(600, [&, sheet] {
            if (!sheet->grab().save(QString::fromLocal8Bit(argv[1])))
                std::cerr << "cannot save " << argv[1] << '\n';
            QApplication::exit(0);
        });
    });
    return QApplication::exec();
}
