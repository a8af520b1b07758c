// The entry points of the test snap-in's shared library.
#include "TestSnapIn.h"

#include "platform/console/SnapInModule.h"

namespace {

// The static module is built once, on the first call, with this record and a factory returning a
// new TestSnapIn on each call; later calls fill the record again, but the module keeps the first
// one.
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

extern "C" {

corvale::HResult DllRegisterServer()
{
    // Hands the module the address of a function inside this library.
    return Module().RegisterServer(reinterpret_cast<const void*>(&DllRegisterServer));
}

corvale::HResult DllUnregisterServer()
{
    return Module().UnregisterServer();
}

// Forwards the class and interface asked for; the module fills `object`.
corvale::HResult DllGetClassObject(const char* classId, const char* interfaceId, void** object)
{
    return Module().GetClassObject(classId, interfaceId, object);
}

corvale::HResult DllCanUnloadNow()
{
    return Module().CanUnloadNow();
}

}
