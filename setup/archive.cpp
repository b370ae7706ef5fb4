/*
 * Packs directory contents into zip bytes held in memory and unpacks zip files onto disk, both
 * through libarchive. On the making side, ArchiveMembersOf walks a directory, ArchiveFileMember
 * loads each file's bytes, mode and time, and ArchiveZip turns the list into one string. On the
 * unpacking side, ArchiveExtract takes one member at a time, checks it before writing, and records
 * the paths that were not there before. A failed unpacking leaves on disk what it had already
 * written.
 */
#include "setup/archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

namespace {

struct ReadCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};
// Serves both the in-memory zip writer and the disk writer, since libarchive frees either kind
// with archive_write_free.
struct WriteCloser {
  void operator()(archive* a) const { archive_write_free(a); }
};

// Write callback of ArchiveZip; client is the address of its output string. Returning the full
// length tells libarchive that the whole block was taken.
la_ssize_t AppendToString(archive*, void* client, const void* buffer, size_t length) {
  static_cast<std::string*>(client)->append(static_cast<const char*>(buffer), length);
  return static_cast<la_ssize_t>(length);
}

std::string Reason(archive* a, std::string_view what) {
  // Null when libarchive has set no message; the result is then just what.
  const char* text = archive_error_string(a);
  return std::string(what) + (text ? std::string(": ") + text : std::string());
}

// A member name that names a place inside the directory: relative, without
// "." or ".." components and without empty ones but for a trailing '/'.
bool NameStaysInside(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.back() == '/') name.remove_suffix(1);
  while (!name.empty()) {
    size_t cut = name.find('/');
    std::string_view part = name.substr(0, cut);
    if (part.empty() || part == "." || part == "..") return false;
    if (cut == std::string_view::npos) break;
    name.remove_prefix(cut + 1);
  }
  // Empty here means that a second '/' closed the name: "a//" loses one slash above, the part "a"
  // passes, nothing is left, and the name is refused.
  return !name.empty();
}

// lstat does not follow links, so a link that leads nowhere still counts as existing.
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

ArchiveMember ArchiveFileMember(const std::string& path, std::string name) {
  std::ifstream in(path, std::ios::binary);
  ArchiveMember m{std::move(name), std::string(std::istreambuf_iterator<char>(in), {})};
  struct stat st;
  // stat follows links, as opening the stream does, so mode and time belong to the file whose
  // bytes were read.
  if (stat(path.c_str(), &st) == 0) {
    m.executable = (st.st_mode & S_IXUSR) != 0;
    m.mtime = st.st_mtime;
  }
  return m;
}

std::vector<ArchiveMember> ArchiveMembersOf(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<fs::path> paths;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Both tests follow links: a link to a file is packed as a file with that file's bytes. The
    // iterator does not descend into linked directories, so such a link gives a directory member
    // without contents.
    if (it->is_directory() || it->is_regular_file()) paths.push_back(it->path());
  }
  // Directory iteration has no defined order. Paths compare component by component, so "a" comes
  // before "a/b" and a directory precedes what it holds.
  std::sort(paths.begin(), paths.end());
  std::vector<ArchiveMember> members;
  for (const fs::path& p : paths) {
    const std::string name = p.lexically_relative(dir).generic_string();
    if (fs::is_directory(p, ec)) {
      members.push_back({name + "/", {}});
    } else {
      members.push_back(ArchiveFileMember(p.string(), name));
    }
  }
  return members;
}

std::string ArchiveZip(const std::vector<ArchiveMember>& members, std::string& error) {
  std::string out;
  // Declared after out and therefore destroyed before it: freeing an unfinished archive may still
  // call AppendToString on that string.
  std::unique_ptr<archive, WriteCloser> a(archive_write_new());
  if (!a || archive_write_set_format_zip(a.get()) != ARCHIVE_OK ||
      archive_write_open2(a.get(), &out, nullptr, AppendToString, nullptr, nullptr) != ARCHIVE_OK) {
    error = Reason(a.get(), "cannot start the archive");
    return {};
  }
  for (const ArchiveMember& m : members) {
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(e.get(), m.name.c_str());
    const bool dir = m.name.ends_with('/');
    archive_entry_set_filetype(e.get(), dir ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(e.get(), dir || m.executable ? 0755 : 0644);
    if (m.mtime > 0) archive_entry_set_mtime(e.get(), static_cast<time_t>(m.mtime), 0);
    // The size has to be set before the header is written; the data call below must then take
    // exactly that many bytes.
    archive_entry_set_size(e.get(), dir ? 0 : static_cast<la_int64_t>(m.data.size()));
    if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK ||
        (!dir && archive_write_data(a.get(), m.data.data(), m.data.size()) !=
                     static_cast<la_ssize_t>(m.data.size()))) {
      error = Reason(a.get(), "cannot add " + m.name);
      return {};
    }
  }
  // Closing writes the zip's central directory, so out is no complete archive before this
  // succeeds.
  if (archive_write_close(a.get()) != ARCHIVE_OK) {
    error = Reason(a.get(), "cannot finish the archive");
    return {};
  }
  return out;
}

