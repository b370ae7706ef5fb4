/*
 * Turns the entries of a directory listing into the texts, widths and counts that a file list view
 * shows, and keeps the results in the view and in the entries themselves. Passes that measure,
 * count or format take the entries in memory order, while filling the rows follows the linked
 * lists, whose order the user sees. FileListColumnWidths and FileListCount have to run before
 * FileListFillRows, which reads nameWidth and the counts. FileListPrepareRows has to run before
 * FileListWriteActionWords, which finds its column from the widths set there. The name, property
 * and title functions only read this state.
 */
#include "filelist/filelistrows.h"

#include <algorithm>
#include <cstdio>

#include "core/varstore.h"

namespace {

// Calls f on every entry the view shows: the directories (with showDirs), then
// the files (with showFiles), skipping excluded entries.
template <typename F>
void ForEachShown(const FileListView* view, F f) {
  const DirList* list = view->dirList;
  if (!list) return;
  if (view->showDirs) {
    for (void* p = ListFirst(&list->directories); p; p = ListNext(p)) {
      auto* e = static_cast<DIRLISTENTRY*>(p);
      // A false from f ends the whole walk, not just this loop, so the files are not visited after
      // it.
      if (!e->excluded && !f(e)) return;
    }
  }
  if (view->showFiles) {
    for (void* p = ListFirst(&list->files); p; p = ListNext(p)) {
      auto* e = static_cast<DIRLISTENTRY*>(p);
      if (!e->excluded && !f(e)) return;
    }
  }
}

// Calls f on the same entries as ForEachShown, in the order they were made:
// for walks that need no order, as that is their order in memory.
template <typename F>
void ForEachShownUnordered(const FileListView* view, F f) {
  const DirList* list = view->dirList;
  if (!list) return;
  for (DIRLISTENTRY* e : list->entries) {
    // The vector can still hold entries taken out of the linked lists, so unlinked ones are
    // skipped here to match ForEachShown. The result of f is ignored, and the walk cannot be
    // stopped early.
    if (!e->unlinked && !e->excluded && (e->isDirectory ? view->showDirs : view->showFiles)) f(e);
  }
}

// A file's name without its extension and the dot before it; the whole name
// when it has no extension.
size_t BaseLength(const DIRLISTENTRY* e) {
  // "main.cpp" with the extension "cpp" gives 8 - 3 - 1 = 4. A non-empty ext must really end the
  // name behind a dot, or the unsigned subtraction would wrap.
  return e->ext.empty() ? e->name.size() : e->name.size() - e->ext.size() - 1;
}

std::string Pad(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Writers into a buffer the caller sized, each giving the end of what it wrote.

// n with ',' before every group of three digits: 27 characters at most.
char* WriteThousands(char* out, std::uint64_t n) {
  char digits[20];
  int count = 0;
  // The body runs once even for 0, which gives "0". Digits are stored lowest first, and 20 are
  // enough for the largest 64-bit value.
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  // Inside the body, i is the number of digits still to come, so a comma follows when that is a
  // multiple of three. For 1234567 it falls after the "1" (6 left) and after the "4" (3 left).
  for (int i = count; i-- > 0;) {
    *out++ = digits[i];
    if (i > 0 && i % 3 == 0) *out++ = ',';
  }
  return out;
}

// A number of 0 to 9999 in `width` digits (zeros in front), or with blanks in
// front when `blank` (as printf's %2d).
char* WriteNumber(char* out, int n, int width, bool blank = false) {
  char* end = out + width;
  // Fills from the right. The last place takes a digit in any case, so 0 with blanks is " 0", and
  // 7 in two places is " 7" or "07". Digits beyond the width are dropped, so callers check the
  // range first.
  for (char* p = end; p-- > out;) {
    *p = p == end - 1 || n > 0 || !blank ? static_cast<char>('0' + n % 10) : ' ';
    n /= 10;
  }
  return end;
}

char* WriteText(char* out, std::string_view text) {
  for (char c : text) *out++ = c;
  return out;
}

// An entry's date in a date form, unpadded: 63 characters at most.
char* WriteDate(char* out, const DIRLISTENTRY* e, std::string_view form) {
  const bool usa = form == "USA", eur = form == "EUR", iso = form == "ISO", jis = form == "JIS";
  // The match is exact, so "usa" counts as unknown too and gets this fixed text, which
  // WritePaddedDate fills up to 20 characters.
  if (!usa && !eur && !iso && !jis) return WriteText(out, "\\????  ??:??:??");
  // WriteNumber handles neither negative numbers nor ones wider than their field, so one such part
  // sends the whole date through snprintf.
  const bool plain = e->year >= 0 && e->year <= 9999 && e->month >= 0 && e->month <= 99 && e->day >= 0 &&
                     e->day <= 99 && e->hour >= 0 && e->hour <= 99 && e->minute >= 0 && e->minute <= 99 &&
                     e->second >= 0 && e->second <= 99;
  // 13 becomes 1, while 0 and 12 stay as they are: 13:05 reads " 1:05PM" and 0:05 reads " 0:05AM".
  const int hour12 = e->hour > 12 ? e->hour - 12 : e->hour;
  if (!plain) {
    // Out of the usual ranges (a date the system could not convert is all
    // zeros, which is in them): printf's widths, wider where they must be.
    char buf[64];
    int n = 0;
    if (usa) {
      n = std::snprintf(buf, sizeof buf, "%2d/%02d/%04d  %2d:%02d%s", e->month, e->day, e->year, hour12, e->minute,
                        e->hour < 12 ? "AM" : "PM");
    } else if (eur) {
      n = std::snprintf(buf, sizeof buf, "%2d.%02d.%04d  %2d.%02d.%02d", e->day, e->month, e->year, e->hour,
                        e->minute, e->second);
    } else {
      n = std::snprintf(buf, sizeof buf, iso ? "%04d-%02d-%02d  %02d.%02d.%02d" : "%04d-%02d-%02d  %02d:%02d:%02d",
                        e->year, e->month, e->day, e->hour, e->minute, e->second);
    }
    // snprintf returns the length it wanted, which six wide numbers can push past the buffer, or a
    // negative value on failure. The clamp keeps the view within the 63 characters written.
    return WriteText(out, std::string_view(buf, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1))));
  }
  if (usa) {
    out = WriteNumber(out, e->month, 2, true);
    *out++ = '/';
    out = WriteNumber(out, e->day, 2);
    *out++ = '/';
    out = WriteNumber(out, e->year, 4);
    out = WriteText(out, "  ");
    out = WriteNumber(out, hour12, 2, true);
    *out++ = ':';
    out = WriteNumber(out, e->minute, 2);
    return WriteText(out, e->hour < 12 ? "AM" : "PM");
  }
  if (eur) {
    out = WriteNumber(out, e->day, 2, true);
    *out++ = '.';
    out = WriteNumber(out, e->month, 2);
    *out++ = '.';
    out = WriteNumber(out, e->year, 4);
    out = WriteText(out, "  ");
    out = WriteNumber(out, e->hour, 2, true);
    *out++ = '.';
    out = WriteNumber(out, e->minute, 2);
    *out++ = '.';
    return WriteNumber(out, e->second, 2);
  }
  // ISO and JIS differ only in the time separator.
  const char time = iso ? '.' : ':';
  out = WriteNumber(out, e->year, 4);
  *out++ = '-';
  out = WriteNumber(out, e->month, 2);
  *out++ = '-';
  out = WriteNumber(out, e->day, 2);
  out = WriteText(out, "  ");
  out = WriteNumber(out, e->hour, 2);
  *out++ = time;
  out = WriteNumber(out, e->minute, 2);
  *out++ = time;
  return WriteNumber(out, e->second, 2);
}

