#pragma once

#include "connections/Servers.h"

#include <memory>

namespace corvale {

// The shell's server list, made on first use: it points at Corvale.ini in
// the program folder as that is then.
class ServerList {
public:
    Servers& Get()
    {
        if (!m_servers)
            m_servers = std::make_unique<Servers>();
        return *m_servers;
    }

private:
    std::unique_ptr<Servers> m_servers;
};

}  // namespace corvale