bool ArchiveExtract(const std::string& path, const std::string& dir, std::vector<std::string>& created,
                    std::string& error) {
  std::unique_ptr<archive, ReadCloser> in(archive_read_new());
  std::unique_ptr<archive, WriteCloser> out(archive_write_disk_new());
  archive_read_support_format_zip(in.get());
  // The symlink option covers what the name check cannot see: a link already on disk on the way to
  // a member. With ARCHIVE_EXTRACT_PERM the mode set below is applied without the umask.
  archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME |
                                                ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                ARCHIVE_EXTRACT_SECURE_NODOTDOT);
  if (archive_read_open_filename(in.get(), path.c_str(), 16384) != ARCHIVE_OK) {
    error = Reason(in.get(), "cannot open");
    return false;
  }
  // Members are written under the directory by their checked names, so the
  // names given to the writer are absolute by design.
  std::string base = dir;
  if (base.empty() || base.back() != '/') base.push_back('/');
  for (;;) {
    archive_entry* e = nullptr;
    int r = archive_read_next_header(in.get(), &e);
    if (r == ARCHIVE_EOF) break;
    // Warnings fail the unpacking too, as anything other than ARCHIVE_OK ends it.
    if (r != ARCHIVE_OK) {
      error = Reason(in.get(), "cannot read");
      return false;
    }
    const char* raw = archive_entry_pathname(e);
    std::string name = raw ? raw : "";
    const auto type = archive_entry_filetype(e);
    // A hard link can carry the type of a plain file, so it needs its own test.
    if (!NameStaysInside(name) || (type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(e)) {
      error = "refused member '" + name + "'";
      return false;
    }
    // Without this, "bin/" would count as its own parent in the loop below and be listed twice.
    if (name.back() == '/') name.pop_back();
    // The directories the member needs that are not there yet are made with it.
    std::vector<std::string> missing;
    // Goes from the outermost parent inwards: "a/b/c.txt" tests "a", then "a/b", which puts a
    // directory before its contents in created.
    for (size_t cut = name.find('/'); cut != std::string::npos; cut = name.find('/', cut + 1)) {
      std::string parent = base + name.substr(0, cut);
      if (!Exists(parent)) missing.push_back(parent);
    }
    std::string target = base + name;
    if (!Exists(target)) missing.push_back(target);
    archive_entry_set_pathname(e, target.c_str());
    // Owner and mode come from this process; the member's permission bits only say executable or not.
    archive_entry_set_perm(e, type == AE_IFDIR || (archive_entry_perm(e) & 0100) ? 0755 : 0644);
    const int written = archive_write_header(out.get(), e);
    // Only what the writer did make is listed, also when it stopped half-way.
    for (std::string& made : missing) {
      if (Exists(made)) created.push_back(std::move(made));
    }
    if (written != ARCHIVE_OK) {
      error = Reason(out.get(), "cannot write " + target);
      return false;
    }
    if (type == AE_IFREG) {
      const void* block = nullptr;
      size_t size = 0;
      la_int64_t offset = 0;
      // Each block brings its own offset in the file. The loop ends with ARCHIVE_EOF on success;
      // another value is a read error, told apart below.
      while ((r = archive_read_data_block(in.get(), &block, &size, &offset)) == ARCHIVE_OK) {
        if (archive_write_data_block(out.get(), block, size, offset) != ARCHIVE_OK) {
          error = Reason(out.get(), "cannot write " + target);
          return false;
        }
      }
      if (r != ARCHIVE_EOF) {
        error = Reason(in.get(), "cannot read " + name);
        return false;
      }
    }
    if (archive_write_finish_entry(out.get()) != ARCHIVE_OK) {
      error = Reason(out.get(), "cannot write " + target);
      return false;
    }
  }
  // libarchive puts off some directory modes and times until the writer is closed, so errors can
  // still appear here.
  if (archive_write_close(out.get()) != ARCHIVE_OK) {
    error = Reason(out.get(), "cannot finish");
    return false;
  }
  return true;
}