// The date padded with blanks to the column, so that the columns behind it
// stay where the action words are written.
char* WritePaddedDate(char* out, const DIRLISTENTRY* e, std::string_view form) {
  // Only pads: a date that already reaches the width is left whole.
  char* end = WriteDate(out, e, form);
  while (end - out < FileListDateWidth(form)) *end++ = ' ';
  return end;
}

}  // namespace

std::string FormatThousands(std::uint64_t n) {
  char buf[32];
  // The digits are written while the constructor's arguments are evaluated, so the range is filled
  // before the string copies it.
  return std::string(buf, WriteThousands(buf, n));
}

// The date takes 10 characters and the gap 2. The time is 7 in the USA form ("hh:mmAM", no
// seconds) and 8 in the others.
int FileListDateWidth(std::string_view form) { return form == "USA" ? 19 : 20; }

std::string FileListDateText(const DIRLISTENTRY* e, std::string_view form) {
  char buf[64];
  return std::string(buf, WritePaddedDate(buf, e, form));
}

std::string FileListActionWord(const DIRLISTENTRY* e, int width) {
  std::string word;
  switch (e->action) {
    case kDirActionBrowsed: word = "Browsed"; break;
    // A change without a count shows no word, and neither does a find without hits.
    case kDirActionChanged: word = e->hitCount > 0 ? std::to_string(e->hitCount) + "Chg" : ""; break;
    case kDirActionCopied: word = "Copied"; break;
    case kDirActionCreated: word = "Created"; break;
    case kDirActionDeleted: word = "Deleted"; break;
    case kDirActionEdited: word = "Edited"; break;
    case kDirActionFound:
      word = e->hitCount == 1 ? "FindHit" : e->hitCount > 1 ? std::to_string(e->hitCount) + "Fnd" : "";
      break;
    case kDirActionInfo: word = "Info"; break;
    case kDirActionMoved: word = "Moved"; break;
    case kDirActionPrinted: word = "Printed"; break;
    case kDirActionRenamed: word = "Renamed"; break;
    case kDirActionSearchHit: word = "SrchHit"; break;
    case kDirActionUserCommand: word = "UserCmd"; break;
    default: break;
  }
  // A large count can outgrow the column: "12345Chg" in 7 places becomes "12345Ch". A negative
  // width counts as 0 and gives "".
  if (word.size() > static_cast<size_t>(std::max(width, 0))) word.resize(static_cast<size_t>(std::max(width, 0)));
  return word;
}

