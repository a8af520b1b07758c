/*
 * Gives each registered control one balloon tip and drives it through an event filter installed on
 * every control and on every watched surface. Entering or focusing a control, per its TipOn,
 * builds the balloon once, from fixed text or from the control's Tag and its catalogue
 * description. A pointer move over bare watched surface destroys every shown balloon, so the next
 * visit builds it again. The catalogue reader is made at the first Tag-based balloon and dropped
 * by ReleaseAll.
 */
#include "frame/DirectiveTooltips.h"

#include "frame/ControlTags.h"
#include "frame/TextBytes.h"
#include "model/CatalogueReader.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

namespace corvale {

DirectiveTooltips::DirectiveTooltips(QObject* parent) : QObject(parent) {}

DirectiveTooltips::~DirectiveTooltips()
{
    // A balloon still shown sends its parent events as it goes, which this
    // filter would read from entries being destroyed: stop filtering first.
    for (const QPointer<QWidget>& surface : m_surfaces)
        if (surface)
            surface->removeEventFilter(this);
    ReleaseAll();
}

// Each entry lives on the heap, so the returned reference stays valid as later Adds grow the
// vector.
DirectiveTooltips::Entry& DirectiveTooltips::AddEntry(QWidget* control, TipOn on)
{
    auto entry = std::make_unique<Entry>();
    entry->control = control;
    entry->on = on;
    entry->tip = std::make_unique<BalloonTip>();
    entry->tip->SetStyle(TTBalloon);
    entry->tip->SetIcon(TTIconInfo);
    control->installEventFilter(this);
    m_entries.push_back(std::move(entry));
    return *m_entries.back();
}

BalloonTip& DirectiveTooltips::Add(QWidget* control, TipOn on)
{
    return *AddEntry(control, on).tip;
}

BalloonTip& DirectiveTooltips::AddFixed(QWidget* control, TipOn on, const QString& title, const QString& text)
{
    Entry& entry = AddEntry(control, on);
    entry.fixed = true;
    entry.title = title;
    entry.text = text;
    return *entry.tip;
}

void DirectiveTooltips::WatchSurface(QWidget* surface)
{
    surface->setMouseTracking(true);
    surface->installEventFilter(this);
    m_surfaces.emplace_back(surface);
}

DirectiveTooltips::Entry* DirectiveTooltips::Find(const QObject* control)
{
    for (auto& entry : m_entries)
        if (entry->control == control)
            return entry.get();
    return nullptr;
}

const DirectiveTooltips::Entry* DirectiveTooltips::Find(const QObject* control) const
{
    return const_cast<DirectiveTooltips*>(this)->Find(control);
}

void DirectiveTooltips::ShowFor(QWidget* control)
{
    Entry* entry = Find(control);
    // The shown flag turns repeated Enter and MouseMove events over one control into a single
    // build, until HideShown lowers it.
    if (!entry || entry->shown || !entry->tip)
        return;
    entry->shown = true;
    if (entry->fixed) {
        entry->tip->SetTitle(entry->title);
        entry->tip->SetTipText(entry->text);
    } else {
        // The Tag is read at show time, so a Tag changed after Add is the one the title shows.
        const QString tag = ControlTag(control);
        entry->tip->SetTitle(tag);
        if (!m_reader)
            m_reader = std::make_unique<CatalogueReader>();
        entry->tip->SetTipText(BytesToText(m_reader->DirectiveDescription(tag.toStdString())));
    }
    entry->tip->Create(control);
}

void DirectiveTooltips::HideShown()
{
    for (auto& entry : m_entries) {
        if (!entry->shown)
            continue;
        entry->shown = false;
        // The BalloonTip object is kept and only its window destroyed, so ShowFor can create it
        // again.
        if (entry->tip)
            entry->tip->Destroy();
    }
}

bool DirectiveTooltips::IsShown(const QWidget* control) const
{
    const Entry* entry = Find(control);
    return entry && entry->shown;
}

BalloonTip* DirectiveTooltips::TipOf(const QWidget* control)
{
    Entry* entry = Find(control);
    return entry ? entry->tip.get() : nullptr;
}

void DirectiveTooltips::ReleaseAll()
{
    for (auto& entry : m_entries) {
        if (entry->control)
            entry->control->removeEventFilter(this);
        // With the tip gone, ShowFor returns early for this entry, so a released set shows nothing
        // more.
        entry->tip.reset();
        entry->shown = false;
    }
    m_reader.reset();
}

bool DirectiveTooltips::IsOnSurface(QWidget* surface, const QPoint& pos) const
{
    // Only the form itself, or a plain holder a layout put there, is its
    // surface; a frame or control under the pointer is not.
    QWidget* under = surface->childAt(pos);
    // Example: a null childAt (bare form) or a plain QWidget holder counts as surface; a QLineEdit
    // or QFrame does not, because its metaObject is its own class's.
    return !under || under->metaObject() == &QWidget::staticMetaObject;
}

bool DirectiveTooltips::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A move over bare surface hides the balloons and returns before the control lookup below
    // runs.
    if (type == QEvent::MouseMove) {
        for (const auto& surface : m_surfaces)
            if (surface == watched &&
                IsOnSurface(surface, static_cast<QMouseEvent*>(event)->position().toPoint())) {
                HideShown();
                return false;
            }
    }
    if (Entry* entry = Find(watched)) {
        const bool trigger = entry->on == TipOn::Focus ? type == QEvent::FocusIn
                                                       : (type == QEvent::Enter || type == QEvent::MouseMove);
        if (trigger)
            ShowFor(entry->control);
    }
    // Events always go on to their targets; the filter only watches them.
    return false;
}

}  // namespace corvale
