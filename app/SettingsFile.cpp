/*
 * Reads and writes the settings files' line-per-row form. Read answers Absent for a path with no
 * item or no file, and Unreadable for a file that exists but will not open. Only after opening
 * does it fill the rows, one line each, in row order. Write replaces the file and records failing
 * paths in toldUnwritten, so each path warns the user once until a write of it succeeds.
 */
#include "app/SettingsFile.h"

#include "app/mCodeBaseStd.h"
#include "platform/framework/Application.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/FolderItem.h"

#include <iostream>

using namespace framework;

namespace SettingsFile {

Outcome Read(const String& path, const std::vector<Row>& rows) {
  Ref<FolderItem> file = GetFolderItem(path, 0);
  if (!file) return Outcome::Absent;
  Ref<TextInputStream> in = file->OpenAsTextFile(kReadLimit);
  if (!in) {
    if (!file->Exists()) return Outcome::Absent;
    // A file the user cannot read now (its mode, its owner, a pipe, a link to nothing) may still hold
    // their settings: replacing it would lose them.
    std::cerr << "orbilux: cannot read " << path << "; it is left as it is and the defaults are used"
              << std::endl;
    return Outcome::Unreadable;
  }
  // Row n takes line n whatever it holds: a line without the row's tag gives that row "".
  for (const Row& row : rows) *row.value = mCodeBaseStd::fParseXMLTypeFile(in->ReadLine(), row.tag);
  in->Close();
  return Outcome::Read;
}

void Write(const String& path, const std::vector<Row>& rows) {
  Ref<FolderItem> file = GetFolderItem(path, 0);
  try {
    Ref<TextOutputStream> out = file->CreateTextFile();
    for (const Row& row : rows) out->WriteLine("<" + row.tag + ">" + *row.value + "</" + row.tag + ">");
    out->Close();
  } catch (const IOException& error) {
    std::cerr << "orbilux: cannot save the settings in " << path << " (" << error.Message()
              << "); the file is left as it was" << std::endl;
    // insert's .second is false when the path was already in the set, that is, already told.
    const bool toldBefore = !toldUnwritten->insert(path).second;
    if (!toldBefore && !Quitting())
      mCodeBaseStd::sDisplayWarningMessage("An Error Occurred Saving the Settings in " + path + " ...");
    return;
  }
  toldUnwritten->erase(path);
}

}  // namespace SettingsFile
