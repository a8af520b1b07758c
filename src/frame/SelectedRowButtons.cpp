#include "frame/SelectedRowButtons.h"

#include "frame/ControlTags.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace corvale {

namespace {

constexpr const char* kIdleProperty = "_corvaleNothingToActOn";

// Lives with the first button. A choice of row, and a list shown or hidden
// (another tab), is followed at once; a change of the rows on the next turn
// of the event loop, as a list's rows also go while its form is destroyed.
class RowButtonRule : public QObject {
public:
    RowButtonRule(std::vector<QAbstractButton*> buttons, std::vector<QAbstractItemView*> lists)
        : QObject(buttons.front())
    {
        for (QAbstractButton* button : buttons)
            m_buttons.emplace_back(button);
        m_holder = lists.front()->parentWidget();
        while (m_holder && !std::all_of(lists.begin(), lists.end(),
                                        [this](const QWidget* list) { return m_holder->isAncestorOf(list); }))
            m_holder = m_holder->parentWidget();
        for (QAbstractItemView* list : lists) {
            m_lists.emplace_back(list);
            list->installEventFilter(this);
            if (QItemSelectionModel* selection = list->selectionModel())
                connect(selection, &QItemSelectionModel::selectionChanged, this, &RowButtonRule::Update);
            if (QAbstractItemModel* model = list->model()) {
                connect(model, &QAbstractItemModel::rowsRemoved, this, &RowButtonRule::UpdateSoon);
                connect(model, &QAbstractItemModel::modelReset, this, &RowButtonRule::UpdateSoon);
                connect(model, &QAbstractItemModel::layoutChanged, this, &RowButtonRule::UpdateSoon);
            }
        }
        Update();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            Update();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The list the buttons act on: the one shown where the lists stand (the
    // shown tab's), else the first.
    QAbstractItemView* Acting() const
    {
        for (const QPointer<QAbstractItemView>& list : m_lists)
            if (list && m_holder && list->isVisibleTo(m_holder))
                return list;
        return m_lists.empty() ? nullptr : m_lists.front().data();
    }

    void Update()
    {
        m_pending = false;
        QAbstractItemView* list = Acting();
        const bool selected = list && list->selectionModel() && list->selectionModel()->hasSelection();
        for (const QPointer<QAbstractButton>& button : m_buttons)
            if (button)
                EnableWhileActing(button, selected);
    }

    void UpdateSoon()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            if (m_pending)
                Update();
        });
    }

    std::vector<QPointer<QAbstractButton>> m_buttons;
    std::vector<QPointer<QAbstractItemView>> m_lists;
    // The nearest widget holding every list.
    QPointer<QWidget> m_holder;
    bool m_pending = false;
};

}  // namespace

void EnableWithSelectedRow(std::vector<QAbstractButton*> buttons, std::vector<QAbstractItemView*> lists)
{
    std::erase(buttons, nullptr);
    std::erase(lists, nullptr);
    if (buttons.empty() || lists.empty())
        return;
    new RowButtonRule(std::move(buttons), std::move(lists));
}

void EnableWhileActing(QAbstractButton* button, bool acting)
{
    button->setProperty(kIdleProperty, !acting);
    button->setEnabled(acting && !IsGatedOff(button));
}

bool HasNothingToActOn(const QWidget* control)
{
    return control && control->property(kIdleProperty).toBool();
}

}  // namespace corvale
