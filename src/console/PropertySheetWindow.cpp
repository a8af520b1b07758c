#include "console/PropertySheetWindow.h"

#include "console/Guard.h"
#include "console/PageRegistry.h"
#include "console/PageTurnKeys.h"
#include "console/PropertyPage.h"
#include "console/TabOrder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace corvale {

namespace {

// The size a sheet never goes below, whatever its pages ask.
constexpr QSize kSheetMinimum(480, 420);

}  // namespace

PropertySheetWindow::PropertySheetWindow(const PageRegistry& registry, Selection selection, QWidget* parent)
    : ConsoleDialog(parent), m_registry(registry), m_selection(std::move(selection)), m_tabs(new QTabWidget(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply,
                                     this)),
      m_applyButton(m_buttons->button(QDialogButtonBox::Apply))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_buttons);
    m_applyButton->setText("&Apply");
    m_applyButton->setEnabled(false);
    // Pages are made when first shown, after the sheet has sized itself, so
    // the sheet starts at a size that shows paths and addresses whole.
    setMinimumSize(kSheetMinimum);
    connect(m_buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &PropertySheetWindow::Ok);
    connect(m_buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, [this] { CancelSheet(); });
    connect(m_applyButton, &QPushButton::clicked, this, &PropertySheetWindow::Apply);
    // Pages are made only once the sheet is shown, so the snap-in has given
    // its context by then.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_started)
            EnsurePage(index);
    });
    // F1 goes to the page before its controls see it.
    qApp->installEventFilter(this);
}

PropertySheetWindow::~PropertySheetWindow()
{
    qApp->removeEventFilter(this);
    for (Slot& slot : m_pages)
        if (slot.page)
            GuardCall("page Terminate", [&] { slot.page->Terminate(); });
}

bool PropertySheetWindow::AddPage(const std::string& className, const QString& title)
{
    if (!m_registry.Contains(className))
        return false;
    Slot slot;
    slot.className = className;
    slot.title = title.isEmpty() ? m_registry.Title(className) : title;
    slot.holder = new QWidget;
    auto* layout = new QVBoxLayout(slot.holder);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages.push_back(slot);
    m_tabs->addTab(slot.holder, slot.title);
    return true;
}

QString PropertySheetWindow::PageTitle(int index) const
{
    return index >= 0 && index < PageCount() ? m_pages[static_cast<size_t>(index)].title : QString();
}

std::string PropertySheetWindow::PageClass(int index) const
{
    return index >= 0 && index < PageCount() ? m_pages[static_cast<size_t>(index)].className : std::string();
}

PropertyPage* PropertySheetWindow::Page(int index) const
{
    return index >= 0 && index < PageCount() ? m_pages[static_cast<size_t>(index)].page : nullptr;
}

void PropertySheetWindow::ShowPage(int index)
{
    m_started = true;
    m_tabs->setCurrentIndex(index);
    EnsurePage(index);
}

void PropertySheetWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_sized) {
        m_sized = true;
        SizeForLargestPage();
        FitTabRow();
    }
    m_started = true;
    EnsurePage(m_tabs->currentIndex());
}

void PropertySheetWindow::setVisible(bool visible)
{
    ConsoleDialog::setVisible(visible);
    if (visible && !m_focusPlaced) {
        m_focusPlaced = true;
        FocusFirstField();
    }
}

void PropertySheetWindow::FocusFirstField()
{
    // As a sheet opens: the page's first control in Tab order has the
    // focus (its text kept, the caret at its end), not the tab row, which
    // comes first in the sheet's own order.
    if (const PropertyPage* page = Page(m_tabs->currentIndex()))
        if (QWidget* first = FirstTabStopIn(*page, *this))
            first->setFocus();
}

bool PropertySheetWindow::TurnPage(QObject* watched, const QKeyEvent& key)
{
    // The page shown by a turn is made as it comes (currentChanged).
    const int step = PageTurnStep(key);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!step || !widget || widget->window() != this)
        return false;
    TurnTabs(*m_tabs, step);
    return true;
}

void PropertySheetWindow::SizeForLargestPage()
{
    // As a property sheet does: the size of the largest page, so that no tab
    // shown later grows the sheet. Pages are bound and loaded only as their
    // tabs are first shown; meanwhile each stands in its tab, made but
    // neither bound nor loaded, while the sheet takes its measure, and waits
    // there to be bound: each page is made once.
    for (Slot& slot : m_pages) {
        if (slot.page || slot.standIn)
            continue;
        GuardCall("page measure", [&] { slot.standIn = m_registry.Create(slot.className); });
        if (slot.standIn)
            slot.holder->layout()->addWidget(slot.standIn);
    }
    FitPage();
}

