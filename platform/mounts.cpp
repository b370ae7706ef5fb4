/*
 * Turns mount-table text into entries, sorts file-system types by fixed name lists, and measures
 * space with statvfs. Parsing is separate from reading, so it works on text from elsewhere too. A
 * space query that may hang runs in a detached thread, which shares one locked record with the
 * waiting caller.
 */
#include "platform/mounts.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

// One field of a line, its escapes decoded.
std::string Field(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    auto octal = [&](std::size_t k) { return k < raw.size() && raw[k] >= '0' && raw[k] <= '7'; };
    if (raw[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      // \040 gives 0*64 + 4*8 + 0 = 32, a blank; the mask below cuts values above 255, such as
      // \777.
      const int byte = (raw[i + 1] - '0') * 64 + (raw[i + 2] - '0') * 8 + (raw[i + 3] - '0');
      out += static_cast<char>(byte & 0xff);
      i += 3;
    } else {
      out += raw[i];
    }
  }
  return out;
}

bool OneOf(std::string_view type, std::initializer_list<std::string_view> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

std::vector<MountEntry> MountTableParse(std::string_view text) {
  std::vector<MountEntry> entries;
  while (!text.empty()) {
    // Without a final newline find gives npos, so both minimums keep the cut inside the text.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(text.size(), end + 1));
    std::vector<std::string_view> fields;
    while (fields.size() < 3) {
      const std::size_t start = line.find_first_not_of(" \t\r");
      if (start == std::string_view::npos) break;
      line.remove_prefix(start);
      const std::size_t stop = std::min(line.find_first_of(" \t\r"), line.size());
      fields.push_back(line.substr(0, stop));
      line.remove_prefix(stop);
    }
    if (fields.size() < 3) continue;
    // Decoded only after the split, or a blank from \040 would break a name in two.
    entries.push_back({Field(fields[0]), Field(fields[1]), Field(fields[2])});
  }
  return entries;
}

std::string MountTableRead() {
  std::ifstream in("/proc/self/mounts", std::ios::binary);
  if (!in) return "";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool MountIsPseudo(std::string_view type) {
  return OneOf(type, {"proc", "sysfs", "devtmpfs", "devpts", "securityfs", "cgroup", "cgroup2", "pstore", "bpf",
                      "debugfs", "tracefs", "mqueue", "hugetlbfs", "configfs", "fusectl", "binfmt_misc", "autofs",
                      "rpc_pipefs", "nsfs", "efivarfs", "selinuxfs", "rootfs"});
}

bool MountIsNetwork(std::string_view type) {
  // Whole names are compared, case included: "fuse.sshfs" matches, plain "fuse" does not.
  return OneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "ceph", "glusterfs",
                      "fuse.sshfs", "fuse.glusterfs", "fuse.s3fs", "davfs", "fuse.davfs2"});
}

MountSpace MountSpaceOf(const std::string& path) {
  struct statvfs v{};
  if (::statvfs(path.c_str(), &v) != 0) return {};
  // The block counts are in units of f_frsize; f_bsize stands in when that is zero.
  const std::uint64_t unit = v.f_frsize ? v.f_frsize : v.f_bsize;
  return {true, v.f_blocks * unit, v.f_bfree * unit, v.f_bavail * unit};
}

MountSpace MountSpaceWithin(std::function<MountSpace()> ask, std::chrono::milliseconds limit) {
  struct Shared {
    std::mutex lock;
    std::condition_variable done;
    bool answered = false;
    MountSpace space;
  };
  // Held by both threads, as the query may outlast this call; whatever `ask` refers to must live
  // as long.
  auto shared = std::make_shared<Shared>();
  std::thread([shared, ask = std::move(ask)] {
    // Runs before the lock is taken, so a stuck query cannot keep the caller from timing out.
    MountSpace space = ask();
    std::lock_guard<std::mutex> hold(shared->lock);
    shared->space = space;
    shared->answered = true;
    shared->done.notify_all();
  }).detach();
  std::unique_lock<std::mutex> hold(shared->lock);
  // The flag covers an answer that came before the wait began, and spurious wake-ups.
  if (!shared->done.wait_for(hold, limit, [&] { return shared->answered; })) return {};
  return shared->space;
}
