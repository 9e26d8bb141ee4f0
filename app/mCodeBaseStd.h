#pragma once

#include "platform/framework/Text.h"

// The shell's general routines. The overlay routines of the same module are declared in overlays/.
namespace mCodeBaseStd {

// Measures the main screen into mCodeBaseGlv.pMainScreenWidth and pMainScreenHeight.
void sGetMainScreenResolution();
// The one warning: a modal caution dialog "Orbilux  WARNING:" with the text as its explanation, with the
// caution badge on the dock icon exactly while it is up. Returns when the user has dismissed it.
void sDisplayWarningMessage(const framework::String& text);
void sDrawCautionIconDock();
void sResetDockIcon();
// The value of the first <tag>...</tag> element in the text; "" when the opening or the closing tag is
// missing or the closing tag comes first.
framework::String fParseXMLTypeFile(const framework::String& text, const framework::String& tag);
// The control panel's show/hide toggle. It goes by App.pShowCP alone, not by whether a panel is open.
void sControlPanel();

}  // namespace mCodeBaseStd
