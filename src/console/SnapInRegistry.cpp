/*
 * Stores snap-in registration records in a profile file in the program folder, one section per
 * class id. A write replaces the whole section. A read walks the section names and keeps only
 * sections with a LIBRARY value, and a lookup scans that list by class id in any letter case.
 */
#include "console/SnapInRegistry.h"

#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"

namespace corvale {

namespace {

// A key the section lacks reads as an empty string.
SnapInRecord ReadRecord(const std::string& classId, const std::string& path)
{
    SnapInRecord record;
    record.classId = classId;
    record.name = profile::ReadString(classId, "NAME", "", path);
    record.description = profile::ReadString(classId, "DESCRIPTION", "", path);
    record.provider = profile::ReadString(classId, "PROVIDER", "", path);
    record.version = profile::ReadString(classId, "VERSION", "", path);
    record.helpFile = profile::ReadString(classId, "HELP_FILE", "", path);
    record.library = profile::ReadString(classId, "LIBRARY", "", path);
    return record;
}

}  // namespace

std::string SnapInRegistryPath()
{
    return ProgramPath("Snapins.ini");
}

bool WriteSnapInRecord(const SnapInRecord& record)
{
    // A class id of spaces alone is refused, but the untrimmed id is what names the section.
    if (Trim(record.classId).empty() || record.library.empty())
        return false;
    const std::string path = SnapInRegistryPath();
    // A fresh section, so no key of an older registration lingers.
    if (!profile::DeleteSection(record.classId, path))
        return false;
    // LIBRARY is written last, and the loop stops at the first failed write, leaving the keys
    // already written.
    const std::pair<const char*, const std::string*> keys[] = {
        {"NAME", &record.name},       {"DESCRIPTION", &record.description}, {"PROVIDER", &record.provider},
        {"VERSION", &record.version}, {"HELP_FILE", &record.helpFile},      {"LIBRARY", &record.library},
    };
    for (const auto& [key, value] : keys)
        if (!profile::WriteString(record.classId, key, *value, path))
            return false;
    return true;
}

bool RemoveSnapInRecord(const std::string& classId)
{
    return profile::DeleteSection(classId, SnapInRegistryPath());
}

std::vector<SnapInRecord> ReadSnapInRecords()
{
    const std::string path = SnapInRegistryPath();
    std::vector<SnapInRecord> records;
    for (const std::string& section : profile::SectionNames(path)) {
        SnapInRecord record = ReadRecord(section, path);
        // A section without a LIBRARY value is skipped, which covers one whose writes stopped
        // before the last key.
        if (!record.library.empty())
            records.push_back(std::move(record));
    }
    return records;
}

std::optional<SnapInRecord> FindSnapInRecord(const std::string& classId)
{
    // The file is read again on every call; when two sections differ only in letter case, the
    // first in section order wins.
    for (SnapInRecord& record : ReadSnapInRecords())
        if (EqualsNoCase(record.classId, classId))
            return std::move(record);
    return std::nullopt;
}

}  // namespace corvale
