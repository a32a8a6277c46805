#include "app/plplot_library.h"

#include <dlfcn.h>
#include <plplot.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

// The PLplot functions the chart calls, by the names the library exports (plplot.h maps plinit to
// c_plinit and so on with macros; plgDevs has no such name), each with its parameter list as the
// header declares it and the arguments that pass them on. plGetDrvDir, the folder of the drivers, is
// declared only in PLplot's private plplotP.h (as const char* plGetDrvDir(void)), which is not included.
#define POSEDROP_PLPLOT_FUNCTIONS(F)                                                                         \
    F(void, c_plmkstrm, (PLINT_NC_SCALAR p_strm), (p_strm))                                                  \
    F(void, plgDevs, (PLCHAR_VECTOR * *p_menustr, PLCHAR_VECTOR * *p_devname, int* p_ndev),                  \
      (p_menustr, p_devname, p_ndev))                                                                        \
    F(void, c_plsdev, (PLCHAR_VECTOR devname), (devname))                                                    \
    F(void, c_plsfnam, (PLCHAR_VECTOR fnam), (fnam))                                                         \
    F(void, c_plspage, (PLFLT xp, PLFLT yp, PLINT xleng, PLINT yleng, PLINT xoff, PLINT yoff),               \
      (xp, yp, xleng, yleng, xoff, yoff))                                                                    \
    F(void, c_plscmap0n, (PLINT ncol0), (ncol0))                                                             \
    F(void, c_plscol0, (PLINT icol0, PLINT r, PLINT g, PLINT b), (icol0, r, g, b))                           \
    F(void, c_plinit, (void), ())                                                                            \
    F(void, c_pladv, (PLINT page), (page))                                                                   \
    F(void, c_plvpor, (PLFLT xmin, PLFLT xmax, PLFLT ymin, PLFLT ymax), (xmin, xmax, ymin, ymax))            \
    F(void, c_plwind, (PLFLT xmin, PLFLT xmax, PLFLT ymin, PLFLT ymax), (xmin, xmax, ymin, ymax))            \
    F(void, c_plslabelfunc, (PLLABEL_FUNC_callback label_func, PLPointer label_data),                        \
      (label_func, label_data))                                                                              \
    F(void, c_plcol0, (PLINT icol0), (icol0))                                                                \
    F(void, c_plwidth, (PLFLT width), (width))                                                               \
    F(void, c_plbox,                                                                                         \
      (PLCHAR_VECTOR xopt, PLFLT xtick, PLINT nxsub, PLCHAR_VECTOR yopt, PLFLT ytick, PLINT nysub),          \
      (xopt, xtick, nxsub, yopt, ytick, nysub))                                                              \
    F(void, c_plschr, (PLFLT def, PLFLT scale), (def, scale))                                                \
    F(void, c_plmtex, (PLCHAR_VECTOR side, PLFLT disp, PLFLT pos, PLFLT just, PLCHAR_VECTOR text),           \
      (side, disp, pos, just, text))                                                                         \
    F(void, c_pllsty, (PLINT lin), (lin))                                                                    \
    F(void, c_plline, (PLINT n, PLFLT_VECTOR x, PLFLT_VECTOR y), (n, x, y))                                  \
    F(void, c_pllegend,                                                                                      \
      (PLFLT_NC_SCALAR p_legend_width, PLFLT_NC_SCALAR p_legend_height, PLINT opt, PLINT position, PLFLT x,  \
       PLFLT y, PLFLT plot_width, PLINT bg_color, PLINT bb_color, PLINT bb_style, PLINT nrow, PLINT ncolumn, \
       PLINT nlegend, PLINT_VECTOR opt_array, PLFLT text_offset, PLFLT text_scale, PLFLT text_spacing,       \
       PLFLT text_justification, PLINT_VECTOR text_colors, PLCHAR_MATRIX text, PLINT_VECTOR box_colors,      \
       PLINT_VECTOR box_patterns, PLFLT_VECTOR box_scales, PLFLT_VECTOR box_line_widths,                     \
       PLINT_VECTOR line_colors, PLINT_VECTOR line_styles, PLFLT_VECTOR line_widths,                         \
       PLINT_VECTOR symbol_colors, PLFLT_VECTOR symbol_scales, PLINT_VECTOR symbol_numbers,                  \
       PLCHAR_MATRIX symbols),                                                                               \
      (p_legend_width, p_legend_height, opt, position, x, y, plot_width, bg_color, bb_color, bb_style, nrow, \
       ncolumn, nlegend, opt_array, text_offset, text_scale, text_spacing, text_justification, text_colors,  \
       text, box_colors, box_patterns, box_scales, box_line_widths, line_colors, line_styles, line_widths,   \
       symbol_colors, symbol_scales, symbol_numbers, symbols))                                               \
    F(void, c_plend1, (void), ())                                                                            \
    F(const char*, plGetDrvDir, (void), ())

namespace app::plplot {
namespace {

#define POSEDROP_PLPLOT_NAME(result, name, parameters, arguments) #name,
constexpr const char* kFunctions[] = {POSEDROP_PLPLOT_FUNCTIONS(POSEDROP_PLPLOT_NAME)};
#undef POSEDROP_PLPLOT_NAME

struct Library {
    std::once_flag once;
    std::string error;
    void* handle = nullptr;
    std::atomic<bool> loaded{false};
};

Library& TheLibrary() {
    static Library library;
    return library;
}

// The address of `name` in the library, loading it if it is not yet; a library that cannot be loaded
// ends the program (the chart asks Load() first).
void* Symbol(const char* name) {
    const std::string error = Load();
    void* symbol = error.empty() ? dlsym(TheLibrary().handle, name) : nullptr;
    if (!symbol) {
        std::fprintf(stderr, "posedrop: cannot call %s in %s: %s\n", name, kLibraryFile,
                     error.empty() ? "the library has no such function" : error.c_str());
        std::abort();
    }
    return symbol;
}

}  // namespace

std::string Load() {
    Library& library = TheLibrary();
    std::call_once(library.once, [&library] {
        library.handle = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
        if (!library.handle) {
            const char* reason = dlerror();
            library.error =
                std::string("cannot load ") + kLibraryFile + ": " + (reason ? reason : "unknown error");
            return;
        }
        // Every function is looked for now, so that a library without one of them is refused before
        // the chart starts rather than half-way through it.
        for (const char* name : kFunctions) {
            if (!dlsym(library.handle, name)) {
                library.error = std::string(kLibraryFile) + " has no function " + name;
                dlclose(library.handle);
                library.handle = nullptr;
                return;
            }
        }
        library.loaded.store(true, std::memory_order_release);
    });
    return library.error;
}

bool Loaded() {
    return TheLibrary().loaded.load(std::memory_order_acquire);
}

}  // namespace app::plplot

// Each function finds the library's own on its first call and then calls straight through. Defining
// it with the header's name and parameter list makes the compiler hold the two together: a parameter
// list that differs from the header's declares a second C function of one name, which is an error.
#define POSEDROP_PLPLOT_FUNCTION(result, name, parameters, arguments)                             \
    extern "C" result name parameters {                                                           \
        static const auto real = reinterpret_cast<decltype(&::name)>(app::plplot::Symbol(#name)); \
        return real arguments;                                                                    \
    }
POSEDROP_PLPLOT_FUNCTIONS(POSEDROP_PLPLOT_FUNCTION)
