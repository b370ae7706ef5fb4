// The dialogs of the file compare ("compare") and the directory compare
// ("compdir"): they keep their entries in the ZCOMP.* and ZCOMPDIR.*
// variables, check them, run the compare and show its report in a browse
// task above the dialog, which comes back when the browse ends.
#pragma once

struct Session;

void DlgCompareShow(Session* s);   // COMPARE
void DlgCompareReply(Session* s);
void DlgCompDirShow(Session* s);   // COMPDIR
// The directory compare of the dialog's entries.
void CompDirRun(Session* s);
