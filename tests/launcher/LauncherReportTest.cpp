/*
 * Runs a local HTTP server that answers every request with 200 and records it, then checks that
 * the launcher sends its start report once, kStartReportDelayMs after creation.
 * ReportEndpoint::Reports keeps only requests starting with the report path, splits the log value
 * on '|' and turns a "tavu|uid|event" record into "event:uid". Each case installs a fresh platform
 * and server, writes its settings and opens a launcher that it deletes at the end.
 */
#include <string>
#include <vector>

#include "LauncherFixture.h"
#include "common/LocalHttpServer.h"
#include "ui/launcher/LauncherIds.h"

namespace velmoor::test {
namespace {

// The report endpoint: every usage report the launcher sends, as "event:uid".
class ReportEndpoint {
public:
    ReportEndpoint() : m_server([](const std::string&) { return LocalHttpServer::Response("200 OK", "ok"); }) {}

    std::string Origin() const { return m_server.Origin(); }

    std::vector<std::string> Reports() const
    {
        const std::string prefix = "GET /receive/vuzazirade?log=";
        std::vector<std::string> reports;
        for (const std::string& request : m_server.Requests()) {
            if (request.rfind(prefix, 0) != 0)
                continue;
            // The log runs from the prefix to the space before the HTTP version; with no space,
            // find returns npos and substr takes the rest.
            const std::string log = request.substr(prefix.size(), request.find(' ', prefix.size()) - prefix.size());
            const std::vector<std::string> fields = Fields(log);
            // For example "tavu|12345|4" splits into {tavu, 12345, 4} and gives "4:12345"; any
            // other record is kept whole.
            reports.push_back(fields.size() > 2 && fields[0] == "tavu" ? fields[2] + ":" + fields[1] : log);
        }
        return reports;
    }

private:
    static std::vector<std::string> Fields(const std::string& line)
    {
        // Starting from one empty field means "" gives {""} and "a||b" gives {a, "", b}.
        std::vector<std::string> fields(1);
        for (const char c : line) {
            if (c == '|')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        return fields;
    }

    LocalHttpServer m_server;
};

class LauncherStartReport : public LauncherFixture {};

struct StartReportCase {
    const char* what;
    const char* settings;
    std::vector<std::string> reports;
};

TEST_F(LauncherStartReport, StartReportGoesOutTenSecondsAfterCreationWithTheUserId)
{
    const StartReportCase cases[] = {
        {"first start after an installation", "[tavu]\nstart=0\nfilename=12345_678.exe\n", {"4:12345"}},
        {"later start", "[tavu]\nstart=1\nuid=12345\nfilename=678\n", {"4:12345"}},
        {"no user id", "[tavu]\nstart=1\nuid=\n", {}},
    };
    for (const StartReportCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh platform per case keeps the previous case's timers and windows from firing here.
        platform = &CFakePlatform::InstallNew();
        const ReportEndpoint endpoint;
        SetEnvironmentValue("VELMOOR_PORTAL", endpoint.Origin());
        WriteSettings(c.settings);
        Open();
        // One millisecond short of the delay nothing has arrived, and the final millisecond fires
        // the timer; a case with an empty uid sends nothing at all.
        platform->AdvanceClock(kStartReportDelayMs - 1);
        EXPECT_TRUE(endpoint.Reports().empty());
        platform->AdvanceClock(1);  // the report is sent, and answered, inside the timer
        EXPECT_EQ(endpoint.Reports(), c.reports);
        platform->AdvanceClock(kStartReportDelayMs * 3);
        EXPECT_EQ(endpoint.Reports(), c.reports) << "one report per start";
        delete launcher;
        launcher = nullptr;
    }
}

}  // namespace
}  // namespace velmoor::test
