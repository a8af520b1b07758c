// The entry points of the test snap-in's shared library.
#include "TestSnapIn.h"

#include "console/SnapInModule.h"

namespace {

// The record is built on every call, but the function-local static module is constructed only on
// the first, so later calls return that same module.
corvale::SnapInModule& Module()
{
    corvale::SnapInRecord registration;
    registration.classId = "Corvale.TestSnapIn";
    registration.name = "Test Console";
    registration.description = "Snap-in of the console tests";
    registration.provider = "Veltrane";
    registration.version = "1.0";
    registration.helpFile = "Test.chm";
    static corvale::SnapInModule module(registration, [] { return new corvale::test::TestSnapIn; });
    return module;
}

}  // namespace

CORVALE_SNAPIN_ENTRY_POINTS(Module())
