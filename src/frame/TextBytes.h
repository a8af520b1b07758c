#pragma once

#include <QString>

#include <string>
#include <string_view>

class QComboBox;
class QListWidgetItem;
class QTreeWidgetItem;
class QWidget;

namespace corvale {

// The model keeps a configuration's bytes; widgets show QStrings. A value the
// user did not edit goes back into the model as the very bytes it came from,
// even when they are not valid UTF-8 (shown then as Latin-1).

// Bytes as shown: UTF-8 when they are valid UTF-8, Latin-1 otherwise.
QString BytesToText(std::string_view bytes);
// What the user typed, as UTF-8 bytes.
std::string TextToBytes(const QString& text);

// Sets the text of a line edit, plain text edit, label, button or combo box
// and remembers the bytes it came from. A selection-only combo box chooses
// the item equal to the text ignoring case (none when no item is).
void SetControlText(QWidget* control, std::string_view bytes);
// The control's text as bytes: the bytes given to SetControlText while the
// text is still the one it showed, the typed text otherwise.
std::string ControlText(const QWidget* control);

// The same for one column of a list row.
void SetItemText(QTreeWidgetItem* item, int column, std::string_view bytes);
std::string ItemText(const QTreeWidgetItem* item, int column);
void SetItemText(QListWidgetItem* item, std::string_view bytes);
std::string ItemText(const QListWidgetItem* item);

// Chooses the item of a combo box equal to `text` ignoring case; -1 (no
// item) when there is none. Returns the index chosen.
int SelectComboText(QComboBox* combo, const QString& text);

// A parameter that its field (a box of a form, a field of an entry dialog)
// shows as the file has it (a name, a type, a keyword): the text, trimmed,
// by the one-argument rule (OneWordParameter: quotes around the whole text
// are quoting); the stored bytes while the text shows them unchanged.
// Throws UnwritableValue.
std::string WordOf(const QWidget* field, const std::string& stored = {});
// Several such parameters in one field (extensions, names, hosts): each
// word by the same rule (WordsParameter); a word left as the file has it
// keeps its bytes.
std::string WordsOf(const QWidget* field, const std::string& stored = {});

}  // namespace corvale
