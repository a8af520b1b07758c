// Every page of every node kind, and every dialog the page buttons open
// (and those the dialogs open, two levels further), shown at its initial
// size on every configuration of the corpus, is held to these rules:
// - Tab, pressed from the form's first control, reaches every shown,
//   enabled control that takes focus by Tab (on each tab of a tab widget
//   once that tab is shown), and never stays put; every control the user
//   works with takes focus by Tab;
// - no two shown controls of one parent overlap;
// - no shown caption (label, button, check box, group title, tab row) is
//   narrower than it needs;
// - OK, Cancel and Apply stand in that order, as on every sheet;
// - its lists and trees open at their top;
// - Add, Edit, Remove and Apply carry access keys as far as their letters
//   allow, and no two shown controls of a window share one;
// - every control that takes the keyboard focus has a name a screen reader
//   says: its caption or its label, never the title of the group around it
//   that other controls share.
// Each sheet also shows its whole tab row, as far as the screen allows. The
// windows of the console's own commands follow the same rules.

#include "support/Corpus.h"
#include "FormWalk.h"
#include "SheetSweep.h"

#include "connections/WizardRecord.h"
#include "connections/ui/WizardServerPage.h"
#include "connections/ui/WizardConnectingPage.h"
#include "connections/ui/WizardLocalPage.h"
#include "connections/ui/WizardRemotePage.h"
#include "connections/ui/WizardWelcomePage.h"
#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "frame/ControlNames.h"
#include "snapin/AboutDialog.h"
#include "snapin/Corvale.h"
#include "snapin/MessagePrompt.h"
#include "snapin/NewNodePrompt.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <map>
#include <numeric>
#include <set>
#include <tuple>

namespace corvale::test::form_layout_test {
namespace {

// A control by its object name, or by its class and caption when it has none.
std::string NameOf(const QWidget* control)
{
    if (!control->objectName().isEmpty())
        return control->objectName().toStdString();
    std::string name = control->metaObject()->className();
    QString caption;
    if (const auto* label = qobject_cast<const QLabel*>(control))
        caption = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        caption = button->text();
    else if (const auto* box = qobject_cast<const QGroupBox*>(control))
        caption = box->title();
    if (!caption.isEmpty())
        name += " \"" + caption.toStdString() + "\"";
    return name;
}

// A widget Qt builds inside a compound control (a spin box's editor, a
// list's viewport and scroll bars, a tab widget's tab bar and stack): the
// compound control is judged, not its parts.
bool IsPartOfCompound(const QWidget* widget, const QWidget* form)
{
    for (const QWidget* parent = widget->parentWidget(); parent && parent != form; parent = parent->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent) ||
            qobject_cast<const QAbstractScrollArea*>(parent) || qobject_cast<const QTabBar*>(parent))
            return true;
    return false;
}

// A control the user works with, which Tab should therefore reach.
bool IsInteractive(const QWidget* control)
{
    return qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QLineEdit*>(control) ||
           qobject_cast<const QComboBox*>(control) || qobject_cast<const QAbstractItemView*>(control) ||
           qobject_cast<const QAbstractSpinBox*>(control) || qobject_cast<const QPlainTextEdit*>(control) ||
           qobject_cast<const QTextEdit*>(control);
}

// Left out on purpose: the up and down arrows of an up-down control beside
// a text box take no focus. The number is typed in the box, which is the
// Tab stop; the arrows are for the mouse.
bool IsUpDownArrow(const QWidget* control)
{
    const auto* arrow = qobject_cast<const QToolButton*>(control);
    if (!arrow || (arrow->arrowType() != Qt::UpArrow && arrow->arrowType() != Qt::DownArrow))
        return false;
    const QList<QWidget*> parts = arrow->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return parts.size() == 2 && std::all_of(parts.begin(), parts.end(), [](const QWidget* part) {
               const auto* button = qobject_cast<const QToolButton*>(part);
               return button && button->text().isEmpty() && button->arrowType() != Qt::NoArrow;
           });
}

// A label among the control's siblings has it as its buddy.
bool HasBuddy(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return false;
    const QList<QLabel*> labels = parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    return std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) { return label->buddy() == control; });
}

// A control a screen reader calls by a name of its own: given one, a
// label's buddy, or a button with a caption.
bool HasOwnName(const QWidget* control)
{
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    return !control->accessibleName().isEmpty() || HasBuddy(control) || (button && !button->text().isEmpty());
}

