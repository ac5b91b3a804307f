// The help documents the main menu opens, Help_English.rtf and Help_hindi.rtf,
// written as Rich Text from readable sources (data/tutor/help): "# " a title,
// "## " a section, "- " a list item, other lines paragraphs (a blank line
// between paragraphs). Devanagari is written as Unicode in a Devanagari face.
#pragma once

#include <string>

#include "style.h"

namespace artwork {

// The RTF of a source text; false with a message for text that is not UTF-8.
bool HelpDocument(const std::string& source, std::string* rtf, std::string* error);

// Reads the two sources from the folder and writes the documents.
void WriteHelpDocuments(Output& out, const std::string& source_folder);

}  // namespace artwork
