// Nothing typed on the lines is taken over yet.
#include "editor/entercycle.h"

int ProcessEnter(Task*) { return 0; }
