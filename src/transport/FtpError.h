#pragma once

#include <cstdint>
#include <string>

namespace corvale {

// The error of the FTP client's last failed method: number, text and where it
// arose. 0 and two empty texts while there is none.
class FtpError {
public:
    std::int32_t Number() const { return m_number; }
    void SetNumber(std::int32_t value) { m_number = value; }
    const std::string& Description() const { return m_description; }
    void SetDescription(const std::string& value) { m_description = value; }
    const std::string& Source() const { return m_source; }
    void SetSource(const std::string& value) { m_source = value; }

    void Set(std::int32_t number, const std::string& description, const std::string& source)
    {
        m_number = number;
        m_description = description;
        m_source = source;
    }
    void Clear() { Set(0, "", ""); }

private:
    std::int32_t m_number = 0;
    std::string m_description;
    std::string m_source;
};

}  // namespace corvale
