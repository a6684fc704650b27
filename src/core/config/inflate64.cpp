/*
 * Decodes a raw Deflate64 stream held in memory into one QByteArray. run() takes blocks until one
 * is marked as the last; a block either copies stored bytes or sends Huffman symbols through
 * codes(), with tables that are fixed or read from the block itself. The steps share one
 * BitReader, so each must consume exactly its own bits for the next to start in the right place.
 * The output doubles as the window that matches copy from, and put() is the one way into it. Bad
 * input ends in Damaged, which callers see as a std::runtime_error.
 */
#include "inflate64.h"

#include <array>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr int maxBits = 15;
// The 5-bit count in a block header can reach 257 + 31 = 288, so dynamic() has to test against
// this limit before it fills `lengths`.
constexpr int maxLengthCodes = 286;
constexpr int maxDistanceCodes = 32;

struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class BitReader {
public:
    explicit BitReader(const QByteArray &input)
        : _data(reinterpret_cast<const uint8_t *>(input.constData())), _size(size_t(input.size())) {}

    // Takes `need` bits, lowest first, and loads a byte only while too few bits are held. Fewer
    // than 8 bits are therefore left over, which alignToByte() relies on. A `need` of 0 reads
    // nothing and gives 0, as for symbols without extra bits.
    uint32_t bits(int need) {
        uint64_t value = _buffer;
        while (_count < need) {
            if (_position >= _size)
                throw Damaged("the compressed data ends early");
            value |= uint64_t(_data[_position++]) << _count;
            _count += 8;
        }
        _buffer = uint32_t(value >> need);
        _count -= need;
        return uint32_t(value & ((uint64_t(1) << need) - 1));
    }
    // Drops the rest of a partly used byte; no whole byte is lost, since bits() leaves at most 7
    // bits behind.
    void alignToByte() {
        _buffer = 0;
        _count = 0;
    }
    // Bypasses the bit buffer, so alignToByte() must come first: bits still held would otherwise
    // turn up later, out of order.
    uint8_t byte() {
        if (_position >= _size)
            throw Damaged("the compressed data ends early");
        return _data[_position++];
    }

private:
    const uint8_t *_data;
    size_t _size;
    size_t _position = 0;
    uint32_t _buffer = 0;
    int _count = 0;
};

// Canonical Huffman code: how many codes of each length, and the symbols in
// code order.
struct Huffman {
    std::array<uint16_t, maxBits + 1> count{};
    // 288 places fit the largest set, the fixed literal and length code.
    std::array<uint16_t, 288> symbol{};
};

// Builds the code from code lengths; false for an over-subscribed set or an
// incomplete one that is not a lone code (the only incomplete form allowed).
bool build(Huffman &code, const uint8_t *lengths, int n) {
    code.count.fill(0);
    for (int s = 0; s < n; ++s)
        ++code.count[lengths[s]];
    if (code.count[0] == n)
        return true; // no codes: fine until one is used
    // `left` counts the codes still free at a length: it doubles with each further bit and drops
    // by the codes in use. Lengths 1, 2, 2 take it to 1 and then 0, a complete code; below zero
    // there are more codes than the bits can tell apart.
    int left = 1;
    for (int len = 1; len <= maxBits; ++len) {
        left <<= 1;
        left -= code.count[len];
        if (left < 0)
            return false;
    }
    std::array<uint16_t, maxBits + 1> offsets{};
    for (int len = 1; len < maxBits; ++len)
        offsets[len + 1] = uint16_t(offsets[len] + code.count[len]);
    // Orders the symbols by length and then by value, the order in which canonical codes are given
    // out. Lengths {2, 1, 2} for symbols 0, 1, 2 give `symbol` = {1, 0, 2}.
    for (int s = 0; s < n; ++s)
        if (lengths[s] != 0)
            code.symbol[offsets[lengths[s]]++] = uint16_t(s);
    return left == 0 || (n - code.count[0]) == 1;
}

