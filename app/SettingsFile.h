#pragma once

#include "platform/framework/RuntimeValue.h"
#include "platform/framework/Text.h"

#include <cstdint>
#include <set>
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
// Replaces the file with one line per row. A write that fails leaves the old file whole, and the program
// goes on: losing a panel's place or a setting is no reason to end it (the update check at start-up
// writes the panel's place, so a Preferences folder the user cannot write into would end every start).
// The user is told through the warning routine, since the settings they chose will not come back next
// time; once, since the panel writes at every close, and not again until a write of that file has
// succeeded. While the program quits (at a session's end, say) a dialog would hold up its end: then the
// line on standard error, which every failure also gets, is all.
void Write(const framework::String& path, const std::vector<Row>& rows);

// The files whose failure to be written has been told in this run.
inline framework::RuntimeValue<std::set<framework::String>> toldUnwritten;

}  // namespace SettingsFile
