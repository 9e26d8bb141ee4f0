#pragma once

#include "platform/framework/Text.h"

#include <vector>

// The form both settings files share: one tagged element a line, line n holding the element of row n.
namespace SettingsFile {

struct Row {
  framework::String tag;       // spelled as the property that holds the value
  framework::String* value;
};

// Reads line n into row n's value, searching line n only for row n's tag. Answers False, reading
// nothing, when the file cannot be opened.
bool Read(const framework::String& path, const std::vector<Row>& rows);
// Replaces the file with one line per row. A failure to write raises the framework's IOException; the
// old file is then left whole.
void Write(const framework::String& path, const std::vector<Row>& rows);

}  // namespace SettingsFile
