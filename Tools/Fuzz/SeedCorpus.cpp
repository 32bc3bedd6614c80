// Writes the fuzzer's seed corpus: small serialized files of every layout the reader knows.
#include "SerializedWriter/SerializedFileWriter.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 1;
    }
    const std::string folder = argv[1];
    int written = 0;
    for (unsigned version : {5u, 6u, 7u, 8u, 9u})
        for (bool bigEndian : {false, true})
        {
            SerializedFileWriter writer;
            writer.GetOptions().version = version;
            writer.GetOptions().bigEndian = bigEndian;
            // Class 1 as the fuzzer's object: name "ab", enabled, one point, two bytes, an
            // empty table, one link and an owner.
            writer.AddRawObject(1, 1, {2, 0, 0, 0, 'a', 'b', 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 128, 63, 0, 0, 0, 64,
                                       1, 0, 0, 0, 'p', 0, 0, 0, 2, 0, 0, 0, 7, 8, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                       0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
            writer.AddRawObject(2, 4, std::vector<uint8_t>(12, 0x22));
            writer.AddExternalFile("sharedassets0.assets");
            const std::string name = folder + "/v" + std::to_string(version) + (bigEndian ? "be" : "le");
            if (!writer.WriteToFile(name))
                return 1;
            ++written;
        }
    std::printf("%d seed files\n", written);
    return 0;
}
