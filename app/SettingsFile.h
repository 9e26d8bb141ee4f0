#pragma once

#include "platform/framework/Text.h"

#include <cstdint>
#include <vector>

// The form both settings files share: one tagged element a line, line n holding the element of row n.
namespace SettingsFile {

struct Row {
  framework::String tag;  // spelled as the property that holds the value
  framework::String* value;
};

// The files hold a few short lines; what lies beyond this cannot be a setting the program wrote, and
// reading a huge file whole would take the program's memory with it.
constexpr std::uint64_t kReadLimit = 64 * 1024;

enum class Outcome {
  Read,
  Absent,      // nothing has the file's name
  Unreadable,  // something has it but cannot be read: left as it is, and said so on standard error
};

// Reads line n into row n's value, searching line n only for row n's tag. Reads nothing unless it
// answers Read.
Outcome Read(const framework::String& path, const std::vector<Row>& rows);
// Replaces the file with one line per row. A failure to write raises the framework's IOException; the
// old file is then left whole.
void Write(const framework::String& path, const std::vector<Row>& rows);

}  // namespace SettingsFile