// What a screen reader calls the control: its name, else what labels it (a
// text the user may select, shown empty, by its caption). Qt on Linux calls
// a combo box by its value and labels it by a relation, which the reader
// says: its buddy, else the group around it; the name given it counts, as
// Qt says it while the box shows no value.
QString SpokenName(QWidget* control)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (!face)
        return {};
    const bool combo = qobject_cast<QComboBox*>(control);
    if (combo && !HasBuddy(control) && !control->accessibleName().isEmpty())
        return control->accessibleName();
    if (const QString name = face->text(QAccessible::Name); !name.isEmpty() && !combo)
        return name;
    const auto labels = face->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
}

// The title of the group right around the control, when the control is
// called by it and another control of the group that takes the focus has
// no name of its own either; "" otherwise.
QString SharedGroupTitle(QWidget* control, const QString& spoken)
{
    const auto* group = qobject_cast<const QGroupBox*>(control->parentWidget());
    if (!group || group->title().isEmpty() || spoken != ReadCaption(group->title()) || HasBuddy(control))
        return {};
    for (const QWidget* other : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != control && other->focusPolicy() != Qt::NoFocus && !other->focusProxy() &&
            !qobject_cast<const QLabel*>(other) && !HasOwnName(other))
            return group->title();
    return {};
}

// Every shown control of `form` the keyboard can reach is called by its
// caption or label (a tab row by its tab's caption): what is not.
std::vector<std::string> NameFaults(QWidget& form)
{
    std::vector<std::string> faults;
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (!control->isVisible() || control->isWindow() || control->focusPolicy() == Qt::NoFocus ||
            control->focusProxy() || IsPartOfCompound(control, &form))
            continue;
        const QString spoken = SpokenName(control);
        if (spoken.trimmed().isEmpty())
            faults.push_back(NameOf(control) + " has no name a screen reader says");
        else if (const QString title = SharedGroupTitle(control, spoken); !title.isEmpty())
            faults.push_back(NameOf(control) + " is called by its group's title \"" + title.toStdString() + "\"");
    }
    return faults;
}

// The buttons of the exclusive group `button` belongs to (itself alone when
// it is in none): Tab stops at one of them, the arrow keys move between them.
std::vector<QWidget*> GroupOf(QAbstractButton& button)
{
    std::vector<QWidget*> members;
    if (const QButtonGroup* group = button.group(); group && group->exclusive()) {
        for (QAbstractButton* member : group->buttons())
            members.push_back(member);
    } else if (qobject_cast<QRadioButton*>(&button) && button.autoExclusive() && button.parentWidget()) {
        for (auto* member : button.parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (member->autoExclusive() && !member->group())
                members.push_back(member);
    } else {
        members.push_back(&button);
    }
    std::sort(members.begin(), members.end());
    return members;
}

// Where Tab should stop in `form`, each stop by its first member: a shown,
// enabled control that takes focus by Tab and stands in for no other, or
// an exclusive group of option buttons one of which does.
using TabStops = std::map<QWidget*, std::vector<QWidget*>>;

TabStops TabStopsOf(QWidget& form)
{
    TabStops stops;
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (!control->isVisible() || !control->isEnabled() || control->isWindow() || control->focusProxy())
            continue;
        if ((control->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || IsPartOfCompound(control, &form))
            continue;
        std::vector<QWidget*> members{control};
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            members = GroupOf(*button);
        stops.emplace(members.front(), members);
    }
    return stops;
}

std::string NamesOf(const std::vector<QWidget*>& members)
{
    std::string names;
    for (const QWidget* member : members)
        names += (names.empty() ? "" : "/") + NameOf(member);
    return names;
}

class FormCheck {
public:
    explicit FormCheck(std::set<std::string>& faults) : m_faults(faults) {}

    // Checks `form` as it is shown, then again with each tab of each of its
    // tab widgets shown in turn. `asOpened`: nothing in it chosen yet, so its
    // lists stand at their top.
    void Check(QWidget& form, const std::string& where, bool asOpened = true)
    {
        m_form = &form;
        m_asOpened = asOpened;
        m_where = (form.objectName().isEmpty() ? std::string(form.metaObject()->className())
                                               : form.objectName().toStdString()) +
                  " (" + where + ")";
        if (QWidget* window = form.window(); !window->isActiveWindow()) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window);
        }
        CheckShown();
        ForEachOtherTab(form, [this](const QString&) { CheckShown(); });
    }

