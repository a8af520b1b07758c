#pragma once

// What the model's look-ups and edits ask of a line about its scope; not
// part of the model's interface.

#include "model/Directive.h"
#include "platform/TextUtil.h"

#include <cstdint>
#include <string_view>

namespace corvale::detail {

inline bool HasParentNo(const Directive& line, std::int32_t parentNo)
{
    return line.ParentDirective() && line.ParentDirective()->DirectiveNo() == parentNo;
}

inline bool IsNamedDirective(const Directive& line, std::string_view name, std::int32_t parentNo)
{
    return line.GetType() == DirTypeDirective && HasParentNo(line, parentNo) &&
           EqualsNoCase(line.GetDirectiveName(), name);
}

}  // namespace corvale::detail
