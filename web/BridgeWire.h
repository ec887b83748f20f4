#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "web/CVariant.h"

namespace velmoor {

// How page script reaches `window.external`: the script every page of a bridged view gets, the
// text of its requests and of the program's replies. Platform-free, so every web engine carries
// the same requests and the tests see what the engine sees.
//
// Requests: "n=<name>" then one "&a=<argument>" per script argument in script order. An argument
// is a type letter and its text: "s" a string (percent-encoded UTF-8), "i" a 32-bit integer in
// decimal, "b1"/"b0" a boolean, "e" null or undefined. Other numbers and other values (objects,
// functions, symbols) travel as the string script makes of them. A lookup request is "n=<name>".
//
// Replies to a lookup: "1" known, "0" unknown. Replies to a call: "0" unknown or failed (the page
// sees an exception), "1" no value, "2<text>" a string, "3<decimal>" an integer, "4<1|0>" a
// boolean.
namespace bridge {

constexpr const char* kLookup = "lookup";
constexpr const char* kCall = "call";

// The script injected at the start of every page. Its requests are synchronous POSTs to
// `endpoint` + kLookup or kCall; where the page's policy forbids them, a call still reaches the
// program as a message to the engine's script message handler `handler`, only without a value.
std::string PageScript(const std::string& endpoint, const std::string& handler);

// A value of page script, as the page's side of the bridge sees it.
struct ScriptValue {
    enum Kind { Undefined, Null, Boolean, Number, String, Object };
    Kind kind = Undefined;
    bool flag = false;
    double number = 0;
    std::u16string text;  // strings: the script's text, lone surrogates included; objects: String(value)

    static ScriptValue MakeNull() { return {Null, false, 0, {}}; }
    static ScriptValue MakeString(std::u16string text) { return {String, false, 0, std::move(text)}; }
    static ScriptValue MakeNumber(double value) { return {Number, false, value, {}}; }
    static ScriptValue MakeBoolean(bool value) { return {Boolean, value, 0, {}}; }
    static ScriptValue MakeObject(std::u16string asString) { return {Object, false, 0, std::move(asString)}; }
    bool operator==(const ScriptValue& other) const = default;
};

// The page's side, as the injected script does it (for engines that run no script).
std::string EncodeLookup(std::u16string_view name);
std::string EncodeCall(std::u16string_view name, const std::vector<ScriptValue>& args);
// False where the page would see an exception.
bool DecodeReply(std::string_view reply, ScriptValue& result);

// The program's side.
struct Request {
    std::string name;
    std::vector<CVariant> args;  // in script order
};
// False for a request the page's script cannot have sent.
bool DecodeRequest(std::string_view text, Request& request);
std::string EncodeReply(bool succeeded, const CVariant& result);

// JavaScript's text of a number (String(value)), shared with the tests.
std::string NumberText(double value);

}  // namespace bridge
}  // namespace velmoor
