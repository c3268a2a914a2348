// The origins the start page is served from, as the engine serialises them.
#pragma once

namespace korvo::cef {

// The web app's own origin: the "korvo" scheme, served from the web app folder.
inline constexpr char kAppOrigin[] = "korvo://app";
// The origin of a start page opened from its file, as every shell before
// the app's own origin did: what pages stored is kept under it.
inline constexpr char kStartPageOldOrigin[] = "file://";
// The origin the start page is served from now. While it is still the old
// one, nothing is carried: a carry made now would leave the pages' later
// writes behind.
inline constexpr const char* kStartPageOrigin = kStartPageOldOrigin;

}  // namespace korvo::cef
