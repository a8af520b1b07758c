#pragma once

#include "model/ConfigFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvale {

// The loaded servers' models, one position each in load order, and the one
// that is current: the model the last selection, expansion or notification
// concerned. A model whose load failed is never current.
class ServerModels {
public:
    ConfigFile* Current() const { return m_current; }
    void SetCurrent(ConfigFile* model) { m_current = model; }
    const std::vector<std::unique_ptr<ConfigFile>>& All() const { return m_models; }
    // The last position in use; -1 when none is.
    int Last() const { return m_last; }

    // The loaded model whose working copy is `path` (compared trimmed and
    // ignoring case), or null.
    ConfigFile* Find(const std::string& path) const;
    // Makes the model of `path` current (none when there is none) and returns
    // it. A command on a node or item calls this with the item's own working
    // copy: a page's notification about another server may have made that
    // one current since the selection did.
    ConfigFile* MakeCurrent(const std::string& path);
    // Makes the model of `path` current and reloads it from its snapshot; a
    // snapshot that cannot be read leaves it incomplete.
    void Reload(const std::string& path);
    // Loads the working copy into the next position and makes it current;
    // false (position freed again, the current model kept) when it cannot be
    // read or its snapshot written and read back.
    bool Load(const std::string& path);
    // Drops the model of `path`; the models after it move up one position.
    void Remove(const std::string& path);
    // Every position free again; the models stay as spares for the next loads.
    void FreeAll();
    // No model at all.
    void Clear();

    // The section kind of the line with that number in the current model;
    // ScopeNone when there is no such live section line.
    std::int32_t ScopeTypeOf(std::int32_t directiveNo) const;

private:
    ConfigFile* m_current = nullptr;
    std::vector<std::unique_ptr<ConfigFile>> m_models;
    int m_last = -1;
};

}  // namespace corvale
