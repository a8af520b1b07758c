#pragma once

#include "common/ListJoins.h"
#include "model/ConfigFile.h"

#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvale {

// The tag of a list row added in a dialog and not saved yet; a row read from
// the model carries its line's directive number instead.
inline constexpr std::int32_t NewRowTag = -5;
// A settings dialog's scope number before its opener set one.
inline constexpr std::int32_t ParentNoUnset = -6;

// --- Rows of a list view (QTreeWidget): column 0 is the row's text, the
// further columns its sub-items; the row's tag is column 0's user data.
struct ListViewRow {
    std::string text;
    std::vector<std::string> subItems;
};

std::vector<ListViewRow> RowsOf(const QTreeWidget* list);
// The text of every row, in row order (for JoinListViewItems).
std::vector<std::string> RowTextsOf(const QTreeWidget* list);
ListViewRow RowOf(const QTreeWidgetItem* item);
// Replaces the row's texts; its tag stays.
void SetRow(QTreeWidgetItem* item, const ListViewRow& row);
// Appends a row with the tag and returns it.
QTreeWidgetItem* AddListRow(QTreeWidget* list, const ListViewRow& row, const QVariant& tag = NewRowTag);
// Replaces every row.
void FillRows(QTreeWidget* list, const std::vector<ListViewRow>& rows, const QVariant& tag = NewRowTag);
QVariant RowTag(const QTreeWidgetItem* item);
// Sets the row's tag; a line's number also makes the row the one read from
// that line (it stands for the line as the line holds it now).
void SetRowTag(QTreeWidgetItem* item, const QVariant& tag);
// The number of the line the row's texts were read from, NewRowTag for a row
// added. It moves with the texts, where the tag stays with the row's place:
// a row moved is still the line it was read from, byte for byte.
std::int32_t RowReadFrom(const QTreeWidgetItem* item);
// Shows a column's texts as `shown` gives them; the rows keep their texts
// (the stored bytes), so what is saved does not change.
void ShowColumnAs(QTreeWidget* list, int column, std::function<std::string(const std::string&)> shown);

// --- Rows of a list box (QListWidget).

// Every row with its selection (for JoinListBoxItems).
std::vector<ListRow> ListRowsOf(const QListWidget* list);
QListWidgetItem* AddListRow(QListWidget* list, const std::string& text);
void FillRows(QListWidget* list, const std::vector<std::string>& texts);
// A list box row's tag and line, as for a list view's.
QVariant RowTag(const QListWidgetItem* item);
void SetRowTag(QListWidgetItem* item, const QVariant& tag);
std::int32_t RowReadFrom(const QListWidgetItem* item);

// --- Rows that stand for lines of a scope, one line each: the lines of one
// directive, or of several. Saved in place, in list order: each place of a
// row read from a line keeps that line; a row as read from its line, or
// writing what that line writes, has that line's bytes wherever it now
// stands (moved to another row's place, its line's text goes there; moved
// to a place of none, a new line takes it); a removed row's line goes; a
// line the list does not show stays. The file holds the rows in the order
// the list shows them, whatever their directives: a new line goes right
// after the line of the row above it, or, after a line of another
// directive, after the last line loading modules that follows that line
// (Apache reads a directive only once its module is loaded); the first row
// written goes where the list's place says, or where the model puts a new
// line of its directive (ConfigFile::AddDirectiveInPlace). A row's line
// that would stand above the line of the row above is written anew below
// it, its bytes kept.

// Where a list puts its first new lines: before or after the line numbered
// `lineNo`, or (Model, or no such line) where the model places them.
struct LinePlace {
    enum class Side { Model, Before, After };
    Side side = Side::Model;
    std::int32_t lineNo = 0;
};
using NewLinePlace = std::function<LinePlace(const ConfigFile& model, std::int32_t scopeNo)>;

