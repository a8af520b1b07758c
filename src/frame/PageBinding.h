#pragma once

#include "model/ConfigFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace corvale {

class Directive;

// A page's own model of its node's server and the scope it edits. The model
// is made afresh from the node's working-copy path and loaded from the
// snapshot; the scope is kept as a directive number, never as a pointer into
// the model, because every reload replaces the model's lines.
class PageBinding {
public:
    enum class Result {
        NotBound,  // no node: no model
        NoScope,   // a model, but no scope for this node (or its section is gone)
        Bound,
    };

    // The scope a node's Tag names: the server level for -1, the section's
    // number for a positive Tag, none otherwise.
    static std::optional<std::int32_t> ScopeOfTag(int tag);

    // Drops any model, makes a new one bound to `workingCopy`, loads it from
    // the snapshot (a failed load is not reported here: Apply refuses such a
    // model) and looks the scope up.
    Result Bind(const std::string& workingCopy, std::optional<std::int32_t> scopeNo);
    void Release();

    ConfigFile* Model() const { return m_model.get(); }
    bool IsBound() const { return m_bound; }
    // The model was read back whole from the snapshot.
    bool IsWhole() const { return m_whole; }
    // ServerLevelNo or a section's directive number; meaningful while bound.
    std::int32_t ScopeNo() const { return m_scopeNo; }
    // The scope line looked up now: the root for the server level, null
    // without a model or when the section is no longer in it.
    Directive* Scope() const;

private:
    std::unique_ptr<ConfigFile> m_model;
    std::int32_t m_scopeNo = ServerLevelNo;
    bool m_bound = false;
    bool m_whole = false;
};

}  // namespace corvale
