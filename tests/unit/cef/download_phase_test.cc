#include "qt/download_phase.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using korvo::cef::DownloadOver;
using korvo::cef::DownloadPhase;
using korvo::cef::DownloadPhaseMoveAllowed;

constexpr DownloadPhase kDownloading = DownloadPhase::kDownloading;
constexpr DownloadPhase kAsking = DownloadPhase::kAsking;
constexpr DownloadPhase kMoving = DownloadPhase::kMoving;
constexpr DownloadPhase kSaved = DownloadPhase::kSaved;
constexpr DownloadPhase kFailed = DownloadPhase::kFailed;
constexpr DownloadPhase kCancelled = DownloadPhase::kCancelled;

// Every pair of phases: the moves a download may make, and no other. A
// download over stays over; a move, once begun, is saved or failed, never
// cancelled (it holds the only whole copy); nothing goes back to asking.
TEST(DownloadPhaseTest, MovesAllowedAndRefused) {
  const std::set<std::pair<DownloadPhase, DownloadPhase>> allowed = {
      {kDownloading, kAsking}, {kDownloading, kMoving},    {kDownloading, kSaved},
      {kDownloading, kFailed}, {kDownloading, kCancelled}, {kAsking, kDownloading},
      {kAsking, kCancelled},   {kAsking, kFailed},         {kMoving, kSaved},
      {kMoving, kFailed},
  };
  const DownloadPhase phases[] = {kDownloading, kAsking, kMoving, kSaved, kFailed, kCancelled};
  for (const DownloadPhase from : phases) {
    for (const DownloadPhase to : phases)
      EXPECT_EQ(DownloadPhaseMoveAllowed(from, to), allowed.count({from, to}) == 1)
          << int(from) << " -> " << int(to);
    EXPECT_EQ(DownloadOver(from), from == kSaved || from == kFailed || from == kCancelled);
  }
}

}  // namespace
