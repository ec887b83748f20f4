/*
 * Encodes and decodes the text that carries page script's window.external lookups and calls
 * between the injected script and the program. EncodeLookup, EncodeCall and DecodeReply mirror
 * what the script does, while DecodeRequest and EncodeReply serve the program. Both sides
 * percent-encode with encodeURIComponent's character set, so text the program encodes matches what
 * the script would send. PageScript fills the script's four placeholders with quoted literals, and
 * NumberText reproduces script's number text so non-integer numbers travel identically from either
 * side.
 */
#include "web/BridgeWire.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "support/PercentEncode.h"
#include "support/TextCoding.h"

namespace velmoor::bridge {

namespace {

// The page's encoder, encodeURIComponent, leaves these as they are.
bool IsNotUriComponent(unsigned char c)
{
    // Returns true for bytes that must be escaped; letters, digits and the nine marks below stay
    // as they are, as encodeURIComponent leaves them.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return false;
    switch (c) {
    case '-': case '_': case '.': case '!': case '~': case '*': case '\'': case '(': case ')': return false;
    default: return true;
    }
}

// Accepts both letter cases; -1 marks a non-hex character so the caller rejects the whole escape.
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

bool PercentDecode(std::string_view text, std::string& out)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        // A '%' needs two characters after it: "%4" at the end fails, while "%41" at the end
        // decodes to one byte.
        if (i + 2 >= text.size())
            return false;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // Escapes may spell any byte sequence, so the bytes pass through RepairUtf8 before they become
    // the string.
    out = RepairUtf8(bytes);
    return true;
}

bool ParseInt32(std::string_view text, std::int32_t& value)
{
    // Only digits with an optional leading '-' pass: the whole text must be consumed and fit 32
    // bits, so "12x", "+5" and "2147483648" all fail.
    if (text.empty() || text.front() == '+')
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Reads one argument's type letter and its text; any other letter, or text not in that letter's
// form, makes the whole request invalid.
bool DecodeArgument(std::string_view text, CVariant& value)
{
    if (text.empty())
        return false;
    const std::string_view rest = text.substr(1);
    switch (text.front()) {
    case 's': {
        std::string decoded;
        if (!PercentDecode(rest, decoded))
            return false;
        value = CVariant(std::move(decoded));
        return true;
    }
    case 'i': {
        std::int32_t number = 0;
        if (!ParseInt32(rest, number))
            return false;
        value = CVariant(number);
        return true;
    }
    // Only "b1" and "b0" are booleans; "btrue" or a bare "b" is rejected.
    case 'b':
        if (rest != "1" && rest != "0")
            return false;
        value = CVariant(rest == "1");
        return true;
    // Null and undefined both arrive as an empty value, and "e" must carry no text after it.
    case 'e':
        value = CVariant();
        return rest.empty();
    default: return false;
    }
}

std::string EncodeText(std::u16string_view text)
{
    return PercentEncode(Utf16ToUtf8(text), IsNotUriComponent);
}

// Agrees with the script's (v | 0) === v test: in range and without a fraction, so -0 counts and
// becomes "i0" as on the page.
bool IsInt32(double value)
{
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max() &&
           std::trunc(value) == value;
}

std::string EncodeArgument(const ScriptValue& value)
{
    switch (value.kind) {
    case ScriptValue::String: return "s" + EncodeText(value.text);
    case ScriptValue::Boolean: return value.flag ? "b1" : "b0";
    // Example: 3 gives "i3", while 1.5 and 2147483648 travel as the strings "s1.5" and
    // "s2147483648", as the script sends them.
    case ScriptValue::Number:
        if (IsInt32(value.number))
            return "i" + std::to_string(static_cast<std::int32_t>(value.number));
        return "s" + PercentEncode(NumberText(value.number), IsNotUriComponent);
    case ScriptValue::Object: return "s" + EncodeText(value.text);
    case ScriptValue::Undefined:
    case ScriptValue::Null:
    default: return "e";
    }
}

// The script's own text for embedding as a string literal.
std::string ScriptLiteral(const std::string& text)
{
    // A backslash goes before each backslash and single quote, so it's becomes 'it\'s' inside the
    // script.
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
    case 'number': return (v | 0) === v ? 'i' + (v | 0) : 's' + enc(String(v));
    case 'undefined': return 'e';
    default: return v === null ? 'e' : 's' + enc(textOf(v));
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

void ReplaceFirst(std::string& text, std::string_view marker, const std::string& value)
{
    const auto at = text.find(marker);
    if (at != std::string::npos)
        text.replace(at, marker.size(), value);
}

}  // namespace

// Each placeholder appears once in the script; the values are quoted so the script receives them
// as string literals.
std::string PageScript(const std::string& endpoint, const std::string& handler)
{
    std::string script = kPageScript;
    ReplaceFirst(script, "@ENDPOINT@", ScriptLiteral(endpoint));
    ReplaceFirst(script, "@HANDLER@", ScriptLiteral(handler));
    ReplaceFirst(script, "@LOOKUP@", ScriptLiteral(kLookup));
    ReplaceFirst(script, "@CALL@", ScriptLiteral(kCall));
    return script;
}

std::string EncodeLookup(std::u16string_view name)
{
    return "n=" + EncodeText(name);
}

std::string EncodeCall(std::u16string_view name, const std::vector<ScriptValue>& args)
{
    std::string text = EncodeLookup(name);
    for (const ScriptValue& arg : args)
        text += "&a=" + EncodeArgument(arg);
    return text;
}

// Clearing result first leaves it undefined for a "1" reply or a failure; "0", any unknown letter
// and an empty reply mean the page would see an exception.
bool DecodeReply(std::string_view reply, ScriptValue& result)
{
    result = {};
    if (reply.empty())
        return false;
    const std::string_view rest = reply.substr(1);
    switch (reply.front()) {
    case '1': return true;
    case '2': result = ScriptValue::MakeString(Utf8ToUtf16(rest)); return true;
    case '3': result = ScriptValue::MakeNumber(std::strtod(std::string(rest).c_str(), nullptr)); return true;
    case '4': result = ScriptValue::MakeBoolean(rest == "1"); return true;
    default: return false;
    }
}

// Splits at each '&': the first field must be "n=" with a decodable name, every later one "a="
// with a valid argument.
bool DecodeRequest(std::string_view text, Request& request)
{
    request = {};
    std::size_t start = 0;
    bool first = true;
    // The bound includes text.size() so a field after a final '&' is still read: "n=x&" yields an
    // empty last field and fails, and so does empty text.
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view field = text.substr(start, end - start);
        if (first) {
            if (field.substr(0, 2) != "n=" || !PercentDecode(field.substr(2), request.name))
                return false;
            first = false;
        } else {
            CVariant value;
            if (field.substr(0, 2) != "a=" || !DecodeArgument(field.substr(2), value))
                return false;
            request.args.push_back(std::move(value));
        }
        start = end + 1;
    }
    return !first;
}

std::string EncodeReply(bool succeeded, const CVariant& result)
{
    // A failed or unknown call answers "0", which the page's script turns into a TypeError.
    if (!succeeded)
        return "0";
    switch (result.Type()) {
    case VT_BSTR: return "2" + result.ToString();
    case VT_I4: return "3" + result.ToString();
    case VT_BOOL: return result.ToString() == "true" ? "41" : "40";
    // An empty variant and any other type reply "1", a call without a value.
    case VT_EMPTY:
    default: return "1";
    }
}

std::string NumberText(double value)
{
    // ECMAScript's Number::toString: the shortest digits that read back as the value, written
    // plainly for exponents from -6 to 20 and with an exponent otherwise.
    if (std::isnan(value))
        return "NaN";
    if (value == 0)
        return "0";
    // Negative values reuse the positive path behind a minus sign; zero was handled first, so -0
    // prints "0" as script does.
    if (value < 0)
        return "-" + NumberText(-value);
    if (std::isinf(value))
        return "Infinity";
    // Example: 123.45 is written "1.2345e+02", giving digits "12345", k = 5 and n = 3, so the
    // second case below yields "123.45".
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, end);
    const auto e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    if (digits.size() > 1)
        digits.erase(1, 1);  // the decimal point
    const int k = static_cast<int>(digits.size());
    const int n = std::atoi(scientific.c_str() + e + 1) + 1;
    if (k <= n && n <= 21)
        return digits + std::string(n - k, '0');
    if (0 < n && n <= 21)
        return digits.substr(0, n) + "." + digits.substr(n);
    // Example: 0.000001 is "1e-06", so n = -5 and the result is "0." with five zeros and "1"; 1e-7
    // has n = -6 and falls to "1e-7".
    if (-6 < n && n <= 0)
        return "0." + std::string(-n, '0') + digits;
    const int exponent = n - 1;
    const std::string sign = exponent < 0 ? "-" : "+";
    // Example: 1e21 has n = 22, beyond the plain range, and becomes "1e+21"; a one-digit mantissa
    // gets no point.
    const std::string mantissa = k == 1 ? digits : digits.substr(0, 1) + "." + digits.substr(1);
    return mantissa + "e" + sign + std::to_string(exponent < 0 ? -exponent : exponent);
}

}  // namespace velmoor::bridge
