#pragma once

#include "frame/DirectivePage.h"
#include "pages/server/UnsupportedDirectives.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvale {

class CatalogueReader;

// "Extended Properties" (registered as "ppgUnSupportedDirectives"): the
// directives no other page covers (the catalogue marks them not supported),
// on every node that has pages and on Files items. It lists those written
// directly in the node's scope, offers further ones from the catalogue by
// module where the scope's context allows them, and adds, modifies and
// deletes them as lines of a name and its value.
//
// It sets no selection state, gates nothing by version and has no F1 help.
// Values are kept as the file and the user wrote them (quotes, several
// parameters, blanks between them); only rows the user added or modified
// are written, so an Apply with nothing edited leaves every line alone.
class ExtendedPropertiesPage : public DirectivePage {
public:
    ExtendedPropertiesPage();
    ~ExtendedPropertiesPage() override;

    // The context of the scope loaded last.
    ExtendedScope ScopeContext() const { return m_scope; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void PrepareControls() override;
    std::optional<std::int32_t> ScopeForNode(int tag) const override;
    void LoadUndeclared() override;
    // Writes the rows the user added, modified or deleted.
    bool SaveUndeclared() override;
    void Applied(ApplyOutcome outcome) override;

private:
    // Handlers of the user's actions.
    void ModuleChosen();
    void DirectiveChosen();
    void RowChosen();
    void AddOrModify();
    void DeleteRow();

    ExtendedScope ScopeOfSelection() const;
    void FillDirectiveList(const std::string& module);
    void ShowDirectiveDetails();
    QTreeWidgetItem* ChosenRow() const;
    // Selects a row without running the user's row handling.
    void SelectRowQuietly(QTreeWidgetItem* row);

    QComboBox* cmbModules;
    QListWidget* lstDirectives;
    QPushButton* cmdAdd;
    QPushButton* cmdDelete;
    QLabel* LblDescription;
    QLabel* LblSyntax;
    QLabel* LblPermitted;
    QLineEdit* txtValue;
    QTreeWidget* lstvUnSupported;
    std::unique_ptr<CatalogueReader> m_catalogue;
    ExtendedScope m_scope = ExtendedScope::None;
    std::vector<std::int32_t> m_deleted;
    // What the last save wrote, taken over once the files are written.
    struct PendingSave {
        std::vector<ExtendedRow> rows;
        std::vector<QTreeWidgetItem*> items;
        std::vector<std::int32_t> deletedLeft;
    };
    std::optional<PendingSave> m_pending;
    bool m_quiet = false;
};

}  // namespace corvale
