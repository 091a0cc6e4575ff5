#include "makedata/xm_writer.h"

#include <stdexcept>

namespace makedata {

namespace {

class TBytes {
public:
    void U8(uint8_t v) { out.push_back(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    // A fixed-size text field padded with zeros (FT2 pads names this way).
    void Text(const std::string& text, size_t size, char pad = '\0') {
        for (size_t i = 0; i < size; ++i) U8(static_cast<uint8_t>(i < text.size() ? text[i] : pad));
    }
    void Zeros(size_t count) { out.insert(out.end(), count, 0); }
    std::vector<uint8_t> out;
};

// A cell is stored as a flag byte naming which of its five fields follow, unless all of
// them do, in which case the plain five bytes are shorter.
void PackCell(TBytes& b, const TXmCell& c) {
    uint8_t mask = 0x80;
    if (c.Note) mask |= 0x01;
    if (c.Instrument) mask |= 0x02;
    if (c.Volume) mask |= 0x04;
    if (c.Effect) mask |= 0x08;
    if (c.Param) mask |= 0x10;
    if (mask == 0x9F) {
        b.U8(c.Note);
        b.U8(c.Instrument);
        b.U8(c.Volume);
        b.U8(c.Effect);
        b.U8(c.Param);
        return;
    }
    b.U8(mask);
    if (c.Note) b.U8(c.Note);
    if (c.Instrument) b.U8(c.Instrument);
    if (c.Volume) b.U8(c.Volume);
    if (c.Effect) b.U8(c.Effect);
    if (c.Param) b.U8(c.Param);
}

void WriteInstrument(TBytes& b, const TXmInstrument& in) {
    if (in.VolumeEnvelope.size() > 12)
        throw std::runtime_error("XM envelope has more than 12 points");
    const bool hasSample = !in.Sample.empty();
    b.U32(hasSample ? 263 : 29); // instrument header size, as FT2 writes it
    b.Text(in.Name, 22);
    b.U8(0);
    b.U16(hasSample ? 1 : 0);
    if (!hasSample) return;
    b.U32(40);   // sample header size
    b.Zeros(96); // every note plays sample 0
    for (size_t i = 0; i < 12; ++i) {
        const TXmEnvelopePoint p =
            i < in.VolumeEnvelope.size() ? in.VolumeEnvelope[i] : TXmEnvelopePoint{};
        b.U16(p.Tick);
        b.U16(p.Value);
    }
    b.Zeros(48); // panning envelope
    b.U8(static_cast<uint8_t>(in.VolumeEnvelope.size()));
    b.U8(0);
    b.Zeros(6);                              // sustain and loop points of both envelopes
    b.U8(in.VolumeEnvelope.empty() ? 0 : 1); // volume envelope on, no sustain, no loop
    b.U8(0);
    b.U8(0); // vibrato type: sine
    b.U8(in.VibratoSweep);
    b.U8(in.VibratoDepth);
    b.U8(in.VibratoRate);
    b.U16(in.Fadeout);
    b.Zeros(22); // reserved

    const uint32_t bytes = static_cast<uint32_t>(in.Sample.size() * 2);
    const uint32_t loopStart = in.Looped ? in.LoopStart * 2 : 0;
    b.U32(bytes);
    b.U32(loopStart);
    b.U32(in.Looped ? bytes - loopStart : 0);
    b.U8(in.Volume);
    b.U8(static_cast<uint8_t>(in.Finetune));
    b.U8(static_cast<uint8_t>((in.Looped ? 1 : 0) | 0x10)); // forward loop, 16-bit
    b.U8(in.Panning);
    b.U8(static_cast<uint8_t>(in.RelativeNote));
    b.U8(0); // delta-coded
    b.Text(in.Name, 22);

    int16_t previous = 0;
    for (int16_t s : in.Sample) {
        b.U16(static_cast<uint16_t>(static_cast<uint16_t>(s) - static_cast<uint16_t>(previous)));
        previous = s;
    }
}

} // namespace

std::vector<uint8_t> WriteXm(const TXmModule& m) {
    if (m.Orders.empty() || m.Orders.size() > 256 || m.Patterns.empty() ||
        m.Instruments.size() > 128 || m.Channels < 1 || m.Channels > 32) {
        throw std::runtime_error("XM module '" + m.Name + "' is out of range");
    }
    TBytes b;
    b.Text("Extended Module: ", 17);
    b.Text(m.Name, 20, ' ');
    b.U8(0x1A);
    b.Text("Pyre Wick makedata", 20, ' ');
    b.U16(0x0104);
    b.U32(276); // header size from this field on, with the full order table
    b.U16(static_cast<uint16_t>(m.Orders.size()));
    b.U16(static_cast<uint16_t>(m.RestartPosition));
    b.U16(static_cast<uint16_t>(m.Channels));
    b.U16(static_cast<uint16_t>(m.Patterns.size()));
    b.U16(static_cast<uint16_t>(m.Instruments.size()));
    b.U16(1); // linear frequency table
    b.U16(static_cast<uint16_t>(m.Speed));
    b.U16(static_cast<uint16_t>(m.Tempo));
    for (size_t i = 0; i < 256; ++i) b.U8(i < m.Orders.size() ? m.Orders[i] : 0);

    for (const TXmPattern& p : m.Patterns) {
        if (p.Rows < 1 || p.Rows > 256 ||
            p.Cells.size() != static_cast<size_t>(p.Rows * m.Channels)) {
            throw std::runtime_error("XM pattern of module '" + m.Name + "' has the wrong size");
        }
        TBytes data;
        for (const TXmCell& c : p.Cells) PackCell(data, c);
        b.U32(9);
        b.U8(0);
        b.U16(static_cast<uint16_t>(p.Rows));
        b.U16(static_cast<uint16_t>(data.out.size()));
        b.out.insert(b.out.end(), data.out.begin(), data.out.end());
    }
    for (const TXmInstrument& in : m.Instruments) WriteInstrument(b, in);
    return b.out;
}

} // namespace makedata