void FileListFormatEntryDate(FileListView* view, DirList*, DIRLISTENTRY* e, std::string_view dateForm) {
  // Builds the whole property text, not only the date, from the view's current widths. An excluded
  // entry keeps the text it had.
  if (!view || !e || e->excluded) return;
  // The widths of the size and action columns are the view's, each at most
  // a few hundred; the whole text is written once.
  const size_t sizeWidth = static_cast<size_t>(std::clamp(view->sizeWidth, 0, 256));
  const size_t actionWidth = static_cast<size_t>(std::clamp(view->actionWidth, 0, 256));
  // One term for each piece in the order written: size, gap, date, gap, attributes, gap, action,
  // gap. The clamps above and the 63-character limit of WriteDate keep the text inside it.
  char buf[256 + 2 + 64 + 2 + 4 + 2 + 256 + 2];
  char size[32];
  char* sizeEnd = e->isDirectory ? WriteText(size, "<DIR>") : WriteThousands(size, e->size);
  const size_t sizeLength = static_cast<size_t>(sizeEnd - size);
  char* p = buf;
  // Right-aligns the size. One longer than the column is written whole and moves the rest to the
  // right.
  for (size_t i = sizeLength; i < sizeWidth; ++i) *p++ = ' ';
  p = WriteText(p, std::string_view(size, sizeLength));
  p = WriteText(p, "  ");
  p = WritePaddedDate(p, e, dateForm);
  p = WriteText(p, "  ");
  *p++ = e->archive ? 'A' : '.';
  *p++ = e->readOnly ? 'R' : '.';
  *p++ = e->system ? 'S' : '.';
  *p++ = e->hidden ? 'H' : '.';
  p = WriteText(p, "  ");
  // Dots hold the action column's place until FileListWriteActionWords puts a word over them.
  for (size_t i = 0; i < actionWidth; ++i) *p++ = '.';
  p = WriteText(p, "  ");
  e->properties.assign(buf, p);
}

void FileListPrepareRows(Session* s, FileListView* view) {
  DirList* list = view->dirList;
  // The least width is that of "<DIR>", so the pass below need only look at files.
  view->sizeWidth = 5;
  ForEachShownUnordered(view, [view](const DIRLISTENTRY* e) {
    if (!e->isDirectory) view->sizeWidth = std::max(view->sizeWidth, e->sizeWidth);
  });
  std::string form(VarGetValue(s, "ZFLIST.FORMAT.DATE"));
  if (form.empty()) form = "USA";
  view->dateWidth = FileListDateWidth(form);
  view->attrWidth = 4;
  view->actionWidth = 7;
  size_t longest = 0;
  // A second pass, because each text needs the final size width. It puts dots back in the action
  // column, and the words return only when FileListWriteActionWords runs with actionsDirty set.
  ForEachShownUnordered(view, [&](DIRLISTENTRY* e) {
    FileListFormatEntryDate(view, list, e, form);
    longest = std::max(longest, e->properties.size());
  });
  // Sizes above 32 bits make the text longer than the usual 56.
  view->propertiesWidth = std::max(56, static_cast<int>(longest));
  if (list) list->propertiesSize = view->propertiesWidth;
}

