#pragma once

// The page driver moved to the shared test kit.
#include "support/PageDriver.h"
