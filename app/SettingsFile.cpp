#include "app/SettingsFile.h"

#include "app/mCodeBaseStd.h"
#include "platform/framework/FolderItem.h"

using namespace framework;

namespace SettingsFile {

bool Read(const String& path, const std::vector<Row>& rows) {
  Ref<FolderItem> file = GetFolderItem(path, 0);
  if (!file) return false;
  Ref<TextInputStream> in = file->OpenAsTextFile();
  if (!in) return false;
  for (const Row& row : rows) *row.value = mCodeBaseStd::fParseXMLTypeFile(in->ReadLine(), row.tag);
  in->Close();
  return true;
}

void Write(const String& path, const std::vector<Row>& rows) {
  Ref<FolderItem> file = GetFolderItem(path, 0);
  Ref<TextOutputStream> out = file->CreateTextFile();
  for (const Row& row : rows) out->WriteLine("<" + row.tag + ">" + *row.value + "</" + row.tag + ">");
  out->Close();
}

}  // namespace SettingsFile
