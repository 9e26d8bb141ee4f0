#include "overlays/mCodeBaseStdOverlays.h"

#include "app/Orbilux.h"
#include "platform/framework/Date.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/Picture.h"
#include "platform/framework/Text.h"
#include "platform/kit/BitmapMBS.h"
#include "platform/kit/JPEGExporterMBS.h"

using namespace framework;

namespace mCodeBaseStd {

// The bitmap form shows the magnified disc on white: the square's corners, which the magnifier's mask
// hides on the screen, are not part of what the user saw and come out white in the file. The exporter
// never replaces a file: a second save within the same second, or a name one of the user's files has,
// gets "-2", "-3", ... before ".jpg".
void sSavePicture() {
  Ref<Picture> picture = App()->pPicture;
  if (!picture) return;
  Ref<Picture> bmp = kit::BitmapMBS(picture);

  const Date now;
  const String name = Format(now.Year(), "0000") + "-" + Format(now.Month(), "00") + "-" +
                      Format(now.Day(), "00") + "-" + Format(now.Hour(), "00") + "-" +
                      Format(now.Minute(), "00") + "-" + Format(now.Second(), "00") + ".jpg";

  Ref<FolderItem> desktop = SpecialFolder::Desktop();
  if (!desktop) return;
  desktop->CreateAsFolder();
  Ref<FolderItem> file = desktop->Child(name);

  kit::JPEGExporterMBS exporter;
  exporter.Progressive = true;
  exporter.Quality = 300;
  exporter.Picture = bmp;
  exporter.File = file;
  exporter.Export();
}

}  // namespace mCodeBaseStd
