#pragma once

#include "frame/HeldListEditor.h"

#include <string_view>

class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvale {

// What may be typed as a Listen row: a port of digits, after an address of
// digits and points and a colon when one is given (an empty text passes);
// the server's rule then judges the port's range and the address. Rows read
// from the file are never checked.
bool IsValidListenText(std::string_view text);

// "Port Configuration" (frmPortConfiguration): the server-level Listen rows
// of one Global Properties (Basic) page, which owns it, fills it at every
// load and reads its rows at Apply. Rows are edited in place; what is typed
// must be a port, with an address or not ("Port number must be numeric"), while
// rows read from the file keep their text whatever it holds; a port typed
// after an address the server's Apache cannot read (an empty one, numbers
// past 255) is refused too, saying why. OK keeps the
// rows, Cancel (Esc, the close box) puts back those of the last OK or load.
class PortConfigurationDialog : public HeldListEditor {
public:
    explicit PortConfigurationDialog(const DialogHost& host, QWidget* parent = nullptr);

    // Removes every unedited "New Port" row.
    void RemoveInValidPorts();

    // The rows, which the page declares, fills and reads.
    QTreeWidget* List() const { return lstListen; }

    // OK: an unedited "New Port" row never becomes a Listen line.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddRow();
    void EditSelectedRow();
    // The end of an in-place edit: the trimmed text, or a refusal.
    bool AcceptEditedText(QTreeWidgetItem* item, const QString& typed);

    QTreeWidget* lstListen = nullptr;
    QPushButton* CmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdEdit = nullptr;
    QToolButton* cmdUp = nullptr;
    QToolButton* cmdDown = nullptr;
    friend class ListenRowDelegate;
};

}  // namespace corvale
