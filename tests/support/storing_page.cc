/*
 * Page script held as text. Both functions open the same database and create its store if it is
 * new, so either may run first; with nothing stored, IndexedValue() yields the text "undefined".
 */
#include "support/storing_page.h"

namespace korvo::test {

// Store waits for the transaction's oncomplete, as a put that succeeded can still be rolled back.
const char kStoringScript[] = R"(
function Store(value) {
  localStorage.setItem('kept', value);
  return new Promise(done => {
    const open = indexedDB.open('korvo-test', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('values');
    open.onerror = () => done(false);
    open.onsuccess = () => {
      const write = open.result.transaction('values', 'readwrite');
      write.objectStore('values').put(value, 'kept');
      write.oncomplete = () => done(true);
      write.onabort = () => done(false);
    };
  });
}
function IndexedValue() {
  return new Promise(done => {
    const open = indexedDB.open('korvo-test', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('values');
    open.onsuccess = () => {
      const read = open.result.transaction('values').objectStore('values').get('kept');
      read.onsuccess = () => done(String(read.result));
    };
  });
}
)";

}  // namespace korvo::test
