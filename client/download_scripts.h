// The script texts that report a download to the page that started it, and
// the folder that is opened when it has completed.
#pragma once

#include <cstdint>
#include <string>

inline constexpr char kBeforeDownloadScript[] = "OnBeforeDownload()";
inline constexpr char kDownloadCompleteScript[] = "OnDownloadComplete()";

// OnDownloadUpdated(percent,received,total,speed), each in decimal.
std::string DownloadUpdatedScript(int percent, std::int64_t received, std::int64_t total,
                                  std::int64_t speed);

// The folder holding the file: the path cut before its last '/', "/" for a
// file in the root, empty for a path without '/'.
std::wstring FolderOfDownload(const std::wstring& full_path);
