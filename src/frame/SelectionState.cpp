#include "frame/SelectionState.h"
