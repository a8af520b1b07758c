#pragma once

// The sheet sweep in real windows under a window manager, with the console's
// style as the program installs it, for the tests that press keys and click
// as an administrator does (skipped on the offscreen platform, where the test
// main runs them again in real windows).

#include "SheetSweep.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "support/ActiveWindow.h"
#include "support/ConsoleStyleScope.h"
#include "support/RealKeys.h"
#include "support/TestRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace corvale::test {

class RealWindowSweep : public SheetSweep {
protected:
    void SetUp() override
    {
        if (const char* missing = MissingForRealKeys())
            GTEST_SKIP() << missing;
        SheetSweep::SetUp();
    }

    // The Main Server's sheet of the file, framed, active, at its first page,
    // the focus in it; null when it did not come up so.
    PropertySheetWindow* MainServerSheet(const std::string& corpusFile) { return NodeSheet(corpusFile, "Main Server"); }

    // The same for the file's first node of the kind ("server", "Main
    // Server", ...).
    PropertySheetWindow* NodeSheet(const std::string& corpusFile, const std::string& kind)
    {
        StartOnCorpusFile(corpusFile);
        return SheetOf(kind);
    }

    // The same for the server started on (AddServer, Start).
    PropertySheetWindow* SheetOf(const std::string& kind)
    {
        for (const SweepTarget& target : TargetsOf(server)) {
            std::string fault;
            if (target.kind == kind && Select(target, fault)) {
                window->show();
                PropertySheetWindow* sheet = OpenSheet();
                if (!sheet)
                    return nullptr;
                sheet->show();
                sheet->activateWindow();
                const bool ready = WaitFor(
                    [&] {
                        return Framed(*sheet) && KeyboardWindow() == sheet && QApplication::focusWidget() &&
                               QApplication::focusWidget()->window() == sheet;
                    },
                    kWindowPatience);
                return ready ? sheet : nullptr;
            }
        }
        return nullptr;
    }

    // The sheet's first page, the Server Settings page, which opens the
    // dialogs these tests press keys in.
    static QWidget* ServerSettingsPageOf(PropertySheetWindow& sheet)
    {
        return sheet.PageClass(0) == "ppgServerSettings" ? dynamic_cast<QWidget*>(sheet.Page(0)) : nullptr;
    }

    // A click on the button where a user would click it; a click that does
    // not reach it is a fault.
    static std::function<void()> ClickOn(QAbstractButton& button, std::vector<std::string>& faults)
    {
        return [&button, &faults] {
            if (!ClickAt(button, button.rect().center()))
                faults.push_back("the click on " + button.objectName().toStdString() + " did not reach it");
        };
    }

    WithConsoleStyle style;
};

}  // namespace corvale::test