struct RowLines {
    // The directive whose lines the list shows. Empty for a list of several
    // directives: it shows each directive line of the scope that rowOf makes
    // a row of, and a row's first column names its line.
    std::string key;
    // A line as its row; nothing for a line the list does not show (by
    // default a line without parameters).
    std::function<std::optional<ListViewRow>(const Directive& line)> rowOf;
    // A row as its line's parameters; empty for a row that makes no line.
    std::function<std::string(const ListViewRow& row)> paramsOf;
    NewLinePlace place;
};

// A row, the number of the line of its place (NewRowTag for none yet), and
// that of the line it was read from (NewRowTag for a row added).
struct TaggedRow {
    ListViewRow row;
    std::int32_t lineNo = NewRowTag;
    std::int32_t readFrom = NewRowTag;
};

// The scope's lines that the list shows, in file order.
std::vector<TaggedRow> ReadRowLines(const ConfigFile& model, std::int32_t scopeNo, const RowLines& lines);
// The rows would write what the lines `stored` (as ReadRowLines gives them)
// hold now: the same rows, or rows that write the same parameters, whatever
// their tags (rows that read alike exchanged change nothing the server
// reads: their lines stay as they are). A row whose words cannot be written
// writes nothing alike.
bool RowsWriteWhatIsStored(const RowLines& lines, const std::vector<TaggedRow>& rows,
                           const std::vector<TaggedRow>& stored);
// Saves the rows in place (see above); a row written to a new line gets its
// number. Only a row added or changed is judged: one that holds a line
// break or another control character is refused before anything changes
// (throws ModelError), what the rows read from the file hold never is.
// False when a line could not be written.
bool SaveRowLines(ConfigFile& model, std::int32_t scopeNo, const RowLines& lines, std::vector<TaggedRow>& rows);

// --- Row operations the list dialogs share.

// Makes the row the only selected one and the current one.
void SelectRow(QTreeWidget* list, QTreeWidgetItem* item);
void SelectRow(QListWidget* list, QListWidgetItem* item);

// RemoveSelectedListRow: when the list has rows, removes the selected one
// (nothing when none is selected) and selects the first remaining row; then
// the list gets the focus unless `focus` is false.
void RemoveSelectedListRow(QTreeWidget* list, bool focus = true);
void RemoveSelectedListRow(QListWidget* list, bool focus = true);

enum class MoveDirection { Up, Down };
// MoveListRow: with a selected row that has a neighbour that way, exchanges
// the two rows' texts and the lines they were read from (tags stay with
// their positions), selects the neighbour's position and gives the list the
// focus; the selected row is then scrolled into view. Without a selected row
// nothing happens. With `focusAtEnds` the list gets the focus also when the
// row is at the end and nothing moved. True when rows were exchanged.
bool MoveListRow(QTreeWidget* list, MoveDirection direction, bool focusAtEnds = false);
bool MoveListRow(QListWidget* list, MoveDirection direction, bool focusAtEnds = false);

// The rows (texts, sub-items, tags and the lines they were read from) of
// some lists and the texts of some combo boxes, as they were at the last
// Take; Restore puts them back. An empty list gives an empty snapshot.
class ListViewSnapshot {
public:
    void Keep(QTreeWidget* list);
    void Keep(QListWidget* list);
    void Keep(QComboBox* combo);

    void Take();
    void Restore();
    // The combo box kept shows the text of the last Take.
    bool Holds(const QComboBox* combo) const;

private:
    struct Row {
        std::vector<std::string> columns;
        QVariant tag;
        QVariant readFrom;
    };
    struct TreeList {
        QTreeWidget* list;
        std::vector<Row> rows;
    };
    struct BoxList {
        QListWidget* list;
        std::vector<std::string> rows;
    };
    struct Combo {
        QComboBox* combo;
        std::string text;
    };
    std::vector<TreeList> m_trees;
    std::vector<BoxList> m_boxes;
    std::vector<Combo> m_combos;
};

}  // namespace corvale
