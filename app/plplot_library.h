#pragma once
// PLplot is loaded when `posedrop simulate` draws its chart, not when the program starts: a game
// run, in a window or headless, never loads it, nor the libraries it brings (its drivers' loader,
// FreeType, qhull, shapelib, libpng and theirs).
//
// The chart calls PLplot's functions as usual. The program does not link the library; the functions
// the chart calls are defined in plplot_library.cpp with PLplot's own declarations, and each looks
// the library's function up on its first call. The chart first asks for the library with Load(),
// which says why when it cannot be loaded (the file missing or unreadable, or a library without one
// of those functions), so that the simulation carries on without a chart. A call into the library
// when it is not loaded ends the program with a message naming it.
#include <string>

namespace app::plplot {

/// The file loaded: PLplot's C library of the ABI the header describes.
inline constexpr const char* kLibraryFile = "libplplot.so.17";

/// Loads PLplot once for the process (any thread; later calls give the first answer). Empty when it
/// is loaded and has every function the chart calls, else why not ("cannot load libplplot.so.17:
/// ...", "libplplot.so.17 has no function c_plinit").
[[nodiscard]] std::string Load();
/// True once PLplot has been loaded by this program; never loads it.
[[nodiscard]] bool Loaded();

}  // namespace app::plplot

/// The folder PLplot takes its drivers from (PLPLOT_DRV_DIR or where it was installed); PLplot
/// declares it only in its private header plplotP.h.
extern "C" const char* plGetDrvDir(void);
