"""A small deterministic synthesiser: oscillators, envelopes, filters and mixing on plain Python
float lists, written as 16-bit mono WAV."""
import io
import math
import wave
from array import array

TABLE_SIZE = 4096
_SINE = [math.sin(2 * math.pi * i / TABLE_SIZE) for i in range(TABLE_SIZE)]


class Noise:
    """A linear congruential generator: the same seed, the same noise."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def silence(rate, seconds):
    return [0.0] * int(round(rate * seconds))


def tone(rate, seconds, freq, wave_shape="sine", freq_end=None, vibrato=0.0, vib_rate=6.0, harmonics=None):
    """An oscillator. `freq_end` sweeps exponentially; `harmonics` = [(multiple, level), ...]."""
    n = int(round(rate * seconds))
    out = [0.0] * n
    phase = 0.0
    f0, f1 = freq, freq_end if freq_end else freq
    parts = harmonics or {"sine": [(1, 1.0)],
                          "square": [(1, 1.0), (3, 1 / 3), (5, 1 / 5), (7, 1 / 7), (9, 1 / 9)],
                          "saw": [(k, 1 / k) for k in range(1, 8)],
                          "triangle": [(1, 1.0), (3, -1 / 9), (5, 1 / 25), (7, -1 / 49)],
                          "organ": [(1, 1.0), (2, 0.5), (3, 0.25), (4, 0.12)]}[wave_shape]
    norm = 1.0 / sum(abs(a) for _, a in parts)
    tbl = _SINE
    for i in range(n):
        t = i / n if n else 0
        f = f0 * (f1 / f0) ** t if f1 != f0 else f0
        if vibrato:
            f *= 1.0 + vibrato * tbl[int((i * vib_rate / rate) * TABLE_SIZE) % TABLE_SIZE]
        phase += f / rate
        p = phase - int(phase)
        s = 0.0
        for k, a in parts:
            if k * f < rate / 2:
                s += a * tbl[int(p * k * TABLE_SIZE) % TABLE_SIZE]
        out[i] = s * norm
    return out


def noise(rate, seconds, seed):
    g = Noise(seed)
    return [g.next() for _ in range(int(round(rate * seconds)))]


def envelope(sig, rate, attack=0.005, decay=0.05, sustain=0.6, release=0.05, hold=None):
    """ADSR: the sustain lasts until `release` before the end (or `hold` seconds)."""
    n = len(sig)
    a, d, r = int(attack * rate), int(decay * rate), int(release * rate)
    s_end = n - r if hold is None else min(n, a + d + int(hold * rate))
    out = [0.0] * n
    for i in range(n):
        if i < a:
            g = i / max(1, a)
        elif i < a + d:
            g = 1.0 - (1.0 - sustain) * (i - a) / max(1, d)
        elif i < s_end:
            g = sustain
        else:
            g = sustain * max(0.0, 1.0 - (i - s_end) / max(1, n - s_end))
        out[i] = sig[i] * g
    return out


def decay(sig, rate, seconds_to_silence, attack=0.002):
    n = len(sig)
    k = math.log(1000.0) / max(1e-6, seconds_to_silence * rate)
    a = int(attack * rate)
    return [sig[i] * (i / a if i < a else 1.0) * math.exp(-k * i) for i in range(n)]


def lowpass(sig, rate, cutoff):
    alpha = 1.0 - math.exp(-2 * math.pi * cutoff / rate)
    y = 0.0
    out = [0.0] * len(sig)
    for i, x in enumerate(sig):
        y += alpha * (x - y)
        out[i] = y
    return out


def highpass(sig, rate, cutoff):
    low = lowpass(sig, rate, cutoff)
    return [a - b for a, b in zip(sig, low)]


def gain(sig, g):
    return [x * g for x in sig]


def mix_into(dst, src, at_seconds, rate, level=1.0):
    start = int(round(at_seconds * rate))
    if start + len(src) > len(dst):
        dst.extend([0.0] * (start + len(src) - len(dst)))
    for i, x in enumerate(src):
        dst[start + i] += x * level
    return dst


def mix_wrapped(dst, src, at_samples, level=1.0):
    """Mix with wrap-around at the end of `dst` (for seamless loops)."""
    n = len(dst)
    for i, x in enumerate(src):
        dst[(at_samples + i) % n] += x * level
    return dst


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def normalise(sig, rms_target=0.16, peak_limit=0.89):
    """Scale to a target loudness (RMS) without passing the peak limit, so effects match."""
    if not sig:
        return sig
    rms = math.sqrt(sum(x * x for x in sig) / len(sig))
    peak = max(abs(x) for x in sig)
    if rms == 0 or peak == 0:
        return sig
    g = min(rms_target / rms, peak_limit / peak)
    return [x * g for x in sig]


def fade_edges(sig, rate, fade_in=0.002, fade_out=0.01):
    n = len(sig)
    a, b = int(fade_in * rate), int(fade_out * rate)
    out = list(sig)
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(b, n)):
        out[n - 1 - i] *= i / b
    return out


def wav_bytes(sig, rate):
    pcm = array("h", (max(-32767, min(32767, int(round(x * 32767)))) for x in sig))
    if pcm.itemsize != 2:
        raise RuntimeError("16-bit samples expected")
    if array("h", [1]).tobytes() != b"\x01\x00":
        pcm.byteswap()
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())
    return buf.getvalue()


NOTE_NAMES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note(name):
    """Frequency of a note name such as "A4", "C#5", "Eb3"."""
    base = NOTE_NAMES[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        base += 1
        rest = rest[1:]
    elif rest[0] == "b":
        base -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((base + (octave - 4) * 12) / 12)
