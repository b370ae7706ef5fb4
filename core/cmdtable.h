// One row of a primary-command table. The global, edit and file-list tables are
// arrays of these in alphabetical order of the names, ended by a row whose name
// is the empty text.
#pragma once

struct CommandTableEntry {
  const char* name;  // upper case
  int id;            // the code the interpreter dispatches on
  int flag;          // 1: listed in the quick-reference help; 0: internal
};
