// What pages stored under one origin, carried to another once, before the
// engine opens the profile: when the start page moves to an origin of its
// own, its pages find what they stored before.
#pragma once

#include <QString>
#include <QStringList>

namespace korvo::cef {

// Copies the old origin's Local Storage and IndexedDB to the new origin
// (local_storage_carry.h, indexeddb_carry.h), each store once: a store
// carried, or whose new origin already has data of its own, is noted in the
// profile's "Carried Origins" file and never carried again, so that data the
// pages later delete does not come back. The old origin's data is never
// changed, moved or deleted; a store that cannot be carried stays where it
// was and is tried again at the next start. Returns the lines for standard
// error: one when anything was carried, one for each store not carried.
QStringList CarryStorageToOrigin(const QString& profile_folder, const QString& old_origin,
                                 const QString& new_origin);

}  // namespace korvo::cef
