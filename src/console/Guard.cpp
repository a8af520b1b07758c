#include "console/Guard.h"

#include "platform/ModelError.h"

#include <iostream>

namespace corvale {

bool GuardCall(const char* where, const std::function<void()>& call)
{
    try {
        call();
        return true;
    } catch (const ModelError& e) {
        std::cerr << "Corvale: " << where << ": error " << e.Number() << " (" << e.Description() << ") from "
                  << e.Source() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "Corvale: " << where << ": " << e.what() << '\n';
    } catch (...) {
        std::cerr << "Corvale: " << where << ": unknown failure\n";
    }
    return false;
}

}  // namespace corvale
