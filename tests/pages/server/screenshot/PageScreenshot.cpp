// Opens Corvale on the program folder named by CORVALE_HOME, selects a node
// of the sample server by the display names along its path (a last name
// starting with "file:" picks a Files item of that node), opens its
// Properties at the page of the class given and saves the sheet to a PNG;
// ends with 1, saying why, when it could not.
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
#include "support/Pump.h"
#include "support/ScopeNodeSearch.h"
#include "support/WindowPicture.h"

#include <QApplication>
#include <QDeadlineTimer>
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

    // A first start's prompt comes once the console stands on the screen;
    // it is closed whenever it shows.
    QTimer closePrompts;
    closePrompts.setInterval(20);
    QObject::connect(&closePrompts, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<MessagePrompt*>(widget); dialog && dialog->isVisible())
                test::Click(*dialog, "cmdClose");
    });
    closePrompts.start();
    // Done: the program ends with `status` once the work under way returns.
    const auto end = [](int status) { QTimer::singleShot(0, [status] { QApplication::exit(status); }); };

    QTimer started;
    started.setInterval(20);
    QTimer dialogUp;
    dialogUp.setInterval(20);
    QDeadlineTimer patience(test::PicturePatience());
    QObject::connect(&started, &QTimer::timeout, [&] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed()) {
            if (patience.hasExpired()) {
                started.stop();
                std::cerr << argv[1] << ": not taken: the console did not come up\n";
                end(1);
            }
            return;
        }
        started.stop();
        // The start-up's queued work, the prompt among it, is done.
        test::Pump();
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
                end(1);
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
            end(1);
            return;
        }
        QWidget* page = nullptr;
        for (int i = 0; i < sheet->PageCount(); ++i)
            if (sheet->PageClass(i) == pageClass) {
                sheet->ShowPage(i);
                page = sheet->Page(i);
            }
        sheet->move(40, 30);
        sheet->raise();
        sheet->activateWindow();
        test::Pump();
        if (pick && page) {
            if (auto* list = page->findChild<QListWidget*>(); list && list->count() > 0)
                list->setCurrentRow(0);
            if (auto* rows = page->findChild<QTreeWidget*>(); rows && rows->topLevelItemCount() > 0)
                rows->setCurrentItem(rows->topLevelItem(0));
        }
        if (!click.isEmpty()) {
            auto* button = page ? page->findChild<QPushButton*>(click) : nullptr;
            if (!button) {
                std::cerr << "no button " << click.toStdString() << '\n';
                end(1);
                return;
            }
            // The button's dialog is taken once it is up, from within its
            // own turn of events; the watch outlives a click that opens none.
            QObject::connect(&dialogUp, &QTimer::timeout, [&, sheet] {
                QWidget* dialog = QApplication::activeModalWidget();
                const bool up = dialog && dialog != sheet;
                if (!up && !patience.hasExpired())
                    return;
                dialogUp.stop();
                const bool taken = up && test::SaveWindowPicture(*dialog, QString::fromLocal8Bit(argv[1]));
                if (!up)
                    std::cerr << argv[1] << ": not taken: the dialog did not come up\n";
                end(taken ? 0 : 1);
                if (up)
                    dialog->close();
            });
            dialogUp.start();
            button->click();
            return;
        }
        end(test::SaveWindowPicture(*sheet, QString::fromLocal8Bit(argv[1])) ? 0 : 1);
    });
    started.start();
    return QApplication::exec();
}
