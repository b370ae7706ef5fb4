// The convert wizard (CONVERT): a chain of small dialogs, each of which keeps
// its answer in a ZCONVERT.* variable and posts "DIALOG <next page>"; the last
// page runs the conversion. The pages pile up on the frame stack, so closing
// one shows the page before it again.
//
//   CONVERT1 -> file format: CONVERT2 -> VARIABLE: CONVV1 -> (to fixed) CONVV2 -> CONVERT3
//                                                         -> (terminators) CONVERT3
//                                     -> FIXED: CONVF1 -> CONVF2 -> (length) CONVF3 -> CONVERT3
//                                                                -> (to variable) CONVF4 -> CONVERT3
//            -> character set: CONVC1 -> CONVERT3
#pragma once

struct Session;

void DlgConvert1Show(Session* s);
void DlgConvert2Show(Session* s);
void DlgConvert3Show(Session* s);
void DlgConvv1Show(Session* s);
void DlgConvv2Show(Session* s);
void DlgConvf1Show(Session* s);
void DlgConvf2Show(Session* s);
void DlgConvf3Show(Session* s);
void DlgConvf4Show(Session* s);
void DlgConvc1Show(Session* s);

// The reply of the last page: checks the new file's name, runs the
// conversion the wizard's variables ask for and reports the result.
void ConvertRun(Session* s);
