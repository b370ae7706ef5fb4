// The multi-path list: MULTOPEN opens one file list over the directories of
// ZMULT.PATH (searching it at once when search texts are given) and keeps
// that list of directories: Delete and MoveToTop act on the chosen row, Add
// asks for a new directory in ADDPATH. The list never becomes empty.
#pragma once

#include <string_view>

struct Session;

void DlgMultOpenShow(Session* s);
void DlgAddPathShow(Session* s);

// Removes every directory of the list equal to the path; the last one gone,
// the root of the installation drive takes its place.
void MultPathDelete(Session* s, std::string_view path);
// Puts the path first, the others following in their order; one first
// already is told so, one not in the list is left alone.
void MultPathMoveToTop(Session* s, std::string_view path);
