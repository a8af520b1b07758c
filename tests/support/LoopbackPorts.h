#pragma once

// Ports of the loopback interface for the servers tests start. A port found
// free is free only at that moment: another program may take it before the
// server does, and a test asking it would be answered by that program. So a
// test waits until its own server listens there.

#include <sys/types.h>

namespace corvale::test {

// A port on 127.0.0.1 that nothing listens on at the moment of the call.
int UnusedLocalPort();

// Whether the process itself listens on the loopback port.
bool ListensOnLoopback(pid_t process, int port);

}  // namespace corvale::test
