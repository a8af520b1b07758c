#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace corvale {

// Calls back when the user edits any control of a page or dialog: text typed,
// an item chosen, a box ticked, a spinner turned, list rows added, removed or
// changed. While suspended (the form fills its controls) nothing is reported.
// Controls of other windows inside the form (its held dialogs) are left out.
class EditWatcher : public QObject {
public:
    EditWatcher(QObject* parent, std::function<void()> onEdit);

    // Connects every control under `root` as it is now.
    void Watch(QWidget* root);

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
    void Edited();

    std::function<void()> m_onEdit;
    int m_suspended = 0;
};

}  // namespace corvale
