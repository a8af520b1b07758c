#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvale {

// The registration record of one snap-in. Records live in Snapins.ini in the
// program folder: one section per class id, with the keys NAME, DESCRIPTION,
// PROVIDER, VERSION, HELP_FILE and LIBRARY (the shared library's absolute
// path). A library's DllRegisterServer writes its record and
// DllUnregisterServer removes it; the console loads every record it finds.
struct SnapInRecord {
    std::string classId;
    std::string name;
    std::string description;
    std::string provider;
    std::string version;
    std::string helpFile;
    std::string library;
};

std::string SnapInRegistryPath();

bool WriteSnapInRecord(const SnapInRecord& record);
bool RemoveSnapInRecord(const std::string& classId);
std::vector<SnapInRecord> ReadSnapInRecords();
std::optional<SnapInRecord> FindSnapInRecord(const std::string& classId);

}  // namespace corvale
