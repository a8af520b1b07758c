// Opens Corvale on the program folder named by CORVALE_HOME, selects a node
// of the sample server by the display names along its path (a last name
// starting with "file:" picks a Files item of that node), opens its
// Properties at the page of the class given and saves the sheet to a PNG.
// With "pick" after the class, the page's first listed row and first offered
// entry are chosen, as a user looking at it would; with "click=NAME" the
// page's button of that name is clicked and the dialog it opens is saved
// instead. Run under a virtual X server by screenshot.sh, or under a window
// manager by scripts/screenshots.sh, which then keeps the title bar.
#include "console/ConsoleWindow.h"
#include "console/ListItem.h"
#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "console/ResultView.h"
#include "console/ScopeNode.h"
#include "snapin/Corvale.h"
#include "snapin/MessagePrompt.h"

#include "support/FormControls.h"
#include "support/ScopeNodeSearch.h"
#include "support/WindowPicture.h"

#include <QApplication>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <iostream>

using namespace corvale;

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: page_screenshot OUTPUT.png PAGECLASS [pick] NODE...\n";
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvale");
    const std::string pageClass = argv[2];
    int first = 3;
    const bool pick = QString(argv[first]) == "pick";
    if (pick)
        ++first;
    QString click;
    if (first < argc && QString(argv[first]).startsWith("click=")) {
        click = QString(argv[first]).mid(6);
        ++first;
    }
    ConsoleWindow window;
    window.resize(1000, 640);
    ScopeNode& root = window.AddSnapIn(std::make_unique<Corvale>());
    window.show();

    QTimer::singleShot(300, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<MessagePrompt*>(widget); dialog && dialog->isVisible())
                test::Click(*dialog, "cmdClose");
        ScopeNode* node = &root;
        QString fileItem;
        for (int i = first; i < argc; ++i) {
            const QString name = QString::fromLocal8Bit(argv[i]);
            if (name.startsWith("file:")) {
                fileItem = name.mid(5);
                break;
            }
            window.ExpandNode(*node);
            node = test::FindByDisplayName(*node, name);
            if (!node) {
                std::cerr << "no node " << argv[i] << '\n';
                QApplication::exit(1);
                return;
            }
        }
        window.SelectScopeNode(*node);
        if (!fileItem.isEmpty())
            if (ResultView* view = window.CurrentResultView())
                for (ListItem* item : view->ListItems())
                    if (item->Text() == fileItem)
                        window.SelectListItems({item});
        PropertySheetWindow* sheet = window.OpenProperties();
        if (!sheet) {
            std::cerr << "no sheet\n";
            QApplication::exit(1);
            return;
        }
        for (int i = 0; i < sheet->PageCount(); ++i)
            if (sheet->PageClass(i) == pageClass)
                sheet->ShowPage(i);
        sheet->move(40, 30);
        sheet->raise();
        sheet->activateWindow();
        QTimer::singleShot(400, [&, sheet] {
            if (pick)
                for (int i = 0; i < sheet->PageCount(); ++i)
                    if (sheet->PageClass(i) == pageClass)
                        if (QWidget* page = sheet->Page(i)) {
                            if (auto* list = page->findChild<QListWidget*>(); list && list->count() > 0)
                                list->setCurrentRow(0);
                            if (auto* rows = page->findChild<QTreeWidget*>(); rows && rows->topLevelItemCount() > 0)
                                rows->setCurrentItem(rows->topLevelItem(0));
                        }
            if (!click.isEmpty())
                for (int i = 0; i < sheet->PageCount(); ++i)
                    if (sheet->PageClass(i) == pageClass)
                        if (auto* button = sheet->Page(i)->findChild<QPushButton*>(click)) {
                            QTimer::singleShot(600, [&] {
                                QWidget* dialog = QApplication::activeModalWidget();
                                if (!dialog || !test::SaveWindowPicture(*dialog, QString::fromLocal8Bit(argv[1])))
                                    std::cerr << "cannot save the dialog\n";
                                QApplication::exit(0);
                            });
                            button->click();
                            return;
                        }
            QTimer::singleShot(400, [&, sheet] {
                if (!test::SaveWindowPicture(*sheet, QString::fromLocal8Bit(argv[1])))
                    std::cerr << "cannot save " << argv[1] << '\n';
                QApplication::exit(0);
            });
        });
    });
    return QApplication::exec();
}
