#include "frame/ModalDialogs.h"

#include <QDialog>

namespace corvale {

namespace {

ModalHandler g_modalHandler;

}  // namespace

int ExecModal(QDialog& dialog)
{
    if (g_modalHandler) {
        // A handler may install another for dialogs the dialog opens.
        const ModalHandler handler = g_modalHandler;
        return handler(dialog);
    }
    return dialog.exec();
}

ModalHandler SetModalHandler(ModalHandler handler)
{
    ModalHandler previous = std::move(g_modalHandler);
    g_modalHandler = std::move(handler);
    return previous;
}

}  // namespace corvale
