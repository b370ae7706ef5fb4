// The program's start and end: the Session, the main window, the command line
// and the message loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Backend;
struct Session;

// Runs the program on a backend with the command-line arguments (without the
// program name) and returns its exit code.
int KovRun(const std::vector<std::string>& args, std::unique_ptr<Backend> backend);

