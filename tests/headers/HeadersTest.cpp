// Every product header compiles as C++17.
#include "catalogue/CardFiles.h"
#include "catalogue/CardScan.h"
#include "catalogue/DirectoryReader.h"
#include "catalogue/EntryList.h"
#include "catalogue/EntryOrder.h"
#include "catalogue/FileEntry.h"
#include "catalogue/ListedNames.h"
#include "catalogue/PathFunctions.h"
#include "catalogue/Scheme.h"
#include "catalogue/SchemeCatalogue.h"
#include "config/ColorMap.h"
#include "config/Dictionary.h"
#include "config/FatalError.h"
#include "config/ImageCache.h"
#include "config/ResourcePath.h"
#include "config/StringMap.h"
#include "core/FailureReport.h"
#include "core/Launch.h"
#include "core/ListFile.h"
#include "core/Paths.h"
#include "core/ReplacementFile.h"
#include "core/Shell.h"
#include "core/ShmFiles.h"
#include "core/Startup.h"
#include "core/StateFile.h"
#include "core/SystemShell.h"
#include "ui/Drawing.h"
#include "ui/FileBrowser.h"
#include "ui/Input.h"
#include "ui/MainMenu.h"
#include "ui/MessagePopup.h"
#include "ui/NoSchemesScreen.h"
#include "ui/PopupMenu.h"
#include "ui/ScreenLayout.h"

#include <gtest/gtest.h>

// The compile is the main check: a header that does not build as C++17 stops this program from
// being built at all. gtest comes last, so the headers above cannot lean on its includes.
TEST(Headers, VersionTextIsTheShellsOwn)
{
    // Compares the characters, not the pointers; a new version number has to be entered here as
    // well.
    EXPECT_STREQ("v0.2.1", vaxilVersion);
}
