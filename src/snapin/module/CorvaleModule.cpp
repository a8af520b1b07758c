// The entry points of Corvale's shared library.
#include "console/SnapInModule.h"
#include "snapin/Corvale.h"

namespace {

corvale::SnapInModule& Module()
{
    static corvale::SnapInModule module(corvale::Corvale::Registration(), [] { return new corvale::Corvale; });
    return module;
}

}  // namespace

CORVALE_SNAPIN_ENTRY_POINTS(Module())
