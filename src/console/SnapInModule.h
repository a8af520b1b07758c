#pragma once

#include "console/SnapInRegistry.h"

#include <cstdint>
#include <functional>
#include <string>

namespace corvale {

class SnapIn;

// Result codes of the library entry points, with the usual meanings.
using EntryPointResult = std::int32_t;
inline constexpr EntryPointResult kOk = 0;
inline constexpr EntryPointResult kFalse = 1;
inline constexpr EntryPointResult kFail = static_cast<EntryPointResult>(0x80004005u);
inline constexpr EntryPointResult kNoInterface = static_cast<EntryPointResult>(0x80004002u);
inline constexpr EntryPointResult kClassNotAvailable = static_cast<EntryPointResult>(0x80040111u);
inline constexpr EntryPointResult kRegistrationFailed = static_cast<EntryPointResult>(0x80040201u);

// The one interface DllGetClassObject hands out.
inline constexpr const char* kClassFactoryInterface = "ClassFactory";

// What DllGetClassObject gives for a class id: it makes snap-in objects,
// which the caller owns and deletes.
class ClassFactory {
public:
    virtual ~ClassFactory() = default;
    virtual SnapIn* CreateInstance() = 0;
    // Keeps the library loaded while locked.
    virtual void LockServer(bool lock) = 0;
};

// The entry points a snap-in library exports with C linkage.
extern "C" {
using DllRegisterServerFn = EntryPointResult (*)();
using DllUnregisterServerFn = EntryPointResult (*)();
using DllGetClassObjectFn = EntryPointResult (*)(const char* classId, const char* interfaceId, void** object);
using DllCanUnloadNowFn = EntryPointResult (*)();
}

// The work behind a library's four entry points for one snap-in class: the
// library keeps one module object and forwards each entry point to it.
class SnapInModule {
public:
    // `registration` holds every field but the library path, which
    // RegisterServer finds itself.
    SnapInModule(SnapInRecord registration, std::function<SnapIn*()> create);

    // Writes the registration record with the path of the library that holds
    // `addressInLibrary`.
    EntryPointResult RegisterServer(const void* addressInLibrary);
    EntryPointResult UnregisterServer();
    EntryPointResult GetClassObject(const char* classId, const char* interfaceId, void** object);
    EntryPointResult CanUnloadNow() const;

    int LiveObjects() const { return m_objects; }

private:
    class Factory;
    friend class Factory;

    SnapInRecord m_registration;
    std::function<SnapIn*()> m_create;
    int m_objects = 0;
    int m_locks = 0;
    Factory* m_factory;
};

// The absolute path of the shared library (or program) that holds `address`.
std::string LibraryPathOf(const void* address);

}  // namespace corvale

// Defines a library's four entry points with C linkage, forwarding to
// `module`, an expression giving the library's one SnapInModule.
#define CORVALE_SNAPIN_ENTRY_POINTS(module)                                                              \
    extern "C" corvale::EntryPointResult DllRegisterServer()                                             \
    {                                                                                                    \
        return (module).RegisterServer(reinterpret_cast<const void*>(&DllRegisterServer));               \
    }                                                                                                    \
    extern "C" corvale::EntryPointResult DllUnregisterServer() { return (module).UnregisterServer(); }   \
    extern "C" corvale::EntryPointResult DllGetClassObject(const char* classId, const char* interfaceId, \
                                                           void** object)                                \
    {                                                                                                    \
        return (module).GetClassObject(classId, interfaceId, object);                                    \
    }                                                                                                    \
    extern "C" corvale::EntryPointResult DllCanUnloadNow() { return (module).CanUnloadNow(); }
