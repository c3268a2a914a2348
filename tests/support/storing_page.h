// A page script that keeps a value the ways pages keep what must last, for
// tests of what survives the shell's ends and a damaged profile.
#pragma once

namespace korvo::test {

// Store(value) puts the value in local storage and IndexedDB under 'kept'
// (a promise of true once both hold it, of false when IndexedDB refused it);
// IndexedValue() reads the IndexedDB one back (a promise of its text).
extern const char kStoringScript[];

}  // namespace korvo::test
