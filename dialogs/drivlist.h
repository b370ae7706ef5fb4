// The drive list (DRIVLIST): the mounted file systems with their size, used
// and free space, type and device; Open lists the chosen one's top directory
// in a new file list. The list is gathered once and kept in the session until
// it is marked stale: at start-up, and when the dialog is left without a choice.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/mounts.h"

struct Session;

// How long a network file system may take to give its figures.
inline constexpr std::chrono::milliseconds kDriveNetworkLimit{700};

// Gathers the session's drive list from a mount-table text: the kernel's own
// file systems are left out, and so is a mount point another mount hides or
// (local ones only) one that is no directory. Each is asked for its figures;
// a network one that has not answered within `networkLimit` is listed
// without them. Clears the stale mark.
void DriveListBuild(Session* s, std::string_view mountTable,
                    const std::function<MountSpace(const std::string& mountPoint)>& space,
                    std::chrono::milliseconds networkLimit);

// The size columns of a row: total, used and free, each right-aligned in 5
// with its unit and 2 blanks; the unit is K for a total up to 9,999 K, M up to
// 9,998 M, else G. Without figures each column shows "?".
std::string DriveSizeColumns(const MountSpace& space);
