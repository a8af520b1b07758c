#pragma once

#include <exception>
#include <functional>
#include <string>

namespace corvale {

// Runs one call into snap-in or page code so that nothing it throws reaches
// the Qt event loop. A failure is written to standard error with `where` and
// reported as false; the console then carries on as if the handler had done
// nothing. A value the handler could not write as typed (UnwritableValue) is
// shown to the user instead.
bool GuardCall(const char* where, const std::function<void()>& call);

}  // namespace corvale
