#pragma once
#include "platform/ScriptValue.h"
#include "web/CVariant.h"

namespace velmoor {

// The one rule, for every web engine, by which values of page script become the program's
// automation values and back.
//
// Into the program: text becomes UTF-8 under support/TextCoding's rule (a lone surrogate is
// U+FFFD); a number that is a 32-bit integer stays one and any other becomes its script text
// ("3.5", "NaN", "1e+21"); objects become their script text; null and undefined become empty.
CVariant VariantFromScript(const ScriptValue& value);

// Back to the page: a string, a 32-bit integer, a boolean, or undefined for an empty value.
ScriptValue ScriptFromVariant(const CVariant& value);

}  // namespace velmoor
