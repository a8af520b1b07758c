#pragma once

#include "console/PropertyPage.h"

#include <string>

namespace corvale::test {

// A page that loses a line: on Apply it drops the first line of the server
// level named `kDroppedName` from the working copy. The sweep must catch it.
class LossyPage : public PropertyPage {
public:
    static constexpr const char* kRegisteredName = "tstLossyPage";
    static constexpr const char* kDroppedName = "ExpiresByType";

    void ApplyChanges() override;

    // The text of the line dropped by the last Apply ("" when none).
    static std::string dropped;
};

}  // namespace corvale::test
