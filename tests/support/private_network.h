// A network of the test process's own, so that the ports it binds and the broadcasts it sends
// meet no other program on the machine (a Pravon left open, a second checkout's suite).
#pragma once

namespace simhost::testing {

// Moves the process into a new network namespace with its loopback up: as root directly, as a
// plain user inside a new user namespace of its own (mapping the user and group to themselves,
// so files keep their owner). The user namespace needs a process with one thread: call it
// before any thread starts. False, and nothing changed, where the kernel refuses or
// SIMHOST_TEST_NETWORK=shared says to stay on the machine's network. Once per
// process; later calls return the first result.
bool enterPrivateNetwork();

}  // namespace simhost::testing
