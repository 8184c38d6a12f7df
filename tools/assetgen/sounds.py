"""Every sound of the game, synthesised: short effects and two music loops. WAV files are written
directly; MP3 files are encoded with LAME at a constant bit rate, without ID3 tags and without
replay-gain analysis, so the same samples give the same bytes. The LAME info frame at the start
is kept: it records the encoder delay and padding, which gapless decoders trim, so the music
loops without a gap."""
import os
import shutil
import subprocess
import tempfile

from . import synth as S
from .synth import note as N

RATE = 22050
LAME = shutil.which("lame") or "/usr/bin/lame"
EXTERNAL_INPUTS = [LAME]
LAME_FLAGS = ["--quiet", "-b", "96", "--cbr", "--noreplaygain", "-m", "m"]

EFFECT_RMS = 0.15     # every effect is brought to about the same loudness
QUIET_RMS = 0.07      # the very frequent ones (fall step, sideways move) sit lower
MUSIC_RMS = 0.13


def blip(freq, dur, shape="square", end=None, fall=None, level=1.0):
    sig = S.tone(RATE, dur, freq, shape, freq_end=end)
    return S.gain(S.decay(sig, RATE, fall or dur), level)


def seq(notes, step, dur, shape="square", fall=None, start=0.0):
    """Notes one after another, `step` seconds apart."""
    out = S.silence(RATE, start + step * (len(notes) - 1) + dur)
    for i, n in enumerate(notes):
        if n:
            S.mix_into(out, blip(N(n), dur, shape, fall=fall), start + i * step, RATE)
    return out


def thud(f0=140, f1=50, dur=0.22, noise_level=0.3, seed=1):
    body = S.decay(S.tone(RATE, dur, f0, "sine", freq_end=f1), RATE, dur)
    n = S.decay(S.lowpass(S.noise(RATE, dur * 0.5, seed), RATE, 1800), RATE, dur * 0.4)
    return S.mix_into(body, n, 0, RATE, noise_level)


def sparkle(base, count, step, seed):
    out = S.silence(RATE, step * count + 0.3)
    g = S.Noise(seed)
    for i in range(count):
        f = base * 2 ** ((i * 4 + int((g.next() + 1) * 1.5)) / 12)
        S.mix_into(out, blip(f, 0.22, "triangle", fall=0.2, level=0.7), i * step, RATE)
        S.mix_into(out, blip(f * 2, 0.12, "sine", fall=0.1, level=0.3), i * step + 0.01, RATE)
    return out


