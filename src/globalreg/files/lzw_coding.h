// LZW coding of the blocks of a packed table. Each block is coded alone with
// a dictionary that starts from a fixed seed, so any block decodes by itself
// and decoding can stop once the wanted entry is produced. The symbols are
// the entries: bytes, or 16-bit values. Codes are packed least significant
// bit first; the width is the bit length of the dictionary's code count.
#pragma once
#include <cstdint>
#include <vector>

namespace RandomAccessLZWBuffer {

template <class TSymbol> class CLZWDictionary {
  public:
    static constexpr uint32_t NO_CODE = 0xFFFFFFFF;

    // Limits for blocks of `entriesPerBlock` entries: B / 4 codes and a
    // string area of 4 x B symbols.
    explicit CLZWDictionary(uint32_t entriesPerBlock);

    uint32_t Count() const { return m_nCount; }
    uint32_t Width() const { return m_nWidth; }
    uint32_t Threshold() const { return m_nThreshold; }
    uint32_t CodeLimit() const { return m_nCodeLimit; }
    uint32_t StringLength(uint32_t code) const { return m_aLength[code]; }
    const TSymbol* String(uint32_t code) const { return m_aSymbols.data() + m_aStart[code]; }

    // Seeding: every byte (or value 0-1023) alone, or the extended seed with
    // the fill value's pairs and runs. Ends by recording the seed state.
    void SeedPlain();
    void SeedExtended(TSymbol fill);

    // Back to the seed at the start of a block.
    void ResetToSeed();
    // Builds the encoder's look-up tables (decoders do without them).
    void EnableEncoding();

    // Whether a string of `length` symbols may be added now.
    bool CanAdd(uint32_t length) const {
        return m_nCount < m_nCodeLimit && m_nFill + HEAD + length < m_nAreaSize &&
               (sizeof(TSymbol) != 1 || length <= 255);
    }
    // Adds the string of `prefix` followed by `symbol` (CanAdd must hold).
    void AddExtension(uint32_t prefix, TSymbol symbol);

    // Encoder look-ups: the code of a single symbol, and of a code's string
    // followed by a symbol; NO_CODE when absent.
    uint32_t SingleCode(TSymbol symbol) const {
        return symbol < m_aSingle.size() && m_aSingle[symbol] != 0xFFFF ? m_aSingle[symbol] : NO_CODE;
    }
    uint32_t ChildCode(uint32_t prefix, TSymbol symbol) const;

  private:
    // The head of an entry in the string area: 3 bytes, or 2 symbols.
    static constexpr uint32_t HEAD = sizeof(TSymbol) == 1 ? 3 : 2;
    static constexpr uint32_t LINK_BITS = 14;

    void AddSeedString(const std::vector<TSymbol>& s);
    void CountAddition(uint32_t length);
    void LinkChild(uint32_t prefix, TSymbol symbol, uint32_t code);
    static uint32_t LinkKey(uint32_t prefix, TSymbol symbol) { return (prefix << 16 | symbol) + 1; }

    uint32_t m_nCodeLimit, m_nAreaSize;
    uint32_t m_nCount = 0, m_nWidth = 0, m_nThreshold = 1, m_nFill = 0, m_nUsed = 0;
    uint32_t m_nSeedCount = 0, m_nSeedWidth = 0, m_nSeedThreshold = 1, m_nSeedFill = 0, m_nSeedUsed = 0;
    std::vector<uint32_t> m_aStart, m_aLength; // by code
    std::vector<TSymbol> m_aSymbols;           // the strings, one after another
    std::vector<uint16_t> m_aSingle;           // symbol -> code of the symbol alone
    // (prefix code, symbol) -> code: the encoder's string look-up. Every
    // string's prefix is itself in the dictionary, so walking these links
    // finds exactly the strings a search of the strings in string order would,
    // and a new string gets the same code (the count), at one probe a symbol
    // and without moving an index. Entries of older blocks are told apart by
    // their generation, so a reset clears nothing.
    struct TLink {
        uint32_t m_nKey;
        uint16_t m_nCode;
        uint16_t m_nGeneration;
    };
    std::vector<TLink> m_aLinks;
    std::vector<uint32_t> m_aSeedLinks; // codes of the seed's strings of two or more symbols
    uint16_t m_nGeneration = 1;
};

// Codes `count` symbols (count >= 1) into `out`, which must be zero-filled
// and hold `capacity` bytes. Returns the stream's length in bytes, or 0 when
// the codes do not fit or a symbol is not one of the seed's.
template <class TSymbol>
uint32_t EncodeBlock(CLZWDictionary<TSymbol>& dict, const TSymbol* symbols, uint32_t count, uint8_t* out,
                     uint64_t capacity);

// Decodes a stream of `streamLength` bytes until at least `stop` symbols are
// produced, into `out` with room for `outCapacity` symbols (the block's
// length). Returns the symbols produced, or 0 for a damaged stream (a code
// beyond the dictionary, a string past the block's end, a stream too short).
template <class TSymbol>
uint32_t DecodeBlock(CLZWDictionary<TSymbol>& dict, const uint8_t* stream, uint64_t streamLength, uint32_t stop,
                     TSymbol* out, uint32_t outCapacity);

} // namespace RandomAccessLZWBuffer