private:
    static bool IsTabStop(const TabStops& stops, QWidget* control)
    {
        return std::any_of(stops.begin(), stops.end(), [&](const auto& stop) {
            return std::find(stop.second.begin(), stop.second.end(), control) != stop.second.end();
        });
    }

    // A button of an exclusive group: Tab stops at one member, the arrow
    // keys reach the others, which Qt takes out of the Tab order.
    static bool IsInOptionGroup(QWidget* control)
    {
        auto* button = qobject_cast<QAbstractButton*>(control);
        return button && GroupOf(*button).size() > 1;
    }

    void Fault(const std::string& what) { m_faults.insert(m_where + ": " + what); }

    void CheckShown()
    {
        // Before Tab moves through the lists and scrolls them.
        if (m_asOpened)
            CheckListsAtTop();
        CheckTabReach();
        CheckOverlaps();
        CheckCaptions();
        CheckWholeLists();
        CheckClosingButtons();
        CheckAccessKeys();
        CheckNames();
    }

    void CheckNames()
    {
        for (const std::string& fault : NameFaults(*m_form))
            Fault(fault);
    }

    // The letter Alt presses with for a caption ("&Add" -> 'a'), or none.
    static QChar AccessKeyOf(const QString& caption)
    {
        for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] != '&')
                continue;
            if (caption[i + 1] != '&')
                return caption[i + 1].toLower();
            ++i;
        }
        return {};
    }

    // Add, Edit, Remove and Apply (the sheet's too) each carry an access key
    // unless every letter of their caption is taken already; no two shown
    // controls of one window answer the same one, which would only move the
    // focus.
    void CheckAccessKeys()
    {
        QWidget* window = m_form->window();
        std::map<QChar, std::vector<std::string>> taken;
        QList<QWidget*> controls = window->findChildren<QWidget*>();
        for (QWidget* control : controls) {
            if (!control->isVisible() || control->window() != window)
                continue;
            QStringList captions;
            if (const auto* button = qobject_cast<const QAbstractButton*>(control))
                captions << button->text();
            else if (const auto* label = qobject_cast<const QLabel*>(control); label && label->buddy())
                captions << label->text();
            else if (const auto* box = qobject_cast<const QGroupBox*>(control))
                captions << box->title();
            else if (const auto* row = qobject_cast<const QTabBar*>(control))
                for (int tab = 0; tab < row->count(); ++tab)
                    captions << row->tabText(tab);
            for (const QString& caption : captions)
                if (const QChar key = AccessKeyOf(caption); !key.isNull())
                    taken[key].push_back(NameOf(control));
        }
        for (const auto& [key, names] : taken)
            if (names.size() > 1)
                Fault("Alt+" + QString(key).toStdString() + " is taken by " + ::testing::PrintToString(names));
        static const QStringList kKeyed{"Add", "Add...", "Edit", "Edit...", "Remove", "Apply"};
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            const QString caption = button->text();
            if (!button->isVisible() || button->window() != window || !kKeyed.contains(QString(caption).remove('&')) ||
                !AccessKeyOf(caption).isNull())
                continue;
            const QString letters = QString(caption).remove('&').remove('.').toLower();
            if (std::any_of(letters.begin(), letters.end(), [&](QChar letter) { return !taken.count(letter); }))
                Fault(NameOf(button) + " \"" + caption.toStdString() + "\" has no access key");
        }
    }

    // A list or tree opens at its top: its first row shows whole.
    void CheckListsAtTop()
    {
        for (QAbstractItemView* view : m_form->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || IsPartOfCompound(view, m_form) || !view->model() ||
                view->model()->rowCount(view->rootIndex()) == 0)
                continue;
            const QModelIndex top = view->model()->index(0, 0, view->rootIndex());
            if (view->verticalScrollBar()->value() != view->verticalScrollBar()->minimum() ||
                view->visualRect(top).top() < 0)
                Fault(NameOf(view) + " opens scrolled down, its first row cut");
        }
    }

    // Lists of a few fixed choices show all of them whole, without scroll
    // bars.
    void CheckWholeLists()
    {
        for (const char* name : {"lstAllowOverride"}) {
            auto* list = m_form->findChild<QListWidget*>(name);
            if (!list || !list->isVisible())
                continue;
            if (list->verticalScrollBar()->isVisible() || list->horizontalScrollBar()->isVisible())
                Fault(std::string(name) + " shows a scroll bar");
            const QRect shown = list->viewport()->rect();
            for (int i = 0; i < list->count(); ++i) {
                const QRect row = list->visualItemRect(list->item(i));
                const int textWidth = list->fontMetrics().horizontalAdvance(list->item(i)->text());
                if (!shown.contains(row) || row.width() < textWidth)
                    Fault(std::string(name) + " cuts \"" + list->item(i)->text().toStdString() + "\"");
            }
        }
    }

    void CheckClosingButtons()
    {
        const QStringList order{"OK", "Cancel", "Apply"};
        // In reading order: a row left to right, a column top to bottom.
        std::vector<std::tuple<int, int, QString>> shown;
        for (QPushButton* button : m_form->findChildren<QPushButton*>()) {
            const QString caption = button->text().remove('&');
            const QPoint at = button->mapTo(m_form, QPoint(0, 0));
            if (button->isVisible() && order.contains(caption, Qt::CaseInsensitive))
                shown.emplace_back(at.y(), at.x(), caption);
        }
        std::sort(shown.begin(), shown.end());
        QStringList seen;
        for (const auto& [y, x, caption] : shown)
            seen << caption;
        QStringList expected = order;
        expected.removeIf([&](const QString& c) { return !seen.contains(c, Qt::CaseInsensitive); });
        if (seen.join('/').compare(expected.join('/'), Qt::CaseInsensitive) != 0)
            Fault("its buttons stand " + seen.join('/').toStdString() + ", not " + expected.join('/').toStdString());
    }

    void CheckTabReach()
    {
        for (QWidget* control : m_form->findChildren<QWidget*>())
            if (control->isVisible() && control->isEnabled() && !control->focusProxy() && IsInteractive(control) &&
                !IsPartOfCompound(control, m_form) && !(control->focusPolicy() & Qt::TabFocus) &&
                !IsUpDownArrow(control) && !IsInOptionGroup(control))
                Fault(NameOf(control) + " takes no focus by Tab");
        const TabStops stops = TabStopsOf(*m_form);
        if (stops.empty())
            return;
        // The form's first control: the first stop in its focus chain.
        QWidget* first = nullptr;
        for (QWidget* next = m_form->nextInFocusChain(); next != m_form && !first; next = next->nextInFocusChain())
            if (IsTabStop(stops, next))
                first = next;
        if (!first) {
            Fault("no control is in the form's focus chain");
            return;
        }
        QWidget* window = m_form->window();
        first->setFocus(Qt::TabFocusReason);
        std::set<QWidget*> reached{first};
        QWidget* current = window->focusWidget();
        if (current != first) {
            // A tab row may hand the focus on to the list of its tab (the
            // Modules dialog's): the round starts there.
            auto* row = qobject_cast<QTabBar*>(first);
            if (!row || !current || !row->parentWidget()->isAncestorOf(current) || !IsTabStop(stops, current)) {
                Fault(NameOf(first) + " takes no focus");
                return;
            }
            first = current;
            reached.insert(current);
        }
        // A list may move between its rows on Tab before it lets go.
        const int stayLimit = 200;
        int stayed = 0;
        for (int presses = 0; presses < 2000; ++presses) {
            QTest::keyClick(current, Qt::Key_Tab);
            QWidget* now = window->focusWidget();
            if (!now) {
                Fault("Tab from " + NameOf(current) + " leaves the window");
                break;
            }
            if (now == current) {
                // The window's one stop keeps the focus.
                if (TabStopsOf(*window).size() == 1)
                    break;
                if (++stayed < stayLimit)
                    continue;
                Fault("Tab stays in " + NameOf(current));
                break;
            }
            stayed = 0;
            if (now == first || !reached.insert(now).second)
                break;
            current = now;
        }
        // A control that the walk itself enabled or showed is reached on a
        // later round; only the stops that still are stops count.
        const TabStops still = TabStopsOf(*m_form);
        for (const auto& [key, members] : stops) {
            const bool met = std::any_of(members.begin(), members.end(), [&](QWidget* m) { return reached.count(m); });
            if (!met && still.count(key))
                Fault(NamesOf(members) + " cannot be reached by Tab from " + NameOf(first));
        }
    }

    void CheckOverlaps()
    {
        QList<QWidget*> parents = m_form->findChildren<QWidget*>();
        parents.push_front(m_form);
        for (QWidget* parent : parents) {
            if (!parent->isVisible() || IsPartOfCompound(parent, m_form) || qobject_cast<QAbstractSpinBox*>(parent) ||
                qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractScrollArea*>(parent) ||
                qobject_cast<QTabWidget*>(parent) || qobject_cast<QTabBar*>(parent))
                continue;
            std::vector<QWidget*> shown;
            for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isVisible() && !child->isWindow())
                    shown.push_back(child);
            for (std::size_t i = 0; i < shown.size(); ++i)
                for (std::size_t j = i + 1; j < shown.size(); ++j)
                    if (shown[i]->geometry().intersects(shown[j]->geometry()))
                        Fault(NameOf(shown[i]) + " overlaps " + NameOf(shown[j]));
        }
    }

    void CheckCaptions()
    {
        for (QWidget* control : m_form->findChildren<QWidget*>()) {
            if (!control->isVisible() || IsPartOfCompound(control, m_form))
                continue;
            if (const auto* tabs = qobject_cast<QTabWidget*>(control)) {
                // Every tab's caption shows: the row does not scroll.
                const QTabBar* row = tabs->tabBar();
                if (row->width() < row->sizeHint().width())
                    Fault(NameOf(control) + "'s tab row shows " + std::to_string(row->width()) + " of " +
                          std::to_string(row->sizeHint().width()));
                continue;
            }
            if (qobject_cast<QGroupBox*>(control)) {
                // The title, and the controls the group lays out.
                const int needed = control->minimumSizeHint().width();
                if (control->width() < needed)
                    Fault(NameOf(control) + " is " + std::to_string(control->width()) + " wide, it needs " +
                          std::to_string(needed));
                continue;
            }
            const auto* label = qobject_cast<QLabel*>(control);
            const auto* button = qobject_cast<QAbstractButton*>(control);
            // A button showing only an arrow or an icon has no caption to cut.
            if (!label && (!button || button->text().isEmpty()))
                continue;
            if (label && label->wordWrap()) {
                // A wrapped caption is cut when it is not tall enough.
                const int needed = label->heightForWidth(label->width());
                if (label->height() < needed)
                    Fault(NameOf(control) + " is " + std::to_string(label->height()) +
                          " high, its caption needs " + std::to_string(needed));
                continue;
            }
            const int needed = control->sizeHint().width();
            if (control->width() < needed)
                Fault(NameOf(control) + " is " + std::to_string(control->width()) + " wide, its caption needs " +
                      std::to_string(needed));
        }
    }

    std::set<std::string>& m_faults;
    QWidget* m_form = nullptr;
    std::string m_where;
    bool m_asOpened = true;
};

