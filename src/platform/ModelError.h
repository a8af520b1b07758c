#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace corvale {

// A failure raised with a fixed number, source and text, as the model and the
// socket layer report them; callers show or compare all three.
class ModelError : public std::runtime_error {
public:
    ModelError(std::uint32_t number, std::string source, std::string description)
        : std::runtime_error(description), m_number(number), m_source(std::move(source)),
          m_description(std::move(description)) {}

    std::uint32_t Number() const { return m_number; }
    const std::string& Source() const { return m_source; }
    const std::string& Description() const { return m_description; }

private:
    std::uint32_t m_number;
    std::string m_source;
    std::string m_description;
};

}  // namespace corvale
