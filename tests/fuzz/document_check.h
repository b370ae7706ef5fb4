// What the fuzz targets of the document share: a broken invariant stops the
// run with its description.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/document.h"

inline void FuzzCheckDocument(Document* doc) {
  const std::string broken = DocCheckInvariants(doc);
  if (broken.empty()) return;
  std::fprintf(stderr, "document invariant broken: %s\n", broken.c_str());
  std::abort();
}
