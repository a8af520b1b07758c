// corvale_crc32sum CATALOGUE CHECKSUM-FILE
// Writes the catalogue's CRC-32 as the checksum file's one line, ended by
// CR LF, in the form the console compares it.
#include "model/CatalogueChecksum.h"
#include "model/BinaryFileStream.h"
#include "model/Crc32.h"
#include "platform/AtomicFile.h"
#include "platform/ModelError.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: corvale_crc32sum CATALOGUE CHECKSUM-FILE\n";
        return 2;
    }
    try {
        corvale::BinaryFileStream stream;
        stream.SetFile(argv[1]);
        const std::string line = corvale::FormatChecksum(corvale::Crc32().GetFileCrc32(stream)) + "\r\n";
        if (!corvale::WriteFileAtomic(argv[2], line)) {
            std::cerr << "corvale_crc32sum: cannot write " << argv[2] << '\n';
            return 1;
        }
    } catch (const corvale::ModelError& error) {
        std::cerr << "corvale_crc32sum: " << argv[1] << ": " << error.Description() << " (" << error.Number()
                  << ")\n";
        return 1;
    }
    return 0;
}
