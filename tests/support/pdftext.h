// The text of a PDF document as pdftotext lays it out: one string per line,
// trailing blanks and empty lines dropped, "<page>" where a page ends and
// another begins. One element "<pdftotext failed>" when it could not be read.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

std::vector<std::string> PdfText(const std::filesystem::path& pdf);
