// The dialogs that open one file by its name or a file list by a pattern:
// FILEOPEN (a directory and a name, for edit or browse) and FLSTOPEN (a
// directory and a name or pattern, with the options of the list and of the
// files opened from it). Each dialog's frame stays below what it opened, so
// it comes back when that ends.
#pragma once

struct Session;

void DlgFileOpenShow(Session* s);
void DlgFlstOpenShow(Session* s);
