/*
 * Carries calls between page script and the program's host as plain text in both directions.
 * PageScript fills the injected script's markers with quoted literals. The script percent-encodes
 * each lookup or call as a request, and Answer decodes it with DecodeRequest, asks the host, and
 * writes the reply with EncodeReply. EncodeLookup, EncodeCall and DecodeReply repeat the script's
 * side, so each encoder here has a decoder it must stay in step with, and the script's arg() and
 * reply switch change together with them.
 */
#include "platform/gtk/WebKitBridge.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "support/PercentEncode.h"
#include "support/TextCoding.h"

namespace velmoor::bridge {

namespace {

// The lookup reply for a known member; kRefused doubles as the answer for an unknown one.
constexpr const char* kKnown = "1";
constexpr std::string_view kNameField = "n=";
constexpr std::string_view kArgumentField = "a=";
constexpr int kHexBase = 16;

// The page's encoder, encodeURIComponent, leaves these as they are.
bool IsNotUriComponent(unsigned char c)
{
    // Passed to PercentEncode so the program escapes exactly the bytes the page's enc() escapes.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return false;
    switch (c) {
    case '-': case '_': case '.': case '!': case '~': case '*': case '\'': case '(': case ')': return false;
    default: return true;
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The bytes as they stand, which need not be UTF-8: a forged request may carry any.
bool PercentDecode(std::string_view text, std::string& bytes)
{
    // Cleared first, so no earlier bytes remain; a '+' stays a plus, because encodeURIComponent
    // writes a space as %20 and a plus as %2B.
    bytes.clear();
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        // An escape needs two characters after the '%': for "a%4" at i = 1, i + 2 = 3 reaches the
        // size 3 and the text is refused, as is any non-hex digit.
        if (i + 2 >= text.size())
            return false;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        // Two hex digits make one byte: "%C3" gives 12 * 16 + 3 = 195; i then steps past both
        // digits.
        bytes += static_cast<char>(high * kHexBase + low);
        i += 2;
    }
    return true;
}

bool PercentDecodeText(std::string_view text, std::u16string& out)
{
    // Names and string arguments arrive as UTF-8 bytes from encodeURIComponent and are held as
    // UTF-16, as script's strings are.
    std::string bytes;
    if (!PercentDecode(text, bytes))
        return false;
    out = Utf8ToUtf16(bytes);
    return true;
}

bool ParseInt32(std::string_view text, std::int32_t& value)
{
    // from_chars must consume every character and the value must fit 32 bits: "12x" and
    // "2147483648" are both refused.
    if (text.empty() || text.front() == '+')
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Script's own number text ("3.5", "1e+21", "NaN", "-Infinity"); nothing else.
bool ParseNumber(std::string_view text, double& value)
{
    // The same whole-text rule for doubles; from_chars in its general format also reads exponents
    // and the NaN and infinity spellings.
    if (text.empty() || text.front() == '+')
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool DecodeNumberArgument(std::string_view text, ScriptValue& value)
{
    std::string bytes;
    double number = 0;
    // Script sends a number it holds as an integer as one ("i").
    if (!PercentDecode(text, bytes) || !ParseNumber(bytes, number) || IsScriptInt32(number))
        return false;
    // Only a number that cannot travel as "i" gets here, e.g. "d1e%2B21", which decodes to
    // "1e+21".
    value = ScriptValue::MakeDouble(number);
    return true;
}

bool DecodeTextArgument(std::string_view text, bool object, ScriptValue& value)
{
    // One decoder serves 's' and 'o': an object arrives only as the text String() gave it on the
    // page, and the flag marks its kind for the host.
    std::u16string decoded;
    if (!PercentDecodeText(text, decoded))
        return false;
    value = object ? ScriptValue::MakeObject(std::move(decoded)) : ScriptValue::MakeString(std::move(decoded));
    return true;
}

bool DecodeArgument(std::string_view text, ScriptValue& value)
{
    // The first character picks the type and the rest is its text: "i42" is type 'i' with text
    // "42".
    if (text.empty())
        return false;
    const std::string_view rest = text.substr(1);
    switch (text.front()) {
    case 's': return DecodeTextArgument(rest, false, value);
    case 'o': return DecodeTextArgument(rest, true, value);
    case 'd': return DecodeNumberArgument(rest, value);
    case 'i': {
        std::int32_t number = 0;
        if (!ParseInt32(rest, number))
            return false;
        value = ScriptValue::MakeInt32(number);
        return true;
    }
    case 'b':
        // Only the exact texts the page writes are taken; "b" or "b2" refuses the whole request.
        if (rest != "1" && rest != "0")
            return false;
        value = ScriptValue::MakeBoolean(rest == "1");
        return true;
    case 'e':
        // Undefined and null carry no text; anything after the letter refuses the argument.
        value = ScriptValue();
        return rest.empty();
    case 'n':
        value = ScriptValue::MakeNull();
        return rest.empty();
    default: return false;
    }
}

std::string EncodeText(std::u16string_view text)
{
    // The inverse of PercentDecodeText: UTF-16 to UTF-8, then escaped with the page's own set.
    return PercentEncode(Utf16ToUtf8(text), IsNotUriComponent);
}

std::string EncodeNumberArgument(double value)
{
    // Integer values go in decimal after "i", as the page's (v | 0) === v test sends them; other
    // numbers go as script's number text, escaped, so 1e21 becomes "d1e%2B21".
    if (IsScriptInt32(value))
        return "i" + std::to_string(static_cast<std::int32_t>(value));
    return "d" + PercentEncode(ScriptNumberText(value), IsNotUriComponent);
}

std::string EncodeArgument(const ScriptValue& value)
{
    switch (value.GetKind()) {
    case ScriptValue::Kind::String: return "s" + EncodeText(value.Text());
    case ScriptValue::Kind::Object: return "o" + EncodeText(value.Text());
    case ScriptValue::Kind::Boolean: return value.Flag() ? "b1" : "b0";
    case ScriptValue::Kind::Int32: return EncodeNumberArgument(value.Int32());
    case ScriptValue::Kind::Double: return EncodeNumberArgument(value.Double());
    case ScriptValue::Kind::Null: return "n";
    case ScriptValue::Kind::Undefined:
    default: return "e";
    }
}

// The number of a "3" reply, as the page's Number(text) reads what the program writes; -0 is a
// double to script, not an integer.
ScriptValue ReplyNumber(std::string_view text)
{
    // Starts as NaN, so a reply whose text holds no number, such as "abc", still yields a number;
    // the parse result is ignored, as the page's Number() never fails.
    double number = std::nan("");
    ParseNumber(text, number);
    // A whole value in range becomes Int32, except -0: signbit sees the sign that == 0 cannot, so
    // "-0" stays a double.
    if (IsScriptInt32(number) && !(number == 0 && std::signbit(number)))
        return ScriptValue::MakeInt32(static_cast<std::int32_t>(number));
    return ScriptValue::MakeDouble(number);
}

// String(-0) is "0", but the page's Number() reads "-0" back as the number itself.
std::string ReplyNumberText(double value)
{
    return value == 0 && std::signbit(value) ? "-0" : ScriptNumberText(value);
}

// The script's own text for embedding as a string literal.
std::string ScriptLiteral(const std::string& text)
{
    // A quote or backslash gets a backslash before it, so it'b becomes 'it\'b' and cannot close
    // the literal early.
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

// `window.external` as the browser control's pages see it: members looked up by name (each name
// asked once per page), unknown ones missing, calls answered before they return. No argument
// makes a call throw: a string's lone surrogates travel as U+FFFD, a value whose conversion to
// text throws travels as an empty string.
constexpr const char* kPageScript = R"JS((function () {
  if (window.__velmoorExternal) { return; }
  var endpoint = @ENDPOINT@, handler = @HANDLER@, lookupKind = @LOOKUP@, callKind = @CALL@;
  var known = Object.create(null);
  var loneSurrogate = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;
  function wellFormed(s) {
    return typeof s.toWellFormed === 'function' ? s.toWellFormed() : s.replace(loneSurrogate, '\uFFFD');
  }
  function enc(s) { return encodeURIComponent(wellFormed(s)); }
  function textOf(v) { try { return String(v); } catch (e) { return ''; } }
  function arg(v) {
    switch (typeof v) {
    case 'string': return 's' + enc(v);
    case 'boolean': return v ? 'b1' : 'b0';
    case 'number': return (v | 0) === v ? 'i' + (v | 0) : 'd' + enc(String(v));
    case 'undefined': return 'e';
    default: return v === null ? 'n' : 'o' + enc(textOf(v));
    }
  }
  function send(kind, body) {
    try {
      var x = new XMLHttpRequest();
      x.open('POST', endpoint + kind, false);
      x.setRequestHeader('Content-Type', 'text/plain');
      x.send(body);
      return x.status === 200 ? x.responseText : null;
    } catch (e) {
      return null;
    }
  }
  function post(kind, body) {
    try {
      window.webkit.messageHandlers[handler].postMessage({kind: kind, request: body});
      return true;
    } catch (e) {
      return false;
    }
  }
  function has(name) {
    if (!(name in known)) {
      var r = send(lookupKind, 'n=' + enc(name));
      if (r === null) { return true; }
      known[name] = r === '1';
    }
    return known[name];
  }
  function call(name, args) {
    var body = 'n=' + enc(name);
    for (var i = 0; i < args.length; ++i) { body += '&a=' + arg(args[i]); }
    var r = send(callKind, body);
    if (r === null) {
      if (!post(callKind, body)) { throw new TypeError('window.external.' + name + ' is unavailable'); }
      return undefined;
    }
    switch (r.charAt(0)) {
    case '1': return undefined;
    case '2': return r.substring(1);
    case '3': return Number(r.substring(1));
    case '4': return r.charAt(1) === '1';
    case '5': return null;
    }
    throw new TypeError('window.external.' + name + ' failed');
  }
  function member(name) {
    if (!has(name)) { return undefined; }
    return function () { return call(name, Array.prototype.slice.call(arguments)); };
  }
  var ext = new Proxy({}, {
    get: function (t, name) { return typeof name === 'string' ? member(name) : undefined; },
    has: function (t, name) { return typeof name === 'string' && has(name); },
    set: function () { return false; }
  });
  window.__velmoorExternal = true;
  Object.defineProperty(window, 'external', {value: ext, configurable: true, enumerable: false, writable: false});
})();)JS";

// Each marker appears once in kPageScript, so replacing the first match fills it; text without the
// marker is left unchanged.
void ReplaceFirst(std::string& text, std::string_view marker, const std::string& value)
{
    const auto at = text.find(marker);
    if (at != std::string::npos)
        text.replace(at, marker.size(), value);
}

}  // namespace

std::string PageScript(const std::string& endpoint, const std::string& handler)
{
    // Every value enters the script as a quoted literal; the script appends kLookup or kCall to
    // the endpoint to form each request's address.
    std::string script = kPageScript;
    ReplaceFirst(script, "@ENDPOINT@", ScriptLiteral(endpoint));
    ReplaceFirst(script, "@HANDLER@", ScriptLiteral(handler));
    ReplaceFirst(script, "@LOOKUP@", ScriptLiteral(kLookup));
    ReplaceFirst(script, "@CALL@", ScriptLiteral(kCall));
    return script;
}

std::string Answer(IWebViewHost& host, std::string_view kind, std::string_view text)
{
    // Lookups and calls share one parser, so a lookup that carries arguments is still read and
    // only its name is used.
    Request request;
    if (!DecodeRequest(text, request))
        return kRefused;
    if (kind == kLookup)
        return host.HasExternalMember(request.name) ? kKnown : kRefused;
    // A kind other than the two the script sends is refused before the host is asked.
    if (kind != kCall)
        return kRefused;
    ScriptValue result;
    // A failed call replies "0", as a refused request does, and the page's call() turns that into
    // a TypeError.
    const bool succeeded = host.CallExternal(request.name, request.args, result);
    return EncodeReply(succeeded, result);
}

bool DecodeRequest(std::string_view text, Request& request)
{
    // Splits on '&' alone, which is exact because encodeURIComponent escapes '&' and '=' inside
    // values: "n=f&a=i3&a=sa%20b" gives the name f and the arguments 3 and "a b".
    request = {};
    std::size_t start = 0;
    bool first = true;
    // The loop runs once more after the last '&', so an empty text or a trailing '&' yields an
    // empty field that neither prefix matches, which refuses the request.
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view field = text.substr(start, end - start);
        if (first) {
            if (!field.starts_with(kNameField) || !PercentDecodeText(field.substr(kNameField.size()), request.name))
                return false;
            first = false;
        } else {
            ScriptValue value;
            if (!field.starts_with(kArgumentField) || !DecodeArgument(field.substr(kArgumentField.size()), value))
                return false;
            request.args.push_back(std::move(value));
        }
        start = end + 1;
    }
    return !first;
}

std::string EncodeReply(bool succeeded, const ScriptValue& result)
{
    // Strings and objects travel unescaped after the '2', since the page reads responseText as it
    // is; an object's text reaches the page as a string.
    if (!succeeded)
        return kRefused;
    switch (result.GetKind()) {
    case ScriptValue::Kind::String:
    case ScriptValue::Kind::Object: return "2" + Utf16ToUtf8(result.Text());
    case ScriptValue::Kind::Int32: return "3" + std::to_string(result.Int32());
    // Doubles go through ReplyNumberText so that -0 and non-integers come back intact from
    // Number() on the page.
    case ScriptValue::Kind::Double: return "3" + ReplyNumberText(result.Double());
    case ScriptValue::Kind::Boolean: return result.Flag() ? "41" : "40";
    case ScriptValue::Kind::Null: return "5";
    case ScriptValue::Kind::Undefined:
    default: return "1";
    }
}

std::string EncodeLookup(std::u16string_view name)
{
    return std::string(kNameField) + EncodeText(name);
}

std::string EncodeCall(std::u16string_view name, const std::vector<ScriptValue>& args)
{
    std::string text = EncodeLookup(name);
    for (const ScriptValue& arg : args)
        text += "&" + std::string(kArgumentField) + EncodeArgument(arg);
    return text;
}

bool DecodeReply(std::string_view reply, ScriptValue& result)
{
    // Mirrors the page's switch on the first character: an empty reply, "0" or any other letter
    // means the page would throw, and a '2' reply is a string whatever kind the host returned.
    result = {};
    if (reply.empty())
        return false;
    const std::string_view rest = reply.substr(1);
    switch (reply.front()) {
    case '1': return true;
    case '2': result = ScriptValue::MakeString(Utf8ToUtf16(rest)); return true;
    case '3': result = ReplyNumber(rest); return true;
    // Only "41" is true; any other text after the '4' reads as false.
    case '4': result = ScriptValue::MakeBoolean(rest == "1"); return true;
    case '5': result = ScriptValue::MakeNull(); return true;
    default: return false;
    }
}

}  // namespace velmoor::bridge