void PropertySheetWindow::FitTabRow()
{
    // The tab widget asks for a short tab row and scrolls the rest; the
    // sheet widens so every page's caption shows, as far as the screen
    // allows. The tab bar has its width here: children are laid out before
    // the window's show event.
    const QTabBar* row = m_tabs->tabBar();
    const int missing = row->sizeHint().width() - row->width();
    if (missing <= 0)
        return;
    int widest = width() + missing;
    if (const QScreen* shown = screen()) {
        const int frame = frameGeometry().width() - width();
        widest = std::min(widest, shown->availableGeometry().width() - frame);
    }
    if (widest > width())
        resize(widest, height());
}

void PropertySheetWindow::EnsurePage(int index)
{
    if (index < 0 || index >= PageCount())
        return;
    Slot& slot = m_pages[static_cast<size_t>(index)];
    if (slot.page)
        return;
    PropertyPage* page = std::exchange(slot.standIn, nullptr);
    if (!page) {
        GuardCall("page creation", [&] { page = m_registry.Create(slot.className); });
        if (!page)
            return;
        slot.holder->layout()->addWidget(page);
    }
    slot.page = page;
    page->Bind(this, slot.className);
    GuardCall("page Initialize", [&] { page->Initialize(); });
    GuardCall("page SelectionChanged", [&] { page->SelectionChanged(); });
    page->show();
    FitPage();
}

void PropertySheetWindow::FitPage()
{
    // The sheet's own minimum would keep it from growing with a page made
    // after it was sized, and a page squeezed below its minimum lays its
    // rows over each other: the sheet grows to what its pages need, as far
    // as the screen allows. The page's new minimum reaches the sheet's
    // layout by posted layout requests: they are taken first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    layout()->activate();
    QSize needed = minimumSizeHint().expandedTo(kSheetMinimum);
    if (const QScreen* shown = screen()) {
        const QSize frame = frameGeometry().size() - size();
        needed = needed.boundedTo(shown->availableGeometry().size() - frame).expandedTo(kSheetMinimum);
    }
    setMinimumSize(needed);
    if (width() < needed.width() || height() < needed.height())
        resize(size().expandedTo(needed));
}

void PropertySheetWindow::PageChanged(PropertyPage&)
{
    UpdateApply();
}

void PropertySheetWindow::UpdateApply()
{
    bool changed = false;
    for (const Slot& slot : m_pages)
        changed = changed || (slot.page && slot.page->IsChanged());
    m_applyButton->setEnabled(changed);
}

bool PropertySheetWindow::IsApplyEnabled() const
{
    return m_applyButton->isEnabled();
}

bool PropertySheetWindow::ApplyAll()
{
    bool written = true;
    for (Slot& slot : m_pages) {
        if (!slot.page)
            continue;
        bool pageWritten = true;
        GuardCall("page ApplyChanges", [&] { pageWritten = slot.page->ApplyChanges(); });
        // What could not be written is still the user's edit.
        if (pageWritten)
            slot.page->ClearChanged();
        written = written && pageWritten;
    }
    UpdateApply();
    return written;
}

void PropertySheetWindow::Apply()
{
    ApplyAll();
}

void PropertySheetWindow::Ok()
{
    // As a settings dialog does: a page whose write failed keeps the sheet
    // open, so nothing typed is lost.
    if (!ApplyAll())
        return;
    Finish();
    close();
}

bool PropertySheetWindow::CancelSheet()
{
    // The same as the window's close box: see closeEvent.
    return close();
}

void PropertySheetWindow::reject()
{
    close();
}

bool PropertySheetWindow::CancelPages()
{
    for (Slot& slot : m_pages) {
        bool allow = true;
        if (slot.page)
            GuardCall("page QueryCancel", [&] { allow = slot.page->QueryCancel(); });
        if (!allow)
            return false;
    }
    for (Slot& slot : m_pages)
        if (slot.page)
            GuardCall("page Cancel", [&] { slot.page->Cancel(); });
    return true;
}

void PropertySheetWindow::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    for (Slot& slot : m_pages)
        if (slot.page)
            GuardCall("page Close", [&] { slot.page->Close(); });
}

void PropertySheetWindow::closeEvent(QCloseEvent* event)
{
    // Closing without OK is Cancel, which a page may refuse.
    if (!m_finished) {
        if (!CancelPages()) {
            event->ignore();
            return;
        }
        Finish();
    }
    event->accept();
}

bool PropertySheetWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return TurnPage(watched, *static_cast<QKeyEvent*>(event));
    if (event->type() != QEvent::KeyRelease || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    for (Slot& slot : m_pages) {
        if (slot.page && (slot.page == widget || slot.page->isAncestorOf(widget))) {
            GuardCall("page Help", [&] { slot.page->Help(); });
            return true;
        }
    }
    return false;
}

}  // namespace corvale
