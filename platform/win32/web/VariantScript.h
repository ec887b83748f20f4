#pragma once
#include <string>

#include "platform/WinTypes.h"
// after platform/WinTypes.h, which brings windows.h as the program wants it
#include <ole2.h>

#include "platform/ScriptValue.h"

namespace velmoor {

// Page script's values as the browser control and the script engine carry them (VARIANTs) and as
// the program takes them (ScriptValue).

// Strings stay UTF-16 as they are; any number that script holds as a 32-bit integer becomes one,
// whatever type carried it; a null object is null; an object is the text its default value gives
// (String(value)); a missing optional argument is undefined; a reference is followed.
ScriptValue ScriptValueFromVariant(const VARIANT& value);

// Into `out` (uninitialised or empty): undefined is VT_EMPTY, an object goes back as its text.
// E_OUTOFMEMORY when a string cannot be allocated (`out` is then empty).
HRESULT ScriptValueToVariant(const ScriptValue& value, VARIANT* out);

// The value's text as script's String(value) writes it; "" for undefined.
std::string ScriptValueText(const ScriptValue& value);

}  // namespace velmoor
