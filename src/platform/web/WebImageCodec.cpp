/*
 * Turns bitmaps into PNG files through a canvas and PNG bytes back into bitmaps in plain C++.
 * Saving checks the bitmap, lets script encode it into a malloc buffer and passes the bytes to the
 * file system. Decoding walks the chunks, joins the compressed data, runs it through Inflater,
 * then undoes the row filters and widens each pixel to RGBA. Inflater holds one read position that
 * its methods all advance through Bits, so their calls must follow the order of the stream. Damage
 * found on the way ends the decode with no picture.
 */
#include "platform/web/WebImageCodec.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// clang-format off
// Encodes RGBA pixels as a PNG into a malloc"d buffer (the caller frees it); returns its size.
EM_JS(int, qm_png_encode, (const std::uint8_t* px, int w, int h, std::uint8_t** out), {
    const c = Module.qm.newCanvas(w, h);
    const data = new Uint8ClampedArray(HEAPU8.buffer.slice(px, px + w * h * 4));
    c.getContext("2d").putImageData(new ImageData(data, w, h), 0, 0);
    const url = c.toDataURL("image/png");
    const bin = atob(url.substring(url.indexOf(",") + 1));
    const buf = _malloc(Math.max(1, bin.length));
    for (let i = 0; i < bin.length; ++i) HEAPU8[buf + i] = bin.charCodeAt(i);
    HEAPU32[out >> 2] = buf;
    return bin.length;
});
// clang-format on

namespace plat::web {

bool WebImageCodec::SavePng(const std::string& path, const Bitmap& bitmap) {
    // The script reads width * height * 4 bytes straight from the pointer, so the vector must hold
    // exactly that many: 24 for a 2 by 3 picture. The cast widens the product before it can
    // overflow an int.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height * 4) {
        return false;
    }
    std::uint8_t* buf = nullptr;
    const int n = qm_png_encode(bitmap.pixels.data(), bitmap.width, bitmap.height, &buf);
    // The bytes are copied out so that the script's buffer can be freed before the write, whatever
    // its result.
    std::string bytes(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n > 0 ? n : 0));
    std::free(buf);
    return n > 0 && m_Files.WriteAtomic(path, bytes, false);
}

std::optional<Bitmap> WebImageCodec::LoadPng(const std::string& path) {
    std::optional<std::string> bytes = m_Files.Read(path);
    if (!bytes) return std::nullopt;
    return DecodePng(*bytes);
}

namespace {

// Inflate (RFC 1951) over a byte string, into `out`; false on damaged data.
class Inflater {
public:
    // Borrows the bytes; they must stay in place until Run returns.
    Inflater(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}

