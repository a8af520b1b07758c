#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace corvale {

// Reads one file once, from its start, in blocks the caller asks for.
class BinaryFileStream {
public:
    BinaryFileStream() = default;
    ~BinaryFileStream();
    BinaryFileStream(const BinaryFileStream&) = delete;
    BinaryFileStream& operator=(const BinaryFileStream&) = delete;

    const std::string& File() const { return m_path; }
    // Closes any open file, then opens `path` for reading and takes its
    // length. Raises error 53 ("File not found") when no regular file is
    // there, or the system's error number when the lookup or open fails;
    // no file is open then.
    void SetFile(const std::string& path);

    // The file's length in bytes when it was opened.
    std::int64_t Length() const { return m_length; }

    // Copies the next min(size, remaining) bytes to the start of `buffer`
    // and answers their count; when nothing remains it closes the file and
    // answers 0. Raises when the file can no longer deliver the bytes its
    // length promised, so a short file is never taken as a whole one.
    std::int32_t Read(std::span<char> buffer, std::int32_t size);

    void Dispose();

private:
    std::string m_path;
    int m_fd = -1;
    std::int64_t m_length = 0;
    std::int64_t m_delivered = 0;
};

}  // namespace corvale
