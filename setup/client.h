// The thin-client installer: started from a server installation's bin
// directory (a mounted directory), it prepares a local client directory whose
// main profile puts the local user directory before the server's directories.
#pragma once

#include <string>

#include "setup/console.h"

// The client profile's text for an edition letter (L, H or M), the client
// directory and the server's installation directory.
std::string ClientProfileText(char edition, const std::string& client, const std::string& server);

// The whole run for the program file at programPath; 0 when complete, -1
// after a failure or an abort.
int ClientInstallMain(const std::string& programPath, Console& con);