    bool Run(std::vector<std::uint8_t>& out) {
        bool last = false;
        while (!last) {
            // A block opens with one bit that marks the last block and two bits for its type. The
            // same output goes to every block, since a copy may reach back into bytes an earlier
            // block produced.
            int bit = Bits(1), type = Bits(2);
            if (bit < 0 || type < 0) return false;
            last = bit == 1;
            if (type == 0) {
                m_Bit = 0;  // to the byte boundary
                if (m_Pos + 4 > m_Size) return false;
                unsigned len = m_Data[m_Pos] | (m_Data[m_Pos + 1] << 8);
                unsigned nlen = m_Data[m_Pos + 2] | (m_Data[m_Pos + 3] << 8);
                m_Pos += 4;
                if ((len ^ 0xFFFFu) != nlen || m_Pos + len > m_Size) return false;
                out.insert(out.end(), m_Data + m_Pos, m_Data + m_Pos + len);
                m_Pos += len;
            } else if (type == 1) {
                Huffman lit, dist;
                std::uint8_t lengths[320];
                // The fixed code is given as lengths, so it goes through the same Build as a sent
                // one. All 288 symbols are listed, though the last two stand for nothing, because
                // the codes of the others depend on the whole set being counted.
                for (int i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
                for (int i = 0; i < 30; ++i) lengths[288 + i] = 5;
                if (!lit.Build(lengths, 288) || !dist.Build(lengths + 288, 30) || !Block(lit, dist, out)) return false;
            } else if (type == 2) {
                Huffman lit, dist;
                if (!Dynamic(lit, dist) || !Block(lit, dist, out)) return false;
            } else {
                return false;
            }
        }
        return true;
    }

private:
    // A canonical code needs no tree: count holds how many codes each length has, and symbol lists
    // the symbols by length, then by value. Lengths 2, 1, 2 for symbols 0, 1, 2 give count[1] = 1,
    // count[2] = 2 and the list 1, 0, 2.
    struct Huffman {
        std::uint16_t count[16] = {};
        std::uint16_t symbol[320] = {};
        bool Build(const std::uint8_t* lengths, int n) {
            std::memset(count, 0, sizeof count);
            for (int i = 0; i < n; ++i) ++count[lengths[i]];
            // Length 0 marks a symbol that isn't used, so it must not count as a code.
            count[0] = 0;
            std::uint16_t offs[16] = {};
            int left = 1;
            for (int len = 1; len < 16; ++len) {
                // left is the number of codes still free at this length. Three codes of length 1
                // give 2 - 3 = -1, more than can exist, and are refused; a set that leaves codes
                // free is accepted.
                left = left * 2 - count[len];
                if (left < 0) return false;
                offs[len] = static_cast<std::uint16_t>(len == 1 ? 0 : offs[len - 1] + count[len - 1]);
            }
            for (int i = 0; i < n; ++i) {
                if (lengths[i]) symbol[offs[lengths[i]]++] = static_cast<std::uint16_t>(i);
            }
            return true;
        }
    };

    // Takes bits from the low end of each byte, the first one read becoming the lowest of the
    // result: from 0xB4, Bits(3) gives 4 and then Bits(2) gives 2. Returns -1 when the data runs
    // out, and 0 for n = 0 without reading.
    int Bits(int n) {
        int v = 0;
        for (int i = 0; i < n; ++i) {
            if (m_Pos >= m_Size) return -1;
            v |= ((m_Data[m_Pos] >> m_Bit) & 1) << i;
            if (++m_Bit == 8) {
                m_Bit = 0;
                ++m_Pos;
            }
        }
        return v;
    }

    // Reads one bit at a time; first is the lowest code of the current length and index the place
    // of its symbol in the list. With lengths 2, 1, 2 and the bits 1, 0: length 1 has one code, 0,
    // so first and code both become 2 and index 1; at length 2, code 2 is the first, which gives
    // symbol[1] = 0.
    int Decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            int b = Bits(1);
            if (b < 0) return -1;
            code |= b;
            int count = h.count[len];
            if (code - count < first) return h.symbol[index + (code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

    bool Dynamic(Huffman& lit, Huffman& dist) {
        static const std::uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        int nlen = Bits(5), ndist = Bits(5), ncode = Bits(4);
        if (nlen < 0 || ndist < 0 || ncode < 0) return false;
        nlen += 257;
        ndist += 1;
        ncode += 4;
        // Keeps the two sets of lengths within 316 entries, so they fit the array of 320.
        if (nlen > 286 || ndist > 30) return false;
        std::uint8_t lengths[320] = {};
        for (int i = 0; i < ncode; ++i) {
            int b = Bits(3);
            if (b < 0) return false;
            // These lengths arrive in the order of the table above, not by symbol; those not sent
            // stay 0, unused.
            lengths[order[i]] = static_cast<std::uint8_t>(b);
        }
        Huffman code;
        if (!code.Build(lengths, 19)) return false;
        // Build has already taken what it needs into code, so the array can be used again for the
        // real lengths.
        std::memset(lengths, 0, sizeof lengths);
        int i = 0;
        while (i < nlen + ndist) {
            int sym = Decode(code);
            if (sym < 0) return false;
            if (sym < 16) {
                lengths[i++] = static_cast<std::uint8_t>(sym);
                continue;
            }
            int len = 0, rep;
            if (sym == 16) {
                // Symbol 16 repeats the length before it, so it can't come first.
                if (i == 0) return false;
                len = lengths[i - 1];
                rep = Bits(2);
                if (rep < 0) return false;
                rep += 3;
            } else if (sym == 17) {
                rep = Bits(3);
                if (rep < 0) return false;
                rep += 3;
            } else {
                rep = Bits(7);
                if (rep < 0) return false;
                rep += 11;
            }
            // The lengths of both codes form one list, so a run may cross from the first into the
            // second, but not past the end.
            if (i + rep > nlen + ndist) return false;
            while (rep--) lengths[i++] = static_cast<std::uint8_t>(len);
        }
        return lit.Build(lengths, nlen) && dist.Build(lengths + nlen, ndist);
    }

    // Decodes symbols until the end mark, 256. Below it a symbol is a plain byte; above it, it
    // starts a copy of earlier output, given as a length and a distance.
    bool Block(const Huffman& lit, const Huffman& dist, std::vector<std::uint8_t>& out) {
        static const std::uint16_t lbase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59,
                                                67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const std::uint8_t lextra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                                4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const std::uint16_t dbase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193,
                                                257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const std::uint8_t dextra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
                                                7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            int sym = Decode(lit);
            if (sym < 0) return false;
            if (sym < 256) {
                out.push_back(static_cast<std::uint8_t>(sym));
                continue;
            }
            if (sym == 256) return true;
            sym -= 257;
            // The fixed code can yield 286 and 287, which have no entry in the length tables.
            if (sym >= 29) return false;
            int e = Bits(lextra[sym]);
            if (e < 0) return false;
            // Symbol 265 becomes index 8: base 11 plus one extra bit, so a length of 11 or 12.
            std::size_t len = lbase[sym] + e;
            int ds = Decode(dist);
            if (ds < 0 || ds >= 30) return false;
            int de = Bits(dextra[ds]);
            if (de < 0) return false;
            std::size_t d = dbase[ds] + de;
            // A distance can't reach back past the first byte written.
            if (d > out.size()) return false;
            std::size_t from = out.size() - d;
            // Goes byte by byte because the copy may overlap its own output: with "ab" written,
            // distance 2 and length 5 append "ababa". Indexing stays valid when push_back moves
            // the vector's memory.
            for (std::size_t k = 0; k < len; ++k) out.push_back(out[from + k]);
        }
    }

    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_Pos = 0;
    int m_Bit = 0;
};

std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Picks whichever of left, above and upper left lies nearest to a + b - c, ties going to a, then
// b. For 10, 20 and 15 the estimate is 15, so c is returned.
int Paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

std::optional<Bitmap> WebImageCodec::DecodePng(const std::string& text) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t n = text.size();
    static const std::uint8_t sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (n < 8 || std::memcmp(b, sig, 8) != 0) return std::nullopt;
    std::size_t pos = 8;
    std::uint32_t w = 0, h = 0;
    int depth = 0, colour = -1, interlace = 0;
    std::vector<std::uint8_t> z, palette, alpha;
    // 12 bytes surround each chunk's data: length, type and checksum.
    while (pos + 12 <= n) {
        const std::uint32_t len = Be32(b + pos);
        // Subtracting on this side can't wrap, because the loop has made sure that 12 bytes
        // remain.
        if (len > n - pos - 12) return std::nullopt;
        const std::uint8_t* type = b + pos + 4;
        const std::uint8_t* data = b + pos + 8;
        if (std::memcmp(type, "IHDR", 4) == 0 && len >= 13) {
            w = Be32(data);
            h = Be32(data + 4);
            depth = data[8];
            colour = data[9];
            interlace = data[12];
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            palette.assign(data, data + len);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            alpha.assign(data, data + len);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The compressed stream may be split over several IDAT chunks, at any byte, so it is
            // joined before it is inflated.
            z.insert(z.end(), data, data + len);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        pos += 12 + len;
    }
    int channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 3 ? 1 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
    if (channels == 0 || depth != 8 || interlace != 0 || w == 0 || h == 0 || w > 16384 || h > 16384 || z.size() < 6) {
        return std::nullopt;
    }
    // The two zlib header bytes must name deflate and, read as one number, divide by 31: 0x78 0x9C
    // is 30876 = 996 * 31.
    if ((z[0] & 0x0F) != 8 || ((z[0] << 8) | z[1]) % 31 != 0) return std::nullopt;
    std::vector<std::uint8_t> raw;
    Inflater inflater(z.data() + 2, z.size() - 2);
    if (!inflater.Run(raw)) return std::nullopt;
    const std::size_t stride = static_cast<std::size_t>(w) * channels;
    // Each row has one filter byte ahead of its pixels, hence stride + 1.
    if (raw.size() < (stride + 1) * h) return std::nullopt;
    std::vector<std::uint8_t> prev(stride, 0), cur(stride);
    Bitmap out(static_cast<int>(w), static_cast<int>(h));
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::uint8_t* row = raw.data() + y * (stride + 1);
        const int filter = row[0];
        for (std::size_t i = 0; i < stride; ++i) {
            // a is the same channel one pixel to the left, up the byte above and c the one above
            // a. Outside the picture they count as 0, which is why prev starts as zeros.
            const int x = row[1 + i], a = i >= static_cast<std::size_t>(channels) ? cur[i - channels] : 0, up = prev[i],
                      c = i >= static_cast<std::size_t>(channels) ? prev[i - channels] : 0;
            int v;
            switch (filter) {
                case 0: v = x; break;
                case 1: v = x + a; break;
                case 2: v = x + up; break;
                case 3: v = x + (a + up) / 2; break;
                case 4: v = x + Paeth(a, up, c); break;
                default: return std::nullopt;
            }
            // Filters work modulo 256, so the cast is part of the sum: 200 + 100 is stored as 44.
            cur[i] = static_cast<std::uint8_t>(v);
        }
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = out.At(static_cast<int>(x), static_cast<int>(y));
            const std::uint8_t* s = &cur[x * channels];
            switch (colour) {
                case 0: p[0] = p[1] = p[2] = s[0]; p[3] = 255; break;
                case 4: p[0] = p[1] = p[2] = s[0]; p[3] = s[1]; break;
                case 2: p[0] = s[0]; p[1] = s[1]; p[2] = s[2]; p[3] = 255; break;
                case 6: std::memcpy(p, s, 4); break;
                default: {
                    const std::size_t k = s[0];
                    // Index k needs palette bytes k * 3 to k * 3 + 2; a shorter palette fails the
                    // whole picture.
                    if (k * 3 + 2 >= palette.size()) return std::nullopt;
                    p[0] = palette[k * 3];
                    p[1] = palette[k * 3 + 1];
                    p[2] = palette[k * 3 + 2];
                    // The transparency list may be shorter than the palette; entries past its end
                    // are opaque.
                    p[3] = k < alpha.size() ? alpha[k] : 255;
                }
            }
        }
        // The finished row becomes the one above. The old bytes left in cur do no harm, since each
        // is overwritten before it is read.
        std::swap(prev, cur);
    }
    return out;
}

}  // namespace plat::web
