// The one place stb_image_write's functions are compiled; everyone else includes the header only.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