def effects():
    """Name -> (samples, loudness target)."""
    e = {}
    e["button_click.wav"] = (S.mix_into(blip(260, 0.09, "sine", end=200), thud(300, 180, 0.06, 0.2, 5), 0, RATE, 0.5), EFFECT_RMS)
    e["button_click_01.wav"] = (S.mix_into(blip(1320, 0.06, "triangle", end=990), blip(2640, 0.02, "sine"), 0, RATE, 0.3), EFFECT_RMS)
    e["move.wav"] = (blip(720, 0.045, "triangle", end=650), QUIET_RMS)
    e["move_01.wav"] = (blip(420, 0.035, "triangle", end=380), QUIET_RMS * 0.8)
    e["rotate_01.wav"] = (blip(520, 0.08, "square", end=940, fall=0.09, level=0.7), EFFECT_RMS * 0.8)
    e["fall.wav"] = (thud(160, 45, 0.26, 0.45, 2), EFFECT_RMS)
    e["lineclear.wav"] = (seq(["C6", "E6", "G6", "C7"], 0.05, 0.22, "triangle"), EFFECT_RMS)
    combo = seq(["G5", "C6", "E6", "G6", "C7", "E7"], 0.045, 0.3, "square", fall=0.25)
    S.mix_into(combo, sparkle(N("C7"), 6, 0.04, 9), 0.12, RATE, 0.5)
    e["comboclear.wav"] = (combo, EFFECT_RMS)
    up = S.decay(S.tone(RATE, 0.32, 70, "square", freq_end=150), RATE, 0.4)
    e["upblock.wav"] = (S.mix_into(S.lowpass(up, RATE, 900), thud(90, 60, 0.3, 0.4, 3), 0, RATE, 0.6), EFFECT_RMS)
    ready = S.silence(RATE, 1.75)
    S.mix_into(ready, blip(N("A5"), 0.25, "square", fall=0.28), 0.0, RATE)
    S.mix_into(ready, blip(N("A5"), 0.12, "square", fall=0.14), 0.6, RATE)
    S.mix_into(ready, blip(N("E6"), 0.5, "square", fall=0.55), 1.2, RATE)
    S.mix_into(ready, blip(N("A6"), 0.5, "triangle", fall=0.55, level=0.6), 1.2, RATE)
    e["readygo.wav"] = (ready, EFFECT_RMS)
    fan = seq(["C5", "E5", "G5", "C6", None, "G5", "C6"], 0.11, 0.35, "square", fall=0.3)
    S.mix_into(fan, blip(N("E6"), 0.7, "triangle", fall=0.8), 0.77, RATE, 0.7)
    S.mix_into(fan, blip(N("C6"), 0.7, "square", fall=0.8, level=0.5), 0.77, RATE, 0.6)
    e["levelup.wav"] = (fan, EFFECT_RMS)
    best = seq(["E5", "G5", "C6", "E6", "G6"], 0.07, 0.3, "triangle", fall=0.3)
    S.mix_into(best, sparkle(N("E7"), 8, 0.035, 31), 0.2, RATE, 0.45)
    S.mix_into(best, blip(N("C7"), 0.6, "square", fall=0.7, level=0.4), 0.35, RATE, 0.5)
    e["newbest.wav"] = (best, EFFECT_RMS)
    sad = seq(["G4", "F#4", "F4"], 0.28, 0.3, "square", fall=0.32)
    S.mix_into(sad, S.gain(S.decay(S.tone(RATE, 0.9, N("E4"), "square", vibrato=0.02, vib_rate=5), RATE, 0.9), 0.9), 0.84, RATE)
    e["failed.wav"] = (sad, EFFECT_RMS)
    # brick breaker
    e["brick_bar.wav"] = (blip(440, 0.07, "square", fall=0.08), EFFECT_RMS * 0.85)
    e["brick_wall.wav"] = (blip(330, 0.05, "square", fall=0.05), QUIET_RMS * 1.2)
    e["brick_tick.wav"] = (blip(880, 0.05, "square", fall=0.05), EFFECT_RMS * 0.8)
    e["brick_die.wav"] = (S.decay(S.tone(RATE, 0.5, 620, "square", freq_end=90), RATE, 0.6), EFFECT_RMS)
    e["brick_bullet.wav"] = (S.decay(S.tone(RATE, 0.13, 1600, "saw", freq_end=380), RATE, 0.14), EFFECT_RMS * 0.7)
    e["brick_coin.wav"] = (S.concat(blip(N("B5"), 0.07, "square", fall=0.2), blip(N("E6"), 0.25, "square", fall=0.25)), EFFECT_RMS)
    e["brick_magnetic.wav"] = (S.decay(S.tone(RATE, 0.22, 220, "square", vibrato=0.15, vib_rate=30), RATE, 0.25), EFFECT_RMS * 0.8)
    e["brick_item_bullet.wav"] = (S.concat(*[blip(1200 - i * 150, 0.05, "square", fall=0.05) for i in range(4)]), EFFECT_RMS)
    e["brick_item_magnetic.wav"] = (S.decay(S.tone(RATE, 0.4, 180, "square", freq_end=480, vibrato=0.12, vib_rate=22), RATE, 0.45), EFFECT_RMS)
    e["brick_item_bigplate.wav"] = (seq(["C5", "E5", "G5", "C6"], 0.06, 0.15, "square"), EFFECT_RMS)
    e["brick_item_smallplate.wav"] = (seq(["C6", "G5", "E5", "C5"], 0.06, 0.15, "square"), EFFECT_RMS)
    life = seq(["G5", "B5", "D6", "G6"], 0.07, 0.2, "triangle")
    S.mix_into(life, blip(N("B6"), 0.4, "sine", fall=0.4), 0.28, RATE, 0.6)
    e["brick_item_life.wav"] = (life, EFFECT_RMS)
    e["brick_item_die.wav"] = (S.decay(S.lowpass(S.tone(RATE, 0.6, 110, "saw", freq_end=55, vibrato=0.05, vib_rate=9), RATE, 1400), RATE, 0.7), EFFECT_RMS)
    e["brick_item_ballplus.wav"] = (S.concat(blip(N("E6"), 0.08, "square"), S.silence(RATE, 0.03), blip(N("A6"), 0.14, "square")), EFFECT_RMS)
    big = thud(120, 50, 0.3, 0.3, 4)
    S.mix_into(big, S.decay(S.tone(RATE, 0.35, 200, "square", freq_end=700), RATE, 0.4), 0.05, RATE, 0.6)
    e["brick_item_bigball.wav"] = (big, EFFECT_RMS)
    # 1010
    e["1010_block_touch.mp3"] = (blip(900, 0.06, "sine", end=1200), QUIET_RMS * 1.3)
    e["1010_block_return.mp3"] = (blip(420, 0.1, "triangle", end=260), EFFECT_RMS * 0.8)
    e["1010_block_drop.mp3"] = (S.mix_into(thud(220, 120, 0.1, 0.35, 6), blip(660, 0.04, "triangle"), 0, RATE, 0.4), EFFECT_RMS)
    scale = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6"]
    for k in range(1, 9):
        root = N(scale[k - 1])
        s = S.silence(RATE, 0.5)
        for i, ratio in enumerate((1.0, 1.25, 1.5, 2.0)):
            S.mix_into(s, blip(root * ratio, 0.25, "triangle", fall=0.22, level=0.8), i * 0.045, RATE)
        S.mix_into(s, sparkle(root * 2, 3 + k // 2, 0.035, 20 + k), 0.1, RATE, 0.35)
        e["1010_clear%d.mp3" % k] = (s, EFFECT_RMS)
    return e


# ----------------------------------------------------------------------------- music

def _render_song(bpm, bars, chords, pattern, lead, bright):
    beat = 60.0 / bpm
    n = int(round(RATE * beat * 4 * bars))
    out = [0.0] * n
    cache = {}

    def voice(key, make):
        if key not in cache:
            cache[key] = make()
        return cache[key]

    def at(t):
        return int(round(t * RATE))

    for bar in range(bars):
        root, third, fifth = chords[bar % len(chords)]
        t0 = bar * 4 * beat
        # pad: the chord held for the bar, soft organ
        for f in (root * 2, third * 2, fifth * 2):
            pad = voice(("pad", f), lambda f=f: S.envelope(S.lowpass(S.tone(RATE, 4 * beat, f, "organ"), RATE, 1800),
                                                           RATE, 0.25, 0.4, 0.7, 0.6))
            S.mix_wrapped(out, pad, at(t0), 0.10)
        # bass
        for i, mult in enumerate(pattern["bass"]):
            if mult:
                f = root * mult / 2
                b = voice(("bass", f), lambda f=f: S.lowpass(S.decay(S.tone(RATE, beat * 0.9, f, "saw"), RATE, beat * 1.2), RATE, 700))
                S.mix_wrapped(out, b, at(t0 + i * beat / 2), 0.32)
        # arpeggio
        tones = [root * 4, third * 4, fifth * 4, root * 8]
        step = beat / pattern["arp_div"]
        for i in range(4 * pattern["arp_div"]):
            f = tones[pattern["arp"][i % len(pattern["arp"])]]
            a = voice(("arp", f), lambda f=f: S.decay(S.tone(RATE, step * 1.6, f, "square"), RATE, step * 1.5))
            S.mix_wrapped(out, a, at(t0 + i * step), 0.07 * bright)
        # drums
        for i in range(8):
            t = t0 + i * beat / 2
            if i in pattern["kick"]:
                S.mix_wrapped(out, voice("kick", lambda: S.decay(S.tone(RATE, 0.25, 130, "sine", freq_end=42), RATE, 0.25)), at(t), 0.5)
            if i in pattern["snare"]:
                S.mix_wrapped(out, voice("snare", lambda: S.decay(S.highpass(S.noise(RATE, 0.18, 7), RATE, 900), RATE, 0.16)), at(t), 0.16)
            if pattern["hats"]:
                S.mix_wrapped(out, voice("hat", lambda: S.decay(S.highpass(S.noise(RATE, 0.05, 8), RATE, 5000), RATE, 0.04)), at(t), 0.07)
    # lead melody on the second half of every eight bars
    for k, (bar, pos, name, length) in enumerate(lead):
        for rep in range(0, bars, 8):
            if bar + rep >= bars:
                continue
            t = (bar + rep) * 4 * beat + pos * beat
            f = N(name)
            ld = voice(("lead", f, length), lambda f=f, length=length: S.envelope(
                S.tone(RATE, length * beat, f, "triangle", vibrato=0.006, vib_rate=5.5), RATE, 0.01, 0.08, 0.75, 0.08))
            S.mix_wrapped(out, ld, at(t), 0.15)
    return out


# ----------------------------------------------------------------------------- output

def encode_mp3(samples, rate):
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.mp3")
        with open(src, "wb") as f:
            f.write(S.wav_bytes(samples, rate))
        subprocess.run([LAME] + LAME_FLAGS + [src, dst], check=True)
        with open(dst, "rb") as f:
            return f.read()


def render_effect(item):
    name, (sig, rms) = item
    sig = S.fade_edges(S.normalise(sig, rms), RATE)
    return name, (encode_mp3(sig, RATE) if name.endswith(".mp3") else S.wav_bytes(sig, RATE))


def _music_job(name):
    sig = _render_track(name)
    files = {"Sound/%s.mp3" % name: encode_mp3(sig, RATE)}
    if name == "gamebgm":
        files["Sound/gamebgm.wav"] = S.wav_bytes(sig, RATE)
    return files


def _render_track(name):
    am, f, c, g = ((N("A2"), N("C3"), N("E3")), (N("F2"), N("A2"), N("C3")), (N("C3"), N("E3"), N("G3")),
                   (N("G2"), N("B2"), N("D3")))
    if name == "gamebgm":
        pattern = {"bass": [1, 1, 2, 1, 1, 1, 2, 1], "arp": [0, 1, 2, 3, 2, 1], "arp_div": 4,
                   "kick": (0, 4), "snare": (2, 6), "hats": True}
        lead = [(4, 0, "E5", 1), (4, 1, "A5", 1), (4, 2, "C6", 1.5), (4, 3.5, "B5", 0.5),
                (5, 0, "A5", 2), (5, 2, "F5", 2), (6, 0, "G5", 1), (6, 1, "E5", 1), (6, 2, "G5", 1), (6, 3, "C6", 1),
                (7, 0, "B5", 3), (7, 3, "G5", 1)]
        sig = _render_song(120, 16, [am, f, c, g], pattern, lead, 1.0)
    else:
        pattern = {"bass": [1, 0, 0, 0, 1, 0, 2, 0], "arp": [0, 2, 1, 3], "arp_div": 2,
                   "kick": (0,), "snare": (4,), "hats": False}
        lead = [(4, 0, "E5", 2), (4, 2, "G5", 2), (5, 0, "A5", 3), (5, 3, "G5", 1), (6, 0, "F5", 2), (6, 2, "E5", 2),
                (7, 0, "D5", 4)]
        sig = _render_song(90, 12, [c, am, f, g], pattern, lead, 0.8)
    return S.normalise(sig, MUSIC_RMS)


def _effects_job(names):
    table = effects()
    return dict(("Sound/" + n, data) for n, data in map(render_effect, [(k, table[k]) for k in names]))


def build(tree, jobs=1):
    names = sorted(effects().keys())
    tasks = [("music", "gamebgm"), ("music", "mainbgm")] + [("fx", names[i::2]) for i in range(2)]
    if jobs > 1:
        import multiprocessing
        with multiprocessing.get_context("fork").Pool(jobs) as pool:
            results = pool.map(_task, tasks)
    else:
        results = [_task(t) for t in tasks]
    for files in results:
        for rel in sorted(files):
            tree.write_bytes(rel, files[rel])


def _task(task):
    kind, arg = task
    return _music_job(arg) if kind == "music" else _effects_job(arg)
