#pragma once

#include "frame/DirectivePage.h"
#include "pages/server/UnsupportedDirectives.h"

#include <memory>
#include <optional>
#include <string>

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
// parameters, blanks between them). The list is a declared one, saved in
// place: an Apply with nothing edited leaves every line alone.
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

private:
    // Handlers of the user's actions.
    void ModuleChosen();
    void DirectiveChosen();
    void RowChosen();
    void AddOrModify();
    void DeleteRow();

    // The context of the node chosen, whose scope is `section`.
    ExtendedScope ScopeOfSelection(const Directive* section) const;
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
    QLineEdit* txtValue = nullptr;
    QTreeWidget* lstvUnSupported;
    std::unique_ptr<CatalogueReader> m_catalogue;
    ExtendedScope m_scope = ExtendedScope::None;
    bool m_quiet = false;
};

}  // namespace corvale
