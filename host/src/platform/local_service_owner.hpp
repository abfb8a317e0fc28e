#pragma once
// Whose program answers on a local port. Journal text sent to a service on this machine must
// reach the user's own program (or a system service), never one another person on the same
// computer started first on the port the service normally takes.

#include <cstdint>
#include <string>

namespace quenby::platform {

// Both ends of an open TCP connection, as the client sees them.
struct ConnectionEnds {
  std::string service_address;  // numeric, "127.0.0.1" or "::1"
  std::uint16_t service_port = 0;
  std::string own_address;
  std::uint16_t own_port = 0;
};

enum class ServiceOwner {
  this_user,       // the account this program runs under
  system_account,  // the administrator or a service account (as a packaged service runs under)
  other_user,      // another ordinary account
  unknown,         // the system does not say
};

// Who owns the listening socket behind `ends`, and the socket that took the connection from it.
// When they differ, the answer that trusts least wins.
ServiceOwner local_service_owner(const ConnectionEnds& ends);

}  // namespace quenby::platform
