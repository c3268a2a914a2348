#include "posix/instance_lock.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace korvo::win {
namespace {

// How many other users' squatters are passed over before giving up.
constexpr int kAttempts = 8;

// The user's logon: $XDG_RUNTIME_DIR, or the folder the system gives a logon
// where it is unset. Only its name counts; the folder need not be usable.
std::string LogonFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return runtime;
  return "/run/user/" + std::to_string(getuid());
}

// 64-bit FNV-1a: a stable short form of a name of any length.
std::uint64_t NameHash(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char byte : text) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

socklen_t ToSocketAddress(const std::string& address, sockaddr_un* socket_address) {
  *socket_address = sockaddr_un{};
  socket_address->sun_family = AF_UNIX;
  // The leading null puts the name in the abstract namespace.
  std::memcpy(socket_address->sun_path + 1, address.data(), address.size());
  return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + address.size());
}

enum class Holder { kThisUser, kOtherUser, kUnknown };

// Who holds the bound address. A holder of this user listens from the moment
// after it bound, so one that keeps refusing is someone else's.
Holder HolderOf(const sockaddr_un& address, socklen_t length) {
  for (int refused = 0; refused < 50; ++refused) {
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0) return Holder::kUnknown;
    const int result = connect(probe, reinterpret_cast<const sockaddr*>(&address), length);
    const int error = errno;
    ucred peer{};
    socklen_t peer_length = sizeof(peer);
    const bool known =
        result == 0 && getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &peer_length) == 0;
    close(probe);
    if (known) return peer.uid == getuid() ? Holder::kThisUser : Holder::kOtherUser;
    // A full queue of unanswered probes: a holder that long-lived is ours.
    if (result != 0 && error != ECONNREFUSED) return Holder::kUnknown;
    usleep(2000);
  }
  return Holder::kOtherUser;
}

}  // namespace

std::string InstanceLockAddress(const std::string& name, int attempt) {
  char hash[17];
  std::snprintf(hash, sizeof(hash), "%016llx",
                static_cast<unsigned long long>(NameHash(LogonFolder() + '\0' + name)));
  std::string address = "korvo-" + std::to_string(getuid()) + "-" + hash;
  if (attempt > 0) address += "." + std::to_string(attempt);
  address += "-" + name;
  address.resize(std::min(address.size(), sizeof(sockaddr_un::sun_path) - 1));
  return address;
}

InstanceLock TakeInstanceLock(const std::string& name) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return {-1, false, errno};
    sockaddr_un address;
    const socklen_t length = ToSocketAddress(InstanceLockAddress(name, attempt), &address);
    // Bound and listening for the rest of the process: the address is freed
    // when the process ends, however it ends.
    if (bind(descriptor, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
        listen(descriptor, SOMAXCONN) == 0) {
      return {descriptor, false, 0};
    }
    const int error = errno;
    close(descriptor);
    if (error != EADDRINUSE) return {-1, false, error};
    // Unknown counts as this user's: never two instances.
    if (HolderOf(address, length) != Holder::kOtherUser) return {-1, true, 0};
  }
  return {-1, false, EADDRINUSE};
}

}  // namespace korvo::win
