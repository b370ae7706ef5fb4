// XKEYBRD: the keyboard of characters a keyboard may lack, typed at the
// cursor of the current task.
#pragma once

struct Session;

void DlgXKeybrdShow(Session* s);
