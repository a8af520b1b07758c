#pragma once

#include "model/ConfigFile.h"
#include "model/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvale {

// Where the declared controls of a form read and write their values: the
// directives of one scope of a model, or the keys of one Corvale.ini section.
class ValueStore {
public:
    virtual ~ValueStore() = default;

    // The stored value of a key; nothing when the key is not there.
    virtual std::optional<std::string> Read(const std::string& key) const = 0;
    // Stores a value: done, or failed when it could not be stored
    // (LineNotWritten). A value refused is thrown (RefuseValue).
    virtual Result Write(const std::string& key, const std::string& value) = 0;

    // The scope's own lines of a key (not those of a <Limit> inside it), for
    // a value read from more than a line's parameters; none for a store
    // without lines.
    virtual const Directive* OwnLine(const std::string& key) const;
    virtual std::vector<const Directive*> OwnLines(const std::string& key) const;

    // The model scope behind the store: lists of rows need one.
    virtual ConfigFile* Model() const { return nullptr; }
    virtual std::int32_t ScopeNo() const { return ServerLevelNo; }
};

// The failure of a step that could not write a line of `key` (a directive,
// or a list's lines of several) the model would not take.
Result LineNotWritten(const std::string& key);

// A typed value holding a line break or another control character (the tab
// aside) would split or spoil its line: refused as the model refuses it
// (ModelError ErrValueRefused), which ends the Apply with nothing written.
void RefuseControlCharacter(std::string_view typed);
// A value a form refuses for a reason of its own (`message`): ends the Apply
// the same way, the message said.
[[noreturn]] void RefuseValue(const std::string& message);

// The single-valued directives of one scope: a value is the parameters of
// the scope's first own line of that name (not one of a <Limit> inside it);
// writing replaces them, adds a missing line, and an empty value (or one of
// white space only) deletes the line.
class ScopeValues final : public ValueStore {
public:
    ScopeValues(ConfigFile& model, std::int32_t scopeNo) : m_model(model), m_scopeNo(scopeNo) {}

    std::optional<std::string> Read(const std::string& key) const override;
    Result Write(const std::string& key, const std::string& value) override;
    const Directive* OwnLine(const std::string& key) const override;
    std::vector<const Directive*> OwnLines(const std::string& key) const override;
    ConfigFile* Model() const override { return &m_model; }
    std::int32_t ScopeNo() const override { return m_scopeNo; }

private:
    ConfigFile& m_model;
    std::int32_t m_scopeNo;
};

// The keys of one section of an INI file (a server's section of
// Corvale.ini): a missing key reads as empty; writing sets the key,
// creating the section as needed.
class IniSectionValues final : public ValueStore {
public:
    IniSectionValues(std::string iniPath, std::string section)
        : m_iniPath(std::move(iniPath)), m_section(std::move(section))
    {
    }

    std::optional<std::string> Read(const std::string& key) const override;
    Result Write(const std::string& key, const std::string& value) override;

private:
    std::string m_iniPath;
    std::string m_section;
};

}  // namespace corvale
