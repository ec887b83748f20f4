/*
 * Tests CMacAddressChain, which asks four sources in turn for the machine's identity address. It
 * is handed one FakeSources object that plays the interface table, the NetBIOS calls, the adapter
 * list and the adapter addresses, answering from a FakeMachine description and counting how often
 * it is asked. Each parameterised case traces one path through the chain to its expected text, and
 * a separate test reads the call counts to check which sources run. FormatAdapterAddress and
 * AdapterTypeName are checked directly, and the last two tests run the real system sources against
 * this machine's own address list.
 */
#include "net/CMacAddressChain.h"
#include "net/CSystemAdapterList.h"
#include "net/MacAddress.h"

#include "MachineAddresses.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmoor {
namespace {

using Bytes = std::vector<unsigned char>;

// The chain treats kZero as no address. It skips kDest only because of the zero byte after its
// four letters: kDestLike, with 'X' there, comes out as "44-45-53-54-58-01".
const Bytes kPhysical = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
const Bytes kOther = {0x00, 0x0c, 0x29, 0xaa, 0xbb, 0xcc};
const Bytes kVmware = {0x00, 0x50, 0x56, 0xc0, 0x00, 0x08};
const Bytes kZero = {0, 0, 0, 0, 0, 0};
const Bytes kDest = {'D', 'E', 'S', 'T', 0, 1};
const Bytes kDestLike = {'D', 'E', 'S', 'T', 'X', 1};
// The chain's text for kPhysical and kOther: upper-case hex pairs joined by "-".
constexpr const char* kPhysicalText = "00-1A-2B-3C-4D-5E";
constexpr const char* kOtherText = "00-0C-29-AA-BB-CC";

// The default type is the name AdapterTypeName gives type 6, so only a case that passes another
// type, such as the loopback name, changes it.
stNetPcInfo Adapter(const Bytes& address, const std::string& description, const std::string& type = "以太网")
{
    stNetPcInfo info;
    info.strMac = FormatAdapterAddress(address);
    info.strDescription = description;
    info.strType = type;
    return info;
}

// One made-up machine: what each source would answer, and how often it was asked.
struct FakeMachine {
    // A walk past the end of this list answers with no rows, so one entry means every later walk
    // finds nothing.
    std::vector<std::vector<stInterfaceRow>> walks = {};  // answer of the first, second, ... walk
    std::optional<Bytes> lanas = {};                      // nothing: the enumeration fails
    // Every Reset returns this; when false, a lana is passed over even if its status would answer.
    bool resetWorks = true;
    std::optional<Bytes> status = {};                     // nothing: the status call fails
    std::vector<stNetPcInfo> adapters = {};
    // Entries may have any length; the chain must drop short and all-zero ones, as
    // OnlyVmwareFallsBackToAdapterAddresses shows.
    std::vector<Bytes> addresses = {};
};

// Only the four listing methods are counted; Reset and AdapterStatus are not.
struct Calls {
    int walks = 0, enumerations = 0, adapterLists = 0, addressLists = 0;
};

class FakeSources : public IInterfaceTable, public INetBios, public IAdapterList, public IAdapterAddresses {
public:
    explicit FakeSources(FakeMachine machine) : machine(std::move(machine)) {}

    std::vector<stInterfaceRow> Walk() override
    {
        // The post-increment numbers walks from zero, so the n-th call gets walks[n].
        const auto n = static_cast<std::size_t>(calls.walks++);
        return n < machine.walks.size() ? machine.walks[n] : std::vector<stInterfaceRow>{};
    }
    bool EnumerateLanas(std::vector<unsigned char>& lanas) override
    {
        ++calls.enumerations;
        if (machine.lanas)
            lanas = *machine.lanas;
        return machine.lanas.has_value();
    }
    bool Reset(unsigned char) override { return machine.resetWorks; }
    // Copies all of status into the six-byte array, so every status given to a FakeMachine must be
    // six bytes long.
    bool AdapterStatus(unsigned char, std::array<unsigned char, 6>& address) override
    {
        if (!machine.status)
            return false;
        std::copy(machine.status->begin(), machine.status->end(), address.begin());
        return true;
    }
    std::vector<stNetPcInfo> Adapters() override
    {
        ++calls.adapterLists;
        return machine.adapters;
    }
    std::vector<Bytes> PhysicalAddresses() override
    {
        ++calls.addressLists;
        return machine.addresses;
    }

