#pragma once

#include "frame/BalloonTip.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace corvale {

class CatalogueReader;

// What makes a control's tip ready: the pointer coming over it, or (for
// combo boxes) the control taking the focus.
enum class TipOn { MouseMove, Focus };

// The tooltips of one page or dialog. Each control given to Add gets one
// balloon (information icon) and a shown flag. The first time the control is
// entered (or focused) while its flag is down, the flag goes up and the
// balloon is made: titled with the control's Tag as it stands, with the
// catalogue's description of that directive as its text (a directive the
// catalogue does not know gives an empty text). A pointer move over the form's
// own surface takes every shown balloon down again (HideShown), so the next
// visit makes it anew.
//
// The catalogue reader for the texts is made at the first balloon and kept
// until the set is released; it reads the catalogue beside the program
// without the checksum test.
class DirectiveTooltips : public QObject {
public:
    explicit DirectiveTooltips(QObject* parent = nullptr);
    ~DirectiveTooltips() override;

    // A tip whose title and text come from the control's Tag.
    BalloonTip& Add(QWidget* control, TipOn on = TipOn::MouseMove);
    // A tip with a fixed title and text.
    BalloonTip& AddFixed(QWidget* control, TipOn on, const QString& title, const QString& text);

    // Pointer moves over `surface` where no control lies run HideShown.
    void WatchSurface(QWidget* surface);

    // ShowDirectiveTooltip: makes the control's balloon unless it is shown.
    void ShowFor(QWidget* control);
    // HideShownTooltips.
    void HideShown();

    bool IsShown(const QWidget* control) const;
    BalloonTip* TipOf(const QWidget* control);
    // Every tip and the reader go (the form ends).
    void ReleaseAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> control;
        TipOn on = TipOn::MouseMove;
        bool fixed = false;
        QString title;
        QString text;
        bool shown = false;
        std::unique_ptr<BalloonTip> tip;
    };
    Entry* Find(const QObject* control);
    const Entry* Find(const QObject* control) const;
    Entry& AddEntry(QWidget* control, TipOn on);
    bool IsOnSurface(QWidget* surface, const QPoint& pos) const;

    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<QPointer<QWidget>> m_surfaces;
    std::unique_ptr<CatalogueReader> m_reader;
};

}  // namespace corvale
