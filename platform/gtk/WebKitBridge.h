#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/IWebView.h"
#include "platform/ScriptValue.h"

namespace velmoor {

// How page script in WebKitGTK reaches `window.external`: the script every page of a bridged view
// gets, the text of its requests and of the program's replies, and the answer to one request
// from the view's host. WebKit gives page script no synchronous call into the program, so every
// call is a synchronous request to the view's own URI scheme.
//
// Requests: "n=<name>" then one "&a=<argument>" per script argument in script order. An argument
// is a type letter and its text: "s" a string (percent-encoded UTF-8), "i" a 32-bit integer in
// decimal, "d" any other number as script writes it (percent-encoded), "b1"/"b0" a boolean, "e"
// undefined, "n" null, "o" an object, function or symbol as script writes it (percent-encoded).
// A lookup request is "n=<name>".
//
// Replies to a lookup: "1" known, "0" unknown. Replies to a call: "0" unknown or failed (the page
// sees an exception), "1" undefined, "2<text>" a string, "3<number>" a number as script writes
// it, "4<1|0>" a boolean, "5" null.
namespace bridge {

constexpr const char* kLookup = "lookup";
constexpr const char* kCall = "call";
constexpr const char* kRefused = "0";

// The script injected at the start of every page. Its requests are synchronous POSTs to
// `endpoint` + kLookup or kCall; where the page's policy forbids them, a call still reaches the
// program as a message to the engine's script message handler `handler`, only without a value.
std::string PageScript(const std::string& endpoint, const std::string& handler);

// The program's side: the reply to one request of kind `kind` (kLookup or kCall), as `host`
// answers it. A request the page's script cannot have sent is refused without asking the host.
std::string Answer(IWebViewHost& host, std::string_view kind, std::string_view request);

struct Request {
    std::u16string name;
    std::vector<ScriptValue> args;  // in script order
};
// False for a request the page's script cannot have sent.
bool DecodeRequest(std::string_view text, Request& request);
std::string EncodeReply(bool succeeded, const ScriptValue& result);

// The page's side, as the injected script does it, for the tests.
std::string EncodeLookup(std::u16string_view name);
std::string EncodeCall(std::u16string_view name, const std::vector<ScriptValue>& args);
// False where the page would see an exception.
bool DecodeReply(std::string_view reply, ScriptValue& result);

}  // namespace bridge
}  // namespace velmoor
