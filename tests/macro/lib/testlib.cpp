// A shared object whose entry points the macro tests register and call.
#include <string>

extern "C" {
// The two texts joined with a blank between them.
const char* join(const char* a, const char* b) {
  static std::string text;
  text = std::string(a) + " " + b;
  return text.c_str();
}
// Counts its calls; the count is what count_calls gives.
static int calls = 0;
void count(void) { ++calls; }
const char* count_calls(void) {
  static std::string text;
  text = std::to_string(calls);
  return text.c_str();
}
}
