/*
 * Loads a snap-in shared library from an absolute path and calls its exported C entry points.
 * Registering and unregistering call one function with no arguments, and creating a snap-in asks
 * DllGetClassObject for the record's class factory and has it make the object. Each path runs
 * OpenLibrary, then Symbol, then the call, and stops at the first step that fails, with `error`
 * set. No handle opened here is closed.
 */
#include "console/SnapInLoader.h"

#include "console/SnapIn.h"

#include <dlfcn.h>

namespace corvale {

namespace {

void* OpenLibrary(const std::string& library, std::string& error)
{
    // A relative path would make dlopen search the library paths, so it is refused before any load
    // is tried.
    if (library.empty() || library.front() != '/') {
        error = "the library path is not absolute: " + library;
        return nullptr;
    }
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than in a
    // later call; RTLD_LOCAL keeps each snap-in's exports, which share the same entry point names,
    // out of the global namespace.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        // dlerror can return null, so a plain message naming the library stands in.
        error = reason ? reason : "cannot load " + library;
    }
    return handle;
}

template <class Fn>
Fn Symbol(void* handle, const char* name, std::string& error)
{
    void* symbol = ::dlsym(handle, name);
    if (!symbol)
        error = std::string("the library has no ") + name;
    return reinterpret_cast<Fn>(symbol);
}

bool CallEntryPoint(const std::string& library, const char* name, std::string& error)
{
    void* handle = OpenLibrary(library, error);
    if (!handle)
        return false;
    // DllRegisterServerFn and DllUnregisterServerFn have the same signature, so one type serves
    // both names.
    const auto entry = Symbol<DllRegisterServerFn>(handle, name, error);
    if (!entry)
        return false;
    const EntryPointResult result = entry();
    if (result != kOk) {
        error = std::string(name) + " failed with " + std::to_string(result);
        return false;
    }
    return true;
}

}  // namespace

bool RegisterSnapInLibrary(const std::string& library, std::string& error)
{
    return CallEntryPoint(library, "DllRegisterServer", error);
}

bool UnregisterSnapInLibrary(const std::string& library, std::string& error)
{
    return CallEntryPoint(library, "DllUnregisterServer", error);
}

std::unique_ptr<SnapIn> CreateRegisteredSnapIn(const SnapInRecord& record, std::string& error)
{
    void* handle = OpenLibrary(record.library, error);
    if (!handle)
        return nullptr;
    const auto getClassObject = Symbol<DllGetClassObjectFn>(handle, "DllGetClassObject", error);
    if (!getClassObject)
        return nullptr;
    void* object = nullptr;
    // A kOk result with a null object still counts as failure, so the cast below never sees null.
    const EntryPointResult result = getClassObject(record.classId.c_str(), kClassFactoryInterface, &object);
    if (result != kOk || !object) {
        error = "DllGetClassObject failed with " + std::to_string(result) + " for " + record.classId;
        return nullptr;
    }
    // SnapInModule::GetClassObject stores a ClassFactory* as void*, so casting back to
    // ClassFactory* matches it. A null snapIn yields an empty pointer with `error` set.
    SnapIn* snapIn = static_cast<ClassFactory*>(object)->CreateInstance();
    if (!snapIn)
        error = "the class factory made no object for " + record.classId;
    return std::unique_ptr<SnapIn>(snapIn);
}

}  // namespace corvale