    // One object stands for all four sources; each Run builds a fresh chain, but the call counts
    // keep adding up.
    std::string Run() { return CMacAddressChain(*this, *this, *this, *this).Run(); }

    FakeMachine machine;
    Calls calls;
};

struct ChainCase {
    const char* name;
    FakeMachine machine;
    std::string expected;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const ChainCase& c, std::ostream* os)
{
    *os << c.name;
}

class MacAddressChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(MacAddressChain, FindsTheExpectedIdentity)
{
    FakeSources sources(GetParam().machine);
    EXPECT_EQ(sources.Run(), GetParam().expected);
}

using M = FakeMachine;
using Rows = std::vector<std::vector<stInterfaceRow>>;

// A single lana gives its status address. A failing reset or status, an all-zero status or more
// than one lana moves on to the adapter list. The description match for virtual adapters is
// case-sensitive. With several lanas and no other source, the result is the empty text rather than
// the zero address.
INSTANTIATE_TEST_SUITE_P(
    Sources, MacAddressChain,
    ::testing::Values(
        ChainCase{"NoAdapterAtAll", M{}, "00-00-00-00-00-00"},
        ChainCase{"InterfaceTableFirst",
                  M{.walks = Rows{{{6, kPhysical}}}, .lanas = Bytes{0}, .status = kOther,
                    .adapters = {Adapter(kOther, "Intel")}, .addresses = {kOther}},
                  kPhysicalText},
        ChainCase{"ZeroDestShortAndNonEthernetRowsSkipped",
                  M{.walks = Rows{{{6, kZero}, {6, kDest}, {24, kOther}, {6, {0x01, 0x02}}, {6, {}}, {6, kPhysical}}}},
                  kPhysicalText},
        ChainCase{"DestWithoutZeroByteIsAnAddress", M{.walks = Rows{{{6, kDestLike}}}}, "44-45-53-54-58-01"},
        ChainCase{"OneLanaGivesItsAdapterAddress",
                  M{.lanas = Bytes{3}, .status = kPhysical, .adapters = {Adapter(kOther, "Intel")}}, kPhysicalText},
        ChainCase{"LanaWhoseResetFailsIsPassedOver",
                  M{.lanas = Bytes{3}, .resetWorks = false, .status = kPhysical, .adapters = {Adapter(kOther, "Intel")}},
                  kOtherText},
        ChainCase{"LanaWhoseStatusFailsIsPassedOver",
                  M{.lanas = Bytes{3}, .adapters = {Adapter(kOther, "Intel")}}, kOtherText},
        ChainCase{"ZeroLanaAddressIsNotFound",
                  M{.lanas = Bytes{3}, .status = kZero, .adapters = {Adapter(kOther, "Intel")}}, kOtherText},
        ChainCase{"SeveralLanasLeaveItToTheAdapterList",
                  M{.lanas = Bytes{0, 3}, .status = kPhysical, .adapters = {Adapter(kOther, "Intel")}}, kOtherText},
        ChainCase{"SeveralLanasAndNothingElseGiveTheEmptyText", M{.lanas = Bytes{0, 3, 5}, .status = kPhysical}, ""},
        ChainCase{"VmwareFirstPhysicalSecond",
                  M{.adapters = {Adapter(kVmware, "VMware Virtual Ethernet Adapter for VMnet8"),
                                 Adapter(kPhysical, "Intel")}},
                  kPhysicalText},
        ChainCase{"OnlyVmwareWalksTheTableAgain",
                  M{.walks = Rows{{}, {{6, kPhysical}}},
                    .adapters = {Adapter(kVmware, "VMware Virtual Ethernet Adapter for VMnet1")},
                    .addresses = {kOther}},
                  kPhysicalText},
        ChainCase{"OnlyVmwareFallsBackToAdapterAddresses",
                  M{.adapters = {Adapter(kVmware, "VMware Virtual Ethernet Adapter for VMnet1")},
                    .addresses = {{0x01, 0x02}, kZero, kPhysical}},
                  kPhysicalText},
        ChainCase{"VmwareMatchIsCaseSensitive",
                  M{.adapters = {Adapter(kVmware, "vmware adapter"), Adapter(kPhysical, "Intel")}},
                  "00-50-56-C0-00-08"},
        ChainCase{"EmptyZeroAndLoopbackAdaptersSkipped",
                  M{.adapters = {Adapter({}, "Tunnel"), Adapter(kZero, "Null"), Adapter(kOther, "lo", "回路"),
                                 Adapter(kPhysical, "Intel")}},
                  kPhysicalText},
        ChainCase{"OtherAddressLengthsFromTheAdapterList",
                  M{.adapters = {Adapter({0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11}, "FireWire")}},
                  "0A-0B-0C-0D-0E-0F-10-11"},
        ChainCase{"LowerCaseFromAnySourceIsRaised",
                  M{.adapters = {[] { stNetPcInfo i; i.strMac = "0a-bc-de-f0-12-34"; return i; }()}},
                  "0A-BC-DE-F0-12-34"},
        ChainCase{"OnlyZeroAddressesGiveNotFound",
                  M{.walks = Rows{{{6, kZero}}}, .adapters = {Adapter(kZero, "x")}, .addresses = {kZero}},
                  "00-00-00-00-00-00"}),
    [](const auto& info) { return std::string(info.param.name); });

// A walk that finds stops every other source. When nothing finds, the table is walked twice and
// each other source is asked once.
TEST(MacAddressChainOrder, StopsAtTheFirstSourceThatFinds)
{
    FakeSources first(M{.walks = Rows{{{6, kPhysical}}}, .lanas = Bytes{3}, .status = kOther,
                        .adapters = {Adapter(kOther, "x")}, .addresses = {kOther}});
    EXPECT_EQ(first.Run(), kPhysicalText);
    EXPECT_EQ(first.calls.walks, 1);
    EXPECT_EQ(first.calls.enumerations, 0);
    EXPECT_EQ(first.calls.adapterLists, 0);
    EXPECT_EQ(first.calls.addressLists, 0);

    FakeSources none(M{});
    EXPECT_EQ(none.Run(), "00-00-00-00-00-00");
    EXPECT_EQ(none.calls.walks, 2);
    EXPECT_EQ(none.calls.enumerations, 1);
    EXPECT_EQ(none.calls.adapterLists, 1);
    EXPECT_EQ(none.calls.addressLists, 1);
}

// Any number of bytes is formatted, with no "-" before the first and an empty text for no bytes.
TEST(NetPcInfo, FormatsEveryAddressByte)
{
    EXPECT_EQ(FormatAdapterAddress({}), "");
    EXPECT_EQ(FormatAdapterAddress({0x0f}), "0F");
    EXPECT_EQ(FormatAdapterAddress({0xab, 0x01, 0x00, 0xff, 0x10, 0x20, 0x30, 0x40}), "AB-01-00-FF-10-20-30-40");
}

// Types outside the table get a generic name followed by the number, negative numbers included.
TEST(NetPcInfo, NamesAdapterTypes)
{
    const std::pair<long, std::string> names[] = {
        {1, "其它"}, {6, "以太网"}, {9, "令牌环"}, {15, "FDDI"}, {23, "PPP"},
        {24, "回路"}, {28, "Slip"}, {71, "未知类型 71"}, {-3, "未知类型 -3"}};
    for (const auto& [type, name] : names)
        EXPECT_EQ(AdapterTypeName(type), name) << type;
}

// Runs the real chain. When the system lists no hardware address, the zero address is expected;
// otherwise the answer must be one of the machine's own.
TEST(MacAddress, ThisMachineGivesOneOfItsOwnAddresses)
{
    const auto own = test::MachineAddresses();
    const std::string identity = GetMacAddress();
    if (own.empty())
        EXPECT_EQ(identity, "00-00-00-00-00-00");
    else
        EXPECT_TRUE(own.count(identity)) << identity;
}

// The real list must drop loopback adapters, which it would name with the type name that
// AdapterTypeName gives type 24.
TEST(MacAddress, AdapterListHoldsNoLoopback)
{
    for (const stNetPcInfo& info : CSystemAdapterList().Adapters())
        EXPECT_NE(info.strType, "回路") << info.strName;
}

}  // namespace
}  // namespace velmoor