// Reads one bit per length; `first` is the first code of that length and `index` its place in
// `symbol`. With the lengths {2, 1, 2} and the bits 1, 0: at length 1 the value 1 is not below 0 +
// 1, so `index` becomes 1 and `first` 2; at length 2 the value 2 picks symbol[1 + 0], which is
// symbol 0.
int decode(BitReader &in, const Huffman &code) {
    int value = 0, first = 0, index = 0;
    for (int len = 1; len <= maxBits; ++len) {
        value |= int(in.bits(1));
        const int count = code.count[len];
        if (value - count < first)
            return code.symbol[index + (value - first)];
        index += count;
        first += count;
        first <<= 1;
        value <<= 1;
    }
    // Reached with an empty table or with the unused half of a lone code, both of which build()
    // lets through.
    throw Damaged("a code is not in the table");
}

// Indexed by symbol - 257. The last entry is 3 plus 16 extra bits, so that one symbol covers
// lengths from 3 to 65538.
constexpr std::array<uint16_t, 29> lengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 3};
constexpr std::array<uint8_t, 29> lengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 16};
// The last symbol reaches back 49153 + 16383 = 65536 bytes, the full window.
constexpr std::array<uint32_t, maxDistanceCodes> distanceBase{
    1,    2,    3,    4,    5,    7,     9,     13,    17,    25,    33,   49,   65,    97,    129,   193,
    257,  385,  513,  769,  1025, 1537,  2049,  3073,  4097,  6145,  8193, 12289, 16385, 24577, 32769, 49153};
constexpr std::array<uint8_t, maxDistanceCodes> distanceExtra{0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                                              7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};

class Inflater {
public:
    Inflater(const QByteArray &input, qsizetype maxOutput) : _in(input), _max(maxOutput) {}

    QByteArray run() {
        bool last = false;
        while (!last) {
            last = _in.bits(1) == 1;
            switch (_in.bits(2)) {
            case 0:
                stored();
                break;
            case 1:
                fixed();
                break;
            case 2:
                dynamic();
                break;
            default:
                throw Damaged("a block has an unknown type");
            }
        }
        return _out;
    }

private:
    // Tests the cap before each byte, so the output cannot pass _max whatever lengths the stream
    // declares.
    void put(char c) {
        if (_out.size() >= _max)
            throw Damaged("the entry is larger than it may be");
        _out.append(c);
    }

    void stored() {
        _in.alignToByte();
        const uint16_t length = uint16_t(_in.byte() | (_in.byte() << 8));
        const uint16_t complement = uint16_t(_in.byte() | (_in.byte() << 8));
        // The length is stored twice, the second time inverted: 5 goes with 0xFFFA.
        if (length != uint16_t(~complement))
            throw Damaged("a stored block's length is damaged");
        for (int i = 0; i < length; ++i)
            put(char(_in.byte()));
    }

    void codes(const Huffman &lengths, const Huffman &distances) {
        for (;;) {
            int symbol = decode(_in, lengths);
            if (symbol < 256) {
                put(char(symbol));
                continue;
            }
            if (symbol == 256)
                return;
            symbol -= 257;
            // The fixed table also has codes for symbols 286 and 287, which stand for no length;
            // 286 - 257 = 29 is refused here, before it can index the tables.
            if (symbol >= int(lengthBase.size()))
                throw Damaged("a length code is out of range");
            const qsizetype length = lengthBase[size_t(symbol)] + qsizetype(_in.bits(lengthExtra[size_t(symbol)]));
            const int distanceSymbol = decode(_in, distances);
            if (distanceSymbol >= maxDistanceCodes)
                throw Damaged("a distance code is out of range");
            const qsizetype distance =
                distanceBase[size_t(distanceSymbol)] + qsizetype(_in.bits(distanceExtra[size_t(distanceSymbol)]));
            if (distance > _out.size())
                throw Damaged("a distance reaches before the start");
            // Source and target may overlap, so this cannot be a block copy: distance 1 with
            // length 5 repeats the last byte five times. size() grows with each put(), which moves
            // the source along.
            for (qsizetype i = 0; i < length; ++i)
                put(_out.at(_out.size() - distance));
        }
    }

