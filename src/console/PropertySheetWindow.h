#pragma once

#include "console/ConsoleDialog.h"
#include "console/PropertySheet.h"

#include <memory>
#include <string>
#include <vector>

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

class QKeyEvent;

namespace corvale {

class PageRegistry;

// The console's property sheet: a modeless window of tabs with OK, Cancel
// and Apply, sized once as it is first shown, for its largest page, and
// keeping that size on every tab. A page is created when its tab is first
// shown; Apply and OK
// apply every page created so far, in tab order, and Apply is enabled while
// some page is marked changed. An OK after which some page could not write
// its changes keeps the sheet open. The window deletes itself when closed.
class PropertySheetWindow : public ConsoleDialog, public PropertySheet {
    Q_OBJECT
public:
    PropertySheetWindow(const PageRegistry& registry, Selection selection, QWidget* parent = nullptr);
    ~PropertySheetWindow() override;

    bool AddPage(const std::string& className, const QString& title = {}) override;
    int PageCount() const override { return static_cast<int>(m_pages.size()); }
    QString PageTitle(int index) const override;
    std::string PageClass(int index) const override;
    PropertyPage* Page(int index) const override;

    void SetContext(std::shared_ptr<PageContext> context) override { m_context = std::move(context); }
    PageContext* Context() const override { return m_context.get(); }
    const Selection& SelectedControls() const override { return m_selection; }

    void PageChanged(PropertyPage& page) override;

    // The buttons, as the user presses them.
    void Apply();
    void Ok();
    // Cancel: every shown page is asked (QueryCancel) and cancelled; false
    // when a page kept the sheet open. The window's close box does the same.
    bool CancelSheet();
    bool IsApplyEnabled() const;
    // Shows the tab at `index` (creating its page).
    void ShowPage(int index);
    QTabWidget* Tabs() const { return m_tabs; }

    // Esc: Cancel.
    void reject() override;
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Slot {
        std::string className;
        QString title;
        QWidget* holder = nullptr;
        PropertyPage* page = nullptr;
        // Made to take the sheet's measure, not yet bound: the page once its
        // tab is first shown.
        PropertyPage* standIn = nullptr;
    };

    void SizeForLargestPage();
    void FitTabRow();
    void EnsurePage(int index);
    void FitPage();
    void FocusFirstField();
    bool TurnPage(QObject* watched, const QKeyEvent& key);
    // False when some page's changes could not be written.
    bool ApplyAll();
    bool CancelPages();
    void Finish();
    void UpdateApply();

    const PageRegistry& m_registry;
    Selection m_selection;
    std::shared_ptr<PageContext> m_context;
    std::vector<Slot> m_pages;
    QTabWidget* m_tabs;
    QDialogButtonBox* m_buttons;
    QPushButton* m_applyButton;
    bool m_started = false;
    bool m_sized = false;
    bool m_focusPlaced = false;
    bool m_finished = false;
};

}  // namespace corvale
