// The file-profile dialogs: the list of profiles along ZPATH.FILEPROFILES
// (FPTYPE) with New, Edit, Copy, Delete and Rename; the new profile (FPNEW);
// and the property sheet "File Profile Options" that edits one profile, in
// its form for fixed (FPRECFMF) or variable (FPRECFMV) records.
//
// One profile at a time is edited: FPEditBegin reads it into the session's
// slot and asks for its sheet; the sheet applies the changed properties,
// checks them across, writes the profile and empties the slot.
#pragma once

#include <string>
#include <string_view>

struct FileProfile;
struct PropSheet;
struct Session;

void DlgFPTypeShow(Session* s);
void DlgFPNewShow(Session* s);
void DlgFPRecfmFShow(Session* s);
void DlgFPRecfmVShow(Session* s);

// Starts editing the named profile: its sheet is asked for (DIALOG FPRECFMV or
// FPRECFMF, as its record format is). While another profile is being edited
// it is refused with a message, that other one is given up, and a dialog that
// asked for it (the top frame, when a dialog's) is closed; a task's frame stays.
// True when the sheet was asked for.
bool FPEditBegin(Session* s, std::string_view profileName);
// The profile being edited, or null.
FileProfile* FPEditedProfile(Session* s);

// Adds the properties of the form (record format 'F' or 'V') for the profile,
// in sheet order: 0, or -1 when any could not be added (each said why).
int FPPropsAdd(Session* s, PropSheet* sheet, const FileProfile* profile, char recfm);
// Writes one "name=value" of the sheet back into the profile: 0, or -1 for a
// text without '=', a name the sheet cannot change, or a text longer than its
// setting holds (after a message box).
int FPPropSet(Session* s, FileProfile* profile, std::string_view text);
// Makes the line-number settings whole and checks them: 0, or 1 after the
// message of the first fault (the number type is then NONE). Either way the
// bounds follow the number field.
int FPLineNumCheck(Session* s, FileProfile* profile);
// Whether an open task uses the profile of that name.
bool SessionIsFileProfileInUse(Session* s, std::string_view name);
