#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes FastTracker 2 "Extended Module" files (version 0x0104): packed patterns and
// instruments with one 16-bit delta-coded sample each.
namespace makedata {

constexpr uint8_t XmKeyOff = 97;

struct TXmCell {
    uint8_t Note = 0;       // 1..96 (C-0..B-7), XmKeyOff, or 0 for none
    uint8_t Instrument = 0; // 1-based, 0 for none
    uint8_t Volume = 0;     // volume column byte: 0x10 + 0..64 sets the volume, 0 for none
    uint8_t Effect = 0;
    uint8_t Param = 0;
};

struct TXmPattern {
    int Rows = 64;
    std::vector<TXmCell> Cells; // Rows x channels, row by row
};

struct TXmEnvelopePoint {
    uint16_t Tick = 0;
    uint16_t Value = 0; // 0..64
};

struct TXmInstrument {
    std::string Name;
    std::vector<int16_t> Sample;
    bool Looped = false;    // forward loop over LoopStart..end
    uint32_t LoopStart = 0; // in samples
    uint8_t Volume = 64;
    int8_t Finetune = 0;
    int8_t RelativeNote = 0;
    uint8_t Panning = 128;
    std::vector<TXmEnvelopePoint> VolumeEnvelope; // empty: no envelope; at most 12 points
    uint16_t Fadeout = 0;
    uint8_t VibratoDepth = 0;
    uint8_t VibratoRate = 0;
    uint8_t VibratoSweep = 0;
};

struct TXmModule {
    std::string Name;
    int Channels = 8;
    int Speed = 6;   // ticks a row
    int Tempo = 125; // beats a minute, in FT2's sense
    int RestartPosition = 0;
    std::vector<uint8_t> Orders;
    std::vector<TXmPattern> Patterns;
    std::vector<TXmInstrument> Instruments;
};

std::vector<uint8_t> WriteXm(const TXmModule& module);

} // namespace makedata
