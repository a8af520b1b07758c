#pragma once

#include "frame/EntryDialog.h"

#include <cstdint>
#include <string>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace corvale {

class ConfigFile;

// frmActions: one Action row, an action type (a handler or a MIME type) and
// the CGI script that serves it. It offers the handler names of the scope's
// AddHandler lines and the MIME types of its AddType lines (only lines
// directly in the scope); it reads the model and writes nothing.
//
// The opener sets the caption ("Add Action" / "Edit Action"), for an edit
// calls SetRow, runs it and on OK reads ActionType() and Script().
class ActionEntryDialog : public EntryDialog {
public:
    ActionEntryDialog(const DialogHost& host, const ConfigFile* model, std::int32_t scopeNo,
                      QWidget* parent = nullptr);

    // An edit: the row's type (selected in the list that holds it when the
    // dialog is shown; one neither list holds is shown as stored in the MIME
    // box, MIME chosen) and script. Script() is quoted by the one rule, the
    // type is one word as typed (the stored bytes while it is the row's
    // own); both throw UnwritableValue.
    void SetRow(const std::string& actionType, const std::string& script);
    std::string ActionType(const std::string& stored = {}) const;
    std::string Script() const;

protected:
    void Activated() override;
    bool FieldsAccepted() override;

private:
    void PreselectType();

    QRadioButton* optMime;
    QComboBox* cmbMime;
    QRadioButton* optHandler;
    QComboBox* cmbHandler;
    QLineEdit* txtScript;

    std::string m_actionType;
    std::string m_script;
    bool m_editing = false;
    bool m_preselected = false;
};

// frmScripts: one Script row, a request method and the CGI script Apache
// runs for it. Touches no model.
class ScriptEntryDialog : public EntryDialog {
public:
    explicit ScriptEntryDialog(const DialogHost& host, QWidget* parent = nullptr);

    // An edit: the row's method and stored script.
    void SetRow(const std::string& method, const std::string& script);
    // At OK: the method, one word as typed (the stored bytes while it is the
    // row's own), and the script quoted by the one rule.
    std::string Method(const std::string& stored = {}) const;
    std::string Script() const;

private:
    QComboBox* cmbMethod;
    QLineEdit* txtScript;
    std::string m_script;
};

}  // namespace corvale
