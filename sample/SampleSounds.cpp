/*
 * Synthesises every sample sound deterministically in code, from music and rain to interface
 * ticks, and writes them with their catalogue XML. Each SoundSpec pairs a file with a length, a
 * peak and a maker. SoundBytes gives the maker a zeroed Canvas of that length, looping for Ogg
 * files, and a Noise seeded from the file's path. It then scales the mix to the peak in Pcm and
 * encodes it as Ogg or WAV. Makers layer AddTone, AddNoise and helpers built on table-lookup waves
 * and Biquad filters; AudioListXml nests catalogue names into folder elements in list order.
 */
#include "sample/SampleSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <numbers>

#include "sample/ContentTemplate.h"
#include "sample/SampleFiles.h"
#include "tests/support/SoundFileWriter.h"

namespace SampleContent
{
namespace
{

// All timing converts to frames at this rate, and Biquad caps filter frequencies at 0.45 of it,
// about 9922 Hz.
constexpr std::uint32_t kRate = 22050;
// Low: the music and the rain are soft pads and noise, and the content stays small.
constexpr float kOggQuality = 0.0f;

std::size_t Frames(double seconds)
{
    // Rounds to the nearest frame: 0.005 s is 110.25 frames, giving 110, and 40 s gives 882000.
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

double Hz(int midi)
{
    // Converts a MIDI note to equal-tempered Hz with note 69 at 440. Each step is a ratio of
    // 2^(1/12), so 81 is 880 and 72 is about 523.3.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Noise of its own (xorshift): the standard distributions differ between
// libraries, and the bytes must not.
class Noise
{
public:
    // A zero seed becomes 1, because xorshift from zero would stay zero forever.
    explicit Noise(std::uint32_t seed) : m_state(seed != 0 ? seed : 1) {}

    // -1 to 1.
    float Next()
    {
        // From a nonzero state the 13, 17, 5 shifts never reach zero, so the state never gets
        // stuck.
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // Dividing the 32-bit state by 2^31 gives 0 to just under 2, so the result runs from just
        // above -1 to just under 1; it is never exactly -1 because the state is never zero.
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }
    // 0 to 1.
    float Unit() { return 0.5f * (Next() + 1.0f); }

private:
    std::uint32_t m_state;
};

// One cycle of a sum of harmonics, looked up: the long tracks stay quick to
// make however many harmonics a voice has.
class WaveTable
{
public:
    // Samples one cycle of the harmonic sum at 2049 points. Entry kSize equals entry 0 because
    // every sine completes whole cycles, so At can interpolate the last interval without wrapping.
    // The sum is not scaled, so harmonics {1, 0.3} can exceed 1; Pcm's scaling takes care of that.
    explicit WaveTable(const std::vector<float>& harmonics)
    {
        for (std::size_t i = 0; i <= kSize; ++i)
        {
            double value = 0.0;
            for (std::size_t k = 0; k < harmonics.size(); ++k)
                value += harmonics[k] * std::sin(2.0 * std::numbers::pi *
                                                 static_cast<double>((k + 1) * i) / kSize);
            m_values[i] = static_cast<float>(value);
        }
    }

    // phase in cycles.
    float At(double phase) const
    {
        // Only the fractional part of the phase counts, so phases past one cycle or below zero
        // wrap: 1.25 reads position 512, a quarter of the way through.
        const double position = (phase - std::floor(phase)) * kSize;
        // The min keeps index + 1 inside the table should rounding give exactly 2048.
        const std::size_t index = std::min(static_cast<std::size_t>(position), kSize - 1);
        const auto fraction = static_cast<float>(position - static_cast<double>(index));
        return m_values[index] + fraction * (m_values[index + 1] - m_values[index]);
    }

private:
    static constexpr std::size_t kSize = 2048;
    std::array<float, kSize + 1> m_values{};
};

// Voices repeat: each table is made once.
const WaveTable& TableOf(const std::vector<float>& harmonics)
{
    // Caches tables keyed by the exact amplitudes. std::map never moves its nodes, so references
    // handed out earlier stay valid as tables are added.
    static std::map<std::vector<float>, WaveTable> tables;
    auto found = tables.find(harmonics);
    if (found == tables.end())
        found = tables.emplace(harmonics, WaveTable(harmonics)).first;
    return found->second;
}

float Sine(double phase)
{
    // Built on first use and kept as a static reference into the cache.
    static const WaveTable& sine = TableOf({1.0f});
    return sine.At(phase);
}

// The audio cookbook's second-order filters; the frequency may change while
// it runs.
class Biquad
{
public:
    enum class Kind
    {
        LowPass,
        HighPass,
        BandPass,
    };

    Biquad(Kind kind, double frequency, double q) : m_kind(kind) { Set(frequency, q); }

    void Set(double frequency, double q)
    {
        // w is the normalised angular frequency. Capping the frequency at 0.45 of the rate keeps
        // it below half the rate, where these formulas stop working.
        const double w = 2.0 * std::numbers::pi * std::min(frequency, 0.45 * kRate) / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        // The defaults are the band-pass form with a peak gain of 1; the low-pass and high-pass
        // branches replace them.
        double b0 = alpha;
        double b1 = 0.0;
        double b2 = -alpha;
        if (m_kind == Kind::LowPass)
        {
            b0 = b2 = (1.0 - c) / 2.0;
            b1 = 1.0 - c;
        }
        else if (m_kind == Kind::HighPass)
        {
            b0 = b2 = (1.0 + c) / 2.0;
            b1 = -(1.0 + c);
        }
        // Every coefficient is divided by a0 so Process needs no division.
        const double a0 = 1.0 + alpha;
        m_b0 = b0 / a0;
        m_b1 = b1 / a0;
        m_b2 = b2 / a0;
        m_a1 = -2.0 * c / a0;
        m_a2 = (1.0 - alpha) / a0;
    }

    float Process(float input)
    {
        // Transposed direct form II: the two state values carry earlier samples' contributions,
        // and Set leaves them alone, so retuning every few frames does not reset the filter.
        const double output = m_b0 * input + m_z1;
        m_z1 = m_b1 * input - m_a1 * output + m_z2;
        m_z2 = m_b2 * input - m_a2 * output;
        return static_cast<float>(output);
    }

private:
    Kind m_kind;
    double m_b0 = 0.0, m_b1 = 0.0, m_b2 = 0.0, m_a1 = 0.0, m_a2 = 0.0;
    double m_z1 = 0.0, m_z2 = 0.0;
};

// Samples being mixed. A looping canvas wraps what runs past its end round
// to its start, so the loop has no seam.
struct Canvas
{
    // The caller fixes the length; Add never grows it.
    std::vector<float> samples;
    bool loops = false;

    void Add(std::size_t index, float value)
    {
        // Writes past the end are dropped unless the canvas loops, in which case they wrap: with
        // 1000 samples, index 1003 adds into 3.
        if (index < samples.size())
            samples[index] += value;
        else if (loops)
            samples[index % samples.size()] += value;
    }
};

// Aggregate order is harmonics, attack, decay, release, vibrato, which the makers' brace
// initialisers follow: {{1.0f}, 0.002, fall, 0.02, 0.0} is a pure sine with a 2 ms attack.
struct Voice
{
    // Amplitudes of the harmonics, the fundamental first.
    std::vector<float> harmonics{1.0f};
    // Seconds of linear rise from silence to full level.
    double attack = 0.005;
    // Seconds to fall to 1/e while held; 0 holds.
    double decay = 0.0;
    // Seconds of fade after the note ends.
    double release = 0.05;
    // Depth as a frequency ratio, at 5 Hz.
    double vibrato = 0.0;
};

// A note from start for seconds (then its release), its pitch gliding from
// `from` to `to` Hz.
void AddTone(Canvas& canvas, double start, double seconds, double from, double to, float level,
             const Voice& voice)
{
    const std::size_t first = Frames(start);
    // At least one frame, so a zero length still sounds and the glide's exponent stays finite.
    const std::size_t held = std::max<std::size_t>(1, Frames(seconds));
    std::size_t count = held + Frames(voice.release);
    // A non-looping canvas trims the note to the room left, which is none when it starts past the
    // end. A looping canvas keeps it all and wraps.
    if (!canvas.loops)
        count = std::min(count, canvas.samples.size() - std::min(first, canvas.samples.size()));
    const std::size_t release = std::max<std::size_t>(1, Frames(voice.release));
    // A per-frame ratio that reaches `to` after exactly `held` frames. For 520 to 880 Hz over 0.15
    // s, or 3308 frames, each frame multiplies by (880/520)^(1/3308). The pitch holds during the
    // release.
    const double glide = std::pow(to / from, 1.0 / static_cast<double>(held));
    // A per-frame factor that reaches 1/e after `decay` seconds: decay 0.07 gives exp(-1/1543.5)
    // per frame, and 0 holds.
    const double fall = voice.decay > 0.0 ? std::exp(-1.0 / (voice.decay * kRate)) : 1.0;
    // The attack step is linear: 0.005 s is 110.25 frames, about 0.009 per frame. An attack under
    // one frame gives 1, so the note starts at full level.
    const double rise = 1.0 / std::max(1.0, voice.attack * kRate);
    const WaveTable& wave = TableOf(voice.harmonics);
    double frequency = from;
    double phase = 0.0;
    // The envelope starts at the note's level and only decays, while the attack ramp and the
    // release fade multiply it.
    double envelope = level;
    double attack = 0.0;
    double fade = 1.0;
    for (std::size_t i = 0; i < count; ++i)
    {
        attack = std::min(1.0, attack + rise);
        if (i >= held)
            fade -= 1.0 / static_cast<double>(release);
        else
            frequency *= glide;
        envelope *= fall;
        // Phase advances in cycles per frame. Vibrato swings the step by ±vibrato at 5 Hz, so
        // 0.006 is about a tenth of a semitone.
        double step = frequency / kRate;
        if (voice.vibrato > 0.0)
            step *= 1.0 + voice.vibrato * Sine(5.0 * static_cast<double>(i) / kRate);
        phase += step;
        canvas.Add(first + i, static_cast<float>(attack * envelope * fade) * wave.At(phase));
    }
}

// Inharmonic partials fading at their own rates.
void AddBell(Canvas& canvas, double start, double frequency, float level, double decay)
{
    // Fixed ratios and amplitudes; the non-integer ratios such as 2.76 make the ring inharmonic.
    constexpr std::array<std::pair<double, float>, 5> kPartials{
        {{1.0, 1.0f}, {2.0, 0.5f}, {2.76, 0.6f}, {4.07, 0.25f}, {5.4, 0.2f}}};
    for (std::size_t k = 0; k < kPartials.size(); ++k)
    {
        const auto [ratio, amplitude] = kPartials[k];
        const double f = frequency * ratio;
        // Higher partials fade faster. With decay 0.5, partial 0 gets 0.5 s and partial 4 gets 0.5
        // / 3.4, about 0.147 s. Each is held for five of its decays, down to e^-5, under 1% of its
        // level.
        const double fall = decay / (1.0 + 0.6 * static_cast<double>(k));
        AddTone(canvas, start, 5.0 * fall, f, f, level * amplitude,
                Voice{{1.0f}, 0.002, fall, 0.02, 0.0});
    }
}

// A hit of metal: high partials that die fast.
void AddClink(Canvas& canvas, double start, double frequency, float level)
{
    // Four partials at a third of the level each, with decay 0.09/ratio, so the highest, at 2.61
    // times, reaches 1/e in about 34 ms.
    for (const double ratio : {1.0, 1.47, 1.99, 2.61})
        AddTone(canvas, start, 0.3, frequency * ratio, frequency * ratio, level / 3.0f,
                Voice{{1.0f}, 0.001, 0.09 / ratio, 0.02, 0.0});
}

struct NoiseShape
{
    // Aggregate order is kind, from, to, q, attack, decay, roughness, roughRate, as the makers'
    // brace initialisers use it.
    Biquad::Kind kind = Biquad::Kind::BandPass;
    // The filter's frequency glides from `from` to `to` Hz.
    double from = 1000.0;
    double to = 1000.0;
    double q = 1.0;
    double attack = 0.002;
    // Seconds to 1/e; 0 holds.
    double decay = 0.0;
    // Depth and rate of a rough tremble of the level.
    double roughness = 0.0;
    double roughRate = 30.0;
};

// Filtered noise from start for seconds, faded out over its last tenth.
void AddNoise(Canvas& canvas, Noise& noise, double start, double seconds, float level,
              const NoiseShape& shape)
{
    const std::size_t first = Frames(start);
    const std::size_t count = std::max<std::size_t>(1, Frames(seconds));
    // The fade covers the last tenth, rounded down: 0.45 s is 9923 frames, so it covers the final
    // 992, from frame 8931.
    const std::size_t fadeFrom = count - count / 10;
    Biquad filter(shape.kind, shape.from, shape.q);
    const double fall = shape.decay > 0.0 ? std::exp(-1.0 / (shape.decay * kRate)) : 1.0;
    double envelope = 1.0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        // Retunes every 16 frames, and only when the band moves, along an exponential path from
        // `from` that nearly reaches `to` at the last frame.
        if (i % 16 == 0 && shape.from != shape.to)
            filter.Set(shape.from * std::pow(shape.to / shape.from,
                                             static_cast<double>(i) / static_cast<double>(count)),
                       shape.q);
        // A linear attack over shape.attack seconds, times the decaying envelope.
        double gain = std::min(1.0, t / shape.attack) * envelope;
        envelope *= fall;
        if (i >= fadeFrom)
            gain *= static_cast<double>(count - i) / static_cast<double>(count - fadeFrom);
        if (shape.roughness > 0.0)
            gain *= 1.0 - shape.roughness * 0.5 * (1.0 + Sine(shape.roughRate * t));
        // The generator is shared through the sound, so two noises in one sound differ, yet the
        // whole sound repeats for the same seed.
        canvas.Add(first + i, level * static_cast<float>(gain) * filter.Process(noise.Next()));
    }
}

// A hinge: a buzzing tone, its pitch wobbling, heard through a narrow band.
void AddCreak(Canvas& canvas, double start, double seconds, double from, double to, float level)
{
    // The buzz goes into a private non-looping buffer 0.1 s longer than the note, room for its
    // 0.08 s release, and both filters then run over every sample of it. Fourteen harmonics at 1/k
    // approximate a sawtooth, and vibrato 0.06 makes the wobble.
    Canvas source{std::vector<float>(Frames(seconds + 0.1)), false};
    std::vector<float> harmonics;
    for (int k = 1; k <= 14; ++k)
        harmonics.push_back(1.0f / static_cast<float>(k));
    AddTone(source, 0.0, seconds, from, to, 1.0f, Voice{harmonics, 0.08, 0.0, 0.08, 0.06});
    Biquad band(Biquad::Kind::BandPass, 1100.0, 2.5);
    Biquad body(Biquad::Kind::BandPass, 420.0, 3.0);
    const std::size_t first = Frames(start);
    // The narrow band at 1100 Hz and the one at 420 Hz are mixed 1 to 0.6 before the level is
    // applied.
    for (std::size_t i = 0; i < source.samples.size(); ++i)
        canvas.Add(first + i, level * (band.Process(source.samples[i]) +
                                       0.6f * body.Process(source.samples[i])));
}

// A low knock, as of wood set down.
void AddThump(Canvas& canvas, double start, double from, double to, float level)
{
    // Two harmonics falling in pitch, reaching 1/e in 45 ms.
    AddTone(canvas, start, 0.12, from, to, level, Voice{{1.0f, 0.3f}, 0.002, 0.045, 0.03, 0.0});
}

// A short dry tick at frequency.
void AddTick(Canvas& canvas, Noise& noise, double start, double frequency, float level)
{
    // 40 ms of noise in a narrow band (q 4), with a 1 ms attack and an 8 ms decay.
    AddNoise(canvas, noise, start, 0.04, level,
             NoiseShape{Biquad::Kind::BandPass, frequency, frequency, 4.0, 0.001, 0.008});
}

void Arpeggio(Canvas& canvas, std::initializer_list<int> notes, double start, double step,
              double decay)
{
    for (const int note : notes)
    {
        // Each note is a bell at a fixed 0.5 level, started step seconds after the one before.
        AddBell(canvas, start, Hz(note), 0.5f, decay);
        start += step;
    }
}

// The effects. Each fills a canvas of its own length; the level is set later.

void BookOpen(Canvas& c, Noise& n)
{
    // Two rising bands of noise over a soft thump. Levels here are only relative, since Pcm scales
    // the loudest sample to the entry's peak.
    AddNoise(c, n, 0.0, 0.45, 0.7f, {Biquad::Kind::BandPass, 1200.0, 4200.0, 0.8, 0.08, 0.12});
    AddNoise(c, n, 0.15, 0.3, 0.4f, {Biquad::Kind::BandPass, 2500.0, 5000.0, 1.0, 0.03, 0.08});
    AddThump(c, 0.0, 140.0, 90.0, 0.4f);
}

void BookClose(Canvas& c, Noise& n)
{
    AddThump(c, 0.0, 120.0, 70.0, 1.0f);
    AddNoise(c, n, 0.0, 0.2, 0.6f, {Biquad::Kind::LowPass, 800.0, 800.0, 0.7, 0.002, 0.04});
    AddNoise(c, n, 0.0, 0.06, 0.3f, {Biquad::Kind::BandPass, 3000.0, 3000.0, 1.0, 0.001, 0.015});
}

void MusicPreview(Canvas& c, Noise&)
{
    // Four notes 0.2 s apart, each held 0.6 s plus its release, so they overlap into a chord.
    const Voice voice{{1.0f, 0.3f, 0.1f}, 0.005, 0.35, 0.1, 0.0};
    double start = 0.0;
    for (const int note : {72, 76, 79, 84})
    {
        AddTone(c, start, 0.6, Hz(note), Hz(note), 0.5f, voice);
        start += 0.2;
    }
}

void EnvironmentPreview(Canvas& c, Noise& n)
{
    // A band rising from 350 to 800 Hz under a quieter high hiss that starts 0.1 s later.
    AddNoise(c, n, 0.0, 1.35, 1.0f, {Biquad::Kind::BandPass, 350.0, 800.0, 1.2, 0.6, 0.5});
    AddNoise(c, n, 0.1, 1.2, 0.2f, {Biquad::Kind::HighPass, 3000.0, 3000.0, 0.7, 0.3, 0.6});
}

void SoundPreview(Canvas& c, Noise&)
{
    AddBell(c, 0.0, 880.0, 0.8f, 0.35);
}

// A sung vowel: a buzz through three formants gliding from "ah" to "oh".
void VoicePreview(Canvas& c, Noise&)
{
    // The buzz fills a buffer of the canvas's own length, so the loop below covers every frame of
    // c.
    Canvas source{std::vector<float>(c.samples.size()), false};
    std::vector<float> harmonics;
    for (int k = 1; k <= 16; ++k)
        harmonics.push_back(1.0f / static_cast<float>(k));
    AddTone(source, 0.0, 0.85, 150.0, 132.0, 1.0f, Voice{harmonics, 0.06, 0.0, 0.15, 0.012});
    Biquad first(Biquad::Kind::BandPass, 730.0, 5.0);
    Biquad second(Biquad::Kind::BandPass, 1090.0, 6.0);
    Biquad third(Biquad::Kind::BandPass, 2440.0, 8.0);
    for (std::size_t i = 0; i < source.samples.size(); ++i)
    {
        // Every 32 frames the first two formants slide down with progress: the first from 730
        // toward 570 Hz, the second from 1090 toward 840. The third stays at 2440.
        if (i % 32 == 0)
        {
            const double progress =
                static_cast<double>(i) / static_cast<double>(source.samples.size());
            first.Set(730.0 - 160.0 * progress, 5.0);
            second.Set(1090.0 - 250.0 * progress, 6.0);
        }
        const float x = source.samples[i];
        c.Add(i, first.Process(x) + 0.6f * second.Process(x) + 0.3f * third.Process(x));
    }
}

void PickItem(Canvas& c, Noise&)
{
    AddTone(c, 0.0, 0.15, 520.0, 880.0, 0.8f, Voice{{1.0f, 0.2f}, 0.003, 0.07, 0.04, 0.0});
}

void PutItem(Canvas& c, Noise&)
{
    // The same voice as PickItem but gliding down, with a thump 50 ms in.
    AddTone(c, 0.0, 0.15, 700.0, 420.0, 0.8f, Voice{{1.0f, 0.2f}, 0.003, 0.07, 0.04, 0.0});
    AddThump(c, 0.05, 110.0, 80.0, 0.5f);
}

void PopUp(Canvas& c, Noise&)
{
    AddTone(c, 0.0, 0.12, 300.0, 1200.0, 0.7f, Voice{{1.0f, 0.3f}, 0.002, 0.06, 0.03, 0.0});
    AddBell(c, 0.06, 1760.0, 0.4f, 0.12);
}

void ItemFly(Canvas& c, Noise& n)
{
    AddNoise(c, n, 0.0, 0.55, 1.0f, {Biquad::Kind::BandPass, 700.0, 3500.0, 2.0, 0.3, 0.15});
    AddTone(c, 0.0, 0.45, 600.0, 1200.0, 0.12f, Voice{{1.0f}, 0.2, 0.2, 0.05, 0.0});
}

void GoodClick(Canvas& c, Noise&)
{
    // Two bells, Hz(88) then Hz(95), 70 ms apart.
    AddBell(c, 0.0, Hz(88), 0.6f, 0.12);
    AddBell(c, 0.07, Hz(95), 0.5f, 0.15);
}

void BadClick(Canvas& c, Noise&)
{
    // A falling low tone whose five harmonics at 1/k give a harsh buzz.
    AddTone(c, 0.0, 0.22, 140.0, 110.0, 0.9f,
            Voice{{1.0f, 0.5f, 0.33f, 0.25f, 0.2f}, 0.003, 0.08, 0.05, 0.0});
}

void PuzzleSolved(Canvas& c, Noise&)
{
    Arpeggio(c, {79, 83, 86, 91}, 0.0, 0.1, 0.3);
}

void KeyTurn(Canvas& c, Noise& n)
{
    // A tick and a short tone at 0 and again at 0.18 s; only the second has the thump.
    for (const double start : {0.0, 0.18})
    {
        AddTick(c, n, start, 3500.0, 0.8f);
        AddTone(c, start, 0.05, 2400.0, 2400.0, 0.2f, Voice{{1.0f}, 0.001, 0.03, 0.02, 0.0});
    }
    AddThump(c, 0.18, 300.0, 260.0, 0.3f);
}

void ItemLand(Canvas& c, Noise&)
{
    AddThump(c, 0.0, 160.0, 90.0, 0.7f);
    AddBell(c, 0.02, Hz(100), 0.3f, 0.08);
}

// A pen's stroke: scratchy high noise, trembling.
void CrossOut(Canvas& c, Noise& n)
{
    // Roughness 0.5 at 35 Hz makes the band tremble between full and half level.
    AddNoise(c, n, 0.0, 0.36, 1.0f,
             {Biquad::Kind::BandPass, 2500.0, 3800.0, 1.5, 0.03, 0.0, 0.5, 35.0});
}

// Falling "wah" notes.
void RapidClickPenalty(Canvas& c, Noise&)
{
    // Three notes with six harmonics and vibrato 0.02; the last glides down from 59 to 56.
    const Voice voice{{1.0f, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f}, 0.01, 0.0, 0.05, 0.02};
    AddTone(c, 0.0, 0.22, Hz(64), Hz(64), 0.6f, voice);
    AddTone(c, 0.27, 0.22, Hz(62), Hz(62), 0.6f, voice);
    AddTone(c, 0.54, 0.28, Hz(59), Hz(56), 0.6f, voice);
}

void PuzzlePick(Canvas& c, Noise& n)
{
    AddTick(c, n, 0.0, 1800.0, 1.0f);
    AddTone(c, 0.0, 0.05, 900.0, 900.0, 0.3f, Voice{{1.0f}, 0.001, 0.02, 0.02, 0.0});
}

void PuzzleApply(Canvas& c, Noise& n)
{
    AddTick(c, n, 0.0, 2200.0, 1.0f);
    AddTick(c, n, 0.06, 1500.0, 0.8f);
    AddThump(c, 0.06, 220.0, 180.0, 0.4f);
}

void GuiSelect(Canvas& c, Noise& n)
{
    AddTick(c, n, 0.0, 4000.0, 1.0f);
}

void GuiClick(Canvas& c, Noise& n)
{
    AddTick(c, n, 0.0, 2500.0, 1.0f);
    AddTone(c, 0.0, 0.03, 1200.0, 1200.0, 0.5f, Voice{{1.0f}, 0.001, 0.015, 0.02, 0.0});
}

void GuiCheck(Canvas& c, Noise& n)
{
    AddTick(c, n, 0.0, 3000.0, 1.0f);
    AddTick(c, n, 0.05, 2000.0, 0.8f);
}

void GuiSlide(Canvas& c, Noise& n)
{
    AddNoise(c, n, 0.0, 0.09, 1.0f, {Biquad::Kind::BandPass, 1500.0, 2500.0, 3.0, 0.005, 0.03});
}

void GuiType(Canvas& c, Noise& n)
{
    AddNoise(c, n, 0.0, 0.04, 1.0f, {Biquad::Kind::HighPass, 1500.0, 1500.0, 0.7, 0.001, 0.01});
    AddTone(c, 0.0, 0.03, 180.0, 160.0, 0.6f, Voice{{1.0f}, 0.001, 0.01, 0.01, 0.0});
}

void Bell(Canvas& c, Noise&)
{
    AddBell(c, 0.0, Hz(91), 0.8f, 0.5);
    AddBell(c, 0.12, Hz(96), 0.6f, 0.45);
    AddBell(c, 0.24, Hz(91), 0.4f, 0.4);
}

void Coin(Canvas& c, Noise&)
{
    AddClink(c, 0.0, 3150.0, 1.0f);
    AddClink(c, 0.09, 3250.0, 0.6f);
    AddClink(c, 0.16, 3200.0, 0.3f);
}

void ChestOpen(Canvas& c, Noise& n)
{
    AddCreak(c, 0.0, 0.7, 90.0, 130.0, 0.8f);
    AddThump(c, 0.75, 90.0, 60.0, 1.0f);
    AddNoise(c, n, 0.75, 0.2, 0.5f, {Biquad::Kind::LowPass, 600.0, 600.0, 0.7, 0.002, 0.05});
}

// A flame taking: a soft rush of air and a warm hum.
void LampOn(Canvas& c, Noise& n)
{
    AddTick(c, n, 0.0, 3000.0, 0.4f);
    AddNoise(c, n, 0.0, 0.6, 1.0f, {Biquad::Kind::LowPass, 300.0, 1500.0, 0.7, 0.05, 0.2});
    AddTone(c, 0.05, 0.45, 110.0, 110.0, 0.3f, Voice{{1.0f, 0.4f, 0.2f}, 0.15, 0.4, 0.1, 0.0});
}

void Door(Canvas& c, Noise& n)
{
    AddCreak(c, 0.0, 0.9, 70.0, 110.0, 0.8f);
    AddTick(c, n, 1.0, 2500.0, 0.8f);
    AddThump(c, 1.0, 600.0, 500.0, 0.4f);
}

void DrawerOpen(Canvas& c, Noise& n)
{
    AddNoise(c, n, 0.0, 0.45, 1.0f,
             {Biquad::Kind::BandPass, 400.0, 600.0, 1.5, 0.05, 0.0, 0.3, 23.0});
    AddThump(c, 0.46, 180.0, 120.0, 0.8f);
}

void Sparkle(Canvas& c, Noise& n)
{
    for (int k = 0; k < 14; ++k)
    {
        // Fourteen sparkles 60 ms apart, each jittered by up to 30 ms, with a pitch from 2500 to
        // 6000 Hz and a level from 0.3 to 0.6. The random draws come in a fixed order, so the
        // pattern repeats for the file's seed.
        const double start = 0.06 * k + 0.03 * n.Unit();
        const double frequency = 2500.0 + 3500.0 * n.Unit();
        AddTone(c, start, 0.15, frequency, frequency, 0.3f + 0.3f * n.Unit(),
                Voice{{1.0f}, 0.002, 0.08, 0.02, 0.0});
    }
}

void LogoJingle(Canvas& c, Noise&)
{
    // Four notes held together with slow 0.8 s attacks and a 1 s release, then from 0.5 s the same
    // notes an octave up as bells.
    for (const int note : {62, 66, 69, 74})
        AddTone(c, 0.0, 1.4, Hz(note), Hz(note), 0.3f,
                Voice{{1.0f, 0.3f, 0.1f}, 0.8, 0.0, 1.0, 0.004});
    Arpeggio(c, {86, 90, 93, 98}, 0.5, 0.15, 0.5);
}

// The music: chords (a pad, a bass, a plucked arpeggio) under a melody, with
// an echo; rendered round a loop, so the end runs on into the start.

struct Chord
{
    // Pad notes as MIDI numbers. The bass is a MIDI note repeated every bassStep beats, and beats
    // is the chord's length.
    std::array<int, 3> notes;
    int bass;
    double beats;
};

struct Note
{
    // 0 rests.
    int midi;
    // Length in beats, a rest when midi is 0.
    double beats;
};

struct Tune
{
    double bpm;
    std::vector<Chord> chords;
    std::vector<Note> melody;
    // The melody's voice; the pad, bass and pluck voices are fixed in RenderTune.
    Voice lead;
    // Beats between the arpeggio's notes, and between the bass's.
    double arpStep;
    double bassStep;
};

void RenderTune(Canvas& c, const Tune& tune)
{
    // Seconds per beat. At 96 bpm a beat is 0.625 s, so Dusk's eight 8-beat chords make 64 beats,
    // or 40 s, its entry's length; Dawn's twenty 4-beat chords at 120 bpm are 40 s too.
    const double beat = 60.0 / tune.bpm;
    const Voice pad{{1.0f, 0.25f, 0.1f}, 0.8, 0.0, 0.8, 0.0};
    const Voice pluck{{1.0f, 0.4f, 0.2f, 0.1f}, 0.003, 0.3, 0.1, 0.0};
    const Voice bass{{1.0f, 0.3f}, 0.01, 0.6, 0.2, 0.0};
    constexpr std::array<int, 4> kArp{0, 1, 2, 1};
    double at = 0.0;
    for (const Chord& chord : tune.chords)
    {
        // Pad notes last the whole chord. Their 0.8 s release runs into the next chord, and after
        // the last chord it wraps into the start.
        for (const int note : chord.notes)
            AddTone(c, at * beat, chord.beats * beat, Hz(note), Hz(note), 0.14f, pad);
        // A bass note every bassStep beats, each 90% of the step so repeats stay separate.
        for (double step = 0.0; step < chord.beats; step += tune.bassStep)
            AddTone(c, (at + step) * beat, 0.9 * tune.bassStep * beat, Hz(chord.bass),
                    Hz(chord.bass), 0.4f, bass);
        // The index restarts for each chord, so its arpeggio begins on the lowest note; the
        // pattern 0, 1, 2, 1 plays the chord's notes an octave up.
        std::size_t index = 0;
        for (double step = 0.0; step < chord.beats; step += tune.arpStep)
        {
            const int note =
                chord.notes[static_cast<std::size_t>(kArp[index++ % kArp.size()])] + 12;
            AddTone(c, (at + step) * beat, tune.arpStep * beat, Hz(note), Hz(note), 0.18f, pluck);
        }
        at += chord.beats;
    }
    at = 0.0;
    for (const Note& note : tune.melody)
    {
        // Melody timing runs apart from the chords (Dusk's melody also totals 64 beats). Notes
        // sound for 95% of their length.
        if (note.midi != 0)
            AddTone(c, at * beat, 0.95 * note.beats * beat, Hz(note.midi), Hz(note.midi), 0.5f,
                    tune.lead);
        at += note.beats;
    }
    // A feedback echo three quarters of a beat behind, twice round the loop
    // so the start hears the end.
    const std::vector<float> dry = c.samples;
    // 0.75 beat at 96 bpm is 0.46875 s, or 10336 frames.
    const std::size_t delay = Frames(0.75 * beat);
    const std::size_t size = dry.size();
    // In the first pass, the earliest `delay` frames read the still-dry end. The second pass
    // recomputes from the dry copy with the end already echoed, so the start carries the end's
    // echo round the loop.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < size; ++i)
            c.samples[i] = dry[i] + 0.25f * c.samples[(i + size - delay) % size];
}

// The menu's: A minor, slow.
void Dusk(Canvas& c, Noise&)
{
    RenderTune(c, Tune{96.0,
                       {{{57, 60, 64}, 45, 8},
                        {{53, 57, 60}, 41, 8},
                        {{55, 60, 64}, 48, 8},
                        {{55, 59, 62}, 43, 8},
                        {{57, 60, 64}, 45, 8},
                        {{53, 57, 60}, 41, 8},
                        {{57, 62, 65}, 38, 8},
                        {{56, 59, 64}, 40, 8}},
                       {{76, 2}, {72, 1}, {74, 1}, {76, 3}, {0, 1},  {77, 2}, {76, 1}, {74, 1},
                        {72, 3}, {0, 1},  {72, 2}, {74, 1}, {76, 1}, {79, 3}, {0, 1},  {79, 2},
                        {77, 1}, {76, 1}, {74, 4}, {76, 2}, {72, 1}, {74, 1}, {76, 2}, {81, 2},
                        {81, 2}, {79, 1}, {77, 1}, {76, 3}, {0, 1},  {74, 2}, {77, 1}, {76, 1},
                        {74, 2}, {72, 2}, {71, 2}, {72, 1}, {71, 1}, {68, 4}},
                       Voice{{1.0f, 0.15f, 0.05f}, 0.06, 0.0, 0.25, 0.006},
                       1.0,
                       4.0});
}

// The play's: D major, brisk.
void Dawn(Canvas& c, Noise&)
{
    const Chord d{{62, 66, 69}, 38, 4};
    const Chord g{{59, 62, 67}, 43, 4};
    const Chord bm{{59, 62, 66}, 47, 4};
    const Chord a{{57, 61, 64}, 45, 4};
    RenderTune(c, Tune{120.0,
                       {d, g, bm, a, d, g, a, d, bm, g, d, a, g, a, bm, a, d, g, a, d},
                       {{78, 1},   {76, 0.5}, {74, 0.5}, {76, 1},   {78, 1},   {79, 1.5}, {78, 0.5},
                        {76, 1},   {74, 1},   {78, 1},   {74, 0.5}, {71, 0.5}, {74, 2},   {76, 1},
                        {73, 1},   {69, 1},   {0, 1},    {74, 0.5}, {76, 0.5}, {78, 1},   {81, 2},
                        {83, 1},   {81, 0.5}, {79, 0.5}, {78, 2},   {76, 1},   {78, 0.5}, {76, 0.5},
                        {73, 2},   {74, 3},   {0, 1},    {71, 0.5}, {74, 0.5}, {78, 1},   {74, 1},
                        {71, 1},   {71, 0.5}, {74, 0.5}, {79, 1},   {74, 1},   {71, 1},   {69, 0.5},
                        {74, 0.5}, {78, 1},   {81, 1},   {78, 1},   {76, 2},   {73, 1},   {0, 1},
                        {79, 1},   {78, 1},   {76, 1},   {74, 1},   {76, 1},   {78, 1},   {79, 1},
                        {81, 1},   {83, 2},   {81, 1},   {78, 1},   {76, 3},   {0, 1},    {74, 0.5},
                        {76, 0.5}, {78, 1},   {81, 2},   {83, 1},   {81, 0.5}, {79, 0.5}, {78, 2},
                        {76, 1},   {79, 1},   {76, 1},   {73, 1},   {74, 4}},
                       Voice{{1.0f, 0.3f, 0.15f, 0.05f}, 0.02, 1.2, 0.15, 0.004},
                       0.5,
                       2.0});
}

// Rain on a yard with wind: hiss, drops, and a slow gust, every part
// filtered round the loop and moving in whole cycles of it.
void Rain(Canvas& c, Noise& n)
{
    const std::size_t size = c.samples.size();
    // 8 s of canvas is 176400 frames, and every cycle below is measured against that length.
    const double seconds = static_cast<double>(size) / kRate;
    // One block of white noise, read in order for the hiss and at scattered indexes for the gust.
    std::vector<float> white(size);
    for (float& sample : white)
        sample = n.Next();

    // A high-pass then a low-pass in series leave the hiss between 500 and 5000 Hz. The wind is a
    // resonant low-pass whose cutoff moves.
    Biquad hissLow(Biquad::Kind::HighPass, 500.0, 0.7);
    Biquad hissHigh(Biquad::Kind::LowPass, 5000.0, 0.7);
    Biquad wind(Biquad::Kind::LowPass, 500.0, 1.5);
    // The first pass only sets the filters' state to what the end leaves.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (std::size_t i = 0; i < size; ++i)
        {
            const double cycle = static_cast<double>(i) / static_cast<double>(size);
            if (i % 32 == 0)
                wind.Set(450.0 + 250.0 * Sine(cycle), 1.5);
            const float hiss = hissHigh.Process(hissLow.Process(white[i]));
            // (i * 7 + 13) % size reads the noise at other indexes, so the gust does not follow
            // the hiss.
            const float gust = wind.Process(white[(i * 7 + 13) % size]);
            // Only the second pass writes. By then the filters hold the state left at the first
            // pass's end, so frame 0 carries on from frame size - 1.
            if (pass == 1)
                c.samples[i] = 0.3f * hiss * (0.85f + 0.15f * Sine(2.0 * cycle)) +
                               1.2f * gust * (0.6f + 0.4f * Sine(cycle + 0.25));
        }
    }
    // Drops wrap round the end.
    const auto drops = static_cast<int>(35.0 * seconds);
    for (int k = 0; k < drops; ++k)
    {
        const double start = seconds * n.Unit();
        const double frequency = 1800.0 + 3000.0 * n.Unit();
        AddTone(c, start, 0.03, frequency, 0.7 * frequency, 0.05f + 0.1f * n.Unit(),
                Voice{{1.0f}, 0.001, 0.012, 0.01, 0.0});
    }
}

using Maker = void (*)(Canvas&, Noise&);

struct SoundSpec
{
    // The catalogue's name; empty for a GUI sound, named by its file.
    const char* name;
    // Below data\audio.
    const char* file;
    // The canvas length. Anything the maker places past it is cut, or wrapped for Ogg.
    double seconds;
    // Loudest sample, of full scale.
    float peak;
    // Null where another entry writes the file.
    Maker make;
    // Raw text appended after file_name in the catalogue element, so it must begin with a space,
    // as kMusic and kAmbience do.
    const char* attributes = "";
};

constexpr const char* kMusic = R"( track="music")";
constexpr const char* kAmbience = R"( track="environment" loop="1")";

// In list order: the folders of a name follow one another. The music's
// files are the extras' soundtrack too.
const SoundSpec kSounds[] = {
    {"music/dusk", "music\\ho_playlist\\track_0.ogg", 40.0, 0.8f, Dusk, kMusic},
    {"music/dawn", "music\\ho_playlist\\track_1.ogg", 40.0, 0.8f, Dawn, kMusic},
    {"sounds/ui/book_open", "sounds\\ui\\book_open.wav", 0.5, 0.7f, BookOpen},
    {"sounds/ui/book_close", "sounds\\ui\\book_close.wav", 0.4, 0.7f, BookClose},
    {"sounds/music_volume_slider", "sounds\\music_volume_slider.wav", 1.3, 0.6f, MusicPreview},
    {"sounds/environment_volume_slider", "sounds\\environment_volume_slider.wav", 1.4, 0.6f,
     EnvironmentPreview},
    {"sounds/volume_slider", "sounds\\volume_slider.wav", 1.0, 0.6f, SoundPreview},
    {"sounds/voice_volume_slider", "sounds\\voice_volume_slider.wav", 1.1, 0.6f, VoicePreview},
    {"sounds/inventory/pick_item", "sounds\\inventory\\pick_item.wav", 0.22, 0.6f, PickItem},
    {"sounds/inventory/put_item", "sounds\\inventory\\put_item.wav", 0.25, 0.6f, PutItem},
    {"sounds/inventory/show_give_item_pop_up", "sounds\\inventory\\show_give_item_pop_up.wav", 0.35,
     0.6f, PopUp},
    {"sounds/inventory/give_item_pop_up_item_fly",
     "sounds\\inventory\\give_item_pop_up_item_fly.wav", 0.6, 0.5f, ItemFly},
    {"sounds/mini_games/ho_puzzle/pick", "sounds\\mini_games\\ho_puzzle\\pick.wav", 0.15, 0.6f,
     PuzzlePick},
    {"sounds/mini_games/ho_puzzle/apply", "sounds\\mini_games\\ho_puzzle\\apply.wav", 0.3, 0.6f,
     PuzzleApply},
    {"sounds/ho_good_click", "sounds\\ho_good_click.wav", 0.4, 0.6f, GoodClick},
    {"sounds/ho_bad_click", "sounds\\ho_bad_click.wav", 0.3, 0.5f, BadClick},
    {"sounds/ho_puzzle_solved", "sounds\\ho_puzzle_solved.wav", 1.2, 0.6f, PuzzleSolved},
    {"sounds/key_turn", "sounds\\key_turn.wav", 0.4, 0.6f, KeyTurn},
    {"sounds/ho_item_fly", "sounds\\ho_item_fly.wav", 0.6, 0.5f, ItemFly},
    {"sounds/ho_item_land", "sounds\\ho_item_land.wav", 0.35, 0.6f, ItemLand},
    {"sounds/ho_item_cross_out", "sounds\\ho_item_cross_out.wav", 0.4, 0.4f, CrossOut},
    {"sounds/show_give_item_pop_up", "sounds\\inventory\\show_give_item_pop_up.wav", 0.35, 0.6f,
     nullptr},
    {"sounds/rapid_click_penalty", "sounds\\rapid_click_penalty.wav", 0.9, 0.6f, RapidClickPenalty},
    {"sounds/bell", "sounds\\bell.wav", 1.5, 0.6f, Bell},
    {"sounds/coin", "sounds\\coin.wav", 0.6, 0.5f, Coin},
    {"sounds/chest_open", "sounds\\chest_open.wav", 1.1, 0.7f, ChestOpen},
    {"sounds/lamp_on", "sounds\\lamp_on.wav", 0.7, 0.6f, LampOn},
    {"sounds/door", "sounds\\door.wav", 1.2, 0.7f, Door},
    {"sounds/drawer_open", "sounds\\drawer_open.wav", 0.6, 0.6f, DrawerOpen},
    {"sounds/sparkle", "sounds\\sparkle.wav", 1.0, 0.4f, Sparkle},
    {"ambience/rain", "ambience\\rain.ogg", 8.0, 0.6f, Rain, kAmbience},
    {"logos/back1_logo_big", "logos\\back1_logo_big.wav", 2.5, 0.7f, LogoJingle},
    {"", "sounds\\gui\\select.wav", 0.05, 0.25f, GuiSelect},
    {"", "sounds\\gui\\click.wav", 0.1, 0.5f, GuiClick},
    {"", "sounds\\gui\\check.wav", 0.12, 0.5f, GuiCheck},
    {"", "sounds\\gui\\slide.wav", 0.1, 0.4f, GuiSlide},
    {"", "sounds\\gui\\type.wav", 0.05, 0.4f, GuiType},
};

// The soundtrack the extras save for the player: the music's files again,
// under their titles.
constexpr std::pair<const char*, const char*> kSoundtrack[] = {
    {"music\\ho_playlist\\track_0.ogg", "lanterns_at_dusk.ogg"},
    {"music\\ho_playlist\\track_1.ogg", "morning_in_the_yard.ogg"},
};

} // namespace

std::size_t SoundtrackTrackCount()
{
    // The number of entries in kSoundtrack, two.
    return std::size(kSoundtrack);
}

namespace
{

// The GUI controls' sound groups and their files.
constexpr std::pair<const char*, const char*> kGuiSounds[] = {
    {"gui_default_button_select", "select"},
    {"gui_default_button_click", "click"},
    {"gui_default_check_box_select", "select"},
    {"gui_default_check_box_click", "check"},
    {"gui_default_slider_toddler_select", "select"},
    {"gui_default_slider_toddler_click", "slide"},
    {"gui_default_scroll_navigation_select", "select"},
    {"gui_default_scroll_navigation_click", "click"},
    {"gui_default_edit_box_print", "type"},
};

bool IsOgg(const std::string& file)
{
    // Case-sensitive, and something must precede the extension: "a.ogg" counts, but ".ogg" and
    // "a.OGG" do not.
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0;
}

std::uint32_t SeedOf(const std::string& file)
{
    // FNV-1a over the path as written in kSounds, backslashes included. Seeding by file keeps each
    // sound's noise the same whatever order sounds are made in, and gives the two ItemFly files
    // different noise.
    std::uint32_t hash = 2166136261u;
    for (const char c : file)
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return hash;
}

// To 16 bits at the given peak; a sound that ends is faded over its last
// few milliseconds, so a cut-off tail cannot click.
std::vector<std::int16_t> Pcm(std::vector<float> samples, float peak, bool loops)
{
    float loudest = 0.0f;
    for (const float sample : samples)
        loudest = std::max(loudest, std::fabs(sample));
    // Scales so the loudest sample lands exactly at peak whatever the maker's levels. Silence gets
    // gain 0, with no division by zero.
    const float gain = loudest > 0.0f ? peak / loudest : 0.0f;
    // 110 frames, or the whole sound if it is shorter.
    const std::size_t fade = std::min(samples.size(), Frames(0.005));
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        float value = samples[i] * gain;
        if (!loops && i + fade >= samples.size())
            value *= static_cast<float>(samples.size() - i) / static_cast<float>(fade + 1);
        // Maps ±1 to ±32767, so the two extremes are symmetric.
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
    }
    return pcm;
}

std::string SoundBytes(const SoundSpec& spec)
{
    // The extension decides both whether the canvas wraps and whether Pcm skips the end fade.
    const bool ogg = IsOgg(spec.file);
    Canvas canvas{std::vector<float>(Frames(spec.seconds)), ogg};
    Noise noise(SeedOf(spec.file));
    // make must not be null; the only caller skips entries without a maker.
    spec.make(canvas, noise);
    const std::vector<std::int16_t> pcm = Pcm(std::move(canvas.samples), spec.peak, ogg);
    if (ogg)
        return TestSupport::MakeOgg(1, kRate, pcm, kOggQuality);
    return TestSupport::MakePcmWav(TestSupport::WavFormat{1, 1, kRate, 16},
                                   TestSupport::Int16Bytes(pcm));
}

// Opens and closes folder elements as the names' paths go.
class NestedXml
{
public:
    // Splits the name at each slash, and every piece but the last is a folder. Folders shared with
    // the open path stay open, deeper ones close, and new ones open. The last piece then becomes a
    // self-closing element with the attributes. For example, after "sounds/ui/book_close",
    // "sounds/music_volume_slider" closes ui and writes inside sounds.
    void Add(const std::string& name, const std::string& attributes)
    {
        std::vector<std::string> folders;
        std::size_t begin = 0;
        for (std::size_t slash = name.find('/'); slash != std::string::npos;
             slash = name.find('/', begin))
        {
            folders.push_back(name.substr(begin, slash - begin));
            begin = slash + 1;
        }
        std::size_t common = 0;
        while (common < folders.size() && common < m_open.size() &&
               folders[common] == m_open[common])
            ++common;
        CloseTo(common);
        for (std::size_t k = common; k < folders.size(); ++k)
        {
            m_text += Indent() + "<" + folders[k] + ">\n";
            m_open.push_back(folders[k]);
        }
        // Attributes are written exactly as given, so they must begin with a space and be escaped
        // already.
        m_text += Indent() + "<" + name.substr(begin) + attributes + "/>\n";
    }

