#pragma once

// A file the program cannot write while the object lives: a folder stands at
// its path, so the atomic writer's rename fails (the tests may run as root,
// whom permissions do not stop). Release (or the end of the object) puts the
// file's bytes back. Headers only.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace corvale::test {

class BlockedFile {
public:
    explicit BlockedFile(std::string path) : m_path(std::move(path))
    {
        std::ifstream in(m_path, std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        in.close();
        std::filesystem::remove(m_path);
        std::filesystem::create_directory(m_path);
    }
    ~BlockedFile() { Release(); }
    BlockedFile(const BlockedFile&) = delete;
    BlockedFile& operator=(const BlockedFile&) = delete;

    void Release()
    {
        if (m_released)
            return;
        m_released = true;
        std::filesystem::remove_all(m_path);
        std::ofstream(m_path, std::ios::binary) << m_bytes;
    }

private:
    std::string m_path;
    std::string m_bytes;
    bool m_released = false;
};

}  // namespace corvale::test