// The sheet shows its whole tab row, unless the row is wider than the
// screen, and then the sheet takes the screen's width.
void CheckTabRow(PropertySheetWindow& sheet, const std::string& where, std::set<std::string>& faults)
{
    const QTabBar* row = sheet.Tabs()->tabBar();
    const int needed = row->sizeHint().width();
    const int screenWidth = sheet.screen()->availableGeometry().width();
    if (row->width() < needed && sheet.frameGeometry().width() < screenWidth)
        faults.insert("the sheet of " + where + ": its tab row shows " + std::to_string(row->width()) + " of " +
                      std::to_string(needed));
}

// The Extended Properties page as a directive is chosen: with the longest
// description of the list its details stay apart and whole, and the list
// shows several whole rows, the chosen one among them (also the last).
void CheckChosenDirectives(QWidget& page, FormCheck& check, const std::string& where,
                           std::set<std::string>& faults)
{
    auto* list = page.findChild<QListWidget*>("lstDirectives");
    auto* description = page.findChild<QLabel*>("LblDescription");
    if (!list || !description || list->count() == 0)
        return;
    int longest = 0;
    qsizetype longestSize = -1;
    for (int row = 0; row < list->count(); ++row) {
        list->setCurrentRow(row);
        if (description->text().size() > longestSize) {
            longestSize = description->text().size();
            longest = row;
        }
    }
    for (int row : {longest, list->count() - 1}) {
        list->setCurrentRow(row);
        QTest::qWait(0);
        check.Check(page, where + " choosing " + list->item(row)->text().toStdString(), false);
        const int rowHeight = list->sizeHintForRow(row);
        if (list->viewport()->height() < 6 * rowHeight || list->viewport()->height() % rowHeight != 0)
            faults.insert(where + ": lstDirectives shows " + std::to_string(list->viewport()->height()) +
                          " pixels of rows " + std::to_string(rowHeight) + " high");
        if (!list->viewport()->rect().contains(list->visualItemRect(list->item(row))))
            faults.insert(where + ": the chosen directive " + list->item(row)->text().toStdString() +
                          " is not shown whole");
    }
}

