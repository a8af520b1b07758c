#pragma once

#include "frame/ListRows.h"
#include "frame/ValueStore.h"

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QObject;
class QWidget;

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
    // Add selects the new row (the list gets the focus either way).
    bool selectAdded = false;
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
    void WireButtons(QObject* context);
    // Where the list's first new lines go (where the model puts them unless told).
    void PlaceNewLines(NewLinePlace place) { m_place = std::move(place); }

    // Fills the list from the store and takes its rows as the loaded ones.
    void Load(const ValueStore& store);
    // Writes the rows when they differ from the rows loaded; false when a
    // line could not be written.
    bool Save(ValueStore& store);
    // Once the file was written: the rows as they stand are the loaded ones.
    void Remember();

private:
    using Texts = std::vector<std::vector<std::string>>;
    Texts Current() const;
    RowLines Lines() const;
    bool Write(ValueStore& store);

    QPointer<QWidget> m_list;
    std::string m_key;
    RowSaving m_saving;
    RowEditing m_editing;
    NewLinePlace m_place;
    Texts m_loaded;
};

}  // namespace corvale
