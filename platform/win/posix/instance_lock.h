// The per-user lock behind CreateMutexW: a name in the abstract socket
// namespace, which needs no folder, held by a listening socket for the life
// of the process. Implemented in posix/instance_lock.cc.
#pragma once

#include <string>

namespace korvo::win {

// The abstract address (without its leading null) of the lock of that name
// for this user and logon ($XDG_RUNTIME_DIR) when nobody else holds it;
// `attempt` > 0 gives the next addresses tried when another user does.
std::string InstanceLockAddress(const std::string& name, int attempt = 0);

struct InstanceLock {
  int descriptor;     // the held socket, or -1
  bool held_by_user;  // another process of this user holds the lock
  int error;          // errno when neither
};

// Takes the lock or finds it held by a process of this user. Any user can
// bind any abstract name, so the holder of an address is asked who it is
// (SO_PEERCRED): one of another user's is passed over for the next address.
InstanceLock TakeInstanceLock(const std::string& name);

}  // namespace korvo::win
