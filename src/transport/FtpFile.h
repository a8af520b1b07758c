/*
 * A plain value holder for one listing entry, filled by ParseDirectoryListing; only Unix lines
 * give it permissions, owner and group.
 */
#pragma once

#include <QDateTime>

#include <cstdint>
#include <string>

namespace corvale {

// One entry of a folder listing.
class FtpFile {
public:
    bool IsDirectory() const { return m_isDirectory; }
    void SetIsDirectory(bool value) { m_isDirectory = value; }
    std::int64_t FileSize() const { return m_fileSize; }
    void SetFileSize(std::int64_t value) { m_fileSize = value; }
    const QDateTime& LastWriteTime() const { return m_lastWriteTime; }
    void SetLastWriteTime(const QDateTime& value) { m_lastWriteTime = value; }
    // For a symbolic link: the part before " -> ".
    const std::string& FileName() const { return m_fileName; }
    void SetFileName(const std::string& value) { m_fileName = value; }
    // For a symbolic link: its target; empty otherwise.
    const std::string& FilePath() const { return m_filePath; }
    void SetFilePath(const std::string& value) { m_filePath = value; }
    // The first blank-separated field of a Unix line; empty for a DOS line.
    const std::string& Permissions() const { return m_permissions; }
    void SetPermissions(const std::string& value) { m_permissions = value; }
    const std::string& Owner() const { return m_owner; }
    void SetOwner(const std::string& value) { m_owner = value; }
    const std::string& Group() const { return m_group; }
    void SetGroup(const std::string& value) { m_group = value; }

private:
    bool m_isDirectory = false;
    // Stays 0 for a DOS "<DIR>" line.
    std::int64_t m_fileSize = 0;
    // Null until set; a Unix date that cannot be read is stored as 1899-12-30 midnight.
    QDateTime m_lastWriteTime;
    std::string m_fileName;
    std::string m_filePath;
    std::string m_permissions;
    std::string m_owner;
    std::string m_group;
};

}  // namespace corvale
