// Who runs the service on a local port, from the kernel's socket table.

#include "platform/linux/socket_table.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "platform/local_service_owner.hpp"

namespace quenby {
namespace {

using platform::linux_sockets::owners_for_connection;
using platform::linux_sockets::parse_socket_table;

// Rows as the kernel writes them (x86: each address word in little-endian order). 0x2CAA is
// port 11434; 0xD431 is 54321.
constexpr const char* kTable4 =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout "
    "inode\n"
    "   0: 0100007F:2CAA 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1001        0 "
    "4242 1 0000000000000000 100 0 0 10 0\n"
    "   1: 0100007F:2CAA 0100007F:D431 01 00000000:00000000 00:00000000 00000000  1001        0 "
    "4343 1 0000000000000000 20 4 30 10 -1\n"
    "   2: 0100007F:D431 0100007F:2CAA 01 00000000:00000000 00:00000000 00000000  1000        0 "
    "4444 1 0000000000000000 20 4 30 10 -1\n"
    "   3: 00000000:0016 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 "
    "99 1 0000000000000000 100 0 0 10 0\n"
    "garbage line\n";

// One listener on the all-zero IPv6 address at port 11434, owned by uid 113.
constexpr const char* kTable6 =
    "  sl  local_address                         remote_address                        st "
    "tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 00000000000000000000000000000000:2CAA 00000000000000000000000000000000:0000 0A "
    "00000000:00000000 00:00000000 00000000   113        0 777 1 0000000000000000 100 0 0 10 0\n";

TEST(SocketTable, RowsAreReadAsTheKernelWritesThem) {
  // The four rows come from the four well-formed lines; the header and the garbage line are
  // skipped.
  const auto rows = parse_socket_table(kTable4, false);
  ASSERT_EQ(rows.size(), 4U);
  EXPECT_TRUE(rows[0].listening);
  EXPECT_EQ(rows[0].local_port, 11434);
  EXPECT_EQ(rows[0].uid, 1001U);
  EXPECT_EQ(rows[0].inode, 4242U);
  in_addr loopback{};
  inet_pton(AF_INET, "127.0.0.1", &loopback);
  // local_address holds the address bytes in network order, so they compare equal to what
  // inet_pton writes for 127.0.0.1.
  EXPECT_EQ(std::memcmp(rows[0].local_address.data(), &loopback, 4), 0);
  EXPECT_FALSE(rows[1].listening);
  EXPECT_EQ(rows[1].remote_port, 54321);
  const auto rows6 = parse_socket_table(kTable6, true);
  ASSERT_EQ(rows6.size(), 1U);
  EXPECT_EQ(rows6[0].uid, 113U);
}

TEST(SocketTable, TheListenersAndTheTakenEndOfThisConnectionCount) {
  // rows is a copy, so the test can zero an inode and append the IPv6 rows.
  auto rows = parse_socket_table(kTable4, false);
  // The listener on the address, and the service's end of this very connection.
  EXPECT_EQ(owners_for_connection(rows, "127.0.0.1", 11434, "127.0.0.1", 54321),
            (std::vector<uid_t>{1001, 1001}));
  // Another connection's end does not count; the listener still does.
  EXPECT_EQ(owners_for_connection(rows, "127.0.0.1", 11434, "127.0.0.1", 40000),
            (std::vector<uid_t>{1001}));
  // A connection still waiting in the queue shows no owner of its own yet.
  rows[1].inode = 0;
  EXPECT_EQ(owners_for_connection(rows, "127.0.0.1", 11434, "127.0.0.1", 54321),
            (std::vector<uid_t>{1001}));
  // An IPv6 wildcard listener may take IPv4 connections too.
  const auto rows6 = parse_socket_table(kTable6, true);
  rows.insert(rows.end(), rows6.begin(), rows6.end());
  EXPECT_EQ(owners_for_connection(rows, "127.0.0.1", 11434, "127.0.0.1", 40000),
            (std::vector<uid_t>{1001, 113}));
  // No row on port 8080, or a service address that does not parse, gives no owners.
  EXPECT_TRUE(owners_for_connection(rows, "127.0.0.1", 8080, "127.0.0.1", 40000).empty());
  EXPECT_TRUE(owners_for_connection(rows, "not an address", 11434, "127.0.0.1", 1).empty());
}

TEST(SocketTable, TheFirstOrdinaryAccountComesFromTheLoginSettings) {
  using platform::linux_sockets::first_ordinary_uid;
  // Empty login settings fall back to 1000. Otherwise the uncommented UID_MIN line counts,
  // whatever whitespace follows the name.
  EXPECT_EQ(first_ordinary_uid(""), 1000U);
  EXPECT_EQ(first_ordinary_uid("# UID_MIN 10\nUID_MIN\t\t 500\nUID_MAX 60000\n"), 500U);
}

TEST(SocketTable, AServiceOfThisProcessIsThisUsers) {
  // A real loopback listener with a connection to it makes local_service_owner read the live
  // socket tables, not fixed text.
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The address binds port 0, so the kernel picks the port, and getsockname reads it back into
  // address.
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  sockaddr_in own{};
  length = sizeof own;
  ASSERT_EQ(::getsockname(client, reinterpret_cast<sockaddr*>(&own), &length), 0);
  const platform::ConnectionEnds ends{.service_address = "127.0.0.1",
                                      .service_port = ntohs(address.sin_port),
                                      .own_address = "127.0.0.1",
                                      .own_port = ntohs(own.sin_port)};
  // Checked while the connection is only queued, and again after accept has taken it.
  EXPECT_EQ(platform::local_service_owner(ends), platform::ServiceOwner::this_user);
  const int taken = ::accept(listener, nullptr, nullptr);
  EXPECT_EQ(platform::local_service_owner(ends), platform::ServiceOwner::this_user);
  ::close(taken);
  ::close(client);
  ::close(listener);
}

}  // namespace
}  // namespace quenby
