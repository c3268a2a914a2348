// A download's life, from the engine's request to its end. One function of
// its tracker moves it (DownloadTracker::MoveTo), checking each move against
// this table; what the download handler is told follows from the phase
// (download_report.h).
//
//   kDownloading -> kAsking (in a part file, paused, the save dialog open)
//   kAsking      -> kDownloading (a place chosen) | kCancelled | kFailed
//   kDownloading -> kMoving (whole in its part file) | kSaved | kFailed | kCancelled
//   kMoving      -> kSaved | kFailed
//
// Leaving kAsking closes the save dialog; leaving kMoving leaves the
// process's end, which a move joins; entering kSaved, kFailed or kCancelled
// frees the download's place and takes its part file away, unless that file
// is what the user keeps.
#pragma once

namespace korvo::cef {

enum class DownloadPhase {
  // The engine writes it, into the chosen file or into a part file that
  // becomes the chosen file once whole.
  kDownloading,
  // It waits, paused in a part file, while the user chooses its place in the
  // save dialog: nothing is reported.
  kAsking,
  // Whole in its part file, being put in the chosen place (copied, when that
  // is on another file system). The process's end lets it finish or keeps
  // the part file where the user will find it.
  kMoving,
  // The chosen file is whole.
  kSaved,
  // It ended without the chosen file: interrupted or cut short by the server
  // (its file goes), or whole but not movable to the chosen place (it stays
  // in its folder under a free name, and the user is told).
  kFailed,
  // The user cancelled it (in the save dialog, or through the handler).
  kCancelled,
};

// Whether the table above has the move.
bool DownloadPhaseMoveAllowed(DownloadPhase from, DownloadPhase to);

// Saved, failed or cancelled: a phase it stays in.
bool DownloadOver(DownloadPhase phase);

}  // namespace korvo::cef
