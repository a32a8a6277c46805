// The stb parts the engine uses (TrueType fonts, PNG reading and writing), compiled into the browser
// build: on the desktop they come as Debian's prebuilt library.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
