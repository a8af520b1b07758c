#pragma once

#include "frame/SettingsDialog.h"

#include <string>

class QStackedWidget;
class QTreeWidget;

namespace corvale {

// "Environment Variables": the environment directives of one scope in seven
// lists (SetEnv through the entry dialog; PassEnv, UnsetEnv, BrowserMatch,
// BrowserMatchNoCase, SetEnvIf and SetEnvIfNoCase edited in place, one line
// per row, its parameters as one text) and the three script-log fields.
// Each row keeps its own line: a line the user left alone keeps its bytes,
// quotes and every variable of a SetEnvIf included.
class EnvironmentVariablesDialog : public SettingsDialog {
public:
    explicit EnvironmentVariablesDialog(const DialogHost& host, QWidget* parent = nullptr);

    // The General list the option buttons show; the General buttons act on it.
    QTreeWidget* GeneralList() const;

protected:
    void LoadUndeclared() override;

private:
    bool AskSetEnv(ListViewRow& row);
    void AddInPlace(QTreeWidget* list);
    void EditInPlace(QTreeWidget* list);
    void WireInPlaceList(QTreeWidget* list);

    QTreeWidget* lstvPassCGI;
    QTreeWidget* lstvUnSetCGI;
    QStackedWidget* generalLists;
    QTreeWidget* lstvBMatch;
    QTreeWidget* lstvBMatchNoCase;
    QTreeWidget* lstvSetEnvIf;
    QTreeWidget* lstvSetEnvIfNoCase;
};

// Drops the rows whose text is blank, from the last to the first; the other
// rows stay as they are.
void RemoveBlankRows(QTreeWidget* list);

}  // namespace corvale
