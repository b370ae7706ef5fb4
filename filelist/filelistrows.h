// What the rows of a file list show: the property text of each entry (size,
// date, attributes, action word), the widths of the columns, which entry each
// row holds, the texts of the name and property cells, and the status line.
// Everything here works on a view and its listing, without windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "filelist/filelist.h"

// A number with ',' before every group of three digits ("1,234,567").
std::string FormatThousands(std::uint64_t n);
// The date column's width for a date form: 19 for "USA", else 20.
int FileListDateWidth(std::string_view form);
// An entry's last-write time in a date form ("USA", "EUR", "ISO", "JIS"),
// padded with blanks to the date column's width.
std::string FileListDateText(const DIRLISTENTRY* entry, std::string_view form);
// The word of an entry's last action ("Browsed", "3Fnd", ...), cut to the
// action column; "" when the action shows no word.
std::string FileListActionWord(const DIRLISTENTRY* entry, int width);

// Column widths of the property text, and every shown entry's property text
// in the date form of ZFLIST.FORMAT.DATE.
void FileListPrepareRows(Session* s, FileListView* view);
// nameWidth and extWidth from the longest shown names.
void FileListColumnWidths(FileListView* view);
// dirsShown, filesShown, bytesShown and maxTop.
void FileListCount(FileListView* view);
// Puts the shown entries from topIndex on the rows (giving a name too long
// for its column a shortened displayName) and writes statusText.
void FileListFillRows(FileListView* view);
// Writes the action words of the files when actionsDirty is set (with
// ZFLIST.SHOW.FILES and ZFLIST.INCLUDE.ACTION "TRUE").
void FileListWriteActionWords(Session* s, FileListView* view);

// The text of a row's name cell (nameWidth blanks for an empty row) and of
// its property cell from hOffset, with the entry's directory behind the
// properties when the entries carry paths.
std::string FileListNameText(const FileListView* view, const DIRLISTENTRY* entry);
std::string FileListPropertyText(const FileListView* view, const DIRLISTENTRY* entry);
// The width of the name cell: the name column, the extension column with
// its separator, and two blanks.
int FileListNameCellWidth(const FileListView* view);
// The main window's title while the list is shown.
std::string FileListTitleText(Session* s, const FileListView* view);
