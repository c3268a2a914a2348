// Local Storage: one database for all origins, so the new origin's copy of
// the old one's entries is added to it, in one write the engine replays at
// its next open; the files already there are not touched.
#pragma once

#include <QString>

#include "qt/store_carry.h"

namespace korvo::cef {

StoreCarry CarryLocalStorage(const QString& profile_folder, const QString& from_origin,
                             const QString& to_origin);

}  // namespace korvo::cef
