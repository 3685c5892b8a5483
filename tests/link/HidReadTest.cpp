/*
 * Checks how JudgeHidRead classifies a read's return value against ReportSize. Exactly ReportSize
 * counts as a whole report, a positive count below it (even 1) as short, 0 as a timeout and -1 as
 * a lost device.
 */
#include "link/HidRead.h"

#include "link/Protocol.h"

#include <gtest/gtest.h>

namespace servo::link {
namespace {

TEST(JudgeHidRead, OnlyAWholeReportIsAnAnswer) {
    struct Case {
        const char* what;
        int returned;
        HidReadResult result;
    };
    const Case cases[] = {
        {"a whole report", static_cast<int>(ReportSize), HidReadResult::WholeReport},
        {"one byte short", static_cast<int>(ReportSize) - 1, HidReadResult::ShortReport},
        {"the report id alone", 1, HidReadResult::ShortReport},
        {"nothing before the time limit", 0, HidReadResult::TimedOut},
        {"an error", -1, HidReadResult::DeviceLost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JudgeHidRead(c.returned, ReportSize), c.result);
    }
}

} // namespace
} // namespace servo::link
