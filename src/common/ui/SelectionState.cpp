#include "common/ui/SelectionState.h"
