// Loopback ports for the programs a test starts to listen on, and for
// addresses nothing may answer at.
#pragma once

#include <QtGlobal>

namespace korvo::test {

// A port of 127.0.0.1 that no other socket on the machine gets until this
// test process ends: it stays bound here, never listening, so the system
// gives it to no other bind and no outgoing connection. A port merely found
// free a moment before could go to either (a shell started a second later
// could not listen there, and its DevTools never answered). A program told
// to listen on it with SO_REUSEADDR, as Chromium's servers do, still can;
// until one does, a connection to it is refused.
quint16 ReservePort();

}  // namespace korvo::test
