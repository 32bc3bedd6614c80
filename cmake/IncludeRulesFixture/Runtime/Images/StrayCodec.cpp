// A video library header outside the movie layers: the check must name this file.
#include <libavcodec/avcodec.h>
