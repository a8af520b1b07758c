/*
 * Builds the row entry dialog of the MIME lists from one of the four ExtensionEntryForm constants,
 * which differ only in names, captions, order of fields, kind of value field and help id. The
 * opener fills an edit through SetFields, and after OK reads Extensions() and Value(), each given
 * what the row held so that an unchanged field keeps its bytes.
 */
#include "dialogs/mime_language/MimeEntryDialogs.h"

#include "dialogs/mime_language/HelpIds.h"
#include "frame/FormBuilding.h"
#include "frame/TextBytes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvale {

// The MIME type form is the only one with extensionFirst set, so its extension field is laid out
// and tabbed first; it also passes its own cancel caption instead of the default.
const ExtensionEntryForm kMimeTypeEntry{"frmMIMETypes", "MIME Types",
                                        "lblContentType", "Content Type (MIME):", "txtContentType", false,
                                        "lblExtension", "Associated Extension:", true,
                                        "Please fill content type and extension", help::kMimeTypes, " Cancel"};
const ExtensionEntryForm kHandlerEntry{"frmAddHandler", "Add/Edit Handler",
                                       "lblHandlerName", "Handler Name:", "txtHandlerName", false,
                                       "lblExtension", "File Extension:", false,
                                       "Please fill Handler name and extension", help::kMimeHandlers};
// The filter form is the only one with valueIsCombo set, so its value field is an editable combo
// box; its extension label keeps the object name Label2.
const ExtensionEntryForm kFilterEntry{"frmFilters", "Add/Edit Filters",
                                      "lblFilter", "Filter:", "cmbFilter", true,
                                      "Label2", "File Extension:", false,
                                      "Please enter filter and extension", help::kInputFilters};
// The encoding form has no help id of its own and takes the general MIME configuration one.
const ExtensionEntryForm kEncodingEntry{"frmAddEncoding", "Add/Edit Encoding",
                                        "lblCharsetName", "Mime Encoding:", "txtEncodingName", false,
                                        "lblExtension", "Extension:", false,
                                        "Please specify Encoding name and extension",
                                        help::kMimeConfiguration};

ExtensionEntryDialog::ExtensionEntryDialog(const ExtensionEntryForm& form, const DialogHost& host, QWidget* parent)
    : EntryDialog(host, parent)
{
    setObjectName(form.objectName);
    setWindowTitle(form.caption);

    // The value's label is made before the branch so that either kind of value field can be paired
    // with it in the layout below.
    auto* valueLabel = Make<QLabel>(this, form.valueLabelName, form.valueLabel);
    // The filters offer the names the filters register, which is what
    // AddInputFilter and AddOutputFilter take (mod_ext_filter's are the
    // administrator's own).
    if (form.valueIsCombo)
        m_value = EditableCombo(this, form.valueName, {"DEFLATE", "INCLUDES"});
    else
        m_value = Make<QLineEdit>(this, form.valueName);

    auto* extensionLabel = Make<QLabel>(this, form.extensionLabelName, form.extensionLabel);
    txtExtension = Make<QLineEdit>(this, "txtExtension");
    // The cast gives the initializer list the one element type QWidget*; both fields get the
    // form's help id and no tooltip.
    for (QWidget* field : {m_value, static_cast<QWidget*>(txtExtension)})
        DeclareTagged(field, "", {.help = form.help, .tip = TipSource::None});

    QPushButton *cmdOk, *CmdCancel;
    MakeOkCancel(this, cmdOk, CmdCancel, form.cancelCaption);

    // Tab goes through the fields as they stand, then OK, then Cancel.
    if (form.extensionFirst) {
        // Both orders pass the same width, so switching extensionFirst changes only which row
        // comes first.
        LayOutFields({{extensionLabel, txtExtension}, {valueLabel, m_value}}, cmdOk, CmdCancel, 220);
        DeclareTabOrder({txtExtension, m_value, cmdOk, CmdCancel});
    } else {
        LayOutFields({{valueLabel, m_value}, {extensionLabel, txtExtension}}, cmdOk, CmdCancel, 220);
        DeclareTabOrder({m_value, txtExtension, cmdOk, CmdCancel});
    }

    BindButtons(cmdOk, CmdCancel);
    // OK stays refused, showing form.message, while either field is empty; the message is the same
    // whichever is missing.
    RequireFields({m_value, txtExtension}, form.message);
}

void ExtensionEntryDialog::SetFields(const std::string& extension, const std::string& value)
{
    SetControlText(txtExtension, extension);
    SetControlText(m_value, value);
}

std::string ExtensionEntryDialog::Extensions(const std::string& stored) const
{
    // The extension field is read as a list of words, while Value reads its field as a single
    // word.
    return WordsOf(txtExtension, stored);
}

std::string ExtensionEntryDialog::Value(const std::string& stored) const
{
    return WordOf(m_value, stored);
}

}  // namespace corvale
