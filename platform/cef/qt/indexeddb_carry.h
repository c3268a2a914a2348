// IndexedDB: a database folder and a blob folder per origin. The old
// origin's are copied into a folder of the carry's own (the Blobs' files as
// second names of the same files), the copy's database names are keyed
// anew, and the copy is renamed into the new origin's place: the database
// folder first, which is the carry's commit, then its blobs.
// A carry cut short is finished, or dropped and done again, at the next
// start, before the engine opens the folders.
#pragma once

#include <QString>

#include "qt/store_carry.h"

namespace korvo::cef {

// Ends the name of the folder a carry copies into, beside the engine's
// ("IndexedDB/korvo_app_0.carrying"): the engine and the profile check
// leave it alone.
inline constexpr char kCarryingSuffix[] = ".carrying";

StoreCarry CarryIndexedDb(const QString& profile_folder, const QString& from_origin,
                          const QString& to_origin);

}  // namespace korvo::cef
