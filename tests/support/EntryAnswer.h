#pragma once

// An entry dialog answered as its user does: each named box filled, then OK.
// The answer serves both ModalScript (frame dialogs) and PageDriver (chains
// of modal pages):
//
//   modals.Then(FillAndOk({{"txtAliasName", "/img/"}, {"txtAliasPath", "/srv/img"}}));

#include "support/FormControls.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace corvale::test {

// A box of the dialog by its object name, and what is typed into it: a line
// edit takes the text, a combo box the entry (or, when editable, the text).
struct Typed {
    Typed(const char* box, const QString& text) : box(box), text(text) {}
    Typed(const char* box, const char* text) : box(box), text(QString::fromUtf8(text)) {}
    Typed(const char* box, const std::string& text) : box(box), text(QString::fromStdString(text)) {}

    const char* box;
    QString text;
};

// Fills the boxes and presses OK (with no OK button named, accepts the
// dialog, as a file chooser's Enter does). A box or OK missing throws, as
// ControlOf does; a box of another kind fails the test and leaves the dialog
// open.
inline void FillAndOk(QDialog& dialog, const std::vector<Typed>& boxes, const char* ok = "cmdOk")
{
    for (const Typed& typed : boxes) {
        QWidget* box = ControlOf(dialog, typed.box);
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            line->setText(typed.text);
        } else if (auto* combo = qobject_cast<QComboBox*>(box)) {
            combo->setCurrentText(typed.text);
            EXPECT_EQ(combo->currentText(), typed.text) << typed.box << " has no such entry";
        } else {
            ADD_FAILURE() << dialog.objectName().toStdString() << ": " << typed.box << " takes no typing";
            return;
        }
    }
    if (!ok) {
        dialog.accept();
        return;
    }
    Click(dialog, ok);
}

inline std::function<void(QDialog&)> FillAndOk(std::vector<Typed> boxes, const char* ok = "cmdOk")
{
    return [boxes = std::move(boxes), ok](QDialog& dialog) { FillAndOk(dialog, boxes, ok); };
}

// A file chooser answered with a path typed into its name box.
inline std::function<void(QDialog&)> ChooseFile(const std::string& path)
{
    return FillAndOk({{"fileNameEdit", path}}, nullptr);
}

}  // namespace corvale::test
