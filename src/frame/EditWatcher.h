#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace corvale {

// Calls `changed` (living as long as `context`) whenever the control's value
// changes, by the user or the program: text, an item chosen, a tick, a
// spinner turned, a list's rows. False for a control that holds no value.
bool OnValueChange(QWidget* control, QObject* context, const std::function<void()>& changed);

// Calls back, naming the control, when the user edits any control of a page
// or dialog: text typed, an item chosen, a box ticked, a spinner turned, list
// rows added, removed or changed. While suspended (the form fills its
// controls) nothing is reported. Controls of other windows inside the form
// (its held dialogs) are left out of Watch; WatchControl takes one control
// wherever it lives.
class EditWatcher : public QObject {
public:
    EditWatcher(QObject* parent, std::function<void(QWidget*)> onEdit);

    // Connects every control under `root` as it is now.
    void Watch(QWidget* root);
    // Connects one control (once, however often it is asked).
    void WatchControl(QWidget* control);
    // Leaves a control, its own parts included, out of every watch: it only
    // chooses what the form shows (a filter, a list to pick from, a box
    // staging a value), and the form marks its own edits when the staged
    // value is taken.
    static void Ignore(QWidget* control);
    static bool IsIgnored(const QWidget* control);

    bool Suspended() const { return m_suspended > 0; }

    // RAII suspension.
    class Suspend {
    public:
        explicit Suspend(EditWatcher& watcher) : m_watcher(watcher) { ++m_watcher.m_suspended; }
        ~Suspend() { --m_watcher.m_suspended; }
        Suspend(const Suspend&) = delete;
        Suspend& operator=(const Suspend&) = delete;

    private:
        EditWatcher& m_watcher;
    };

private:
    void Edited(QWidget* control);

    std::function<void(QWidget*)> m_onEdit;
    int m_suspended = 0;
};

}  // namespace corvale
