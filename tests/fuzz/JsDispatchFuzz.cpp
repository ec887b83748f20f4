// The script bridge object: any name looks up without fault and only the bridge's methods are
// found; any call, with any arguments, reaches the window at most once and never fails inside.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "web/CJSDispatch.h"

using namespace velmoor;
using namespace velmoor::fuzz;

namespace {

// Counts what reaches the window.
class CountingWindow : public IJSDispatch {
public:
    void OnOpenGameWindowNew(const std::string&, const std::string&, const std::string&, int reserved) override
    {
        Check(reserved == 0, "the reserved argument is 0");
        ++calls;
    }
    void OnOpenGame(const std::string&) override { ++calls; }
    void OnAccountRegisterSuccess(const std::string&) override { ++calls; }
    void OnShowIM(const std::string&) override { ++calls; }
    void OnApiClose() override { ++calls; }
    void OnDialogBoxTopInfo(const std::string&) override { ++calls; }
    void OnOpenPay(const std::string&) override { ++calls; }
    void OnClosedBox() override { ++calls; }

    int calls = 0;
};

// One argument: a type byte, then its text.
CVariant MakeArgument(const std::string& field)
{
    if (field.empty())
        return CVariant();
    const std::string text = field.substr(1);
    switch (field[0] % 4) {
    case 0: return CVariant();
    case 1: return CVariant(text);
    case 2: {
        std::int32_t number = 0;
        std::memcpy(&number, text.data(), std::min(text.size(), sizeof number));
        return CVariant(number);
    }
    default: return CVariant(!text.empty() && (text[0] & 1));
    }
}

bool IsBridgeId(DISPID id)
{
    return id == CJSDispatch::DISPID_OPENGAMEWINDOWNEW || id == CJSDispatch::DISPID_WD_JAPI ||
           id == CJSDispatch::DISPID_API_CLOSE;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::string name = input.Field();
    std::vector<CVariant> args;
    while (!input.AtEnd())
        args.push_back(MakeArgument(input.Field()));

    CountingWindow window;
    CJSDispatch bridge(&window);
    DISPID id = 0;
    const HRESULT found = bridge.GetIDsOfNames(name, id);
    if (found == S_OK)
        Check(IsBridgeId(id), "a found name has one of the bridge's ids");

    CVariant result;
    const HRESULT called = bridge.CallByName(name, args, result);
    Check((called == S_OK) == (found == S_OK), "a call succeeds exactly when its name is found");
    Check(window.calls <= 1, "one call reaches the window at most once");
    if (called != S_OK)
        Check(window.calls == 0 && result.IsEmpty(), "a failed call does nothing");

    // Any id, not only those the lookup gives.
    std::vector<CVariant> reversed(args.rbegin(), args.rend());
    CVariant byId;
    bridge.Invoke(static_cast<DISPID>(args.size() * 7 + size), reversed, &byId);
    bridge.Invoke(CJSDispatch::DISPID_WD_JAPI, reversed, nullptr);
    return 0;
}
