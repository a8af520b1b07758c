#pragma once

#include <functional>

class QDialog;

namespace corvale {

// The modal dialog seam: pages and dialogs show every dialog they open
// modally through ExecModal. Without a handler it is QDialog::exec(); tests
// install a handler that drives the dialog instead and returns its result.
using ModalHandler = std::function<int(QDialog&)>;

int ExecModal(QDialog& dialog);

// Installs the handler and returns the previous one.
ModalHandler SetModalHandler(ModalHandler handler);

}  // namespace corvale