void FileListColumnWidths(FileListView* view) {
  size_t dirName = 0, fileName = 0, baseName = 4, ext = 0;
  ForEachShownUnordered(view, [&](const DIRLISTENTRY* e) {
    if (e->isDirectory) {
      dirName = std::max(dirName, e->name.size());
    } else {
      fileName = std::max(fileName, e->name.size());
      baseName = std::max(baseName, BaseLength(e));
      ext = std::max(ext, e->ext.size());
    }
  });
  view->maxDirName = static_cast<int>(dirName);
  view->maxFileName = static_cast<int>(fileName);
  view->maxBaseName = static_cast<int>(baseName);
  view->maxExt = static_cast<int>(ext);
  // std::clamp needs its upper bound to be no less than its lower one, so a maximum below 4 is
  // raised to 4.
  const int maxName = std::max(view->maxNameWidth, 4);
  if (!view->extSeparate) {
    view->extWidth = 0;
    view->nameWidth = std::clamp(static_cast<int>(std::max(dirName, fileName)), 4, maxName);
  } else {
    // Directories keep their full name in this column, while files count only up to the dot.
    view->nameWidth = std::clamp(static_cast<int>(std::max(dirName, baseName)), 4, maxName);
    // At least 3 wide, but the view's maximum wins: with maxExtWidth 2 the column is 2.
    view->extWidth = std::min(std::max(static_cast<int>(ext), 3), std::max(view->maxExtWidth, 0));
  }
}

void FileListCount(FileListView* view) {
  view->dirsShown = view->filesShown = view->bytesShown = 0;
  ForEachShownUnordered(view, [view](const DIRLISTENTRY* e) {
    if (e->isDirectory) {
      ++view->dirsShown;
    } else {
      ++view->filesShown;
      view->bytesShown += e->size;
    }
  });
  const std::uint64_t shown = view->dirsShown + view->filesShown;
  // The last entry may scroll up to the top row, so 250 shown entries give 249. The cap keeps the
  // value within an int.
  view->maxTop = shown == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(shown - 1, 0x7fffffff));
}

void FileListFillRows(FileListView* view) {
  // Rows past the last entry stay null, which the cell functions turn into blanks.
  view->rowEntries.fill(nullptr);
  int index = 0, row = 0;
  const size_t nameWidth = static_cast<size_t>(view->nameWidth);
  ForEachShown(view, [&](DIRLISTENTRY* e) {
    // index counts shown entries only. With topIndex 2 and 3 rows, entries 2, 3 and 4 land on rows
    // 0 to 2, and entry 5 ends the walk. rows must not exceed the size of rowEntries.
    if (index++ < view->topIndex) return true;
    if (row >= view->rows) return false;
    view->rowEntries[static_cast<size_t>(row++)] = e;
    const size_t length = e->isDirectory || !view->extSeparate ? e->name.size() : BaseLength(e);
    // A displayName already present is kept, so it has to be emptied before a new column width can
    // change it. At width 12, a longer name becomes its first 9 characters and "...".
    if (length > nameWidth && e->displayName.empty()) {
      e->displayName = e->name.substr(0, nameWidth >= 3 ? nameWidth - 3 : 0) + "...";
    }
    return true;
  });

  const DirList* list = view->dirList;
  std::string& t = view->statusText;
  if (view->dirsShown == 0 && view->filesShown == 0) {
    t = list ? list->baseDirectory : std::string();
    if (!t.ends_with('/')) t += '/';
    if (list) t += list->pattern;
  } else {
    t.clear();
    if (view->dirsShown > 0) t += FormatThousands(view->dirsShown) + " dirs";
    if (view->dirsShown > 0 && view->filesShown > 0) t += ",  ";
    if (view->filesShown > 0) t += FormatThousands(view->filesShown) + " files";
    if (view->filesShown > 0 && view->bytesShown > 0) t += ",  " + FormatThousands(view->bytesShown) + " bytes";
    if (view->locked) t += ",  locked";
    t += ",  sorted by ";
    if (list) {
      t += list->sortField + " ";
      if (list->sortDirection == 'A') t += "ASCENDING";
      if (list->sortDirection == 'D') t += "DESCENDING";
    }
  }
  // A directory that could not be read is named rather than silently empty.
  if (list && !list->unreadable.empty()) {
    t += list->unreadable.size() == 1 ? ",  cannot read " + list->unreadable.front()
                                      : ",  cannot read " + FormatThousands(list->unreadable.size()) + " directories";
  }
}