    std::string Finish()
    {
        // Closes every open folder; the text is a run of elements with no single root.
        CloseTo(0);
        return m_text;
    }

private:
    // Two spaces per open folder plus one more level, so top-level elements already start two in.
    std::string Indent() const { return std::string(2 * (m_open.size() + 1), ' '); }

    void CloseTo(std::size_t depth)
    {
        while (m_open.size() > depth)
        {
            const std::string folder = m_open.back();
            m_open.pop_back();
            m_text += Indent() + "</" + folder + ">\n";
        }
    }

    std::vector<std::string> m_open;
    std::string m_text;
};

} // namespace

std::string AudioListXml()
{
    NestedXml xml;
    for (const SoundSpec& spec : kSounds)
    {
        // Empty names are GUI sounds, which appear only in gui_sounds.xml. Entries without a maker
        // stay listed, pointing at a file another entry writes.
        if (spec.name[0] != '\0')
            xml.Add(spec.name, std::string(" file_name=\"") + spec.file + "\"" + spec.attributes);
    }
    return xml.Finish();
}

std::string GuiSoundsXml()
{
    std::vector<ContentTemplate::Values> sounds;
    for (const auto& [group, file] : kGuiSounds)
        sounds.push_back({{"group", group}, {"file", file}});
    // Fills the template's "sounds" list with one group/file pair per kGuiSounds entry. The file
    // is a stem such as "select", shared by several groups.
    return ContentTemplate::Sample("game/gui_sounds.xml.in").Fill({}, {{"sounds", sounds}});
}

