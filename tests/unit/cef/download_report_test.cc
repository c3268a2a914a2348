/*
 * Checks how a download's phase and progress figures turn into the report for the download
 * handler. Each row passes one phase and one progress to ReportOf and compares the result field by
 * field.
 */
#include "qt/download_report.h"

#include <gtest/gtest.h>

namespace {

using korvo::cef::DownloadPhase;
using korvo::cef::DownloadProgress;
using korvo::cef::DownloadReport;
using korvo::cef::ReportOf;

// What the download handler is told in each phase of a download's life.
TEST(DownloadReportTest, FollowsFromThePhase) {
  const struct {
    const char* name;
    DownloadPhase phase;
    DownloadProgress progress;
    // A failed download has all three false.
    bool in_progress, complete, canceled;
    // Percent is rounded down: 100 of 600 gives 16. An empty saved file, 0 of 0, still gives 100.
    int percent;
    // A running download given total 0 reports -1, while a saved one given -1 reports the 700
    // received. Speed is 0 once the download is over, even if the progress still says 150.
    qint64 total, speed;
  } cases[] = {
      {"running, size known",
       DownloadPhase::kDownloading,
       {300, 600, 150},
       true,
       false,
       false,
       50,
       600,
       150},
      {"running, size unknown",
       DownloadPhase::kDownloading,
       {300, 0, 150},
       true,
       false,
       false,
       -1,
       -1,
       150},
      {"saved, size known",
       DownloadPhase::kSaved,
       {600, 600, 150},
       false,
       true,
       false,
       100,
       600,
       0},
      // A saved download received all there was.
      {"saved, size never known",
       DownloadPhase::kSaved,
       {700, -1, 0},
       false,
       true,
       false,
       100,
       700,
       0},
      {"saved, empty", DownloadPhase::kSaved, {0, 0, 0}, false, true, false, 100, 0, 0},
      // Ended short of the file: never complete, never 100 %.
      {"failed half-way", DownloadPhase::kFailed, {300, 600, 150}, false, false, false, 50, 600, 0},
      {"cancelled", DownloadPhase::kCancelled, {100, 600, 150}, false, false, true, 16, 600, 0},
  };
  for (const auto& c : cases) {
    const DownloadReport item = ReportOf(c.phase, c.progress);
    EXPECT_EQ(item.in_progress, c.in_progress) << c.name;
    EXPECT_EQ(item.complete, c.complete) << c.name;
    EXPECT_EQ(item.canceled, c.canceled) << c.name;
    EXPECT_EQ(item.percent, c.percent) << c.name;
    EXPECT_EQ(item.total, c.total) << c.name;
    // Received has no column of its own because it must pass through unchanged in every row.
    EXPECT_EQ(item.received, c.progress.received) << c.name;
    EXPECT_EQ(item.speed, c.speed) << c.name;
  }
}

}  // namespace
