#include "console/Guard.h"

#include "platform/MessageBox.h"
#include "platform/ModelError.h"
#include "platform/TextUtil.h"

#include <iostream>

namespace corvale {

bool GuardCall(const char* where, const std::function<void()>& call)
{
    try {
        call();
        return true;
    } catch (const UnwritableValue& refused) {
        // A value typed for the file that no Apache the console serves would
        // read as typed: the user is told why, and nothing was written.
        ShowMessage(refused.what(), "Corvale", MsgButtons::Ok, MsgIcon::Warning);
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
