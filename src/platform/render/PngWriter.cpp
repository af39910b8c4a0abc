// PNG encoding with stored deflate blocks.
#include "platform/render/PngWriter.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace iv {

namespace {

// Builds a PNG in memory, then puts it on disk. Encode lays out the signature and three chunks
// through PutChunk, which frames each with its length and a CRC-32 taken from the lazily built
// table; the pixel rows pass through ZlibStored, which wraps them uncompressed and appends their
// Adler-32. Write encodes first, so the disk is touched only once all bytes exist, and then goes
// through WriteAll either straight into a device or into a temporary that is renamed over the
// target.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Most significant byte first, the order PNG and the zlib trailer need whatever the machine's own:
// 258 becomes 0, 0, 1, 2.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length counts the data alone, while the CRC covers type and data but not the length.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    // Kept as an index, since the inserts below may reallocate the vector and would leave a
    // pointer dangling.
    size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, PngWriter::Crc32(&out[typeAt], 4 + data.size()));
}

// The zlib stream: header, stored blocks of at most 65535 bytes, Adler-32 of the raw data.
std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z{0x78, 0x01};
    size_t at = 0;
    // Runs at least once, so empty input still yields the final block a deflate stream must end
    // with. 70000 bytes give blocks of 65535 and 4465, only the second marked last.
    do {
        size_t len = std::min<size_t>(65535, raw.size() - at);
        bool last = at + len == raw.size();
        z.push_back(last ? 1 : 0);
        // Length, then its complement, both low byte first, unlike the big-endian checksum at the
        // end.
        z.push_back(static_cast<uint8_t>(len));
        z.push_back(static_cast<uint8_t>(len >> 8));
        z.push_back(static_cast<uint8_t>(~len));
        z.push_back(static_cast<uint8_t>(~len >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + len);
        at += len;
    } while (at < raw.size());
    PutU32(z, PngWriter::Adler32(raw.data(), raw.size()));
    return z;
}

}  // namespace

// Inverting on entry and exit lets a result be passed back as crc to continue over further data;
// with size 0 it comes back unchanged.
uint32_t PngWriter::Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    const auto& t = CrcTable();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = t[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t PngWriter::Adler32(const uint8_t* data, size_t size) {
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < size; ++i) {
        // Reducing at every step keeps both sums below 65521, so each fits its 16-bit half of the
        // result.
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> PngWriter::Encode(const Framebuffer& frame) {
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(frame.width));
    PutU32(header, static_cast<uint32_t>(frame.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", header);

    const size_t rowBytes = static_cast<size_t>(frame.width) * 4;
    std::vector<uint8_t> raw;
    // One extra byte a row for the filter type that precedes its pixels.
    raw.reserve((rowBytes + 1) * frame.height);
    for (int y = 0; y < frame.height; ++y) {
        raw.push_back(0);  // filter: none
        auto row = frame.rgba.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    PutChunk(out, "IDAT", ZlibStored(raw));
    PutChunk(out, "IEND", {});
    return out;
}

namespace {
// Writes and closes; a full disk shows only at the flush or the close, so both are checked.
bool WriteAll(std::ofstream& out, const std::vector<uint8_t>& bytes, const std::string& path, std::string& error) {
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // Read before close, which may overwrite errno.
    const int cause = errno;
    out.close();
    if (!out.fail()) return true;
    error = path + ": writing failed (" + std::strerror(cause ? cause : EIO) + ")";
    return false;
}
}  // namespace

bool PngWriter::Write(const Framebuffer& frame, const std::string& path, std::string& error) {
    const std::vector<uint8_t> bytes = Encode(frame);
    std::error_code kind;
    const auto status = std::filesystem::status(path, kind);
    // A path that does not exist yet, or whose status cannot be read, takes the temporary-file
    // route below.
    if (!kind && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        // A device or a pipe (/dev/stdout, /dev/full): written into as it is, never renamed over.
        std::ofstream out(path, std::ios::binary);
        return WriteAll(out, bytes, path, error);
    }
    // Beside the target, so the rename stays within one directory.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = path + ": cannot be written";
            return false;
        }
        // Given the final path, so the message names the file the caller asked for.
        if (!WriteAll(out, bytes, path, error)) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::remove(temporary.c_str());
        error = path + ": cannot be written (" + ec.message() + ")";
        return false;
    }
    return true;
}

}  // namespace iv