void FileListWriteActionWords(Session* s, FileListView* view) {
  if (!view->actionsDirty) return;
  // Cleared before the settings are checked, so a call made while the words are switched off uses
  // up the request as well.
  view->actionsDirty = false;
  // Unset, both stand at their built-in "TRUE".
  auto on = [s](std::string_view name) {
    std::string_view value = VarGetValue(s, name);
    return value.empty() || value == "TRUE";
  };
  if (!on("ZFLIST.SHOW.FILES") || !on("ZFLIST.INCLUDE.ACTION") || !view->dirList) return;
  // The 6 is the three gaps of two blanks before the action column. Widths 5, 19 and 4 put it at
  // 34.
  const size_t at = static_cast<size_t>(view->sizeWidth + view->dateWidth + view->attrWidth + 6);
  const size_t width = static_cast<size_t>(view->actionWidth);
  for (void* p = ListFirst(&view->dirList->files); p; p = ListNext(p)) {
    auto* e = static_cast<DIRLISTENTRY*>(p);
    // Text too short to hold the column is passed over, since replace throws when its start lies
    // past the end. Files without an action keep their dots.
    if (e->excluded || e->isDirectory || e->properties.size() < at + width || e->action == kDirActionNone) continue;
    std::string word = FileListActionWord(e, view->actionWidth);
    // Blanks the column first, or "Info" over "Browsed" would read "Infosed". The word is already
    // cut to the width, so the text keeps its length.
    if (e->properties[at] != ' ') e->properties.replace(at, width, width, ' ');
    e->properties.replace(at, word.size(), word);
  }
}

int FileListNameCellWidth(const FileListView* view) {
  return view->nameWidth + (view->extSeparate ? view->extWidth + 1 : 0) + 2;
}

std::string FileListNameText(const FileListView* view, const DIRLISTENTRY* e) {
  if (!e) return std::string(static_cast<size_t>(view->nameWidth), ' ');
  // A shortened name comes before the column split, so such a file shows no separate extension.
  if (!e->displayName.empty()) return e->displayName;
  if (e->isDirectory) return e->name;
  // An extension wider than the maximum stays joined to its name by the dot.
  if (view->extSeparate && !e->ext.empty() && e->ext.size() <= static_cast<size_t>(view->maxExtWidth)) {
    const size_t base = BaseLength(e);
    // The dot gives way to padding: "main.cpp" at nameWidth 8 is "main", five blanks and "cpp".
    return Pad(e->name.substr(0, base), static_cast<size_t>(view->nameWidth) + 1) + e->name.substr(base + 1);
  }
  return e->name;
}

std::string FileListPropertyText(const FileListView* view, const DIRLISTENTRY* e) {
  const DirList* list = view->dirList;
  if (!e || !list) return std::string(static_cast<size_t>(view->propertiesWidth), ' ');
  const size_t offset = static_cast<size_t>(std::max(view->hOffset, 0));
  const std::string_view path = DirEntryDirectory(list, e);
  if (offset < e->properties.size()) {
    std::string text = e->properties.substr(offset);
    if (list->hasPaths) text += path;
    return text;
  }
  // Scrolled past the properties, the cell continues into the directory: 43 characters of
  // properties and an offset of 50 drop its first 7. The min keeps substr from throwing once the
  // path is used up too.
  if (list->hasPaths) return std::string(path.substr(std::min(offset - e->properties.size(), path.size())));
  return std::string(static_cast<size_t>(view->propertiesWidth), ' ');
}

std::string FileListTitleText(Session*, const FileListView* view) {
  if (!view->dirList) return "File List  " + view->mask;
  // Entries that carry their own paths need not share one directory, so the title names none.
  if (view->dirList->hasPaths) return "Multi-path File List";
  return "File List  " + view->dirList->baseDirectory + view->mask;
}