std::vector<SampleSoundFile> SampleSoundFiles()
{
    std::vector<SampleSoundFile> files;
    for (const SoundSpec& spec : kSounds)
    {
        // Only entries with a maker, so the pop-up file named twice is listed once.
        if (spec.make != nullptr)
            files.push_back({spec.file, spec.seconds, IsOgg(spec.file)});
    }
    return files;
}

void WriteSampleSounds(const std::filesystem::path& folder)
{
    const std::filesystem::path audio = folder / "data" / "audio";
    for (const SoundSpec& spec : kSounds)
    {
        if (spec.make == nullptr)
            continue;
        std::string file = spec.file;
        // Backslashes become slashes so the path splits into folders for std::filesystem.
        std::replace(file.begin(), file.end(), '\\', '/');
        const std::string bytes = SoundBytes(spec);
        WriteText(audio / file, bytes);
        // The same bytes are written again, so the extras copy under extras/music, named by its
        // title, is identical.
        for (const auto& [track, title] : kSoundtrack)
        {
            if (std::string(spec.file) == track)
                WriteText(folder / "extras" / "music" / title, bytes);
        }
    }
    // gui_sounds.xml goes last, into data/audio beside the sounds.
    WriteText(audio / "gui_sounds.xml", GuiSoundsXml());
}

} // namespace SampleContent
