// Writes the seed corpus of the image-loading fuzzer: PNGs of several colour types, depths,
// interlacing and gamma, and baseline, progressive, grey and CMYK JPEGs, made by the libraries.
//   ImageSeedCorpus <corpus folder>
#include "TestSupport/ImageFixtures.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: ImageSeedCorpus <corpus folder>\n");
        return 2;
    }
    return WriteImageCorpus(argv[1]) ? 0 : 1;
}
