// The entry points of Corvale's shared library.
#include "platform/console/SnapInModule.h"
#include "snapin/Corvale.h"

namespace {

corvale::SnapInModule& Module()
{
    static corvale::SnapInModule module(corvale::Corvale::Registration(), [] { return new corvale::Corvale; });
    return module;
}

}  // namespace

extern "C" {

corvale::HResult DllRegisterServer()
{
    return Module().RegisterServer(reinterpret_cast<const void*>(&DllRegisterServer));
}

corvale::HResult DllUnregisterServer()
{
    return Module().UnregisterServer();
}

corvale::HResult DllGetClassObject(const char* classId, const char* interfaceId, void** object)
{
    return Module().GetClassObject(classId, interfaceId, object);
}

corvale::HResult DllCanUnloadNow()
{
    return Module().CanUnloadNow();
}

}
