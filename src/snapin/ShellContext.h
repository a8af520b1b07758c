#pragma once

#include "frame/SelectionState.h"
#include "connections/WizardRecord.h"

namespace corvale {

// What the shell keeps for the console's thread: the selection state its
// selection events write (and that a property sheet's context is copied
// from), and the wizard record that Connect, Get and Synchronize fill.
struct ShellContext {
    SelectionState selection;
    WizardRecord wizard;
};

}  // namespace corvale
