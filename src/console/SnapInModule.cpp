/*
 * Does the work behind a snap-in library's four entry points with one SnapInModule. Registering
 * writes the module's record with the library path found at run time, and unregistering removes
 * it. GetClassObject hands out a single Factory, which counts live objects and server locks, and
 * CanUnloadNow answers kOk only when both counts are zero.
 */
#include "console/SnapInModule.h"

#include "platform/TextUtil.h"
#include "console/SnapIn.h"

#include <dlfcn.h>

#include <filesystem>

namespace corvale {

class SnapInModule::Factory : public ClassFactory {
public:
    explicit Factory(SnapInModule& module) : m_module(module) {}

    SnapIn* CreateInstance() override
    {
        // With no creator, no object is made and nothing is counted.
        SnapIn* object = m_module.m_create ? m_module.m_create() : nullptr;
        if (object) {
            ++m_module.m_objects;
            SnapInModule* module = &m_module;
            // The hook keeps a raw pointer to the module, so the module must outlive every object
            // it made.
            object->SetDestroyedHook([module] { --module->m_objects; });
        }
        return object;
    }

    // Each LockServer(false) undoes one LockServer(true).
    void LockServer(bool lock) override { m_module.m_locks += lock ? 1 : -1; }

private:
    SnapInModule& m_module;
};

SnapInModule::SnapInModule(SnapInRecord registration, std::function<SnapIn*()> create)
    : m_registration(std::move(registration)), m_create(std::move(create)), m_factory(new Factory(*this))
{
}

std::string LibraryPathOf(const void* address)
{
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname)
        return {};
    std::error_code ec;
    // absolute resolves a relative name such as "lib/x.so" against the current directory, and
    // weakly_canonical then resolves symlinks and dot segments. On any error the raw dli_fname is
    // returned.
    const auto path = std::filesystem::weakly_canonical(std::filesystem::absolute(info.dli_fname, ec), ec);
    return ec ? std::string(info.dli_fname) : path.string();
}

EntryPointResult SnapInModule::RegisterServer(const void* addressInLibrary)
{
    // A copy, so m_registration stays without a path and each call finds the path afresh.
    SnapInRecord record = m_registration;
    record.library = LibraryPathOf(addressInLibrary);
    if (record.library.empty())
        return kRegistrationFailed;
    return WriteSnapInRecord(record) ? kOk : kRegistrationFailed;
}

EntryPointResult SnapInModule::UnregisterServer()
{
    return RemoveSnapInRecord(m_registration.classId) ? kOk : kRegistrationFailed;
}

EntryPointResult SnapInModule::GetClassObject(const char* classId, const char* interfaceId, void** object)
{
    // The out pointer is cleared before the checks, so every failure leaves it null.
    if (!object)
        return kFail;
    *object = nullptr;
    // Class ids match in any letter case; the interface name must match exactly.
    if (!classId || !EqualsNoCase(classId, m_registration.classId))
        return kClassNotAvailable;
    if (!interfaceId || std::string(interfaceId) != kClassFactoryInterface)
        return kNoInterface;
    *object = static_cast<ClassFactory*>(m_factory);
    return kOk;
}

EntryPointResult SnapInModule::CanUnloadNow() const
{
    return m_objects == 0 && m_locks == 0 ? kOk : kFalse;
}

}  // namespace corvale
