#pragma once

// What a screen reader calls a control: the caption or label the user reads
// beside it. Without a name of its own a text box inside a group is called
// by the group's title, and a list or a picture button by nothing.

#include <QString>

class QAbstractButton;
class QWidget;

namespace corvale {

// `control` is called by `label` (a label, a group, a captioned button): a
// label beside it becomes its buddy, so the name follows the label's text
// and a combo box (which Qt on Linux calls by its value) is labelled by it;
// otherwise the label's text is its name. A control that already has a name
// of its own, or a button with a caption, keeps it.
void NameByLabel(QWidget* control, QWidget* label);

// `control` is called `name` unless it already has a name of its own (a
// list filling a tab is called by the tab's caption).
void NameControl(QWidget* control, const QString& name);

// The arrows that move a list's chosen row: called by their tooltip where
// they have one, else "Move up" and "Move down".
void NameListArrows(QAbstractButton* up, QAbstractButton* down);

// Calls each control of `form` that has no name yet by what the user reads
// beside it: a label placed at its left in a layout (above it, where nothing
// stands at the label's right), else a check box or option button placed at
// its left, else the title of the group it is the only such control of, else
// the caption of the tab it is the only such control of. A form runs it once,
// built; other windows inside it are left alone.
void NamePlacedControls(QWidget* form);

// A caption as the user reads it: "&Add..." is "Add...".
QString ReadCaption(const QString& caption);

}  // namespace corvale