// No page is squeezed below the room it needs (its rows would run into each
// other, unseen by the checks of one parent's controls): the sheet is as
// large as its layout needs, as far as the screen allows.
void CheckSheetHoldsPage(PropertySheetWindow& sheet, const std::string& where, std::set<std::string>& faults)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QSize needed = sheet.layout()->totalMinimumSize();
    const QSize screen = sheet.screen()->availableGeometry().size();
    if ((sheet.width() < needed.width() && sheet.frameGeometry().width() < screen.width()) ||
        (sheet.height() < needed.height() && sheet.frameGeometry().height() < screen.height()))
        faults.insert("the sheet of " + where + " is " + std::to_string(sheet.width()) + "x" +
                      std::to_string(sheet.height()) + ", its page needs " + std::to_string(needed.width()) + "x" +
                      std::to_string(needed.height()));
}

class FormLayout : public SheetSweep, public ::testing::WithParamInterface<CorpusFile> {
protected:
    // Loads the corpus file and opens the sheet of each node `wanted` takes,
    // for `visit` to look at; the sheet is cancelled after it.
    void VisitSheets(const std::function<bool(const SweepTarget&)>& wanted,
                     const std::function<void(PropertySheetWindow&, const SweepTarget&)>& visit)
    {
        const CorpusFile& file = GetParam();
        AddServer(file.server, MaterialiseCorpusFile(file, folder.PathOf("root")), file.osType, file.apacheVersion);
        Start();
        for (const SweepTarget& target : TargetsOf(server)) {
            std::string fault;
            if (!wanted(target) || !Select(target, fault))
                continue;
            PropertySheetWindow* sheet = OpenSheet();
            ASSERT_NE(sheet, nullptr) << target.kind;
            Pump();
            visit(*sheet, target);
            sheet->CancelSheet();
            Pump();
        }
    }
};

