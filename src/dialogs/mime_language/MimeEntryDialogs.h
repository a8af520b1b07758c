#pragma once

#include "frame/EntryDialog.h"

#include <cstdint>
#include <string>

class QLineEdit;

namespace corvale {

// How one of the MIME dialog's row entry dialogs looks: an extension and the
// value the directive gives it (a content type, handler, filter or encoding).
struct ExtensionEntryForm {
    const char* objectName;
    const char* caption;
    // The value's field: its label (object name, caption), its object name,
    // and whether it is an editable combo box of suggestions.
    const char* valueLabelName;
    const char* valueLabel;
    const char* valueName;
    bool valueIsCombo;
    const char* extensionLabelName;
    const char* extensionLabel;
    // The extension's field comes before the value's.
    bool extensionFirst;
    const char* message;
    std::uint32_t help;
    const char* cancelCaption = "Cancel";
};

// The four forms: frmMIMETypes, frmAddHandler, frmFilters, frmAddEncoding.
extern const ExtensionEntryForm kMimeTypeEntry;
extern const ExtensionEntryForm kHandlerEntry;
extern const ExtensionEntryForm kFilterEntry;
extern const ExtensionEntryForm kEncodingEntry;

// One row of a MIME list: OK requires both fields (white space alone is
// none); the opener reads Extensions() and Value() at OK (Run's take), each
// shown as the file has it and written so that Apache reads what was typed:
// the value one word, the extensions a list.
class ExtensionEntryDialog : public EntryDialog {
public:
    ExtensionEntryDialog(const ExtensionEntryForm& form, const DialogHost& host, QWidget* parent = nullptr);

    void SetFields(const std::string& extension, const std::string& value);
    // What the fields write, given what the row held (its bytes kept while
    // a field shows them unchanged). Throw UnwritableValue.
    std::string Extensions(const std::string& stored = {}) const;
    std::string Value(const std::string& stored = {}) const;

private:
    QLineEdit* txtExtension;
    // The value's field: a line edit, or the filter combo box.
    QWidget* m_value;
};

}  // namespace corvale
