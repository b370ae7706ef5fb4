/*
 * Compares two directories by file name and content and lays the outcome out as report text.
 * CompDirList builds a sorted list for one directory; CompDirPair walks list A, looks for a
 * partner in list B and leaves the result in compareMark of the entries; CompDirReportText works
 * from those marks, the names and the two paths. The lists must therefore be built, paired and
 * reported in that order. PathSplitDirAndType stands apart and only cuts up a path string.
 */
#include "filelist/compdir.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/message.h"
#include "core/text.h"
#include "platform/os.h"

namespace {

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

DIRLISTENTRY* First(const ListHeader& list) { return static_cast<DIRLISTENTRY*>(ListFirst(&list)); }
DIRLISTENTRY* Next(const DIRLISTENTRY* e) { return static_cast<DIRLISTENTRY*>(ListNext(const_cast<DIRLISTENTRY*>(e))); }

bool TypeMatches(std::string_view type, std::string_view name) {
  // Tested before fnmatch, which would demand a dot in the name and so refuse "Makefile".
  if (type == "*.*") return true;
  // FNM_PERIOD keeps a wildcard from matching a leading dot: "*.c" takes "X.C" but not ".x.c".
  return fnmatch(std::string(type).c_str(), std::string(name).c_str(), FNM_PERIOD | FNM_CASEFOLD) == 0;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The first entry of B not yet paired whose name the test takes.
template <typename Same>
DIRLISTENTRY* FindUnpaired(const DirList* b, Same same) {
  for (DIRLISTENTRY* e = First(b->files); e; e = Next(e)) {
    // An entry already taken carries another mark and is passed over, so no file of B ends up in
    // two pairs.
    if (e->compareMark == kCompDirUnpaired && same(e->name)) return e;
  }
  return nullptr;
}

}  // namespace

std::string CompDirJoin(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

DirList* CompDirList(Session* s, std::string_view directory, std::string_view type) {
  auto* list = new DirList;
  list->kinds = kDirListFiles;
  list->baseDirectory = CompDirJoin(directory, "");
  list->pattern = std::string(type);
  const OsDirResult result = OsDirRead(directory, OsDirWant::All, [&](const OsDirEntry& found) {
    if (!found.regular || !TypeMatches(type, found.name)) return true;
    DIRLISTENTRY* e = DirListAdd(list, false);
    e->name = found.name;
    DirEntrySetSize(e, found.size);
    return true;
  });
  if (result == OsDirResult::Missing || result == OsDirResult::Unreadable) {
    // The caller gets only a null pointer, so the list has to be released here.
    DirListFree(list);
    return nullptr;
  }
  DirListSort(s, list, "NAME A");
  return list;
}

// Meant for files of equal size: a difference in length comes back as a failure (-1), not as 1,
// which is why CompDirPair compares the sizes first.
int CompDirCompareFiles(Session* s, std::string_view pathA, std::string_view pathB) {
  File a(std::fopen(std::string(pathA).c_str(), "rb"));
  if (!a) {
    Box(s, "COMPDIR unable to open for READ " + std::string(pathA));
    return -1;
  }
  File b(std::fopen(std::string(pathB).c_str(), "rb"));
  if (!b) {
    Box(s, "COMPDIR unable to open for READ " + std::string(pathB));
    return -1;
  }
  char bufA[1024], bufB[1024];
  for (;;) {
    const std::size_t na = std::fread(bufA, 1, sizeof bufA, a.get());
    // fread returns a short count both at the end and on an error, so ferror must be asked before
    // the counts are compared or taken as the end.
    if (std::ferror(a.get())) {
      Box(s, "COMPDIR I/O error reading " + std::string(pathA) + "'");
      return -1;
    }
    const std::size_t nb = std::fread(bufB, 1, sizeof bufB, b.get());
    if (std::ferror(b.get())) {
      Box(s, "COMPDIR I/O error reading " + std::string(pathB) + "'");
      return -1;
    }
    if (na != nb) {
      Box(s, "COMPDIR bytes read not equal, file A is " + std::string(pathA));
      return -1;
    }
    // The counts are equal here, so both files have ended together. Two files of 2500 bytes are
    // read as 1024, 1024, 452 and then 0.
    if (na == 0) return 0;
    if (!std::equal(bufA, bufA + na, bufB)) return 1;
  }
}

// Relies on the entries of B still being unpaired at the start. A failure returns at once and
// leaves the entries not yet reached without a result, so the lists are then not fit for the
// report.
int CompDirPair(Session* s, DirList* a, DirList* b, std::string_view pathA, std::string_view pathB) {
  for (DIRLISTENTRY* ea = First(a->files); ea; ea = Next(ea)) {
    // A directory may hold both a.c and A.C: the name spelt the same pairs
    // first, one that differs only in case when there is no such name.
    DIRLISTENTRY* eb = FindUnpaired(b, [&](const std::string& n) { return n == ea->name; });
    if (!eb) {
      const std::string upper = TextUpper(ea->name);
      eb = FindUnpaired(b, [&](const std::string& n) { return TextUpper(n) == upper; });
    }
    if (!eb) {
      ea->compareMark = kCompDirOnlyInA;
      continue;
    }
    const std::string fileA = CompDirJoin(pathA, ea->name), fileB = CompDirJoin(pathB, eb->name);
    const OsFileStatus stA = OsStat(fileA), stB = OsStat(fileB);
    for (const auto& [st, path] : {std::pair{stA, fileA}, std::pair{stB, fileB}}) {
      if (!st.exists) {
        Box(s, "COMPDIR unable to get status for " + path + "'");
        return -1;
      }
    }
    // Unequal sizes already prove a difference, so the bytes are read only when the sizes agree.
    int mark = kCompDirDiffer;
    if (stA.size == stB.size) {
      const int rc = CompDirCompareFiles(s, fileA, fileB);
      if (rc < 0) return -1;
      mark = rc == 0 ? kCompDirEqual : kCompDirDiffer;
    }
    ea->compareMark = eb->compareMark = mark;
  }
  return 0;
}

std::string CompDirReportText(const DirList* a, const DirList* b, std::string_view pathA, std::string_view pathB) {
  // Starts at 8, the length of the heading "FileName", and grows to the longest name of either
  // list. The row lambda subtracts a name's length from it, an unsigned difference that would wrap
  // if a longer name had been left out.
  std::size_t width = 8;
  for (const DirList* list : {a, b}) {
    for (const DIRLISTENTRY* e = First(list->files); e; e = Next(e)) width = std::max(width, e->name.size());
  }
  std::string out;
  auto line = [&out](std::string_view text) {
    out += text;
    out += '\n';
  };
  auto row = [&](std::string_view status, const std::string& name, std::string_view path) {
    line("  " + std::string(status) + "  " + name + std::string(width - name.size(), ' ') + "  " + std::string(path));
  };
  line("");
  line("  ------------------------");
  line("  Directory Compare Report");
  line("  ------------------------");
  line("");
  // "Status" and 13 blanks make 19 characters, the length of each status text below, so the
  // columns line up. A new status text must have that length too.
  row("Status" + std::string(13, ' '), "FileName", "Path");
  line("  " + std::string(72, '-'));
  line("");
  bool any = false;
  for (const DIRLISTENTRY* e = First(a->files); e; e = Next(e)) {
    if (e->compareMark != kCompDirOnlyInA) continue;
    row("In path A, not in B", e->name, pathA);
    any = true;
  }
  if (any) line("");
  any = false;
  for (const DIRLISTENTRY* e = First(b->files); e; e = Next(e)) {
    if (e->compareMark != kCompDirUnpaired) continue;
    row("In path B, not in A", e->name, pathB);
    any = true;
  }
  if (any) line("");
  for (const DIRLISTENTRY* e = First(a->files); e; e = Next(e)) {
    if (e->compareMark != kCompDirDiffer) continue;
    row("In A & B, no match ", e->name, pathA);
    // The second row of a differing pair has a blank status and shows the name as A spells it,
    // even when B's differs in case.
    row(std::string(19, ' '), e->name, pathB);
    line("");
  }
  line("  -------------");
  line("  End of Report");
  line("  -------------");
  return out;
}

// "/src/a.c" gives "/src" and "*.c"; "/src/Makefile" gives "/src" and "*.*"; "a.c" gives "/" and
// "*.c".
void PathSplitDirAndType(Session*, std::string& directory, std::string& type, std::string_view path) {
  type = "*.*";
  if (path.empty()) {
    directory = "/";
    return;
  }
  // Searching for either character finds a dot only when no slash follows it: in "/a.d/file" the
  // slash at 4 is found, and the dot of the directory is not taken for a type.
  std::size_t at = path.find_last_of("/.");
  if (at != std::string_view::npos && path[at] == '.') {
    type = "*." + std::string(path.substr(at + 1));
    at = at == 0 ? std::string_view::npos : path.find_last_of('/', at - 1);
  }
  if (at == std::string_view::npos || at == 0) {
    directory = "/";
  } else {
    directory = std::string(path.substr(0, at));
  }
}
