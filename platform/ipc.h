// What the sessions of one user need to reach each other: a private runtime
// directory, a datagram socket per session in it, the identity of a process
// (its id and its start time, so that a reused id is not taken for it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The user's private runtime directory for the program's sockets and lock
// files: "kov45l" in $XDG_RUNTIME_DIR when that is the user's own, else
// /tmp/kov45l-<uid>. Made with mode 0700 when missing; refused (with "" and a
// reason in `error`) when it is not a directory of this user closed to others.
std::string IpcRuntimeDirectory(std::string& error);
// Makes or checks one such directory.
bool IpcPrivateDirectory(const std::string& path, std::string& error);

// A datagram socket bound at path, replacing what a dead session left there;
// non-blocking. The descriptor, or -1 with a reason in `error`.
int IpcListen(const std::string& path, std::string& error);
// Closes the socket and removes its name.
void IpcClose(int fd, const std::string& path);
// Sends one datagram without ever waiting: false when nobody listens there or
// the receiver's queue is full (a session that hangs does not hang the sender).
bool IpcSend(const std::string& path, std::string_view data);
enum class IpcRead { Got, Empty, Broken };
inline constexpr int kIpcDatagramMax = 512;
// Takes one waiting datagram into `out`; one longer than kIpcDatagramMax
// arrives empty. What it holds is the sender's: the caller checks it.
IpcRead IpcReceive(int fd, std::string& out);

int ProcessId();
unsigned ProcessUserId();  // the effective user
// Start time of a process in clock ticks since boot; 0 when it is gone or
// cannot be told.
std::uint64_t ProcessStartTime(int pid);
// The parent of a process; 0 when it is gone or cannot be told.
int ProcessParentId(int pid);
// Whether the process with that id still is the one that started at `start`
// (the low 32 bits of ProcessStartTime; 0 when it was not known).
bool ProcessIsAlive(int pid, std::uint32_t start);
