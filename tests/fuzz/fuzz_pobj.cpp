// Control files: any text is read into its slots within the limits, or
// refused at a line naming its keyword; what is read writes back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/pobj.h"

namespace {

void Check(std::string_view text, int n) {
  PObjText r = PObjParse(text, n);
  if (r.keywords.size() != static_cast<size_t>(n) || r.values.size() != static_cast<size_t>(n)) std::abort();
  bool endsInCr = false;
  for (int i = 0; i < n; ++i) {
    const std::string& k = r.keywords[static_cast<size_t>(i)];
    const std::string& v = r.values[static_cast<size_t>(i)];
    if (k.size() > kPObjKeywordMax || v.size() > kPObjValueMax) std::abort();
    if (k.find_first_of("=\n") != std::string::npos || v.find('\n') != std::string::npos) std::abort();
    endsInCr = endsInCr || v.ends_with('\r') || (v.empty() && k.ends_with('\r'));
  }
  if (r.fault == PObjFault::None) {
    if (!r.faultKeyword.empty()) std::abort();
    // A value that ends in a CR loses it on reading back, as a CR LF line end.
    if (!endsInCr) {
      PObjText back = PObjParse(PObjFormat(n, r.keywords, r.values), n);
      if (back.fault != PObjFault::None || back.keywords != r.keywords || back.values != r.values) std::abort();
    }
  } else if (r.faultKeyword.size() > kPObjLineMax ||
             (r.fault == PObjFault::KeywordTooLong && r.faultKeyword.size() <= kPObjKeywordMax)) {
    std::abort();
  }
  for (const std::string& k : r.keywords) {
    if (PObjFindValue(text, k).size() > kPObjLineMax) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text, 25);  // a print style
  Check(text, 7);   // a user command
  Check(text, 1);
  return 0;
}
