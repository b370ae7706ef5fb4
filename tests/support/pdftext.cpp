/*
 * Reads the whole output of pdftotext from a pipe before it looks at the exit status, then splits
 * the text into lines and page marks.
 */
#include "tests/support/pdftext.h"

#include <cstdio>
#include <sstream>

std::vector<std::string> PdfText(const std::filesystem::path& pdf) {
  const std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {"<pdftotext failed>"};
  std::string text;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
  if (pclose(pipe) != 0) return {"<pdftotext failed>"};
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // A form feed follows each page, so "A\n\fB\n\f" gives A, <page>, B, <page>, and the last mark
    // is dropped below.
    while (line.starts_with('\f')) {
      out.push_back("<page>");
      line.erase(0, 1);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) out.push_back(line);
  }
  while (!out.empty() && out.back() == "<page>") out.pop_back();
  return out;
}
