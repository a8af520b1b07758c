#pragma once

#include "frame/ListRows.h"
#include "frame/ValueStore.h"
#include "model/Result.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QObject;

namespace corvale {

// How a list's rows are stored. Every kind that stores a line per row saves
// in place (see RowLines in frame/ListRows.h): a row read from a line keeps
// that line, its place and, while unchanged, its bytes; a removed row's line
// goes; a new row goes right after the line of the row above it.
enum class RowSaving {
    LinePerRow,  // one directive line per row, the row's columns its parameters
    OneLine,     // all rows as the parameters of one line
    // One line per row for lines that give a value to names ("AddType
    // text/html .html .htm"): the first column holds every name the line
    // lists, the last column the value; saved as the value, then the names.
    // A line of several names stays one row and one line.
    NamesThenValue,
};

// Shows each column of a list whose columns are a line's parameters as
// Apache reads them: a column of one parameter by ValueListed; the names of
// a line that gives them a value (NamesThenValue), and the one column of a
// list that holds each line whole, word by word (WordsListed). A column
// that already shows its own way (its own delegate, or the list's) keeps it.
// The rows keep the stored bytes.
void ShowParametersAsApacheReads(QTreeWidget* list, RowSaving saving);

// Asks the user for one row: `row` is empty to add one, filled to edit one.
// True when the user pressed OK; `row` then holds the answer.
using RowEntry = std::function<bool(ListViewRow& row)>;

// The buttons that edit a declared list, and the entry dialog they use.
struct RowEditing {
    RowEntry entry;
    QAbstractButton* add = nullptr;
    QAbstractButton* edit = nullptr;
    QAbstractButton* remove = nullptr;
    QAbstractButton* up = nullptr;
    QAbstractButton* down = nullptr;
    // Add selects the new row.
    bool selectAdded = false;
    // Add gives the list the focus; a list edited through fields of the form
    // (the entry reads them) may leave the focus where it is.
    bool focusAdded = true;
    // Remove selects the first row left and gives the list the focus;
    // without, a list view is left with no row selected and the focus where
    // it is.
    bool selectAfterRemove = true;
    // What the form does once Remove took a row out (empties the fields the
    // row filled).
    std::function<void()> removed;
    // The form's fields the entry reads a row from, in tab order: they only
    // stage the row, so typing in them is no edit; the row saved into the
    // list is. An Add that took them ends the row's editing: no row stays
    // selected, so Remove has nothing to act on, and the focus, when it was
    // on Add, goes to the first field for the next row.
    std::vector<QWidget*> fields;
    // Whether Add, taking the fields as they stand, would add or change a
    // row: Add is enabled only while it would, asked again as the fields or
    // the rows change.
    std::function<bool()> changes;
    // The form's button that empties the fields: enabled only while one of
    // them holds something (a text, a tick).
    QAbstractButton* clear = nullptr;
};

// One declared list of rows (a list view: columns are a line's parameters,
// the last column taking the rest; a list box: one text per row) and the
// buttons that edit it. Rows read from a line carry its number as their tag;
// rows added carry NewRowTag.
class DeclaredRows {
public:
    DeclaredRows(QWidget* list, std::string key, RowSaving saving, RowEditing editing);

    QWidget* List() const { return m_list; }
    // Connects the editing buttons; their actions live as long as `context`.
    // Fields that stage a row leave the edit watch from here on.
    void WireButtons(QObject* context);
    // Where the list's first new lines go (where the model puts them unless told).
    void PlaceNewLines(NewLinePlace place) { m_place = std::move(place); }
    // A list view with its own reading and writing of lines (LinePerRow).
    void ReadLinesAs(RowLines lines) { m_lines = std::move(lines); }
    // Rows the file holds only while the box is ticked: unticked, a save
    // takes their lines out and the list keeps its rows for a later tick.
    void StoreWhileChecked(QAbstractButton* box);
    QAbstractButton* Switch() const;

    // Fills the list from the store.
    void Load(const ValueStore& store);
    // Writes the rows in place when they differ from the rows the store
    // holds now; a failure when a line could not be written. New rows take
    // their lines' numbers only once the file was written (Remember).
    Result Save(ValueStore& store);
    // Once the file was written: the rows stand for the lines the last save
    // wrote.
    void Remember();

private:
    RowLines Lines() const;
    // The rows as the list holds them, each with its line's number.
    std::vector<TaggedRow> Tagged() const;
    void SetTags(const std::vector<std::int32_t>& numbers);

    QPointer<QWidget> m_list;
    std::string m_key;
    RowSaving m_saving;
    RowEditing m_editing;
    NewLinePlace m_place;
    std::optional<RowLines> m_lines;
    QPointer<QAbstractButton> m_switch;
    // The line numbers the last save gave the rows, for Remember.
    std::optional<std::vector<std::int32_t>> m_written;
    // Keeps Add and Clear following the fields; gone with the declaration, before the
    // form's widgets, whose last signals must not ask a form half destroyed.
    std::unique_ptr<QObject> m_entryFollower;
};

}  // namespace corvale
