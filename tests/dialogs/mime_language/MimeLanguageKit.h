#pragma once

// What the tests of this folder share besides the settings dialogs' fixture.

#include "dialogs/mime_language/MimeEntryDialogs.h"
#include "support/SettingsDialogFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <string>

namespace corvale::test {

// An answer for the MIME dialog's row entry dialogs: fields filled, then OK.
inline ModalScript::Action Answer(const std::string& extension, const std::string& value)
{
    return [extension, value](QDialog& shown) {
        auto& entry = dynamic_cast<corvale::ExtensionEntryDialog&>(shown);
        entry.SetFields(extension, value);
        ControlOf<QPushButton>(entry, "cmdOk")->click();
    };
}

}  // namespace corvale::test