    void fixed() {
        // The format sets these lengths, so nothing is read from the stream; the tables are built
        // on first use and shared afterwards.
        static const std::pair<Huffman, Huffman> tables = [] {
            std::array<uint8_t, 288> lengths{};
            for (int s = 0; s < 144; ++s)
                lengths[size_t(s)] = 8;
            for (int s = 144; s < 256; ++s)
                lengths[size_t(s)] = 9;
            for (int s = 256; s < 280; ++s)
                lengths[size_t(s)] = 7;
            for (int s = 280; s < 288; ++s)
                lengths[size_t(s)] = 8;
            std::pair<Huffman, Huffman> built;
            build(built.first, lengths.data(), 288);
            std::array<uint8_t, maxDistanceCodes> distances{};
            distances.fill(5);
            build(built.second, distances.data(), maxDistanceCodes);
            return built;
        }();
        codes(tables.first, tables.second);
    }

    void dynamic() {
        const int lengthCount = int(_in.bits(5)) + 257;
        const int distanceCount = int(_in.bits(5)) + 1;
        const int codeCount = int(_in.bits(4)) + 4;
        if (lengthCount > maxLengthCodes || distanceCount > maxDistanceCodes)
            throw Damaged("a block declares too many codes");
        // The format sends the code-length lengths in this order and may stop early; places that
        // were not sent stay 0, meaning unused.
        static constexpr std::array<uint8_t, 19> order{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        std::array<uint8_t, maxLengthCodes + maxDistanceCodes> lengths{};
        for (int i = 0; i < codeCount; ++i)
            lengths[order[size_t(i)]] = uint8_t(_in.bits(3));
        // The first 19 places of `lengths` are only borrowed here: build() has taken what it needs
        // before the loop below overwrites them.
        Huffman lengthCode;
        if (!build(lengthCode, lengths.data(), 19))
            throw Damaged("a code-length table is damaged");
        int index = 0;
        // Literal and distance lengths form one run, so a repeat may cross from the first table
        // into the second.
        while (index < lengthCount + distanceCount) {
            int symbol = decode(_in, lengthCode);
            if (symbol < 16) {
                lengths[size_t(index++)] = uint8_t(symbol);
                continue;
            }
            uint8_t value = 0;
            int repeat = 0;
            if (symbol == 16) {
                if (index == 0)
                    throw Damaged("a repeat has nothing to repeat");
                value = lengths[size_t(index - 1)];
                repeat = 3 + int(_in.bits(2));
            } else if (symbol == 17) {
                repeat = 3 + int(_in.bits(3));
            } else {
                // Symbol 18 writes 11 to 138 zeros, symbol 17 only 3 to 10.
                repeat = 11 + int(_in.bits(7));
            }
            if (index + repeat > lengthCount + distanceCount)
                throw Damaged("a repeat runs past the table");
            while (repeat--)
                lengths[size_t(index++)] = value;
        }
        // Symbol 256 is how codes() returns, so a block without it could end only in an error.
        if (lengths[256] == 0)
            throw Damaged("a block has no end code");
        Huffman literals, distances;
        if (!build(literals, lengths.data(), lengthCount) ||
            !build(distances, lengths.data() + lengthCount, distanceCount))
            throw Damaged("a code table is damaged");
        codes(literals, distances);
    }

    BitReader _in;
    qsizetype _max;
    QByteArray _out;
};

} // namespace

QByteArray Inflate64::inflate(const QByteArray &input, qsizetype maxOutput) {
    return Inflater(input, maxOutput).run();
}
