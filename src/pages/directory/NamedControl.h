#pragma once

namespace corvale {

// A control given its object name where it is made, so that tests, the
// sweep and help find it by that name.
template <class Control>
Control* Named(Control* control, const char* name)
{
    control->setObjectName(name);
    return control;
}

}  // namespace corvale
