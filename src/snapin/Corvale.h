#pragma once

#include "platform/console/SnapIn.h"
#include "platform/console/SnapInRegistry.h"

namespace corvale {

// The snap-in object the console creates for Corvale.
class Corvale : public SnapIn {
public:
    QString DisplayName() const override;
    void Load(Console& console) override;

    // What the library registers: name, description, provider, version and
    // help file (the library path is filled in by the registration).
    static SnapInRecord Registration();
};

}  // namespace corvale