TEST_P(FormLayout, EveryControlIsReachedByTabNothingOverlapsNoCaptionIsCut)
{
    const CorpusFile& file = GetParam();
    AddServer(file.server, MaterialiseCorpusFile(file, folder.PathOf("root")), file.osType, file.apacheVersion);
    Start();
    std::set<std::string> faults;
    std::vector<std::string> walkFaults;
    FormCheck check(faults);
    std::set<std::string> checked;
    FormWalk walk(
        [&](QWidget& form, const std::string& where) {
            // A dialog is checked once, wherever it opens.
            if (qobject_cast<QDialog*>(&form) && !checked.insert(form.objectName().toStdString()).second)
                return;
            check.Check(form, where);
        },
        walkFaults);
    VisitEveryPageOnce([&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string& page) {
        CheckTabRow(sheet, target.kind, faults);
        CheckSheetHoldsPage(sheet, target.kind + " " + page, faults);
        if (auto* widget = dynamic_cast<QWidget*>(sheet.Page(index)))
            walk.Walk(*widget, target.kind + " " + page, 3);
    });
    EXPECT_TRUE(walkFaults.empty()) << ::testing::PrintToString(walkFaults);
    EXPECT_FALSE(checked.empty());
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

// The result pane shows every text of every node's rows whole: a virtual
// host's several addresses, a long directory path.
TEST_P(FormLayout, TheResultPaneShowsEveryTextWhole)
{
    const CorpusFile& file = GetParam();
    AddServer(file.server, MaterialiseCorpusFile(file, folder.PathOf("root")), file.osType, file.apacheVersion);
    Start();
    window->show();
    int cells = 0;
    for (const SweepTarget& target : TargetsOf(server)) {
        std::string fault;
        if (!target.itemText.isEmpty() || !Select(target, fault))
            continue;
        Pump();
        QTreeWidget* pane = window->ResultPane();
        for (int row = 0; row < pane->topLevelItemCount(); ++row)
            for (int column = 0; column < pane->columnCount(); ++column, ++cells) {
                const QModelIndex index = pane->model()->index(row, column);
                const int needed = pane->sizeHintForIndex(index).width();
                EXPECT_LE(needed, pane->visualRect(index).width())
                    << target.label << ": \"" << index.data().toString().toStdString() << "\" is cut";
            }
    }
    EXPECT_GT(cells, 0);
}

// A sheet opened at its Extended Properties page, which is then the only
// page made: the sheet holds it whole, and it shows a chosen directive whole.
TEST_P(FormLayout, ExtendedPropertiesOpenedFirstShowsAChosenDirectiveWhole)
{
    std::set<std::string> faults;
    FormCheck check(faults);
    std::set<std::string> kinds;
    VisitSheets([&](const SweepTarget& target) { return kinds.insert(target.kind).second; },
                [&](PropertySheetWindow& sheet, const SweepTarget& target) {
                    for (int index = 0; index < sheet.PageCount(); ++index)
                        if (sheet.PageClass(index) == "ppgUnSupportedDirectives") {
                            sheet.ShowPage(index);
                            Pump();
                            CheckSheetHoldsPage(sheet, target.kind, faults);
                            if (auto* page = dynamic_cast<QWidget*>(sheet.Page(index)))
                                CheckChosenDirectives(*page, check, target.kind + " ppgUnSupportedDirectives",
                                                      faults);
                        }
                });
    EXPECT_FALSE(kinds.empty());
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

// A sheet is sized once, as it opens, for its largest page: the first sheet
// of each node kind keeps its size as each tab is shown, forth and back, and
// holds each page whole.
TEST_P(FormLayout, EverySheetKeepsOneSizeOnEveryTabAndHoldsEachPage)
{
    std::set<std::string> faults;
    std::set<std::string> kinds;
    VisitSheets([&](const SweepTarget& target) { return kinds.insert(target.kind).second; },
                [&](PropertySheetWindow& sheet, const SweepTarget& target) {
                    sheet.show();
                    Pump();
                    const QSize opened = sheet.size();
                    std::vector<int> tabs(static_cast<std::size_t>(sheet.PageCount()));
                    std::iota(tabs.begin(), tabs.end(), 0);
                    tabs.insert(tabs.end(), tabs.rbegin(), tabs.rend());
                    for (int index : tabs) {
                        sheet.ShowPage(index);
                        Pump();
                        const std::string where = target.kind + " " + sheet.PageClass(index);
                        if (sheet.size() != opened)
                            faults.insert("the sheet of " + where + " is " + std::to_string(sheet.width()) + "x" +
                                          std::to_string(sheet.height()) + ", opened at " +
                                          std::to_string(opened.width()) + "x" + std::to_string(opened.height()));
                        CheckSheetHoldsPage(sheet, where, faults);
                    }
                });
    EXPECT_FALSE(kinds.empty());
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

// Every directory's Directory Security page, as each holds its own
// AllowOverride entries (the corpus has up to seven).
TEST_P(FormLayout, EveryDirectorysSecurityPageShowsItsOverridesWhole)
{
    std::set<std::string> faults;
    FormCheck check(faults);
    int directories = 0;
    VisitSheets([](const SweepTarget& target) { return target.kind == "Directory"; },
                [&](PropertySheetWindow& sheet, const SweepTarget&) {
                    if (auto* page = dynamic_cast<QWidget*>(sheet.Page(0))) {
                        const std::string where = "Directory " + std::to_string(++directories);
                        check.Check(*page, where);
                        CheckSheetHoldsPage(sheet, where, faults);
                    }
                });
    EXPECT_GT(directories, 0);
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

// The windows the console's commands open: the connection wizard's pages,
// Synchronize's welcome with the checker's output, the transfer page, the
// about box and the two prompts; and the names of the console's own
// controls.
class CommandWindows : public SheetSweep {};

TEST_F(CommandWindows, AreHeldToTheSameRules)
{
    const CorpusFile unix20 = CorpusFileNamed("unix-2.0.conf");
    AddServer(unix20.server, MaterialiseCorpusFile(unix20, folder.PathOf("root")), unix20.osType,
              unix20.apacheVersion);
    const std::string liveFile = PathOf(unix20.server);
    struct Row {
        const char* what;
        std::function<QDialog*(WizardRecord&)> open;
    };
    const Row rows[] = {
        {"Connect", [](WizardRecord& r) { return new WizardWelcomePage(r); }},
        {"Synchronize",
         [&](WizardRecord& r) {
             r.uploadMode = true;
             r.syncServerName = unix20.server;
             return new WizardWelcomePage(r);
         }},
        {"Connect", [](WizardRecord& r) { return new WizardServerPage(r); }},
        {"Connect", [](WizardRecord& r) { return new WizardLocalPage(r); }},
        {"Connect", [](WizardRecord& r) { return new WizardRemotePage(r); }},
        {"Connect to a local file",
         [&](WizardRecord& r) {
             r.wizardServerName = "copy";
             r.wizardApacheVersion = "2.0.49";
             r.wizardOSType = "Linux / Unix";
             r.wizardLocalConf = liveFile;
             return new WizardConnectingPage(r);
         }},
        {"About", [](WizardRecord&) { return new AboutDialog(ProgramVersionInfo{.version = "1.0.0.0"}); }},
        {"New Location",
         [](WizardRecord&) {
             auto* prompt = new NewNodePrompt;
             prompt->SetPrompt("New Location", "Location Name:");
             return prompt;
         }},
        {"the first start",
         [](WizardRecord&) {
             auto* prompt = new MessagePrompt;
             prompt->setWindowTitle(kFirstConnectionCaption);
             prompt->SetMessage(kFirstConnectionText);
             return prompt;
         }},
    };
    std::set<std::string> faults;
    FormCheck check(faults);
    for (const Row& row : rows) {
        WizardRecord record;
        std::unique_ptr<QDialog> form(row.open(record));
        form->show();
        Pump();
        check.Check(*form, row.what);
        form->hide();
        Pump();
    }
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;

    // The console's own controls, a server's node chosen, and its sheet's
    // (its pages are the sweep's).
    Start();
    window->show();
    Pump();
    for (const SweepTarget& target : TargetsOf(unix20.server)) {
        std::string fault;
        if (Select(target, fault))
            break;
    }
    Pump();
    for (const std::string& fault : NameFaults(*window))
        ADD_FAILURE() << "the console: " << fault;
    PropertySheetWindow* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    Pump();
    for (const std::string& fault : NameFaults(*sheet))
        ADD_FAILURE() << "the sheet: " << fault;
    sheet->CancelSheet();
    Pump();
}

// What a screen reader calls controls whose name Qt would not find or would
// take from the wrong place, met as every form of a 1.3 server is walked.
class ControlNames : public SheetSweep {};

TEST_F(ControlNames, EachIsCalledByTheCaptionOrLabelBesideIt)
{
    struct Row {
        const char* form;
        const char* control;
        const char* name;
    };
    const std::vector<Row> rows = {
        // List arrows, declared with their list or made by hand; the port
        // list's carry their tooltip.
        {"ppgDocuments", "cmdDocUp", "Move up"},
        {"frmModules", "cmdLDDown", "Move down"},
        {"frmHTTPHeaders", "cmdUp", "Move up"},
        {"frmPortConfiguration", "cmdUp", "Move Up"},
        // Text boxes in a titled group, by their own label.
        {"ppgDocuments", "txtReadmeName", "Readme Name :"},
        {"ppgServerSettings", "txtDescription", "Description :"},
        {"FrmAddIp", "TxtIp", "IP Address:"},
        // A number box and its arrows.
        {"ppgGlobalProperties", "txtTimeOut", "Time Out :"},
        {"ppgGlobalProperties", "udTimeOutUp", "Up"},
        {"ppgGlobalProperties", "udTimeOutDown", "Down"},
        // Combo boxes: by a label, by the option or check box at their left.
        {"ppgGlobalProperties", "cmbServerType", "Server Type :"},
        {"frmActions", "cmbMime", "MIME:"},
        {"frmOtherSettings", "cmbDeflateFilterNoteType", "Type:"},
        // Check boxes and option buttons by their caption.
        {"frmOtherSettings", "chkDeflateFilterNoteType", "Type:"},
        {"frmActions", "optHandler", "Handler:"},
        // Lists: by the label above them, their group's title, their tab,
        // the option that shows them, the title they are edited under.
        {"frmCustomLog", "lstvLogFormats", "Formats Available:"},
        {"frmCustomLog", "tvLoggingOptions", "Logging Options:"},
        {"frmPortConfiguration", "lstListen", "Listen List"},
        {"ppgDocuments", "lstvIndx", "Index Ignore"},
        {"frmModules", "lstLoadModule", "Load Modules"},
        {"frmModules", "lstAddModule", "Add Modules"},
        {"frmEnvironmentVariables", "lstvBMatch", "Browser Match"},
        {"frmHTTPHeaders", "lstvResponse", "Response Headers"},
        // A catalogue text shown empty, by its caption.
        {"ppgUnSupportedDirectives", "LblDescription", "Description :"},
    };
    const CorpusFile file = CorpusFileNamed("unix-1.3.conf");
    AddServer(file.server, MaterialiseCorpusFile(file, folder.PathOf("root")), file.osType, file.apacheVersion);
    Start();
    std::map<std::pair<std::string, std::string>, std::string> met;
    std::vector<std::string> walkFaults;
    FormWalk walk(
        [&](QWidget& form, const std::string&) {
            for (const Row& row : rows) {
                auto* control = form.objectName() == row.form ? form.findChild<QWidget*>(row.control) : nullptr;
                if (control && !met.count({row.form, row.control}))
                    met[{row.form, row.control}] = SpokenName(control).toStdString();
            }
        },
        walkFaults);
    VisitEveryPageOnce([&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string& page) {
        if (auto* widget = dynamic_cast<QWidget*>(sheet.Page(index)))
            walk.Walk(*widget, target.kind + " " + page, 3);
    });
    EXPECT_TRUE(walkFaults.empty()) << ::testing::PrintToString(walkFaults);
    for (const Row& row : rows) {
        const auto name = met.find({row.form, row.control});
        if (name == met.end())
            ADD_FAILURE() << row.form << " " << row.control << " was not met";
        else
            EXPECT_EQ(name->second, row.name) << row.form << " " << row.control;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, FormLayout, ::testing::ValuesIn(ReadCorpusManifest()), CorpusCaseName);

}  // namespace
}  // namespace corvale::test::form_layout_test
