/*
 * Holds the rules for a download's phase changes and for which phases end it. No phase leads to
 * itself and the three end phases lead nowhere, so the first outcome stands.
 */
#include "qt/download_phase.h"

namespace korvo::cef {

bool DownloadPhaseMoveAllowed(DownloadPhase from, DownloadPhase to) {
  switch (from) {
    case DownloadPhase::kDownloading:
      return to != DownloadPhase::kDownloading;
    case DownloadPhase::kAsking:
      return to == DownloadPhase::kDownloading || to == DownloadPhase::kCancelled ||
             to == DownloadPhase::kFailed;
    // Once the move has begun, a cancel is refused.
    case DownloadPhase::kMoving:
      return to == DownloadPhase::kSaved || to == DownloadPhase::kFailed;
    case DownloadPhase::kSaved:
    case DownloadPhase::kFailed:
    case DownloadPhase::kCancelled:
      return false;
  }
  return false;
}

bool DownloadOver(DownloadPhase phase) {
  return phase == DownloadPhase::kSaved || phase == DownloadPhase::kFailed ||
         phase == DownloadPhase::kCancelled;
}

}  // namespace korvo::cef
