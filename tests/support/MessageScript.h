#pragma once

// The connections tests' name for the one scripted message box.
#include "support/ScriptedMessageBoxes.h"

namespace corvale::test {

using MessageScript = ScriptedMessageBoxes;

}  // namespace corvale::test
