// Writes a framebuffer as a PNG file: 8-bit RGBA, zlib stream of stored (uncompressed) deflate
// blocks, so no compression library is needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Framebuffer.h"

namespace iv {

class PngWriter {
public:
    static std::vector<uint8_t> Encode(const Framebuffer& frame);
    // Writes the file whole or not at all (a temporary file renamed into place); false with a
    // message in error when the path cannot be written.
    static bool Write(const Framebuffer& frame, const std::string& path, std::string& error);

    static uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
    static uint32_t Adler32(const uint8_t* data, size_t size);
};

}  // namespace iv
